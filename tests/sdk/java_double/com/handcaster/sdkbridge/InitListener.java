package com.handcaster.sdkbridge;

/** SDK start and application lifecycle. */
public interface InitListener {
    void onInitSuccess();
    void onInitFail();
    void onPause();
    void pauseGame();
    void onResume();
    void resumeGame();
}

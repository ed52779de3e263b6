package com.handcaster.sdkbridge;

/** Banner, interstitial and video advert events. */
public interface AdListener {
    void onLoaded();
    void onShow();
    void onClosed();
    void onSkip();
    void onClicked();
    void onLoadFail(int code, String msg);
    void onShowFail(int code, String msg);
}

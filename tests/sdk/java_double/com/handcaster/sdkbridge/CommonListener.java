package com.handcaster.sdkbridge;

public interface CommonListener {
    void onCall(int _code, String _msg);
}

package com.handcaster.sdkbridge;

public interface UserSourceListener {
    void onResult(boolean _isOrganic, String _userSource);
}

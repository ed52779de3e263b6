package com.handcaster.sdkbridge;

public interface FunctionSwitchListener {
    void onFunctionSwitchResult(String _functionKey, boolean _functionSwitch);
}

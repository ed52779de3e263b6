package com.handcaster.sdkbridge;

public interface UserSourceCampaignListener {
    void onResult(boolean _isOrganic, String _userSource, String campaignName);
}

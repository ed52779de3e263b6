package com.handcaster.sdkbridge;

/** Rewarded advert events: the advert events plus the reward outcome. */
public interface RewardAdListener extends AdListener {
    void onReward(String msg, int code, boolean isReward);
}

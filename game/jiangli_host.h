// The game's side of the skill-progress pop-up: the pop-up reads and writes
// the player record through this host (the reward module cannot see it).
#pragma once

#include "reward/widgets/jiangli.h"

namespace game {

class GameJiangliHost : public reward::IJiangliHost {
public:
    int LevelIndex() const override;
    bool LastWin() const override;
    void SetLastWin(bool on) override;
    int JiangliIndex() const override;
    void SetJiangliIndex(int index) override;
    float JiangliValue() const override;
    void SetJiangliValue(float value) override;
    void GrantSkill(const std::string& id) override;
    void SaveRecord() override;
    void PlayRewardedAd(std::function<void()> onReward) override;
    void PlayClick() override;
    void LogShowing(const std::string& value) override;
    void ReloadScene() override;
};

// Installs the host once per process (Boot does).
void InstallJiangliHost();

}  // namespace game

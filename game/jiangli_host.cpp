/*
 * Carries out the pop-up's requests against the player record in GameSet and against the ad,
 * click-sound, SDK and world services. The setters and GrantSkill change the record in memory
 * only; SaveRecord is the separate step that stores it.
 */
#include "game/jiangli_host.h"

#include "engine/core/world.h"
#include "game/audio_manager.h"
#include "game/game_set.h"
#include "sdk/sdk_manager.h"

namespace game {

namespace {
UserData& Record() { return GameSet::instance().userData; }
}  // namespace

int GameJiangliHost::LevelIndex() const { return Record().LevelIndex; }
bool GameJiangliHost::LastWin() const { return Record().LastWin; }
void GameJiangliHost::SetLastWin(bool on) { Record().LastWin = on; }
int GameJiangliHost::JiangliIndex() const { return Record().JiangliIndex; }
void GameJiangliHost::SetJiangliIndex(int index) { Record().JiangliIndex = index; }
float GameJiangliHost::JiangliValue() const { return Record().JiangliValue; }
void GameJiangliHost::SetJiangliValue(float value) { Record().JiangliValue = value; }
void GameJiangliHost::GrantSkill(const std::string& id) {
    // The skill's state may exist already (offered locked at its level): unlock
    // that one, so the shop and the carousel see one state per skill.
    for (SkillStrData& d : Record().AllSkillStrData) {
        if (d.SkillID != id) continue;
        // Only the flag changes; the rest of the skill's stored state is kept.
        d.Unlocked = true;
        return;
    }
    Record().AllSkillStrData.push_back({id, true});
}
void GameJiangliHost::SaveRecord() { GameSet::instance().SaveUserData(); }

void GameJiangliHost::PlayRewardedAd(std::function<void()> onReward) {
    GameSet::instance().PlayVideoAD(VLMRVPositionName::Get_SkillProgress, std::move(onReward));
}

// The game:: prefix is needed: a bare PlayClick() here would find this member first and recurse
// without end.
void GameJiangliHost::PlayClick() { game::PlayClick(); }

void GameJiangliHost::LogShowing(const std::string& value) {
    if (auto* sdk = VLMSDKManager::Instance()) sdk->LogEvent(GameEvents::kName, GameEvents::kKey, value);
}

void GameJiangliHost::ReloadScene() {
    if (auto* w = engine::World::CurrentOrNull()) w->LoadScene(0);
}

void InstallJiangliHost() {
    // A host that is already set stays, so a second call changes nothing.
    if (!reward::JiangliHost()) reward::SetJiangliHost(std::make_shared<GameJiangliHost>());
}

}  // namespace game

#include "reward/mmo_agent.h"

#include "engine/core/log.h"

namespace reward {

IMMOAgent* MMOAgentManager::Agent(const char* member) const {
    if (!mAgent) engine::LogError("MMO: host agent not set (", member, "); Init must run first");
    return mAgent.get();
}

int MMOAgentManager::Diamond() const {
    auto* a = Agent("Diamond");
    return a ? a->Diamond() : 0;
}
void MMOAgentManager::SetDiamond(int value) {
    if (auto* a = Agent("SetDiamond")) a->SetDiamond(value);
}
int MMOAgentManager::Level() const {
    auto* a = Agent("Level");
    return a ? a->Level() : 0;
}
bool MMOAgentManager::IsMMOUser() const {
    auto* a = Agent("IsMMOUser");
    return a ? a->IsMMOUser() : false;
}
void MMOAgentManager::MovieShow(bool pShow) {
    if (auto* a = Agent("MovieShow")) a->MovieShow(pShow);
}
void MMOAgentManager::OverrideData() {
    if (auto* a = Agent("OverrideData")) a->OverrideData();
}
void MMOAgentManager::GetBonus(const engine::Vec3& pPos, int pCount) {
    if (auto* a = Agent("GetBonus")) a->GetBonus(pPos, pCount);
}
void MMOAgentManager::ShowRV(const std::string& pPos, std::function<void(bool)> pDelResult) {
    if (auto* a = Agent("ShowRV")) {
        a->ShowRV(pPos, std::move(pDelResult));
    } else if (pDelResult) {
        pDelResult(false);
    }
}
void MMOAgentManager::ShowIV(const std::string& pPos) {
    if (auto* a = Agent("ShowIV")) a->ShowIV(pPos);
}
void MMOAgentManager::LogEvent(const std::string& pEvent, const std::string& pKey, const std::string& pValue) {
    if (auto* a = Agent("LogEvent")) a->LogEvent(pEvent, pKey, pValue);
}
std::string MMOAgentManager::GetConfig(const std::string& pKey) {
    auto* a = Agent("GetConfig");
    return a ? a->GetConfig(pKey) : std::string();
}
void MMOAgentManager::Share(const std::string& pContent) {
    if (auto* a = Agent("Share")) a->Share(pContent);
}

}  // namespace reward

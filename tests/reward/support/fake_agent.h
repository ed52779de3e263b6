// A test host of the module: an IMMOAgent that keeps a balance and a level,
// answers remote configuration from a map, and records every call it gets.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "reward/mmo_agent.h"

namespace reward_test {

// Its public fields serve both sides of a test: balance, level, config and rvWatched are set
// beforehand, and the vectors and counters are read afterwards. Every call is answered
// synchronously on the caller's stack. Nothing here clears the records, so a test that counts per
// phase must empty them itself.
class FakeAgent : public reward::IMMOAgent {
public:
    struct Event {
        std::string event, key, value;
    };

    int diamond = 0;
    int level = 1;
    bool mmoUser = true;
    std::map<std::string, std::string> config;  // remote configuration
    bool rvWatched = true;                      // what ShowRV reports

    std::vector<bool> movieShows;
    int overrides = 0;
    std::vector<std::pair<std::string, int>> bonuses;  // not positions: placement-free
    std::vector<std::string> rvShown, ivShown, shared;
    std::vector<Event> events;
    std::function<void()> onOverride;

    int Diamond() const override { return diamond; }
    void SetDiamond(int value) override { diamond = value; }
    int Level() const override { return level; }
    bool IsMMOUser() const override { return mmoUser; }
    void MovieShow(bool pShow) override { movieShows.push_back(pShow); }
    // The count rises before the hook runs, so a hook that reads overrides sees its own call
    // included.
    void OverrideData() override {
        ++overrides;
        if (onOverride) onOverride();
    }
    // Drops the position and pays at once: a bonus of 30 on a balance of 100 leaves 130.
    void GetBonus(const engine::Vec3&, int pCount) override {
        bonuses.emplace_back("bonus", pCount);
        diamond += pCount;
    }
    // Reports before returning, so the caller must be ready for its callback to run inside this
    // call.
    void ShowRV(const std::string& pPos, std::function<void(bool)> pDelResult) override {
        rvShown.push_back(pPos);
        if (pDelResult) pDelResult(rvWatched);
    }
    void ShowIV(const std::string& pPos) override { ivShown.push_back(pPos); }
    void LogEvent(const std::string& e, const std::string& k, const std::string& v) override {
        events.push_back({e, k, v});
    }
    // An absent key and a key set to empty text read the same.
    std::string GetConfig(const std::string& pKey) override {
        auto it = config.find(pKey);
        return it == config.end() ? std::string() : it->second;
    }
    void Share(const std::string& pContent) override { shared.push_back(pContent); }

    int EventCount(const std::string& name) const {
        int n = 0;
        for (const Event& e : events) n += e.event == name;
        return n;
    }
};

}  // namespace reward_test

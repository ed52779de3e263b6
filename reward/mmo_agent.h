// The host contract of the module. The host implements IMMOAgent and hands it
// to the module; inside the module every call goes through MMOAgentManager,
// which forwards one to one to the stored agent.
//
// Failure, for the whole module: a server call reports one integer code to
// its error action (the table in mmo_api_request.h), the form the server
// exchange fixes; everything else returns a bool or an empty value with a log
// line and leaves the saved data as it was. The cipher's and the answer
// decoders' exceptions are caught inside the module (the request unit turns
// them into -1) and never reach a frame hook or a callback.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "reward/mmo_singleton.h"

namespace reward {

class IMMOAgent {
public:
    virtual ~IMMOAgent() = default;
    virtual int Diamond() const = 0;         // the player's reward balance, kept by the host
    virtual void SetDiamond(int value) = 0;  // sets that balance (daily claim, task redeem)
    virtual int Level() const = 0;           // the host's current level
    virtual bool IsMMOUser() const = 0;      // the host admits this user to the module
    virtual void MovieShow(bool pShow) = 0;  // the intro movie starts (true) or ends (false)
    virtual void OverrideData() = 0;         // the save file was replaced by the server's copy
    // Grants pCount balance units; pPos is the world position of the amount label (UI world space: screen
    // pixels, bottom-left origin), where a coin flight may start.
    virtual void GetBonus(const engine::Vec3& pPos, int pCount) = 0;
    virtual void ShowRV(const std::string& pPos, std::function<void(bool)> pDelResult) = 0;
    virtual void ShowIV(const std::string& pPos) = 0;
    virtual void LogEvent(const std::string& pEvent, const std::string& pKey, const std::string& pValue) = 0;
    // The remote-configuration text under pKey; empty when there is none.
    virtual std::string GetConfig(const std::string& pKey) = 0;
    virtual void Share(const std::string& pContent) = 0;
};

// Forwards every member to mAgent unchanged. Without an agent each call logs
// an error and answers the default (0, false, empty; ShowRV reports
// false) instead of crashing.
class MMOAgentManager : public MMONormalSingleton<MMOAgentManager>, public IMMOAgent {
public:
    std::shared_ptr<IMMOAgent> mAgent;

    void Init(std::shared_ptr<IMMOAgent> pAgent) { mAgent = std::move(pAgent); }

    int Diamond() const override;
    void SetDiamond(int value) override;
    int Level() const override;
    bool IsMMOUser() const override;
    void MovieShow(bool pShow) override;
    void OverrideData() override;
    void GetBonus(const engine::Vec3& pPos, int pCount) override;
    void ShowRV(const std::string& pPos, std::function<void(bool)> pDelResult) override;
    void ShowIV(const std::string& pPos) override;
    void LogEvent(const std::string& pEvent, const std::string& pKey, const std::string& pValue) override;
    std::string GetConfig(const std::string& pKey) override;
    void Share(const std::string& pContent) override;

private:
    IMMOAgent* Agent(const char* member) const;
};

}  // namespace reward

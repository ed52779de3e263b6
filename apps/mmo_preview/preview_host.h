// The reward module's preview host: a pretend game that drives the module the way a real host does, so that a
// person (or a window test) can see and use the module's screens.
//
// What it sets up, in order: a reward server double on a free loopback port (every call answered; the login
// hands back no server copy and the invitation code "PREVIEW"; an invitation code is accepted unless it is
// the player's own), the module's shipped settings pointed at it, the packed bundle as the module's
// resources, the pretend game's screen (level, balance, "Finish level", "Perfect level", "Watch advert", the
// module's level bar and entry buttons from their templates), then MMOModule::Init with the pretend game's agent.
// When the loading screen lets the game go on, the host wires its widgets (SetMMOUI) and starts the first game;
// each finished level ends the game (EndGame) and starts the next one.
//
// The pretend game keeps its balance and level in memory only. Adverts go through the SDK facade; on a machine
// without the publisher's SDK none is ready, and the preview counts the advert as watched (logged), so the
// module's advert flows can be seen. A share is logged. Remote configuration answers the keys of
// PreviewOptions::remote first; beyond those it allows invitations (5 friends who reach level 10), switches the
// intro movie on (unless PreviewOptions.movie is off, so a fresh save sees the whole first visit: the movie, the
// first registration, the guide) and answers nothing else (no install bonus, no bubble). Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "reward/mmo_agent.h"
#include "reward/widgets/mmo_btns.h"
#include "reward/widgets/mmo_level_bar.h"

namespace reward_test {
class RewardServer;
}

namespace mmo_preview {

struct PreviewOptions {
    int level = 1;          // the pretend game's first level [Limit: >= 1]
    int balance = 0;        // its reward balance at start
    bool returning = false; // a player past the first run: registered ("Kit"), intro, guide and loading done
    bool enterHub = false;  // open the hub (top bar and hub) as soon as the first game starts
    bool openDaily = false; // with enterHub: also open the daily claim pop-up from the hub's daily widget
    int hubPart = 0;        // with enterHub: the page it opens on, 0 tasks, 1 skins
    bool seedSkins = false; // give the skins one of each state: redeemable, half-way, out of adverts, none yet
    // Finish the first level on its own, kFinishDelay after it starts, as the "Finish level" (or, with perfect,
    // "Perfect level") button does: the end flow's bonus pop-ups and skin card show without a click.
    bool finishFirst = false;
    bool finishPerfect = false;
    std::map<std::string, std::string> remote = {};  // remote configuration the pretend game answers (key -> text)
    // With enterHub: one of kPreviewScreens opened over the hub ("" none).
    std::string openScreen = {};
    // Invited players the server double serves (levels 0, 3, 6, ... of a required level of 10).
    int invitees = 0;
    bool showGuide = false; // open the first-visit guide as soon as the first game starts (a returning player too)
    bool openProfile = false;  // with enterHub: also open the profile form over the hub, as its edit button does
    bool openInvite = false;   // open the invitation-code form, as the code entry button does, once the game starts
    bool movie = true;      // the remote switch of the intro movie (a fresh save plays it first)
};

// The screens --open can show over the hub.
inline constexpr const char* kPreviewScreens[] = {"invite-code", "invite-progress", "invite-help", "redeem-done",
                                                  "help"};

// The pretend game's side of the module's contract.
class PreviewAgent : public reward::IMMOAgent {
public:
    int diamond = 0;
    int level = 1;
    std::function<void()> onChange;  // the balance or the level changed (the game screen redraws)
    std::vector<std::string> log;    // what the pretend game was asked to do, in order
    std::map<std::string, std::string> remote;  // what GetConfig answers; a key not in it answers ""

    int Diamond() const override { return diamond; }
    void SetDiamond(int value) override;
    int Level() const override { return level; }
    bool IsMMOUser() const override { return true; }
    void MovieShow(bool pShow) override;
    void OverrideData() override;
    void GetBonus(const engine::Vec3& pPos, int pCount) override;
    void ShowRV(const std::string& pPos, std::function<void(bool)> pDelResult) override;
    void ShowIV(const std::string& pPos) override;
    void LogEvent(const std::string& pEvent, const std::string& pKey, const std::string& pValue) override;
    std::string GetConfig(const std::string& pKey) override;
    void Share(const std::string& pContent) override;

private:
    void Note(std::string line);
};

class PreviewHost {
public:
    static constexpr float kFinishDelay = 0.5f;  // seconds from the first level's start to finishFirst's finish

    // Builds everything in `world` (which must stay alive longer than the host) and calls MMOModule::Init.
    PreviewHost(engine::World& world, const PreviewOptions& options);
    ~PreviewHost();
    PreviewHost(const PreviewHost&) = delete;
    PreviewHost& operator=(const PreviewHost&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }  // why the module could not start

    // The pretend game's buttons.
    void FinishLevel(bool perfect);
    void WatchAdvert();

    PreviewAgent& Agent() { return *agent_; }
    reward::MMOLevelBar* LevelBar() const { return levelBar_.get(); }
    reward::MMOBtns* Buttons() const { return buttons_.get(); }
    bool Playing() const { return playing_; }  // the module let the game start
    int ServerPort() const;

private:
    void BuildGameScreen();
    void SeedSkins();
    void OnInitOver();
    void StartGame();
    void OpenScreen(const std::string& pName);
    void Redraw();

    engine::World& world_;
    std::unique_ptr<reward_test::RewardServer> server_;
    std::shared_ptr<PreviewAgent> agent_;
    engine::Ref<reward::MMOLevelBar> levelBar_;
    engine::Ref<reward::MMOBtns> buttons_;
    engine::Ref<engine::Text> levelText_;
    engine::Ref<engine::Text> balanceText_;
    PreviewOptions options_;
    bool playing_ = false;
    bool endingLevel_ = false;
    std::string error_;
};

}  // namespace mmo_preview

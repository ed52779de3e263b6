/*
 * Plays a pretend game around the reward module, so its screens can be seen without the real game
 * or a real server. The constructor starts a local server double, points the module's settings at
 * it, opens the packed bundle, builds a small game screen and then initialises the module with a
 * PreviewAgent. From there control runs in a loop of callbacks: OnInitOver hands over the widgets,
 * StartGame waits for the module to let a level begin, and FinishLevel runs the end flow and
 * starts the next level. The agent records what the module asks of the game and redraws the screen
 * when the balance changes.
 */
#include "apps/mmo_preview/preview_host.h"

#include <nlohmann/json.hpp>

#include "engine/assets/bundle.h"
#include "engine/assets/resources.h"
#include "engine/assets/scramble.h"
#include "engine/core/log.h"
#include "engine/schedule/schedule.h"
#include "engine/device/device.h"
#include "reward/double/reward_server_double.h"
#include "reward/mmo_const_config.h"
#include "reward/mmo_module.h"
#include "reward/mmo_resource_manager.h"
#include "reward/mmo_user_data.h"
#include "reward/mmo_api_request.h"
#include "reward/mmo_api_types.h"
#include "reward/mmo_inner_sdk_manager.h"
#include "reward/ui/mmo_daily.h"
#include "reward/ui/mmo_invite.h"
#include "reward/ui/mmo_guide.h"
#include "reward/ui/mmo_screens.h"
#include "reward/ui/mmo_types.h"
#include "sdk/sdk_manager.h"

namespace mmo_preview {

namespace {

constexpr const char* kBundleResource = "bundle.bytes";
constexpr const char* kLevelBarPrefab = "mmo/prefabs/MMOLevelBar.json";
constexpr const char* kButtonsPrefab = "mmo/prefabs/MMOBtns.json";

// Every call of the module answered: a login with no server copy, `invitees` invited players, uploads kept.
void ServeEveryCall(reward_test::RewardServer& server, int invitees) {
    using reward_test::RewardServer;
    server.On("login", [](const RewardServer::Call&) {
        return RewardServer::Ok({{"index_id", "1"}, {"user_id", "preview"}, {"invite_code", "PREVIEW"},
                                 {"who_invite", ""}, {"data", ""}, {"level", 1}, {"roblox_id", ""},
                                 {"velmo_id", "P1"}, {"version", 0}});
    });
    server.On("invite_progress", [invitees](const RewardServer::Call&) {
        nlohmann::ordered_json users = nlohmann::ordered_json::array();
        // Levels step by 3 and wrap at 16, so the list mixes players below and above the required
        // level: 0, 3, 6, 9, 12, 15, 2 and so on. Names step by 37 to stay distinct: FRIEND4711,
        // FRIEND4748.
        for (int i = 0; i < invitees; ++i)
            users.push_back({{"velmoID", "FRIEND" + std::to_string(4711 + 37 * i)}, {"level", (3 * i) % 16}});
        return RewardServer::Ok({{"allUser", users}});
    });
    // A friend's code is accepted; the player's own code is refused, so both outcomes can be seen.
    server.On("set_invite", [](const RewardServer::Call& c) {
        // With exceptions turned off, text that is not JSON gives a discarded value. That is no
        // object, so the call counts as a friend's code and is accepted.
        auto j = nlohmann::json::parse(c.plainJson, nullptr, false);
        const bool own = j.is_object() && j.value("code", std::string()) == "PREVIEW";
        return own ? RewardServer::Status(2) : RewardServer::Ok("");
    });
    server.OnAny([](const RewardServer::Call&) { return RewardServer::Ok(""); });
}

engine::RectTransform& Rect(engine::World& w, const std::string& name, engine::Transform& parent, engine::Vec2 pos,
                            engine::Vec2 size) {
    engine::GameObject& g = w.CreateObject(name);
    g.SetLayer(reward::MMOUIManager::kUILayer);
    g.transform().SetParent(&parent, false);
    auto& r = g.AddComponent<engine::RectTransform>();
    r.sizeDelta = size;
    r.SetAnchoredPosition(pos);
    return r;
}

engine::Text& Label(engine::World& w, const std::string& name, engine::Transform& parent, engine::Vec2 pos,
                    engine::Vec2 size, const std::string& s, float fontSize) {
    auto& t = Rect(w, name, parent, pos, size).gameObject().AddComponent<engine::Text>();
    t.text = s;
    t.fontSize = fontSize;
    t.alignment = engine::TextAnchor::MiddleCenter;
    t.fontStyle = engine::FontStyle::Bold;
    // Captions lie over the buttons, so they must not catch the tap meant for the Button
    // underneath.
    t.raycastTarget = false;
    return t;
}

// Without a bundle the result is a null sprite, so callers need no check of their own.
std::shared_ptr<engine::Sprite> SpriteAt(engine::AssetBundle* bundle, const std::string& path) {
    return bundle ? bundle->LoadSprite(path) : nullptr;
}

// One bundle is shared by the whole process and returned by reference, so the constructor can fill
// it. A second host finds it already open and does not load it again.
std::shared_ptr<engine::AssetBundle>& Bundle() {
    static std::shared_ptr<engine::AssetBundle> bundle;
    return bundle;
}

}  // namespace

// ---- the pretend game's agent ----

void PreviewAgent::Note(std::string line) {
    // Logged before the move, which leaves `line` without a usable value. The `log` list keeps the
    // notes in call order, and a headless run prints them at its end.
    engine::LogInfo("preview game: ", line);
    log.push_back(std::move(line));
}

// Replaces the balance, whereas GetBonus adds to it. Both end in onChange, which the host binds to
// Redraw, so the number on screen follows.
void PreviewAgent::SetDiamond(int value) {
    diamond = value;
    Note("balance set to " + std::to_string(value));
    if (onChange) onChange();
}

void PreviewAgent::MovieShow(bool pShow) { Note(pShow ? "intro movie starts" : "intro movie ends"); }

void PreviewAgent::OverrideData() { Note("save file replaced by the server's copy"); }

void PreviewAgent::GetBonus(const engine::Vec3&, int pCount) {
    diamond += pCount;
    Note("bonus of " + std::to_string(pCount));
    if (onChange) onChange();
}

// Reports through `pDelResult` whether the advert counts as watched. With an advert ready, the
// answer comes from the SDK's callbacks; otherwise it is true at once, before this method returns,
// so a caller must be ready for an immediate answer.
void PreviewAgent::ShowRV(const std::string& pPos, std::function<void(bool)> pDelResult) {
    VLMSDKManager* sdk = VLMSDKManager::Instance();
    if (sdk && sdk->IsReadyRewardAd()) {
        Note("rewarded advert at " + pPos);
        // Two callbacks need the same function, so it moves into shared storage that lives as long
        // as either of them. `pDelResult` is not to be used after this, which is why the branch
        // returns.
        auto result = std::make_shared<std::function<void(bool)>>(std::move(pDelResult));
        sdk->ShowRewardAd(
            VLMRVPositionName::Rv_GetCoin, [result](bool rewarded) { if (*result) (*result)(rewarded); },
            [result] { if (*result) (*result)(false); }, false);
        return;
    }
    Note("no advert ready at " + pPos + ": counted as watched");
    if (pDelResult) pDelResult(true);
}

void PreviewAgent::ShowIV(const std::string& pPos) {
    if (VLMSDKManager* sdk = VLMSDKManager::Instance())
        sdk->ShowInterstitialAd(VLMIVAdPositionName::IV_Success, [] {}, IVADType::IV1);
    Note("interstitial advert at " + pPos);
}

void PreviewAgent::LogEvent(const std::string& pEvent, const std::string& pKey, const std::string& pValue) {
    Note("event " + pEvent + " " + pKey + "=" + pValue);
}

std::string PreviewAgent::GetConfig(const std::string& pKey) {
    // Looked up with find, because operator[] would add an empty entry for each unknown key asked
    // for.
    auto it = remote.find(pKey);
    return it == remote.end() ? std::string() : it->second;
}

void PreviewAgent::Share(const std::string& pContent) { Note("share: " + pContent); }

// ---- the host ----

PreviewHost::PreviewHost(engine::World& world, const PreviewOptions& options) : world_(world), options_(options) {
    engine::RegisterUiTypes();
    reward::RegisterMMOTypes();
    agent_ = std::make_shared<PreviewAgent>();
    // Levels start at 1, so an option of 0 or less becomes 1.
    agent_->level = std::max(1, options.level);
    agent_->diamond = options.balance;
    // Copied before the defaults below are added: emplace leaves an existing key alone, so the
    // order is what lets a command-line answer win.
    agent_->remote = options.remote;
    // The callback holds a plain pointer to this host, so the host has to be alive whenever the
    // agent's balance changes.
    agent_->onChange = [this] { Redraw(); };

    server_ = std::make_unique<reward_test::RewardServer>();
    ServeEveryCall(*server_, options.invitees);
    reward::MMOConstConfig::SetLoader(nullptr);  // the shipped settings file
    reward::MMOConstConfig* config = reward::MMOConstConfig::Instance();
    if (!config) {
        error_ = "the module's settings file (mmo/config/MMOConstConfig) is missing";
        return;
    }
    // Changed on the shared settings instance before Init, so the module starts out with the
    // double's address in place of the one in the settings file.
    config->ServerUrl = server_->BaseUrl();
    // Invitations are allowed: 5 friends who reach level 10 (a --remote answer of the same key stands).
    agent_->remote.emplace(config->InvitableParam, "1");
    agent_->remote.emplace(config->InviteCountParam, "5");
    agent_->remote.emplace(config->InviteLevelParam, "10");
    if (options.movie) agent_->remote.emplace(config->MMOMovieSwitchParam, "1");

    std::string why;
    // `why` collects the reason from whichever step fails, reading the bytes or opening them, and
    // ends up in the error message below. On failure the constructor returns early and the module
    // is never initialised.
    if (!Bundle()) {
        if (auto bytes = engine::Resources::LoadBytes(kBundleResource, &why))
            Bundle() = engine::AssetBundle::OpenScrambled(*bytes, engine::BuildBundleKey(), &why);
    }
    if (!Bundle()) {
        error_ = "no packed bundle (" + why + "): build the hc_bundle target";
        return;
    }
    // Has to come before BuildGameScreen, which loads its two prefabs through this resource
    // manager.
    reward::MMOResourceManager::SetLoader(Bundle()->Loader());

    // Marks the first-run steps as done before Init, so the module starts with a player who is
    // past them. A name already saved in a reused data directory is kept.
    if (options.returning) {
        reward::MMOUserData& data = reward::MMOUserData::Instance();
        if (!data.HasRegistered()) data.SetUsername("Kit");
        data.FinishLoading();
        data.FinishMovie();
        data.FinishFirstSubmit();
        data.FinishGuide();
    }
    if (options.seedSkins) SeedSkins();
    BuildGameScreen();
    // Comes last because OnInitOver passes on the button row and level bar that BuildGameScreen
    // creates. Were it called earlier, a callback that ran at once would hand over empty
    // references.
    reward::MMOModule::Instance().Init(agent_, [this] { OnInitOver(); });
}

// Takes back the loader set in the constructor. The bundle itself stays open for the rest of the
// process.
PreviewHost::~PreviewHost() { reward::MMOResourceManager::SetLoader(nullptr); }

void PreviewHost::SeedSkins() {
    reward::MMOUserData& data = reward::MMOUserData::Instance();
    const reward::MMOTableSkin& skins = reward::MMOTableSkin::Instance();
    for (int i = 0; i < skins.Count() && i < 3; ++i) {
        const reward::MMODataSkin& s = *skins[i];
        // The first skin gets all its pieces, the second three tenths and the third half, in whole
        // numbers: a total of 25 gives 25, 7 and 12. Tables with fewer than three skins seed just
        // those present.
        const int want = i == 0 ? s.TotalCount : i == 1 ? s.TotalCount * 3 / 10 : s.TotalCount / 2;
        // Passes the difference and not the target, because the data directory may already hold
        // pieces. With 7 wanted and 7 saved, a second run adds 0.
        data.AddSkinPieceCount(s.SkinID, want - data.GetSkinPieceCount(s.SkinID));
        // Uses up the third skin's adverts, counting on from the saved number. A skin already at
        // the limit is left as it is.
        if (i == 2)
            while (data.GetSkinAdCount(s.SkinID) < reward::MMOUserData::kSkinAdLimit) data.AddSkinAdCount(s.SkinID);
    }
}

int PreviewHost::ServerPort() const { return server_ ? server_->port() : 0; }

void PreviewHost::BuildGameScreen() {
    engine::GameObject& canvasObj = world_.CreateObject("PreviewGame");
    canvasObj.SetLayer(reward::MMOUIManager::kUILayer);
    auto& root = canvasObj.AddComponent<engine::RectTransform>();
    canvasObj.AddComponent<engine::Canvas>().sortingOrder = 0;
    engine::Transform& t = root.transform();
    engine::AssetBundle* bundle = Bundle().get();

    auto& bg = Rect(world_, "Backdrop", t, {0, 0}, {0, 0});
    // Anchors from corner to corner with a zero size delta stretch the backdrop over the whole
    // canvas.
    bg.anchorMin = {0, 0};
    bg.anchorMax = {1, 1};
    auto& bgImage = bg.gameObject().AddComponent<engine::Image>();
    bgImage.sprite = SpriteAt(bundle, "ui/sprites/panel.svg");  // the game's own panel art as its backdrop
    bgImage.type = engine::ImageType::Sliced;
    bgImage.raycastTarget = false;

    Label(world_, "Title", t, {0, 560}, {1000, 120}, "Preview game", 80);
    // Both texts start blank and are filled by the Redraw at the end of this method.
    levelText_ = engine::Ref<engine::Text>(&Label(world_, "Level", t, {0, 430}, {1000, 90}, "", 56));
    balanceText_ = engine::Ref<engine::Text>(&Label(world_, "Balance", t, {0, 340}, {1000, 80}, "", 46));

    auto addButton = [&](const char* name, engine::Vec2 pos, const char* sprite, const char* label,
                         std::function<void()> click) {
        auto& r = Rect(world_, name, t, pos, {620, 150});
        auto& img = r.gameObject().AddComponent<engine::Image>();
        img.sprite = SpriteAt(bundle, sprite);
        img.type = engine::ImageType::Sliced;
        r.gameObject().AddComponent<engine::Button>().onClick.AddListener(std::move(click));
        Label(world_, "Label", r.transform(), {0, 0}, {600, 140}, label, 50);
    };
    // The buttons are 150 high and placed 180 apart, which leaves a gap of 30 between them.
    addButton("FinishLevel", {0, -420}, "ui/sprites/button_green.svg", "Finish level", [this] { FinishLevel(false); });
    addButton("PerfectLevel", {0, -600}, "ui/sprites/button.svg", "Perfect level", [this] { FinishLevel(true); });
    addButton("WatchAdvert", {0, -780}, "ui/sprites/button.svg", "Watch advert", [this] { WatchAdvert(); });

    // A missing template is logged and gives null. The matching reference then stays empty and the
    // rest of the screen is still built.
    auto place = [&](const char* prefab, engine::Vec2 pos) -> engine::GameObject* {
        auto proto = reward::MMOResourceManager::Instance().LoadRes<engine::GameObject>(prefab);
        if (!proto) {
            engine::LogError("preview game: no template ", prefab);
            return nullptr;
        }
        engine::GameObject& g = world_.Instantiate(*proto, &t);
        if (auto* r = g.GetComponent<engine::RectTransform>()) r->SetAnchoredPosition(pos);
        return &g;
    };
    if (engine::GameObject* g = place(kLevelBarPrefab, {0, 110}))
        levelBar_ = engine::Ref<reward::MMOLevelBar>(g->GetComponent<reward::MMOLevelBar>());
    if (engine::GameObject* g = place(kButtonsPrefab, {0, -170}))
        buttons_ = engine::Ref<reward::MMOBtns>(g->GetComponent<reward::MMOBtns>());
    Redraw();
}

void PreviewHost::Redraw() {
    // The references are checked because Redraw can also be reached through the agent's onChange,
    // whether or not the texts exist at that moment.
    if (engine::Text* t = levelText_.get()) t->text = "Level " + std::to_string(agent_->level);
    if (engine::Text* t = balanceText_.get()) t->text = "Reward balance: " + std::to_string(agent_->diamond);
}

void PreviewHost::OnInitOver() {
    engine::LogInfo("preview game: the module is ready");
    // The widgets are handed over before the first StartGame, so the module has them when the
    // level begins.
    reward::MMOModule::Instance().SetMMOUI(buttons_, levelBar_);
    StartGame();
}

void PreviewHost::StartGame() {
    // Runs once per level, since FinishLevel comes back here. The start-up options must act on the
    // first level alone, so each flag is cleared before its action; otherwise the hub would reopen
    // at every level.
    reward::MMOModule::Instance().StartGame([this] {
        // Set in the callback and not before the call, so the finish buttons do nothing until the
        // module has let the level begin.
        playing_ = true;
        engine::LogInfo("preview game: level ", agent_->level, " starts");
        if (options_.enterHub) {
            options_.enterHub = false;
            // The hub has to be opened first: the lookup below needs it to find the daily task,
            // and the other screens are then opened after it.
            reward::MMOModule::Instance().Enter(options_.hubPart);
            reward::MMOUIManager& ui = reward::MMOModule::Instance().UIMgr();
            reward::MMOUIMain* hub = ui.GetUI<reward::MMOUIMain>();
            reward::MMODailyTask* daily =
                hub ? hub->gameObject().GetComponentInChildren<reward::MMODailyTask>(false) : nullptr;
            if (options_.openDaily && daily) daily->OpenDaily();
            if (!options_.openScreen.empty()) OpenScreen(options_.openScreen);
            if (options_.openProfile) ui.OpenUI<reward::MMOUIFill>();
        }
        if (options_.finishFirst) {
            // Without this reset the preview would finish level after level by itself.
            options_.finishFirst = false;
            engine::World::Current().schedule().After(nullptr, kFinishDelay,
                                                      [this] { FinishLevel(options_.finishPerfect); });
        }
        if (options_.openInvite) {
            options_.openInvite = false;
            reward::MMOBtns* btns = buttons_.get();
            // Goes through the handler stored on the button row, and does nothing when the row or
            // its handler is absent.
            if (btns && btns->DelClickInvitation) btns->DelClickInvitation();
        }
        if (options_.showGuide) {
            options_.showGuide = false;
            reward::MMOModule::Instance().UIMgr().OpenUI<reward::MMOUIGuide>();
        }
    });
}

void PreviewHost::OpenScreen(const std::string& pName) {
    reward::MMOUIManager& ui = reward::MMOModule::Instance().UIMgr();
    if (pName == "invite-code") ui.OpenUI<reward::MMOUIInviteCode>();
    else if (pName == "invite-help") ui.OpenUI<reward::MMOUIInviteHelp>();
    else if (pName == "redeem-done") ui.OpenUI<reward::MMOUIRedeemDone>();
    else if (pName == "help") ui.OpenUI<reward::MMOUIHelp>();
    else if (pName != "invite-progress") engine::LogError("preview game: no screen '", pName, "'");
    // The other screens open directly, and an unknown name has been logged by now. Invitation
    // progress goes on because its pop-up needs numbers from the server first.
    if (pName != "invite-progress") return;
    // What the invitation task widget does: the fresh progress of the player's code, then the pop-up with the
    // players at the required level against the target.
    auto login = reward::MMOAPIRequestManager::Instance().GetData<reward::MMORespondLogin>();
    // With no login answer stored, the request still goes out, with an empty code.
    const std::string code = login ? login->invite_code : std::string();
    reward::MMOAPIRequestManager::Instance().SendRequest<reward::MMORequestInviteProgress, reward::MMORespondInviteProgress>(
        reward::MMORequestInviteProgress(code),
        [](const reward::MMORespondInviteProgress& answer) {
            // Stored before the pop-up opens, so the module's shared data already matches the
            // numbers shown.
            reward::MMOAPIRequestManager::Instance().SetData(answer);
            const reward::MMOConstConfig* config = reward::MMOConstConfig::Instance();
            reward::MMOInnerSDKManager& sdk = reward::MMOInnerSDKManager::Instance();
            const int required = config ? sdk.GetConfigInt(config->InviteLevelParam) : 0;
            const int target = config ? sdk.GetConfigInt(config->InviteCountParam) : 0;
            int valid = 0;
            // Each comparison adds 1 or 0. Five invitees at levels 0, 3, 6, 9 and 12 against a
            // required level of 10 give 1, shown against the target of 5.
            for (const reward::MMORespondInvitedUser& u : answer.allUser) valid += u.level >= required;
            reward::MMOUIManager& mgr = reward::MMOModule::Instance().UIMgr();
            if (auto* pop = mgr.OpenUI<reward::MMOUIInviteProgress>()) pop->Init(valid, target);
        },
        [](int code) { engine::LogError("preview game: invitation progress failed (", code, ")"); });
}

// `playing_` and `endingLevel_` together let one finish through per level. A second tap, or the
// delayed automatic finish arriving after a tap, is dropped until the next level has begun.
void PreviewHost::FinishLevel(bool perfect) {
    if (!playing_ || endingLevel_) return;  // still loading, or the end flow of the last level is showing
    endingLevel_ = true;
    playing_ = false;
    engine::LogInfo("preview game: level ", agent_->level, perfect ? " finished perfectly" : " finished");
    reward::MMOModule::Instance().EndGame(
        [this](bool) {
            // The order counts: the ending flag is cleared and the level raised before StartGame,
            // whose callback logs the new number and accepts the next finish. After level 3 the
            // screen reads "Level 4" while the module prepares it.
            endingLevel_ = false;
            ++agent_->level;
            Redraw();
            StartGame();
        },
        perfect);
}

void PreviewHost::WatchAdvert() {
    // The module hears of the advert only when it counts as watched. With none ready, ShowRV
    // answers true at once, so the button still has an effect.
    agent_->ShowRV("preview_button", [](bool watched) {
        if (watched) reward::MMOModule::Instance().WatchRVSuccessfully();
    });
}

}  // namespace mmo_preview

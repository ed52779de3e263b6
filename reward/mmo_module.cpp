#include "reward/mmo_module.h"

#include <algorithm>

#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "reward/mmo_api_request.h"
#include "reward/mmo_const_config.h"
#include "reward/mmo_data_sync.h"
#include "reward/mmo_encrypt.h"
#include "reward/mmo_resource_manager.h"
#include "reward/mmo_tables.h"
#include "reward/mmo_user_data.h"
#include "reward/mmo_utils.h"
#include "reward/widgets/mmo_access.h"

namespace reward {

namespace {

engine::Ref<MMOModule>& Single() {
    static engine::Ref<MMOModule> single;
    return single;
}

IMMOAgent& Agent() { return MMOAgentManager::Instance(); }
MMOInnerSDKManager& Sdk() { return MMOInnerSDKManager::Instance(); }
MMOUserData& Data() { return MMOUserData::Instance(); }

}  // namespace

// ---- creation ----

MMOModule* MMOModule::Existing() {
    MMOModule* m = Single().get();
    if (!m || m->IsDestroyed() || !m->HasOwner() || m->gameObject().world() != engine::World::CurrentOrNull())
        return nullptr;
    return m;
}

MMOModule& MMOModule::Instance() {
    if (MMOModule* m = Existing()) return *m;
    engine::World& world = engine::World::Current();
    // The module's object template (its canvas and every screen). Without it
    // the module still runs its flows, but shows no screen: each screen class
    // it opens logs one error.
    engine::GameObject* obj = nullptr;
    if (auto tmpl = MMOResourceManager::Instance().LoadRes<engine::GameObject>(kMMOModuleTemplatePath))
        obj = &world.Instantiate(*tmpl);
    if (!obj) {
        obj = &world.CreateObject("MMOModule");
        engine::GameObject& ui = world.CreateObject("MMOUIManager");
        ui.transform().SetParent(&obj->transform(), false);
        ui.AddComponent<MMOUIManager>();
    }
    MMOModule& m = obj->AddComponent<MMOModule>();
    Single() = engine::Ref<MMOModule>(&m);
    // The host's widgets ask the live module whether it is open to the player.
    SetMMOAccess({.IsAccessible = [] {
        MMOModule* live = Existing();
        return live && live->IsAccessible();
    }});
    obj->SetActive(true);
    world.DontDestroyOnLoad(*obj);
    return m;
}

MMOUIManager& MMOModule::UIMgr() {
    if (MMOUIManager* mgr = mUIMgr.get()) return *mgr;
    std::function<MMOUIManager*(engine::Transform&)> find = [&](engine::Transform& t) -> MMOUIManager* {
        for (engine::Transform* child : t.children()) {
            if (auto* mgr = child->gameObject().GetComponent<MMOUIManager>()) return mgr;
            if (auto* mgr = find(*child)) return mgr;
        }
        return nullptr;
    };
    MMOUIManager* mgr = find(transform());
    if (!mgr) {
        engine::GameObject& ui = engine::World::Current().CreateObject("MMOUIManager");
        ui.transform().SetParent(&transform(), false);
        mgr = &ui.AddComponent<MMOUIManager>();
    }
    mUIMgr = engine::Ref<MMOUIManager>(mgr);
    return *mgr;
}

// ---- settings ----

bool MMOModule::Enabled() const {
    const MMOConstConfig* config = MMOConstConfig::Instance();
    return mSettingsOk && config && config->IsEnabled;
}

bool MMOModule::KeepLoading() const {
    const MMOConstConfig* config = MMOConstConfig::Instance();
    return mSettingsOk && config && config->KeepLoading;
}

bool MMOModule::IsAccessible() const {
    if (!Enabled()) return false;
    return Agent().IsMMOUser() || Data().HasBeenInvited();
}

void MMOModule::EnableMMO(bool pEnable, bool pKeepLoading) {
    MMOConstConfig* config = MMOConstConfig::Instance();
    if (!config) {
        engine::LogError("MMO: EnableMMO without settings; the module stays off");
        return;
    }
    config->IsEnabled = pEnable;
    config->KeepLoading = pEnable || pKeepLoading;
}

// ---- host operations ----

void MMOModule::Init(std::shared_ptr<IMMOAgent> pAgent, std::function<void()> pDelInitOver) {
    MMOAgentManager::Instance().mAgent = std::move(pAgent);
    mAgentStored = true;
    std::string error;
    mSettingsOk = MMOConstConfig::Instance() != nullptr;
    if (!mSettingsOk)
        error = std::string("settings '") + kMMOConfigPath + MMOConstConfig::kAssetName + "' missing";
    else if (!MMOEncrypt::Settings().Complete() && !MMOEncrypt::LoadSettings(&error))
        mSettingsOk = false;
    if (!mSettingsOk) {
        engine::LogError("MMO: ", error, "; the module stays off");
        if (pDelInitOver) pDelInitOver();
        return;
    }
    if (!Enabled()) {
        if (KeepLoading()) {
            if (MMOUILoading* loading = UIMgr().OpenUI<MMOUILoading>()) {
                loading->DelInitOver = std::move(pDelInitOver);
                loading->DelLoadOver = nullptr;
            } else if (pDelInitOver) {
                pDelInitOver();  // no loading screen: nothing to wait for
            }
        } else if (pDelInitOver) {
            pDelInitOver();
        }
        return;
    }
    Data().CheckTask();
    if (MMOUIFill* fill = UIMgr().GetUI<MMOUIFill>()) fill->DelRegistered = [this] { InitMMOUI(); };
    if (MMOUIFirstFill* fill = UIMgr().GetUI<MMOUIFirstFill>()) fill->DelRegistered = [this] { InitMMOUI(); };
    if (MMOUILoading* loading = UIMgr().OpenUI<MMOUILoading>()) {
        loading->DelInitOver = std::move(pDelInitOver);
        loading->DelLoadOver = [this] { OnLoadOver(); };
    } else if (pDelInitOver) {
        pDelInitOver();
    }
    RequestInitData(nullptr);
}

void MMOModule::SetMMOUI(engine::Ref<MMOBtns> pBtns, engine::Ref<MMOLevelBar> pLevelBar) {
    mBtns = std::move(pBtns);
    mLevelBar = std::move(pLevelBar);
    InitMMOUI();
}

void MMOModule::InitMMOUI() {
    if (MMOBtns* btns = mBtns.get()) {
        btns->Init();
        btns->DelClickMMO = [this] { Enter(0); };
        btns->DelClickSkin = [this] { Enter(1); };
        btns->DelClickInvitation = [this] { PopVerifyInvitation(); };
    }
    if (MMOLevelBar* bar = mLevelBar.get()) bar->InitBar(Agent().Level(), kMMOLevelBarSpan, kMMOLevelBarDelta);
}

void MMOModule::RequestInitData(std::function<void()> pDelSyncDone) {
    if (!Enabled() || mAccountDeleted) return;
    if (MMODataSyncManager* sync = MMODataSyncManager::Existing()) sync->AwaitLogin();
    engine::Ref<MMOModule> self(this);
    MMOAPIRequestManager::Instance().SendRequest<MMORequestLogin, MMORespondLogin>(
        MMORequestLogin(),
        [self, done = std::move(pDelSyncDone)](const MMORespondLogin& login) {
            if (!self) return;
            auto& requests = MMOAPIRequestManager::Instance();
            requests.SetData(login);
            MMODataSyncManager::Instance().SyncUserData();  // a bad server copy changes nothing
            MMONameReport::ResendPending();  // a name the server has not taken yet
            if (done) done();
            requests.SendRequest<MMORequestInviteProgress, MMORespondInviteProgress>(
                MMORequestInviteProgress(login.MyInviteCode()),
                [](const MMORespondInviteProgress& p) { MMOAPIRequestManager::Instance().SetData(p); }, {});
        },
        {});
}

void MMOModule::OnLoadOver() {
    Data().FinishLoading();
    CheckMovie();
}

void MMOModule::StartGame(std::function<void()> pDelStartOver) {
    MMOUILoading* loading = UIMgr().GetUI<MMOUILoading>();
    if (Enabled()) {
        InitMMOUI();
        mDelStartOver = std::move(pDelStartOver);
        if (loading && loading->IsOpen())
            loading->FinishRest();
        else
            CheckMovie();
    } else if (KeepLoading()) {
        if (loading && loading->IsOpen()) {
            loading->DelLoadOver = std::move(pDelStartOver);
            loading->FinishRest();
        } else if (pDelStartOver) {
            pDelStartOver();
        }
        if (mSettingsOk) Data().FinishLoading();
    } else if (pDelStartOver) {
        pDelStartOver();
    }
}

// ---- start flow ----

void MMOModule::CheckMovie() {
    const MMOConstConfig* config = MMOConstConfig::Instance();
    if (!(Enabled() && Agent().IsMMOUser() && Sdk().GetConfigBool(config->MMOMovieSwitchParam) &&
          !Data().IsMovieFinished())) {
        CheckGuide();
        return;
    }
    Agent().MovieShow(true);
    engine::World& world = engine::World::Current();
    MMOMovie* movie = nullptr;
    if (auto tmpl = MMOResourceManager::Instance().LoadRes<engine::GameObject>(kMMOMovieTemplatePath))
        movie = world.Instantiate(*tmpl).GetComponent<MMOMovie>();
    if (!movie) movie = &world.CreateObject("MMOMovie").AddComponent<MMOMovie>();
    movie->mDelOver = [this] { OnMovieOver(); };
    movie->Init();
}

void MMOModule::OnMovieOver() {
    Data().FinishMovie();
    Agent().MovieShow(false);
    CheckGuide();
}

void MMOModule::CheckGuide() {
    if (Enabled() && Agent().IsMMOUser() && !Data().IsGuideFinished()) {
        if (Data().HasFirstSubmitted())
            ShowGuide();
        else
            ShowFirstFill();
        return;
    }
    if (IsAccessible() && Data().HasRegistered()) {
        const int level = Agent().Level();
        const int delta = Sdk().GetConfigInt(MMOConstConfig::Instance()->BubbleDeltaParam);
        // An interval of 0 or less offers no bubble (there is no multiple of it to wait for).
        if (delta > 0 && level % delta == 0 && Data().LastBubbleLevel() < level) {
            Data().SetLastBubbleLevel(level);
            if (MMOUIBubble* bubble = UIMgr().OpenUI<MMOUIBubble>())
                bubble->DelClickBubble = [this] { PopBonusGeneral(MMOBonusType::Bubble, nullptr); };
        }
    }
    EndStart();
}

void MMOModule::EndStart() {
    Sdk().LogUserType(MMOEventValue::StartOver);
    if (mDelStartOver) mDelStartOver();
}

void MMOModule::ShowFirstFill() {
    EnterOn();
    MMOUIFirstFill* fill = UIMgr().OpenUI<MMOUIFirstFill>();
    if (!fill) {
        if (mDelStartOver) mDelStartOver();
        Exit();
        return;
    }
    fill->DelSubmit = [this] { ShowGuide(); };
    fill->DelClose = [this, fill] {
        // Put off ("later"): the start flow ends here, so the host's start callback still runs.
        if (!fill->Submitted() && mDelStartOver) mDelStartOver();
        Exit();
    };
}

void MMOModule::ShowGuide() {
    EnterOn();
    if (MMOUIGuide* guide = UIMgr().OpenUI<MMOUIGuide>())
        guide->DelClose = [this] { OnGuideOver(); };
    else
        OnGuideOver();
}

void MMOModule::OnGuideOver() {
    if (mDelStartOver) mDelStartOver();
    Exit();
}

// ---- end flow ----

void MMOModule::EndGame(std::function<void(bool)> pDelEndOver, bool pIsPerfect) {
    if (!IsAccessible()) {
        if (pDelEndOver) pDelEndOver(true);
        return;
    }
    Data().CheckDay();
    mDelEndOver = std::move(pDelEndOver);
    MMOLevelBar* bar = mLevelBar.get();
    if (!bar) {
        HandlePopBonus();
        return;
    }
    bar->PassLevel(Agent().Level(), [this, pIsPerfect](bool reached) {
        if (reached)
            PopBonusGeneral(MMOBonusType::LevelProgress, [this] { HandlePopBonus(); });
        else
            HandlePerfect(pIsPerfect);
    });
}

void MMOModule::HandlePerfect(bool pIsPerfect) {
    if (pIsPerfect)
        PopBonusGeneral(MMOBonusType::PerfectPass, [this] { HandlePopBonus(); });
    else
        HandlePopBonus();
}

std::vector<int> MMOModule::InstallBonusLevels() const {
    std::vector<int> levels;
    const std::string text = Sdk().GetConfigString(MMOConstConfig::Instance()->BonusLevelParam);
    size_t from = 0;
    while (!text.empty() && from <= text.size()) {
        size_t comma = text.find(',', from);
        const std::string piece = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (int value = 0; MMOInnerSDKManager::TryParseConfigInt(piece, value)) levels.push_back(value);
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return levels;
}

bool MMOModule::IsSkinPieceLevel(int l) {
    if (l <= 30) return l % 3 == 0;
    if (l <= 60) return l % 5 == 0;
    return l % 10 == 0;
}

void MMOModule::HandlePopBonus() {
    MMOUserData& data = Data();
    if (!data.HasFinishedTaskOfTypeToday(MMOTaskType::DailyLevel))
        for (const MMOTaskRecord& r : std::vector<MMOTaskRecord>(data.TaskRecordList()))
            if (r.TaskType == MMOTaskType::DailyLevel) data.SetTaskValue(r.RecordKey(), data.GetTaskValue(r.RecordKey()) + 1);
    const int level = Agent().Level();
    MMOAPIRequestManager::Instance().SendRequest(MMORequestSetLevel(level));
    const std::vector<int> install = InstallBonusLevels();
    if (std::find(install.begin(), install.end(), level) != install.end())
        PopBonusInstall(mDelEndOver);
    else if (IsSkinPieceLevel(level))
        PopSkinPiece(mDelEndOver);
    else if (mDelEndOver)
        mDelEndOver(true);
}

void MMOModule::PopBonusGeneral(MMOBonusType pBonusType, std::function<void()> pDelOver) {
    if (!(IsAccessible() && Data().HasRegistered())) {
        if (pDelOver) pDelOver();
        return;
    }
    if (pBonusType == MMOBonusType::PerfectPass) {
        const std::vector<int> install = InstallBonusLevels();
        if (std::find(install.begin(), install.end(), Agent().Level()) != install.end()) {
            if (pDelOver) pDelOver();
            return;
        }
    }
    MMOUIBonusGeneral* pop = UIMgr().OpenUI<MMOUIBonusGeneral>();
    if (!pop) {
        if (pDelOver) pDelOver();
        return;
    }
    pop->SetType(pBonusType);
    pop->DelClose = [this, pDelOver = std::move(pDelOver)] {
        if (pDelOver) pDelOver();
        Exit();
    };
    EnterOn();
}

void MMOModule::PopBonusInstall(std::function<void(bool)> pDelOver) {
    if (!(IsAccessible() && Data().HasRegistered())) {
        if (pDelOver) pDelOver(true);
        return;
    }
    MMOUIBonusInstall* pop = UIMgr().OpenUI<MMOUIBonusInstall>();
    if (!pop) {
        if (pDelOver) pDelOver(true);
        return;
    }
    pop->DelClose = [this, pDelOver = std::move(pDelOver)] {
        if (pDelOver) pDelOver(true);
        Exit();
    };
    EnterOn();
}

void MMOModule::PopSkinPiece(std::function<void(bool)> pDelOver) {
    if (!(IsAccessible() && Data().HasRegistered())) {
        if (pDelOver) pDelOver(true);
        return;
    }
    const MMOTableSkin& skins = MMOTableSkin::Instance();
    std::vector<std::pair<int, float>> candidates;
    for (int i = skins.Count() - 1; i >= 0; --i) {
        const MMODataSkin& s = *skins[i];
        if (Data().GetSkinPieceCount(s.SkinID) < s.MaxCount) candidates.emplace_back(s.SkinID, s.Ratio);
    }
    const MMODataSkin* row = candidates.empty() ? nullptr : skins.GetData(MMOUtils::RandomPick(candidates));
    if (!row) {
        // No skin left to award, or the pick found no row: no card, the flow goes on.
        if (!candidates.empty()) engine::LogWarning("MMO: the skin pick found no row; no card shown");
        if (pDelOver) pDelOver(true);
        return;
    }
    const int pieces = Data().GetSkinPieceCount(row->SkinID) < row->ReduceCount ? 10 : 2;
    Data().AddSkinPieceCount(row->SkinID, pieces);
    MMOUISkinPiece* card = UIMgr().OpenUI<MMOUISkinPiece>();
    if (!card) {
        if (pDelOver) pDelOver(true);
        return;
    }
    card->ConfigSkin(*row, pieces);
    card->DelClose = [this, pDelOver = std::move(pDelOver)] {
        if (pDelOver) pDelOver(true);
        Exit();
    };
    EnterOn();
}

int MMOModule::GetRewardDiamondOfLevel(int pDiamond, int pLevel) const {
    int target = 0;
    for (const MMOTaskRecord& r : Data().TaskRecordList())
        if (r.TaskType == MMOTaskType::GetDiamond && !r.IsFinished()) target = r.TargetNum;
    if (target == 0) return 1000;
    const MMODataLevelDiamond* row = MMOTableLevelDiamond::Instance().GetData(pLevel);
    const int base = row ? row->Diamond : 1;
    const int lookAhead = pLevel > 3 ? 3 * base : base;
    int reward;
    if (pDiamond + lookAhead < target - 200)
        reward = base;
    else if (pDiamond < target - 200)
        reward = std::max((target - 200 - pDiamond) / 3, 10);
    else if (pDiamond < target - 100)
        reward = 10;
    else if (pDiamond < target - 50)
        reward = 3;
    else
        reward = 1;
    return std::max(reward, 1);
}

void MMOModule::WatchRVSuccessfully() {
    if (!IsAccessible()) return;
    MMOUserData& data = Data();
    data.CheckDay();
    const bool dailyAdsDone = data.HasFinishedTaskOfTypeToday(MMOTaskType::DailyAds);
    for (const MMOTaskRecord& r : std::vector<MMOTaskRecord>(data.TaskRecordList())) {
        int add = 0;
        if (r.TaskType == MMOTaskType::WatchRV) add = 1;
        if (r.TaskType == MMOTaskType::DailyAds && !dailyAdsDone) add = 1;
        if (r.TaskType == MMOTaskType::RiseRank) add = 50;
        if (add) data.SetTaskValue(r.RecordKey(), data.GetTaskValue(r.RecordKey()) + add);
    }
    if (MMOUIMain* main = UIMgr().GetUI<MMOUIMain>()) main->RefreshTask();
}

void MMOModule::RewardGet(bool pIsMore) {
    Sdk().LogResultPage(pIsMore ? MMOEventValue::More : MMOEventValue::Normal);
}

void MMOModule::LogMMOUser(bool pIsMMO) {
    // The event is named by K, the text LogEvent sends as key and value, and the flag.
    Sdk().LogEvent(std::string(MMOEventKey::K) + (pIsMMO ? "True" : "False"));
}

void MMOModule::DeleteAccount(std::function<void(bool)> pDelResult) {
    auto login = MMOAPIRequestManager::Instance().GetData<MMORespondLogin>();
    if (!login) {
        if (pDelResult) pDelResult(false);  // nothing to delete
        return;
    }
    engine::Ref<MMOModule> self(this);
    MMOAPIRequestManager::Instance().SendRequest<MMORequestDeleteUser, std::string>(
        MMORequestDeleteUser(login->PlayerID()),
        [self, pDelResult](const std::string&) {
            if (MMOModule* m = self.get()) m->mAccountDeleted = true;
            if (pDelResult) pDelResult(true);
        },
        [pDelResult](int) {
            if (pDelResult) pDelResult(false);
        });
    if (MMODataSyncManager* sync = MMODataSyncManager::Existing()) sync->gameObject().SetActive(false);
}

// ---- hub and screens ----

void MMOModule::Enter(int pPartIndex) {
    Data().CheckDay();
    Data().RefreshTask();
    UIMgr().OpenUI<MMOUITop>();
    if (MMOUIMain* main = UIMgr().OpenUI<MMOUIMain>()) {
        main->ShowPart(pPartIndex);
        main->DelClose = [this] { Exit(); };
    }
    if (pPartIndex == 1) Sdk().LogRobuxAction(MMOEventValue::Skins);
    if (pPartIndex == 0) Sdk().LogRobuxAction(MMOEventValue::Tasks);
    EnterOn();
}

void MMOModule::Exit() {
    UIMgr().CloseUI<MMOUITop>();
    mIsOn = false;
    OnExit.Invoke();
}

void MMOModule::ShowTip(const std::string& pTipString) {
    if (!mIsOn) return;
    if (MMOUITip* tip = UIMgr().OpenUI<MMOUITip>()) tip->SetTip(pTipString);
}

void MMOModule::PopVerifyInvitation() {
    MMOUIInviteVerify* verify = UIMgr().OpenUI<MMOUIInviteVerify>();
    if (!verify) return;
    verify->DelInvited = [this] {
        InitMMOUI();
        OnInvited.Invoke();
    };
    verify->DelClose = [this] { Exit(); };
    EnterOn();
}

void MMOModule::EnterOn() {
    mIsOn = true;
    OnEnter.Invoke();
}

void MMOModule::SetIsOn(bool pIsOn) {
    mIsOn = pIsOn;
    if (pIsOn)
        OnEnter.Invoke();
    else
        OnExit.Invoke();
}

// ---- focus ----

void MMOModule::OnApplicationFocus(bool hasFocus) {
    if (!mAgentStored || !hasFocus) return;
    if (Enabled()) {
        Data().CheckDay();
        if (!engine::Device::NetworkReachable()) {
            UIMgr().OpenUI<MMOUINoConnection>();
            return;
        }
        UIMgr().CloseUI<MMOUINoConnection>();
        RequestInitData([this] {
            if (MMOUILoading* loading = UIMgr().GetUI<MMOUILoading>()) loading->NotifyInitOver();
        });
    } else if (KeepLoading()) {
        if (MMOUILoading* loading = UIMgr().GetUI<MMOUILoading>()) loading->NotifyInitOver();
    }
}

}  // namespace reward

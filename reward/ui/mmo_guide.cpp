#include "reward/ui/mmo_guide.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/schedule/schedule.h"
#include "engine/ui/canvas.h"
#include "reward/mmo_module.h"
#include "reward/mmo_user_data.h"
#include "reward/ui/mmo_daily.h"
#include "reward/ui/mmo_screens.h"
#include "reward/ui/mmo_shell_screens.h"

namespace reward {

namespace {
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}
}  // namespace

// ---- steps ----

MMOGuideStep::MMOGuideStep(const MMOGuideStep& o)
    : engine::Behaviour(o), DelayTime(o.DelayTime), mEnableDelay(o.mEnableDelay) {
    hooks = 0;
}

void MMOGuideStep::Describe(engine::TypeBuilder<MMOGuideStep>& t) {
    t.Field("DelayTime", &MMOGuideStep::DelayTime).Field("mEnableDelay", &MMOGuideStep::mEnableDelay);
    t.Method("EnableStep", &MMOGuideStep::EnableStep);
}

void MMOGuideStep::OnEnable() {
    if (mEnableDelay <= 0) {
        EnableStep();
        return;
    }
    engine::Ref<MMOGuideStep> self(this);
    engine::DelayDoSecond(this, mEnableDelay, [self] {
        if (MMOGuideStep* s = self.get()) s->EnableStep();
    });
}

MMOGuideTap::MMOGuideTap(const MMOGuideTap& o)
    : MMOGuideStep(o), mRctFocusArea(o.mRctFocusArea), mBtnExcute(o.mBtnExcute), mGobTip(o.mGobTip) {}

void MMOGuideTap::Describe(engine::TypeBuilder<MMOGuideTap>& t) {
    t.Field("mRctFocusArea", &MMOGuideTap::mRctFocusArea)
        .Field("mBtnExcute", &MMOGuideTap::mBtnExcute)
        .Field("mGobTip", &MMOGuideTap::mGobTip);
    t.Method("OnClickExcute", &MMOGuideTap::OnClickExcute);
}

void MMOGuideTap::Awake() {
    engine::Ref<MMOGuideTap> self(this);
    if (engine::Button* b = mBtnExcute.get())
        b->onClick.AddListener([self] {
            if (MMOGuideTap* s = self.get()) s->OnClickExcute();
        });
}

void MMOGuideTap::EnableStep() {
    mStepEnabled = true;
    if (engine::GameObject* tip = mGobTip.get()) tip->SetActive(true);
}

void MMOGuideTap::OnClickExcute() {
    if (mStepEnabled && DelExcute) DelExcute();
}

MMOGuideInput::MMOGuideInput(const MMOGuideInput& o)
    : MMOGuideStep(o), mIptUsername(o.mIptUsername), mBtnDone(o.mBtnDone) {}

void MMOGuideInput::Describe(engine::TypeBuilder<MMOGuideInput>& t) {
    t.Field("mIptUsername", &MMOGuideInput::mIptUsername).Field("mBtnDone", &MMOGuideInput::mBtnDone);
}

void MMOGuideInput::Awake() {
    engine::Ref<MMOGuideInput> self(this);
    if (engine::InputField* field = mIptUsername.get())
        field->onEndEdit.AddListener([self](const std::string& text) {
            if (MMOGuideInput* s = self.get()) s->OnInputEnd(text);
        });
    if (engine::Button* done = mBtnDone.get())
        done->onClick.AddListener([self] {
            MMOGuideInput* s = self.get();
            engine::InputField* field = s ? s->mIptUsername.get() : nullptr;
            if (!field) return;
            if (field->isFocused())
                field->DeactivateInputField();  // its end of editing reaches OnInputEnd
            else
                s->OnInputEnd(field->text());
        });
}

void MMOGuideInput::EnableStep() {
    engine::InputField* field = mIptUsername.get();
    if (!field) return;
    field->gameObject().SetActive(true);
    field->ActivateInputField();
}

void MMOGuideInput::OnInputEnd(const std::string& pText) {
    if (!gameObject().activeInHierarchy()) return;  // the field lost the keyboard because the step went away
    const engine::InputField* field = mIptUsername.get();
    mInputStr = ReplaceAll(field ? field->text() : pText, kMMOGuideInputDrop, kMMOGuideInputKeep);
    if (mInputStr.empty()) {
        MMOModule::Instance().ShowTip(kMMOTipEmptyName);
        return;
    }
    if (!pText.empty() && DelExcute) DelExcute();
}

// ---- the guide ----

void MMOUIGuide::Describe(engine::TypeBuilder<MMOUIGuide>& t) { (void)t; }

MMOGuideStep* MMOUIGuide::CurrentStep() const {
    return mStepIndex >= 0 && mStepIndex < static_cast<int>(mSteps.size()) ? mSteps[mStepIndex] : nullptr;
}

void MMOUIGuide::OnInit() {
    mSteps = MMOUIManager::GetChildList<MMOGuideStep>(transform());
    engine::Ref<MMOUIGuide> self(this);
    for (size_t i = 0; i < mSteps.size(); ++i) {
        if (!mSteps[i]) {
            engine::LogError("MMOUIGuide: child ", i, " carries no step; the guide stops there");
            continue;
        }
        // Only the step being shown reports: a step that ends its editing as it hides is done already.
        mSteps[i]->DelExcute = [self, i] {
            if (MMOUIGuide* g = self.get(); g && g->mStepIndex == static_cast<int>(i)) g->OnStepExcute();
        };
    }
}

void MMOUIGuide::OnOpen() {
    for (MMOGuideStep* step : mSteps)
        if (step) step->gameObject().SetActive(false);  // a reopened guide starts clean
    if (mPendingShow) engine::World::Current().schedule().Cancel(std::exchange(mPendingShow, 0));
    mStepIndex = 0;
    ShowStep();
}

void MMOUIGuide::ShowStep() {
    MMOGuideStep* step = CurrentStep();
    if (!step) return;
    if (step->DelayTime > 0) {
        engine::Ref<MMOUIGuide> self(this);
        mPendingShow = engine::DelayDoSecond(this, step->DelayTime, [self] {
            if (MMOUIGuide* g = self.get()) {
                g->mPendingShow = 0;
                g->DelayShowStep();
            }
        });
    } else {
        DelayShowStep();
    }
}

void MMOUIGuide::DelayShowStep() {
    if (MMOGuideStep* step = CurrentStep()) step->gameObject().SetActive(true);
}

void MMOUIGuide::OnStepExcute() {
    MMOGuideStep* step = CurrentStep();
    if (!step) return;  // a late report of a step that is no longer shown
    step->gameObject().SetActive(false);
    const int finished = mStepIndex;
    mStepIndex = finished + 1;
    if (CurrentStep()) {
        ShowStep();
    } else {
        MMOUserData::Instance().FinishGuide();
        Close();
    }
    ExcuteByIndex(finished);
}

void MMOUIGuide::ExcuteByIndex(int pIndex) {
    MMOUIManager& ui = Manager();
    switch (pIndex) {
        case 0:
            MMOModule::Instance().Enter(0);
            break;
        case 1: {
            MMOUIMain* hub = ui.GetUI<MMOUIMain>();
            MMODailyTask* daily = hub ? hub->gameObject().GetComponentInChildren<MMODailyTask>(false) : nullptr;
            if (daily)
                daily->OpenDaily();
            else
                engine::LogWarning("MMOUIGuide: no daily widget on the hub's task page");
            break;
        }
        case 2:
            if (MMOUIDailyClaim* claim = ui.GetUI<MMOUIDailyClaim>()) claim->Claim();
            break;
        case 4:
            ui.CloseUI<MMOUIMain>();
            ui.CloseUI<MMOUITop>();
            break;
        case 5:
            // After the last step the guide has closed already: it closes (and reports its close) once.
            if (IsOpened()) Close();
            if (DelGuideOver) DelGuideOver();
            break;
        default:
            break;
    }
}

// ---- the hole ----

bool MMOHole::IsRaycastLocationValid(engine::Vec2 screenPoint, const engine::Camera* eventCamera) const {
    (void)screenPoint;
    (void)eventCamera;
    return false;
}

MMOHoleImg::MMOHoleImg(const MMOHoleImg& o) : engine::Image(o) { hooks = 0; }

std::shared_ptr<engine::Material> MMOHoleImg::GetModifiedMaterial(const std::shared_ptr<engine::Material>& pBase) {
    if (shouldRecalculateStencil_) {
        const engine::Canvas* root =
            HasOwner() ? engine::MaskUtilities::FindRootSortOverrideCanvas(transform()) : nullptr;
        stencilValue_ =
            maskable && HasOwner()
                ? std::min(engine::MaskUtilities::GetStencilDepth(transform(), root ? &root->transform() : nullptr),
                           kMaxStencilDepth)
                : 0;
        shouldRecalculateStencil_ = false;
        mMaskMaterial.reset();  // made again below for the new depth
    }
    const engine::Mask* own = HasOwner() ? GetComponent<engine::Mask>() : nullptr;
    if (stencilValue_ < 1 || (own && own->MaskEnabled())) return pBase;
    if (!mMaskMaterial || mMaskBase != pBase) {
        const int id = (1 << stencilValue_) - 1;
        auto m = std::make_shared<engine::Material>(pBase ? *pBase : *DefaultUiMaterial());
        m->stencil = {.ref = id,
                      .comp = engine::CompareFunction::NotEqual,
                      .op = engine::StencilOp::Keep,
                      .readMask = id,
                      .writeMask = 0,
                      .colorWriteMask = engine::kColorWriteAll};
        mMaskMaterial = std::move(m);  // the previous one is released here
        mMaskBase = pBase;
    }
    return mMaskMaterial;
}

}  // namespace reward

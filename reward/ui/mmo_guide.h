// The first-visit tutorial: MMOUIGuide walks the player through the hub one step at a time, each step a direct
// child of the guide's object carrying an MMOGuideStep (a tap step or a name step), over a dark overlay with a
// see-through hole (MMOHole, MMOHoleImg) at the step's focus area.
//
// Order of a run: OpenUI -> OnOpen -> step 0 shown (at once, or DelayTime seconds later) -> the step's entrance
// (mEnableDelay seconds) -> EnableStep: the step takes its tap or its name -> DelExcute -> the step hides, the next
// one is shown (or, after the last, the guide is marked finished, saved and closed) -> the finished step's action
// (ExcuteByIndex). The action after step i:
//   0 the hub on its task page (MMOModule::Enter(0));   1 the daily claim pop-up, from the hub's daily widget;
//   2 the daily claim's Claim;                           3 nothing;
//   4 the hub and the top bar close;                     5 the guide closes, then DelGuideOver.
// The guide closes once per opening and its DelClose runs once: action 5 after a last step that already closed
// it closes nothing more. Pending delayed shows are dropped when the guide closes. Main thread only.
//
// The hole: an MMOHole mask whose graphic is the hole's shape (shown nowhere) with a full-screen MMOHoleImg
// below it. The mask answers every pointer position as invalid, so nothing on or below it takes a tap: the
// overlay only darkens, and taps inside and outside the hole reach what lies under it (a tap step's own button
// sits beside the hole in the step, not under it). The image is drawn everywhere except inside the mask's shape.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "reward/ui/mmo_ui_base.h"

namespace reward {

inline constexpr const char* kMMOTipEmptyName = "Please enter a name";
// The input step's cleaning: every kMMOGuideInputDrop in the typed text becomes kMMOGuideInputKeep.
inline constexpr const char* kMMOGuideInputDrop = " ";
inline constexpr const char* kMMOGuideInputKeep = "";

// One step of the guide. The guide activates its object to show it; the step reports done through DelExcute.
class MMOGuideStep : public engine::Behaviour {
public:
    std::function<void()> DelExcute;  // set by the guide at its first opening
    float DelayTime = -1;             // seconds (scaled) before the step shows; only a value above 0 delays
    float mEnableDelay = 0.4f;        // seconds (scaled) from showing to EnableStep: the step's entrance [>= 0]

    // The step takes its input from here on (the entrance is over).
    virtual void EnableStep() {}

    MMOGuideStep() { hooks = 0; }
    MMOGuideStep(const MMOGuideStep& o);
    static void Describe(engine::TypeBuilder<MMOGuideStep>& t);

protected:
    void OnEnable() override;  // EnableStep after mEnableDelay (dropped when the step hides first)
};

// A step finished by a tap on its button, once it is enabled; a tap before does nothing.
class MMOGuideTap : public MMOGuideStep {
public:
    void EnableStep() override;  // mStepEnabled, and the hint shows; never cleared
    void OnClickExcute();        // DelExcute, when enabled
    bool StepEnabled() const { return mStepEnabled; }
    engine::Button* ExcuteButton() const { return mBtnExcute.get(); }
    engine::RectTransform* FocusArea() const { return mRctFocusArea.get(); }

    MMOGuideTap() = default;
    MMOGuideTap(const MMOGuideTap& o);
    static void Describe(engine::TypeBuilder<MMOGuideTap>& t);

protected:
    void Awake() override;  // binds mBtnExcute once

private:
    engine::Ref<engine::RectTransform> mRctFocusArea;  // the highlighted area, placed in the template
    engine::Ref<engine::Button> mBtnExcute;            // the tap target
    engine::Ref<engine::GameObject> mGobTip;           // the hint, shown once enabled
    bool mStepEnabled = false;
};

// A step finished by entering a name. The name is not kept: the step only requires one.
class MMOGuideInput : public MMOGuideStep {
public:
    void EnableStep() override;  // the field shows and takes the keyboard
    // The end of editing: the cleaned field text must not be empty (else the empty-name tip and the step stays);
    // the step is done when `pText`, the text the event delivered, is not empty either. An editing that ends
    // because the step (or the guide) is hiding counts for nothing.
    void OnInputEnd(const std::string& pText);
    const std::string& InputStr() const { return mInputStr; }  // the last cleaned input
    engine::InputField* Field() const { return mIptUsername.get(); }

    MMOGuideInput() = default;
    MMOGuideInput(const MMOGuideInput& o);
    static void Describe(engine::TypeBuilder<MMOGuideInput>& t);

protected:
    void Awake() override;  // binds the field's end of editing and the done button once

private:
    engine::Ref<engine::InputField> mIptUsername;
    engine::Ref<engine::Button> mBtnDone;  // optional: ends the editing (a tap beside the field does too)
    std::string mInputStr;
};

class MMOUIGuide : public MMOUIBase {
public:
    std::string UIName() const override { return "MMOUIGuide"; }
    std::function<void()> DelGuideOver;  // called by action 5; nothing in the module sets it

    int StepIndex() const { return mStepIndex; }
    const std::vector<MMOGuideStep*>& Steps() const { return mSteps; }
    // The step being shown or waiting for its delay; none after the last.
    MMOGuideStep* CurrentStep() const;

    MMOUIGuide() {  // the base's top inset (80) and its defaults, said here because the guide relies on them
        IsStack = true;
        AdaptIphoneX = true;
    }
    static void Describe(engine::TypeBuilder<MMOUIGuide>& t);

protected:
    void OnInit() override;  // the steps, in child order, each reporting to OnStepExcute
    void OnOpen() override;  // from step 0

private:
    void ShowStep();
    void DelayShowStep();
    void OnStepExcute();
    void ExcuteByIndex(int pIndex);

    std::vector<MMOGuideStep*> mSteps;
    int mStepIndex = 0;
    uint64_t mPendingShow = 0;  // the delayed DelayShowStep, if any
};

// A mask that never takes pointer hits, so nothing on or below it does either.
class MMOHole : public engine::Mask {
public:
    bool IsRaycastLocationValid(engine::Vec2 screenPoint, const engine::Camera* eventCamera) const override;
    static void Describe(engine::TypeBuilder<MMOHole>& t) { (void)t; }
};

// An image drawn only outside the masks above it: its material's stencil test is the inverse of a masked image's.
class MMOHoleImg : public engine::Image {
public:
    MMOHoleImg() = default;
    MMOHoleImg(const MMOHoleImg& o);
    // (a) when the stencil needs recalculating: the depth is the number of masks between the image and its root
    // sort-override canvas (0 when not maskable); (b) with a depth of at least 1 and no active mask of its own:
    // the base material with reference 2^depth - 1, keep, not-equal, all colours, read mask 2^depth - 1 and write
    // mask 0 (kept until the next recalculation); (c) that material, or the base without a depth.
    std::shared_ptr<engine::Material> GetModifiedMaterial(const std::shared_ptr<engine::Material>& pBase) override;
    int StencilDepth() const { return stencilValue_; }
    static constexpr int kMaxStencilDepth = 8;  // bits of the stencil buffer; deeper masks count as 8
    static void Describe(engine::TypeBuilder<MMOHoleImg>& t) { (void)t; }

private:
    std::shared_ptr<engine::Material> mMaskMaterial;  // the modified material, for the base it was made from
    std::shared_ptr<engine::Material> mMaskBase;
};

}  // namespace reward

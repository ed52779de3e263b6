// The weapon carousel of the in-game screen.
//
// SwitchSkill holds the cells of the unlocked elements (AllSkillUi, filled by
// the scene start in catalogue order) on one row, kSlideStep units apart in
// list order. The left and right arrows show while a cell lies on that side
// of the centre; an arrow, or a horizontal swipe of at least kMinSwipe that
// began over the UI but not on another control (an arrow, a button, the
// joystick), slides every cell one step. SkillUi is one cell: arriving at the centre it
// makes its element the player's (for this scene only; the shop saves the
// element) and swaps the hand model for that element in the selected skin;
// off centre it shrinks and dims.
//
// The model swap and the skin lookups live here as free functions because
// the shop swaps models the same way.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/tween/tween.h"
#include "game/game_types.h"

namespace engine {
class EventSystem;
}

namespace game {

class Player;
struct SkinData;

class SkillUi : public engine::Behaviour {
public:
    static constexpr float kSmallScale = 0.7f;
    static constexpr float kScaleTime = 0.3f;

    AllAttackEvent allAttackEvent = AllAttackEvent::ElectricAt;
    engine::Ref<engine::GameObject> Mask;  // dims the cell while it is off centre
    float x = 0;                           // target local x; the slides move it

    SkillUi() { hooks = 0; }
    SkillUi(const SkillUi& o) : engine::Behaviour(o), allAttackEvent(o.allAttackEvent), Mask(o.Mask), x(o.x) {
        hooks = 0;
    }

    // The slide's reaction for the new target x: off centre shrink and dim;
    // centred (|Pos| <= 1) grow, become the player's element and swap the model.
    void ScaleEvent(float Pos);
    static bool Centred(float pos) { return pos >= -1 && pos <= 1; }

    // Places the cell at target x at once (no tween), scaled and dimmed for
    // that place, without touching the player.
    void PlaceAt(float targetX);

    static void Describe(engine::TypeBuilder<SkillUi>& t) {
        t.Field("allAttackEvent", &SkillUi::allAttackEvent).Field("Mask", &SkillUi::Mask);
    }

protected:
    void Start() override;

private:
    friend class SwitchSkill;
    engine::TweenPtr move_;  // the running slide, completed by the next one
    bool placed_ = false;    // x was set by the carousel before the first frame
};

class SwitchSkill : public engine::Behaviour {
public:
    static constexpr float kSlideStep = 280;
    static constexpr float kSlideTime = 0.3f;
    static constexpr float kInsDelay = 0.1f;
    static constexpr float kMinSwipe = 60;  // canvas units of horizontal travel that make a swipe

    std::vector<engine::Ref<SkillUi>> AllSkillUi;  // filled by the scene start, in slide order
    engine::Ref<engine::GameObject> LeftObj, RightObj;

    SwitchSkill() { hooks = kUpdate; }
    SwitchSkill(const SwitchSkill& o)
        : engine::Behaviour(o), AllSkillUi(o.AllSkillUi), LeftObj(o.LeftObj), RightObj(o.RightObj) {
        hooks = kUpdate;
    }

    // Lays the cells out from list order with the FlameAt cell centred, then
    // schedules the slides that bring the player's element to the centre.
    // A player element without a cell falls back to FlameAt (the home cell).
    void Ins();
    void LeftBtn();   // every cell one step right
    void RightBtn();  // every cell one step left

    bool canSlideLeftNow() const { return canSlideLeft; }
    bool canSlideRightNow() const { return canSlideRight; }
    bool pressOverUiNow() const { return pressOverUi; }

    static void Describe(engine::TypeBuilder<SwitchSkill>& t) {
        t.Field("AllSkillUi", &SwitchSkill::AllSkillUi)
            .Field("LeftObj", &SwitchSkill::LeftObj)
            .Field("RightObj", &SwitchSkill::RightObj);
        t.Method("LeftBtn", &SwitchSkill::LeftBtn).Method("RightBtn", &SwitchSkill::RightBtn);
        t.Method("Ins", &SwitchSkill::Ins);
    }

protected:
    void Start() override;
    void Update() override;

private:
    // Whether the topmost UI graphic at the point belongs to a control that
    // takes the pointer itself (it or a parent handles presses, clicks or drags).
    static bool PressStartsOnAControl(const engine::EventSystem& es, engine::Vec2 screenPoint);
    float MinSwipePixels() const;
    void DoMatch(engine::Vec2 offset);
    void Slide(float d);
    std::vector<SkillUi*> Cells() const;

    bool canSlideLeft = true;
    bool canSlideRight = true;
    int slideIndex = 0;
    int homeIndex = 0;
    int currentIndex = 0;
    engine::Vec2 pressPosition{0, 0};
    engine::Vec2 releasePosition{0, 0};
    engine::Vec2 swipeDelta{0, 0};
    bool pressOverUi = false;
    bool insPending_ = false;  // started before the scene start filled the list
};

// ---- shared by the carousel and the shop ----

// HandIndex of the record when it addresses a skin of the catalogue, else
// the first skin (0); -1 without skins.
int SelectedSkinIndex();
// The first model of skin `skinIndex` for `element`; null when the index is
// out of range or the skin has none.
const SkinData* FindSkinModel(int skinIndex, AllAttackEvent element);
// Destroys every child object of `t` (deferred to the frame's end).
void DestroyChildren(engine::Transform& t);
// The hand swap: the current hand backs off to local z -1.5 over 0.5 s; then
// the player's children go and `model` comes in at local (0, 0, -1.5) and
// moves to local z 0 over 0.5 s. Swaps started together end in the order
// they began, so the last one's model remains.
void SwapHandModel(Player& player, const SkinData& model);

}  // namespace game

/*
 * Runs the in-game element carousel and the timed hand swap behind it. Update polls the pointer
 * and the ends of the row, and DoMatch turns a release into LeftBtn or RightBtn; both go through
 * Slide, which advances the target x of the cells and calls ScaleEvent on them. The cell whose
 * target lands at the centre gives the player its element and starts SwapHandModel, which
 * BringInModel finishes half a second later. A cell's x is its logical place and the tween only
 * catches up with it, so arrow visibility and further slides reckon from x.
 */
#include "game/switch_skill.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/events.h"
#include "engine/ui/rect_transform.h"
#include "game/extend_fun.h"
#include "game/game_manager.h"
#include "game/game_set.h"
#include "game/hand.h"
#include "game/matter.h"
#include "game/player.h"
#include "game/scene_refs.h"

namespace game {

namespace {

// Looked up afresh at each use, since a swap destroys what hangs under the player and a kept
// pointer could outlive its hand.
Hand* PlayerHand() {
    Player* p = LivePlayer();
    Hand* h = p ? p->hand.get() : nullptr;
    return h && !h->IsDestroyed() ? h : nullptr;
}

void SetActive(const engine::Ref<engine::GameObject>& g, bool on) {
    if (auto* o = g.get()) o->SetActive(on);
}

void HideTransform(const engine::Ref<engine::Transform>& t) {
    if (auto* o = t.get()) o->gameObject().SetActive(false);
}

constexpr float kHandBackZ = -1.5f;
constexpr float kHandSwapTime = 0.5f;

// Second half of the swap. It runs after a delay, so the player and the catalogue are checked
// again here, and the prototype is found before anything is destroyed: an unknown SkinObjUrl
// leaves the old model in place.
void BringInModel(const engine::Ref<Player>& playerRef, const SkinData& model) {
    Player* player = playerRef.get();
    GameSet& gs = GameSet::instance();
    if (!player || player->IsDestroyed() || !gs.matter) return;
    engine::Transform* proto = gs.matter->GetTransformByUrl(model.SkinObjUrl);
    if (!proto) return;
    // Must come before Instantiate, or the new copy would be among the children destroyed.
    DestroyChildren(player->transform());
    engine::GameObject& copy = player->gameObject().world()->Instantiate(proto->gameObject(), &player->transform());
    copy.transform().SetLocalPosition({0, 0, kHandBackZ});
    copy.transform().SetLocalRotation(engine::Quat{1, 0, 0, 0});
    engine::DOLocalMoveZ(copy.transform(), 0, kHandSwapTime);
}

}  // namespace

// ---- shared helpers ----

int SelectedSkinIndex() {
    GameSet& gs = GameSet::instance();
    // FindSkinModel rejects -1, so callers can pass the result on without a check of their own.
    if (!gs.matter || gs.matter->AllSkin.empty()) return -1;
    const int i = gs.userData.HandIndex;
    return i >= 0 && i < static_cast<int>(gs.matter->AllSkin.size()) ? i : 0;
}

// The result points into the catalogue itself; copy it, as SwapHandModel does, if it has to
// outlast the current call.
const SkinData* FindSkinModel(int skinIndex, AllAttackEvent element) {
    GameSet& gs = GameSet::instance();
    if (!gs.matter || skinIndex < 0 || skinIndex >= static_cast<int>(gs.matter->AllSkin.size())) return nullptr;
    for (const SkinData& s : gs.matter->AllSkin[skinIndex].AllSkin)
        if (s.attackEvent == element) return &s;
    return nullptr;
}

void DestroyChildren(engine::Transform& t) {
    // Copied first: destruction is deferred, but be safe against a changing list.
    std::vector<engine::Transform*> children = t.children();
    // A destroyed child can stay listed until the frame ends, so a second swap finishing in the
    // same frame meets it again and skips it here.
    for (engine::Transform* c : children)
        if (c && !c->gameObject().IsDestroyed()) engine::Destroy(c->gameObject());
}

void SwapHandModel(Player& player, const SkinData& modelIn) {
    SkinData model = modelIn;  // the catalogue may be replaced before the swap ends
    engine::Ref<Player> playerRef(&player);
    Hand* hand = player.hand.get();
    // Without a usable hand only the backing-off is skipped; the new model still arrives after the
    // same delay.
    if (hand && !hand->IsDestroyed() && hand->HasOwner())
        engine::DOLocalMoveZ(hand->transform(), kHandBackZ, kHandSwapTime);
    // Timed on the player, not on the hand's tween: an earlier swap finishing
    // in the same frame destroys that hand, which would stop its tween
    // without completion and lose this (later, so winning) swap.
    ExtendFun::DelayDoSecond(&player, kHandSwapTime, [playerRef, model] { BringInModel(playerRef, model); });
}

// ---- SkillUi ----

void SkillUi::Start() {
    // Once the carousel has set x, the transform may be in mid-slide, and reading it here would
    // replace the target with a passing position.
    if (!placed_) x = transform().localPosition().x;
}

void SkillUi::PlaceAt(float targetX) {
    x = targetX;
    placed_ = true;
    // A slide still running would carry the cell away from its new place.
    if (move_) move_->Kill();
    move_.reset();
    engine::Vec3 p = transform().localPosition();
    transform().SetLocalPosition({targetX, p.y, p.z});
    const float s = Centred(targetX) ? 1.0f : kSmallScale;
    transform().SetLocalScale({s, s, s});
    SetActive(Mask, !Centred(targetX));
}

// Slide calls this as the movement starts, with the target x, so the element changes before the
// cell visibly arrives. With cells 280 apart, one at most is centred per step.
void SkillUi::ScaleEvent(float Pos) {
    if (!Centred(Pos)) {
        engine::DOScale(transform(), kSmallScale, kScaleTime);
        SetActive(Mask, true);
        return;
    }
    engine::DOScale(transform(), 1.0f, kScaleTime);
    Player* player = LivePlayer();
    if (player) {
        // Set before the message goes out, so that a receiver reading AtTag finds the new element.
        player->AtTag = allAttackEvent;
        if (Hand* hand = PlayerHand()) hand->gameObject().SendMessage("InstantiaAtEff");
    }
    SetActive(Mask, false);
    if (!player) return;
    const SkinData* model = FindSkinModel(SelectedSkinIndex(), allAttackEvent);
    if (!model) return;
    SwapHandModel(*player, *model);
}

// ---- SwitchSkill ----

std::vector<SkillUi*> SwitchSkill::Cells() const {
    // Indexes into this result can differ from those of AllSkillUi, because unset and destroyed
    // entries are dropped.
    std::vector<SkillUi*> out;
    out.reserve(AllSkillUi.size());
    for (const auto& r : AllSkillUi)
        if (SkillUi* c = r.get(); c && !c->IsDestroyed()) out.push_back(c);
    return out;
}

void SwitchSkill::Start() {
    if (Cells().empty())
        insPending_ = true;  // the scene start fills the list later this frame
    else
        Ins();
}

void SwitchSkill::Ins() {
    insPending_ = false;
    const std::vector<SkillUi*> cells = Cells();
    if (cells.empty()) return;
    Player* player = LivePlayer();
    homeIndex = 0;
    currentIndex = 0;
    bool homeFound = false, currentFound = false;
    // There is no early exit, so with duplicate elements the last matching cell wins.
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        if (cells[i]->allAttackEvent == AllAttackEvent::FlameAt) {
            homeIndex = i;
            homeFound = true;
        }
        if (player && cells[i]->allAttackEvent == player->AtTag) {
            currentIndex = i;
            currentFound = true;
        }
    }
    if (!homeFound) engine::LogWarning("carousel: no FlameAt cell; the first cell is home");
    // The row comes from list order, whatever the scene layout, so every
    // slide moves exactly one unlocked element.
    for (int i = 0; i < static_cast<int>(cells.size()); ++i)
        cells[i]->PlaceAt(static_cast<float>(i - homeIndex) * kSlideStep);
    if (!currentFound) {
        // The player's element has no cell (a record from another catalogue):
        // play the home element rather than one the carousel cannot show.
        currentIndex = homeIndex;
        cells[homeIndex]->ScaleEvent(cells[homeIndex]->x);
        return;
    }
    engine::Ref<SwitchSkill> self(this);
    // The steps share one delay rather than being staggered; each Slide first snaps the cells to
    // their previous targets, so the steps add up. With home 2 and current 4, the player's cell
    // starts at 560, jumps to 280 and glides to 0. When both indexes are equal nothing is
    // scheduled.
    if (currentIndex < homeIndex) {
        for (int k = 0; k < homeIndex - currentIndex; ++k)
            ExtendFun::DelayDoSecond(this, kInsDelay, [self] {
                if (auto* s = self.get()) s->LeftBtn();
            });
    } else {
        for (int k = 0; k < currentIndex - homeIndex; ++k)
            ExtendFun::DelayDoSecond(this, kInsDelay, [self] {
                if (auto* s = self.get()) s->RightBtn();
            });
    }
}

void SwitchSkill::LeftBtn() {
    GameManager* gm = LiveGameManager();
    if (gm && GameSet::instance().userData.LevelIndex == 1) {
        HideTransform(gm->NoviceThree);
        HideTransform(gm->ThreeImag);
        gm->PlayGameBool = true;
    }
    Slide(kSlideStep);
}

void SwitchSkill::RightBtn() { Slide(-kSlideStep); }

// Does not check the ends of the row. DoMatch tests the canSlide flags, Update hides the arrow at
// an end, and Ins counts its steps.
void SwitchSkill::Slide(float d) {
    slideIndex = 0;
    if (Hand* hand = PlayerHand()) hand->BallBool = false;
    for (SkillUi* cell : Cells()) {
        if (cell->move_) cell->move_->Kill();
        engine::Transform& t = cell->transform();
        const engine::Vec3 p = t.localPosition();
        // Completes an interrupted slide at once, which keeps the spacing exact under quick
        // presses. A cell with x 280 and d -280 starts from 280, wherever its tween had got to,
        // and heads for 0.
        t.SetLocalPosition({cell->x, p.y, p.z});
        cell->move_ = engine::DOLocalMoveX(t, cell->x + d, kSlideTime);
        cell->move_->OnComplete([] {
            if (Hand* hand = PlayerHand()) hand->BallBool = true;
        });
        cell->x += d;
        cell->placed_ = true;
        cell->ScaleEvent(cell->x);
        ++slideIndex;
    }
}

void SwitchSkill::Update() {
    if (insPending_ && !Cells().empty()) Ins();
    const std::vector<SkillUi*> cells = Cells();
    if (!cells.empty()) {
        // When the first cell is centred nothing lies to its left. Cells at -280, 0 and 280 show
        // both arrows; after one RightBtn they are at -560, -280 and 0, and the right arrow goes.
        canSlideLeft = !SkillUi::Centred(cells.front()->x);
        SetActive(LeftObj, canSlideLeft);
        canSlideRight = !SkillUi::Centred(cells.back()->x);
        SetActive(RightObj, canSlideRight);
    }

    const bool pressed = engine::Input::GetMouseButtonDown(0);
    const bool touchBegan =
        engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began;
    if (pressed || touchBegan) {
        const engine::PlatformKind pk = engine::Input::platform();
        const bool touch = pk == engine::PlatformKind::Android || pk == engine::PlatformKind::IPhone;
        int pointerId = -1;
        if (touch && engine::Input::touchCount() > 0) pointerId = engine::Input::GetTouch(0).fingerId;
        engine::EventSystem* es = engine::EventSystem::current();
        // A press on another control (an arrow, a button, the joystick) is
        // that control's, not the start of a swipe.
        if (es && es->IsPointerOverGameObject(pointerId)) {
            const engine::Vec3 at = engine::Input::mousePosition();
            pressOverUi = !PressStartsOnAControl(*es, {at.x, at.y});
        }
    }
    const engine::Vec3 mp = engine::Input::mousePosition();
    if (pressed) pressPosition = {mp.x, mp.y};
    // Handled after the press, so a press and release within one frame measure zero travel and
    // count as a tap.
    if (engine::Input::GetMouseButtonUp(0)) {
        releasePosition = {mp.x, mp.y};
        swipeDelta = releasePosition - pressPosition;
        if (pressOverUi) DoMatch(swipeDelta);
    }
}

bool SwitchSkill::PressStartsOnAControl(const engine::EventSystem& es, engine::Vec2 screenPoint) {
    const engine::RaycastResult top = es.Raycast(screenPoint);
    engine::GameObject* g = top.gameObject.get();
    using engine::ExecuteEvents;
    return ExecuteEvents::GetEventHandler<engine::IPointerDownHandler>(g) ||
           ExecuteEvents::GetEventHandler<engine::IPointerClickHandler>(g) ||
           ExecuteEvents::GetEventHandler<engine::IBeginDragHandler>(g) ||
           ExecuteEvents::GetEventHandler<engine::IDragHandler>(g);
}

// Pointer positions are in pixels while kMinSwipe is in canvas units: a scale factor of 2 asks for
// 120 pixels, and a missing RectTransform counts as factor 1.
float SwitchSkill::MinSwipePixels() const {
    const auto* rect = GetComponent<engine::RectTransform>();
    return kMinSwipe * (rect ? rect->ScaleFactor() : 1.0f);
}

// Works from the swipeDelta member that Update has just set, not from the argument. At factor 1,
// (90, -20) slides, while (90, -100) is mostly vertical and does not.
void SwitchSkill::DoMatch(engine::Vec2) {
    if (GameManager* gm = LiveGameManager(); gm && gm->IsGameJIEBOol) return;
    // A tap is a tap: a release within kMinSwipe of the press slides nothing.
    if (std::fabs(swipeDelta.x) > std::fabs(swipeDelta.y) && std::fabs(swipeDelta.x) >= MinSwipePixels()) {
        // The cells follow the finger: a swipe to the right is LeftBtn, which moves the row by
        // +280.
        if (swipeDelta.x > 0) {
            if (canSlideLeft) LeftBtn();
        } else if (canSlideRight) {
            RightBtn();
        }
    }
    pressOverUi = false;
}

}  // namespace game

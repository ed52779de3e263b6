// Jiangli: the skill-progress pop-up. After a won level (from level index 2
// on) each scene reload shows the next offer of AllIcon with a bar that
// loses AllIcon[i].AddNm of fill per showing. A rewarded advert grants the
// offered skill and reloads the scene; closing after the bar has emptied
// moves the offer on without granting it.
//
// The pop-up keeps no state of its own: the offer index, the bar value and
// the last-win flag live in the host's player record, reached through
// IJiangliHost (the module knows nothing of the game). The host is set once
// per process with SetJiangliHost; without one every action logs a warning
// and does nothing (CloseBtn still closes the panel).
//
// Panel animation, as the game's screens (engine/ui/panel_transition.h): the
// entrance from hidden when shown; closed with a click and the exit, then
// hidden.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace reward {

// What the pop-up needs of its host: the saved record's fields, saving,
// the rewarded advert, the click sound, analytics and the scene reload.
class IJiangliHost {
public:
    virtual ~IJiangliHost() = default;
    virtual int LevelIndex() const = 0;
    virtual bool LastWin() const = 0;
    virtual void SetLastWin(bool on) = 0;
    virtual int JiangliIndex() const = 0;
    virtual void SetJiangliIndex(int index) = 0;
    virtual float JiangliValue() const = 0;
    virtual void SetJiangliValue(float value) = 0;
    // Appends an unlocked state of skill `id` to the record (not saved yet).
    virtual void GrantSkill(const std::string& id) = 0;
    virtual void SaveRecord() = 0;
    // A rewarded advert at the skill-progress position; `onReward` runs on payout only.
    virtual void PlayRewardedAd(std::function<void()> onReward) = 0;
    virtual void PlayClick() = 0;
    // The showing event (shares the host's analytics name and key).
    virtual void LogShowing(const std::string& value) = 0;
    virtual void ReloadScene() = 0;
};

void SetJiangliHost(std::shared_ptr<IJiangliHost> host);
IJiangliHost* JiangliHost();

struct AllJiangli {
    std::shared_ptr<engine::Sprite> Sprite;
    float AddNm = 0.25f;  // bar fill lost per showing (full bar = 1)
    std::string ID;       // a skill ID of the catalogue
};

class Jiangli : public engine::Behaviour {
public:
    static constexpr const char* kShowingValue = "skill_progress";

    std::vector<AllJiangli> AllIcon;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Image> Bar;
    engine::Ref<engine::Transform> allUI;  // content scaled by the animations
    engine::Ref<engine::CanvasGroup> bg;   // faded by the animations

    Jiangli() { hooks = 0; }
    Jiangli(const Jiangli& o);

    // Logs the showing, then shows the current offer when the last level was
    // won, the level index is 2 or more and the list is not exhausted.
    void ShowUI();
    void adBtn();
    void CloseBtn();
    void CloseMe();
    bool DrainPending() const { return drainDelay_ != 0 || drainTween_ != nullptr; }

    static void Describe(engine::TypeBuilder<Jiangli>& t);

private:
    void Grant();
    void CancelDrain();
    uint64_t drainDelay_ = 0;
    engine::TweenPtr drainTween_;
};

}  // namespace reward

namespace engine {
template <>
struct FieldCodec<reward::AllJiangli> {
    static void Read(reward::AllJiangli& f, const Json& v, FieldContext& ctx) {
        if (!v.is_object()) {
            ctx.Error("offer expects an object");
            return;
        }
        if (v.contains("Sprite")) FieldCodec<std::shared_ptr<Sprite>>::Read(f.Sprite, v["Sprite"], ctx);
        if (auto it = v.find("AddNm"); it != v.end() && it->is_number()) f.AddNm = it->get<float>();
        if (auto it = v.find("ID"); it != v.end() && it->is_string()) f.ID = it->get<std::string>();
    }
    static void Remap(reward::AllJiangli&, const RemapTable&) {}
};
}  // namespace engine

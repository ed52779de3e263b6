// MMOBtns: the entry buttons a host places in its own screen: the balance (opens the hub on its tasks), the
// skins (opens the hub on its skins) and the enter-a-code button (opens the invitation pop-up). The module sets
// the three actions and calls Init when it wires the buttons and again whenever access may have changed.
//
// Init shows the balance and skin buttons exactly while the module is accessible (mmo_access.h), and the code
// button exactly while the module is enabled, the player is not yet accessible and the remote switch named by
// MMOConstConfig::InvitableParam reads 1. A shown balance or skin button is logged once per Init.
// Main thread only.
#pragma once

#include <functional>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/ui/button.h"

namespace reward {

class MMOBtns : public engine::Behaviour {
public:
    static constexpr const char* kRobuxShownValue = "entry_balance_shown";
    static constexpr const char* kSkinShownValue = "entry_skin_shown";

    std::function<void()> DelClickMMO;         // the balance button
    std::function<void()> DelClickSkin;        // the skin button
    std::function<void()> DelClickInvitation;  // the enter-a-code button

    MMOBtns() { hooks = 0; }
    MMOBtns(const MMOBtns& o);

    void Init();
    void OnClickRobux();
    void OnClickSkin();
    void OnClickInvitationCode();

    engine::Button* RobuxButton() const { return mBtnRobux.get(); }
    engine::Button* SkinButton() const { return mBtnSkin.get(); }
    engine::Button* CodeButton() const { return mBtnInvitationCode.get(); }

    void Configure(engine::Button* robux, engine::Button* skin, engine::Button* code);
    static void Describe(engine::TypeBuilder<MMOBtns>& t);

protected:
    void Awake() override;  // binds the three buttons once

private:
    void Bind();
    engine::Ref<engine::Button> mBtnRobux;
    engine::Ref<engine::Button> mBtnSkin;
    engine::Ref<engine::Button> mBtnInvitationCode;
    bool mBound = false;
};

}  // namespace reward

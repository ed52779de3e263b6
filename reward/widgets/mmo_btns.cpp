/*
 * Turns module access into visible buttons, and clicks into the module's actions. Bind attaches
 * the listeners, from Awake or from Configure, while Init can be repeated freely because it only
 * sets visibility and logs. Any of the three buttons may be null and is then skipped.
 */
#include "reward/widgets/mmo_btns.h"

#include "reward/mmo_const_config.h"
#include "reward/mmo_inner_sdk_manager.h"
#include "reward/widgets/mmo_access.h"

namespace reward {

namespace {
void Show(engine::Button* button, bool on) {
    if (button) button->gameObject().SetActive(on);
}
bool Visible(engine::Button* button) { return button && button->gameObject().activeInHierarchy(); }
}  // namespace

MMOBtns::MMOBtns(const MMOBtns& o)
    : engine::Behaviour(o), mBtnRobux(o.mBtnRobux), mBtnSkin(o.mBtnSkin), mBtnInvitationCode(o.mBtnInvitationCode) {
    hooks = 0;  // the copy binds its own buttons; the actions are the module's to set
}

void MMOBtns::Describe(engine::TypeBuilder<MMOBtns>& t) {
    t.Field("mBtnRobux", &MMOBtns::mBtnRobux)
        .Field("mBtnSkin", &MMOBtns::mBtnSkin)
        .Field("mBtnInvitationCode", &MMOBtns::mBtnInvitationCode);
    t.Method("OnClickRobux", &MMOBtns::OnClickRobux)
        .Method("OnClickSkin", &MMOBtns::OnClickSkin)
        .Method("OnClickInvitationCode", &MMOBtns::OnClickInvitationCode);
}

void MMOBtns::Configure(engine::Button* robux, engine::Button* skin, engine::Button* code) {
    mBtnRobux = engine::Ref<engine::Button>(robux);
    mBtnSkin = engine::Ref<engine::Button>(skin);
    mBtnInvitationCode = engine::Ref<engine::Button>(code);
    mBound = false;  // buttons set after Awake: bind these
    Bind();
}

void MMOBtns::Awake() { Bind(); }

void MMOBtns::Bind() {
    if (mBound) return;
    // Set even when the buttons are still null, which is why Configure clears it first. When
    // Configure runs before Awake, the flag keeps Awake from adding second listeners.
    mBound = true;
    engine::Ref<MMOBtns> self(this);
    auto bind = [&self](engine::Button* b, void (MMOBtns::*click)()) {
        if (!b) return;
        b->onClick.AddListener([self, click] {
            if (MMOBtns* btns = self.get()) (btns->*click)();
        });
    };
    bind(mBtnRobux.get(), &MMOBtns::OnClickRobux);
    bind(mBtnSkin.get(), &MMOBtns::OnClickSkin);
    bind(mBtnInvitationCode.get(), &MMOBtns::OnClickInvitationCode);
}

void MMOBtns::Init() {
    const bool accessible = MMOIsAccessible();
    Show(mBtnRobux.get(), accessible);
    Show(mBtnSkin.get(), accessible);
    const MMOConstConfig* config = MMOConstConfig::Instance();
    // The tests run left to right, so the remote switch is read only with an enabled config and a
    // player without access.
    const bool codeShown = config && config->IsEnabled && !accessible &&
                           MMOInnerSDKManager::Instance().GetConfigInt(config->InvitableParam) == 1;
    Show(mBtnInvitationCode.get(), codeShown);
    // Tested after the updates above and through the parents too: a button switched on inside an
    // inactive screen is not logged.
    if (Visible(mBtnRobux.get())) MMOInnerSDKManager::Instance().LogRobuxAction(kRobuxShownValue);
    if (Visible(mBtnSkin.get())) MMOInnerSDKManager::Instance().LogRobuxAction(kSkinShownValue);
}

void MMOBtns::OnClickRobux() {
    // The action is looked up at click time, so it may be set after binding; calling an empty
    // std::function would throw.
    if (DelClickMMO) DelClickMMO();
}
void MMOBtns::OnClickSkin() {
    if (DelClickSkin) DelClickSkin();
}
void MMOBtns::OnClickInvitationCode() {
    if (DelClickInvitation) DelClickInvitation();
}

}  // namespace reward

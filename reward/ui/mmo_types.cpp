/*
 * Ties each class to the name by which templates and the manager find it. The manager's GetUI
 * looks a name up in this registry and then searches its children for a screen of exactly the
 * registered type, so a screen missing here cannot be opened by name. The second template
 * argument, where given, names the base class.
 */
#include "reward/ui/mmo_types.h"

#include "engine/core/registry.h"
#include "reward/ui/mmo_host_widgets.h"
#include "reward/ui/mmo_bonus.h"
#include "reward/ui/mmo_daily.h"
#include "reward/ui/mmo_invite.h"
#include "reward/ui/mmo_guide.h"
#include "reward/ui/mmo_fill.h"
#include "reward/ui/mmo_new_task.h"
#include "reward/ui/mmo_screens.h"
#include "reward/ui/mmo_shell_screens.h"
#include "reward/ui/mmo_ui_base.h"
#include "reward/widgets/mmo_widget_types.h"

namespace reward {

void RegisterMMOTypes() {
    // Goes first because MMOInviteCell below names MMOListCell as its base, and this function does
    // not register that type itself.
    RegisterMMOWidgetTypes();
    auto& r = engine::TypeRegistry::Get();
    r.Register<MMOUIManager>("MMOUIManager");
    // Bases stand before the types that name them: MMOUIBase, then MMOUIPop, then the pop-ups.
    // Keep to this when adding a screen.
    r.Register<MMOUIBase>("MMOUIBase");
    r.Register<MMOUIPop, MMOUIBase>("MMOUIPop");
    r.Register<MMOUITop, MMOUIBase>("MMOUITop");
    r.Register<MMOUITip, MMOUIBase>("MMOUITip");
    r.Register<MMOUIWaiting, MMOUIBase>("MMOUIWaiting");
    r.Register<MMOUINoConnection, MMOUIBase>("MMOUINoConnection");
    r.Register<MMOUILoading, MMOUIBase>("MMOUILoading");
    r.Register<MMOUIHelp, MMOUIPop>("MMOUIHelp");
    r.Register<MMOUIInviteCode, MMOUIPop>("MMOUIInviteCode");
    r.Register<MMOUIInviteProgress, MMOUIPop>("MMOUIInviteProgress");
    r.Register<MMOUIInviteHelp, MMOUIPop>("MMOUIInviteHelp");
    // The hub opens this one through kRedeemDoneUI, so the two strings must match exactly;
    // otherwise the lookup finds nothing and the screen is logged as missing.
    r.Register<MMOUIRedeemDone, MMOUIPop>("MMOUIRedeemDone");
    r.Register<MMOInviteCell, MMOListCell>("MMOInviteCell");
    r.Register<MMOInviteList>("MMOInviteList");
    r.Register<MMOUIFirstFill, MMOUIPop>("MMOUIFirstFill");
    r.Register<MMOUIFill, MMOUIPop>("MMOUIFill");
    r.Register<MMOUIInviteVerify, MMOUIPop>("MMOUIInviteVerify");
    r.Register<MMOUIBubble, MMOUIBase>("MMOUIBubble");
    r.Register<MMOUIMain, MMOUIPop>("MMOUIMain");
    r.Register<MMOUIDailyClaim, MMOUIPop>("MMOUIDailyClaim");
    r.Register<MMODailyTask>("MMODailyTask");
    r.Register<MMOUINewTask, MMOUIPop>("MMOUINewTask");
    r.Register<MMOUIBonusGeneral, MMOUIPop>("MMOUIBonusGeneral");
    r.Register<MMOUIBonusInstall, MMOUIPop>("MMOUIBonusInstall");
    r.Register<MMOUISkinPiece, MMOUIBase>("MMOUISkinPiece");
    r.Register<MMOUIGuide, MMOUIBase>("MMOUIGuide");
    // Registered ahead of MMOGuideTap and MMOGuideInput, which build on it.
    r.Register<MMOGuideStep>("MMOGuideStep");
    r.Register<MMOGuideTap, MMOGuideStep>("MMOGuideTap");
    r.Register<MMOGuideInput, MMOGuideStep>("MMOGuideInput");
    r.Register<MMOHole, engine::Mask>("MMOHole");
    r.Register<MMOHoleImg, engine::Image>("MMOHoleImg");
    r.Register<MMOMovie>("MMOMovie");
    r.Register<MMOMovieShot>("MMOMovieShot");
    r.Register<MMOMovieMotion>("MMOMovieMotion");
}

}  // namespace reward

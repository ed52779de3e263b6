#include "reward/ui/mmo_types.h"

#include "engine/core/registry.h"
#include "reward/ui/mmo_host_widgets.h"
#include "reward/ui/mmo_daily.h"
#include "reward/ui/mmo_new_task.h"
#include "reward/ui/mmo_screens.h"
#include "reward/ui/mmo_shell_screens.h"
#include "reward/ui/mmo_ui_base.h"
#include "reward/widgets/mmo_widget_types.h"

namespace reward {

void RegisterMMOTypes() {
    RegisterMMOWidgetTypes();
    auto& r = engine::TypeRegistry::Get();
    r.Register<MMOUIManager>("MMOUIManager");
    r.Register<MMOUIBase>("MMOUIBase");
    r.Register<MMOUIPop, MMOUIBase>("MMOUIPop");
    r.Register<MMOUITop, MMOUIBase>("MMOUITop");
    r.Register<MMOUITip, MMOUIBase>("MMOUITip");
    r.Register<MMOUIWaiting, MMOUIBase>("MMOUIWaiting");
    r.Register<MMOUINoConnection, MMOUIBase>("MMOUINoConnection");
    r.Register<MMOUILoading, MMOUIBase>("MMOUILoading");
    r.Register<MMOUIHelp, MMOUIPop>("MMOUIHelp");
    // Screens still to be built: placeholders with the pop-up's fields, so the template can show them.
    r.Register<MMOUIFill, MMOUIPop>("MMOUIFill");
    r.Register<MMOUIFirstFill, MMOUIPop>("MMOUIFirstFill");
    r.Register<MMOUIGuide, MMOUIPop>("MMOUIGuide");
    r.Register<MMOUIBubble, MMOUIPop>("MMOUIBubble");
    r.Register<MMOUIMain, MMOUIPop>("MMOUIMain");
    r.Register<MMOUIDailyClaim, MMOUIPop>("MMOUIDailyClaim");
    r.Register<MMODailyTask>("MMODailyTask");
    r.Register<MMOUINewTask, MMOUIPop>("MMOUINewTask");
    r.Register<MMOUIBonusGeneral, MMOUIPop>("MMOUIBonusGeneral");
    r.Register<MMOUIBonusInstall, MMOUIPop>("MMOUIBonusInstall");
    r.Register<MMOUISkinPiece, MMOUIPop>("MMOUISkinPiece");
    r.Register<MMOUIInviteVerify, MMOUIPop>("MMOUIInviteVerify");
    r.Register<MMOMovie>("MMOMovie");
}

}  // namespace reward

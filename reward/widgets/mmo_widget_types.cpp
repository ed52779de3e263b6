/*
 * Binds the reward widget classes to the names under which the template refers to them, through
 * the engine's type registry.
 */
#include "reward/widgets/mmo_widget_types.h"

#include "engine/core/registry.h"
#include "reward/lists/mmo_invite_task.h"
#include "reward/lists/mmo_skin_list.h"
#include "reward/lists/mmo_task_list.h"
#include "reward/widgets/mmo_btns.h"
#include "reward/widgets/mmo_level_bar.h"
#include "reward/widgets/res_shower.h"

namespace reward {

void RegisterMMOWidgetTypes() {
    auto& r = engine::TypeRegistry::Get();
    r.Register<ResShower>("ResShower");
    r.Register<ResBar>("ResBar");
    r.Register<MMOLevelSpot>("MMOLevelSpot");
    r.Register<MMOLevelBar>("MMOLevelBar");
    r.Register<MMOBtns>("MMOBtns");
    r.Register<MMOListCell>("MMOListCell");
    // MMOListCell, given as the second type argument here and for MMOSkinCell, is itself
    // registered first; keep that order when adding cells.
    r.Register<MMOTaskCell, MMOListCell>("MMOTaskCell");
    r.Register<MMOTaskList>("MMOTaskList");
    r.Register<MMOInviteTask>("MMOInviteTask");
    r.Register<MMOSkinCell, MMOListCell>("MMOSkinCell");
    r.Register<MMOSkinList>("MMOSkinList");
}

}  // namespace reward

/*
 * Shows one pop-up in two forms, chosen by the task type given to ConfigInfo: the next task with
 * its icon, or the final message without one.
 */
#include "reward/ui/mmo_new_task.h"

#include "reward/mmo_utils.h"

namespace reward {

void MMOUINewTask::Describe(engine::TypeBuilder<MMOUINewTask>& t) {
    t.Field("mTxtHead", &MMOUINewTask::mTxtHead)
        .Field("mTxtTitle", &MMOUINewTask::mTxtTitle)
        .Field("mTxtContent", &MMOUINewTask::mTxtContent)
        .Field("mImgTaskIcon", &MMOUINewTask::mImgTaskIcon)
        .Field("mBtnOK", &MMOUINewTask::mBtnOK);
}

void MMOUINewTask::OnInit() {
    MMOUIPop::OnInit();
    engine::Ref<MMOUINewTask> self(this);
    BindBtn(mBtnOK.get(), [self] {
        if (MMOUINewTask* s = self.get()) s->OnClickOK();
    });
}

void MMOUINewTask::ConfigInfo(const std::string& pContent, MMOTaskType pType) {
    const bool final = pType == MMOTaskType::Final;
    if (engine::Image* icon = mImgTaskIcon.get()) {
        // Set in both directions, so an icon hidden by an earlier Final call comes back for the
        // next ordinary task. For Final no icon is loaded and the old sprite stays, unseen.
        icon->gameObject().SetActive(!final);
        if (!final) icon->sprite = MMOUtils::LoadTaskIcon(pType);
    }
    if (engine::Text* t = mTxtHead.get()) t->text = final ? kFinalHead : kNextHead;
    if (engine::Text* t = mTxtTitle.get()) t->text = final ? kFinalTitle : kNextTitle;
    // The content is the caller's text in both forms.
    if (engine::Text* t = mTxtContent.get()) t->text = pContent;
}

}  // namespace reward

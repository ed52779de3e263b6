// MMOUINewTask: announces the task a redeem moved a record on to (its icon, a head, a title and the task's text),
// or, for a final step, that the payout was requested. OK closes it with the pop-up's exit. Main thread only.
#pragma once

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "reward/mmo_task_type.h"
#include "reward/ui/mmo_ui_base.h"

namespace reward {

class MMOUINewTask : public MMOUIPop {
public:
    std::string UIName() const override { return "MMOUINewTask"; }
    static constexpr const char* kNextHead = "New task";
    static constexpr const char* kNextTitle = "Your next task is ready";
    static constexpr const char* kFinalHead = "Well done";
    static constexpr const char* kFinalTitle = "Payout requested";

    MMOUINewTask() { IsStack = true; }
    // Final: no icon, the final-step texts; any other kind: its task icon and the next-task texts. The content
    // is pContent as it stands.
    void ConfigInfo(const std::string& pContent, MMOTaskType pType);
    void OnClickOK() { PopOut(); }
    engine::Text* HeadText() const { return mTxtHead.get(); }
    engine::Text* ContentText() const { return mTxtContent.get(); }
    engine::Image* Icon() const { return mImgTaskIcon.get(); }
    static void Describe(engine::TypeBuilder<MMOUINewTask>& t);

protected:
    void OnInit() override;  // OK runs PopOut

private:
    engine::Ref<engine::Text> mTxtHead, mTxtTitle, mTxtContent;
    engine::Ref<engine::Image> mImgTaskIcon;
    engine::Ref<engine::Button> mBtnOK;
};

}  // namespace reward

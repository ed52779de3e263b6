// The player's identity in the module: the first registration (MMOUIFirstFill), the profile form (MMOUIFill) and
// the friend's invitation code (MMOUIInviteVerify). Layouts are the template's (mmo/prefabs/MMOModule); the hooks
// follow mmo_ui_base.h, and each screen calls the pop-up's OnInit and OnOpen first.
//
// What the player types is outside input. A name is cleaned (MMOCleanName) and a code sanitised (MMOCleanCode)
// before anything is saved or sent; an empty result is refused with a tip and nothing is saved or sent.
//
// The name report (MMORequestSetRobloxID) goes through MMONameReport: the name is kept pending in the preferences
// until the server took it, so a report that failed (no network, a server error, the time-out) is sent again
// after the next successful login. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "reward/ui/mmo_ui_base.h"

namespace reward {

inline constexpr int kMMONameMaxChars = 20;  // code points a cleaned name keeps
inline constexpr int kMMOCodeMaxChars = 16;  // code points a sanitised invitation code keeps
inline constexpr const char* kMMOEmptyNameTip = "Please enter your name.";
inline constexpr const char* kMMOEmptyCodeTip = "Please enter an invitation code.";

// Drops control characters (U+0000..U+001F, U+007F..U+009F) and bytes that are not UTF-8, trims white space
// (space, no-break space, ideographic space) at both ends and keeps at most pMaxChars code points (trimmed again
// after the cut).
std::string MMOSanitizeInput(std::string_view pText, int pMaxChars);
// A name as it is saved and reported: sanitised, with the module's cleaning replacement applied (every
// occurrence of the cleaned text becomes the filler text, as in the help pop-up's product name).
std::string MMOCleanName(std::string_view pText);
// An invitation code as it is sent: sanitised; the cleaning replacement is not applied.
std::string MMOCleanCode(std::string_view pText);

// The one way the user name reaches the server. Send keeps the name pending (preferences, kPendingKey) until the
// server's answer; a later Send replaces it. The answer to an older name never clears a newer pending one.
class MMONameReport {
public:
    static constexpr const char* kPendingKey = "MMOPendingRobloxID";
    static void Send(const std::string& pName);
    // After a successful login: sends the pending name again, if any.
    static void ResendPending();
    static bool HasPending();
    static std::string Pending();
};

// The first registration, before the guide. Submit saves the cleaned name, reports it, marks the first
// submission, then PopOut, DelSubmit (the module starts the guide) and DelRegistered. Later marks the guide
// finished for good and only pops out: neither action runs.
class MMOUIFirstFill : public MMOUIPop {
public:
    std::string UIName() const override { return "MMOUIFirstFill"; }
    std::function<void()> DelRegistered;  // the module refreshes the host's entry buttons and level bar
    std::function<void()> DelSubmit;      // the module starts the guide

    void OnClickSubmit();
    void OnClickLater();
    // The last opening ended with a submission (the module's DelClose tells submit from later by it).
    bool Submitted() const { return mSubmitted; }
    engine::InputField* UsernameInput() const { return mIptUsername.get(); }
    engine::Button* SubmitButton() const { return mBtnSubmit.get(); }
    engine::Button* LaterButton() const { return mBtnLater.get(); }
    static void Describe(engine::TypeBuilder<MMOUIFirstFill>& t);

protected:
    void OnInit() override;  // binds submit and later
    void OnOpen() override;  // the field shows the filler text

private:
    engine::Ref<engine::InputField> mIptUsername;
    engine::Ref<engine::Button> mBtnSubmit, mBtnLater;
    bool mSubmitted = false;
};

// The profile form, opened from the hub: name and gender. Opening shows the saved name and gender. Submit saves
// both, refreshes the hub's profile, logs gender, action and user type, reports the name only when it differs
// from the one at opening (exact comparison), then PopOut and DelRegistered.
class MMOUIFill : public MMOUIPop {
public:
    std::string UIName() const override { return "MMOUIFill"; }
    std::function<void()> DelRegistered;  // the module refreshes the host's entry buttons and level bar

    // The name field is shown exactly when pStr is not empty, and gets pStr as its text.
    void SetInput(const std::string& pStr);
    // 1 male, 0 female: the other group's images turn grey; any other value leaves both in colour.
    void SetSex(int pSex);
    void OnClickSubmit();
    int Sex() const { return mSex; }
    engine::InputField* UsernameInput() const { return mIptUsername.get(); }
    engine::Button* SubmitButton() const { return mBtnSubmit.get(); }
    engine::Button* MaleButton() const { return mBtnMale.get(); }
    engine::Button* FemaleButton() const { return mBtnFemale.get(); }
    const std::vector<engine::Image*>& MaleImages() const { return mMaleImages; }
    const std::vector<engine::Image*>& FemaleImages() const { return mFemaleImages; }
    static void Describe(engine::TypeBuilder<MMOUIFill>& t);

protected:
    void OnInit() override;  // binds the buttons, collects each group's images
    void OnOpen() override;  // the saved name and gender

private:
    engine::Ref<engine::GameObject> mGobMale, mGobFemale;
    engine::Ref<engine::InputField> mIptUsername;
    engine::Ref<engine::Button> mBtnMale, mBtnFemale, mBtnSubmit;
    std::string mOldUsername;
    int mSex = 1;
    std::vector<engine::Image*> mMaleImages, mFemaleImages;  // collected once, in OnInit
};

// A friend's invitation code. Two views: entry (the field and submit) and result (success or failure, and OK).
// Submit sends the sanitised code with the spinner (MMOUIWaiting) open until the answer or the error arrives
// (the server client reports its time-out as an error). Success logs, saves HasBeenInvited and runs DelInvited;
// failure saves nothing and shows the failure view, whose OK goes back to the entry with the code kept. OK after a
// success pops out. Every opening starts at the entry view.
class MMOUIInviteVerify : public MMOUIPop {
public:
    std::string UIName() const override { return "MMOUIInviteVerify"; }
    std::function<void()> DelInvited;  // the module refreshes its host widgets and raises OnInvited

    // The entry view exactly when pIsVerify; in the result view, success exactly when pSuccess.
    void ShowInfo(bool pIsVerify, bool pSuccess);
    void OnClickSubmit();
    void OnClickOK();
    void OnSuccess(const std::string& pAnswer);  // the answer text is not read
    void OnFail(int pErrorCode);                 // the code is not shown
    bool Succeeded() const { return mSucceeded; }
    bool Verifying() const { return mVerifying; }  // a submission waits for its answer
    engine::InputField* CodeInput() const { return mIptCode.get(); }
    engine::Button* SubmitButton() const { return mBtnSubmit.get(); }
    engine::Button* OKButton() const { return mBtnOK.get(); }
    engine::GameObject* VerifyView() const { return mGobVerify.get(); }
    engine::GameObject* ResultView() const { return mGobResult.get(); }
    engine::GameObject* SuccessView() const { return mGobSuccess.get(); }
    engine::GameObject* FailView() const { return mGobFail.get(); }
    static void Describe(engine::TypeBuilder<MMOUIInviteVerify>& t);

protected:
    void OnInit() override;  // binds submit and OK
    void OnOpen() override;  // the entry view

private:
    void CloseWaiting();

    engine::Ref<engine::GameObject> mGobVerify, mGobResult, mGobSuccess, mGobFail;
    engine::Ref<engine::InputField> mIptCode;
    engine::Ref<engine::Button> mBtnSubmit, mBtnOK;
    bool mSucceeded = false;
    bool mVerifying = false;
};

}  // namespace reward

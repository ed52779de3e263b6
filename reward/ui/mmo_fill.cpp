#include "reward/ui/mmo_fill.h"

#include "engine/core/log.h"
#include "engine/store/store.h"
#include "reward/mmo_api_request.h"
#include "reward/mmo_api_types.h"
#include "reward/mmo_inner_sdk_manager.h"
#include "reward/mmo_module.h"
#include "reward/mmo_user_data.h"
#include "reward/mmo_utils.h"
#include "reward/ui/mmo_screens.h"
#include "reward/ui/mmo_shell_screens.h"
#include "reward/widgets/res_shower.h"

namespace reward {

// ---- cleaning ----

namespace {

// The code point at s[i] and its length in bytes; length 0 for a byte that does not start valid UTF-8
// (overlong forms, surrogates and values past U+10FFFF included).
size_t DecodeAt(std::string_view s, size_t i, char32_t* cp) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) {
        *cp = c;
        return 1;
    }
    size_t len = 0;
    char32_t v = 0, min = 0;
    if ((c >> 5) == 0x6) len = 2, v = c & 0x1F, min = 0x80;
    else if ((c >> 4) == 0xE) len = 3, v = c & 0x0F, min = 0x800;
    else if ((c >> 3) == 0x1E) len = 4, v = c & 0x07, min = 0x10000;
    else return 0;
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        v = (v << 6) | (b(i + k) & 0x3F);
    }
    if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    *cp = v;
    return len;
}

bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }
bool IsTrimmedSpace(char32_t cp) { return cp == 0x20 || cp == 0xA0 || cp == 0x3000; }

struct CodePoint {
    char32_t cp;
    std::string_view bytes;
};

std::vector<CodePoint> Split(std::string_view s) {
    std::vector<CodePoint> out;
    for (size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        const size_t len = DecodeAt(s, i, &cp);
        if (len == 0) {
            ++i;  // not UTF-8: dropped (the request's JSON could not carry it)
            continue;
        }
        if (!IsControl(cp)) out.push_back({cp, s.substr(i, len)});
        i += len;
    }
    return out;
}

std::string Join(const std::vector<CodePoint>& cps, size_t from, size_t to) {
    std::string out;
    for (size_t k = from; k < to; ++k) out += cps[k].bytes;
    return out;
}

std::string Trimmed(const std::vector<CodePoint>& cps, size_t maxChars) {
    size_t from = 0, to = cps.size();
    while (from < to && IsTrimmedSpace(cps[from].cp)) ++from;
    if (to - from > maxChars) to = from + maxChars;
    while (to > from && IsTrimmedSpace(cps[to - 1].cp)) --to;
    return Join(cps, from, to);
}

}  // namespace

std::string MMOSanitizeInput(std::string_view pText, int pMaxChars) {
    return Trimmed(Split(pText), pMaxChars > 0 ? static_cast<size_t>(pMaxChars) : 0);
}

std::string MMOCleanName(std::string_view pText) {
    // Sanitised first, so that the replacement never meets a control character or a broken byte.
    std::string name = Trimmed(Split(pText), std::string::npos);
    const std::string cleaned = MMOUIHelp::kCleanedText;
    if (!cleaned.empty())
        for (size_t at = name.find(cleaned); at != std::string::npos; at = name.find(cleaned, at))
            name.replace(at, cleaned.size(), kMMOFillerText);
    return MMOSanitizeInput(name, kMMONameMaxChars);
}

std::string MMOCleanCode(std::string_view pText) { return MMOSanitizeInput(pText, kMMOCodeMaxChars); }

// ---- the name report ----

void MMONameReport::Send(const std::string& pName) {
    engine::Prefs::SetString(kPendingKey, pName);
    MMOAPIRequestManager::Instance().SendRequest<MMORequestSetRobloxID>(
        MMORequestSetRobloxID(pName),
        [pName](const std::string&) {
            // Only the name still pending is cleared: a newer one may have been sent meanwhile.
            if (Pending() == pName) engine::Prefs::DeleteKey(kPendingKey);
        },
        [](int code) { engine::LogWarning("MMO: the name report failed (", code, "); sent again after the next login"); });
}

void MMONameReport::ResendPending() {
    if (HasPending()) Send(Pending());
}

bool MMONameReport::HasPending() { return engine::Prefs::HasKey(kPendingKey); }

std::string MMONameReport::Pending() { return engine::Prefs::GetString(kPendingKey); }

namespace {
void ShowTip(const char* tip) { MMOModule::Instance().ShowTip(tip); }
}  // namespace

// ---- first registration ----

void MMOUIFirstFill::Describe(engine::TypeBuilder<MMOUIFirstFill>& t) {
    t.Field("mIptUsername", &MMOUIFirstFill::mIptUsername)
        .Field("mBtnSubmit", &MMOUIFirstFill::mBtnSubmit)
        .Field("mBtnLater", &MMOUIFirstFill::mBtnLater);
    t.Method("OnClickSubmit", &MMOUIFirstFill::OnClickSubmit).Method("OnClickLater", &MMOUIFirstFill::OnClickLater);
}

void MMOUIFirstFill::OnInit() {
    MMOUIPop::OnInit();
    BindBtn(mBtnSubmit.get(), &MMOUIFirstFill::OnClickSubmit);
    BindBtn(mBtnLater.get(), &MMOUIFirstFill::OnClickLater);
}

void MMOUIFirstFill::OnOpen() {
    MMOUIPop::OnOpen();
    mSubmitted = false;
    if (engine::InputField* field = mIptUsername.get()) field->SetText(kMMOFillerText);
}

void MMOUIFirstFill::OnClickSubmit() {
    if (mSubmitted) return;  // the pop-up is already on its way out
    engine::InputField* field = mIptUsername.get();
    const std::string name = MMOCleanName(field ? field->text() : std::string());
    if (name.empty()) {
        ShowTip(kMMOEmptyNameTip);
        return;
    }
    MMOUserData& data = MMOUserData::Instance();
    data.SetUsername(name);
    MMONameReport::Send(name);
    data.FinishFirstSubmit();
    mSubmitted = true;
    MMOInnerSDKManager& sdk = MMOInnerSDKManager::Instance();
    sdk.LogEvent(MMOEventID::FirstFillSubmit);
    sdk.LogUserType(MMOEventValue::UserFirstSubmit);
    PopOut();
    if (auto submit = DelSubmit) submit();
    if (auto registered = DelRegistered) registered();
}

void MMOUIFirstFill::OnClickLater() {
    if (mSubmitted) return;
    MMOUserData::Instance().FinishGuide();  // the guide is not offered again
    MMOInnerSDKManager& sdk = MMOInnerSDKManager::Instance();
    sdk.LogEvent(MMOEventID::FirstFillLater);
    sdk.LogUserType(MMOEventValue::UserFirstLater);
    PopOut();
}

// ---- profile ----

void MMOUIFill::Describe(engine::TypeBuilder<MMOUIFill>& t) {
    t.Field("mGobMale", &MMOUIFill::mGobMale)
        .Field("mGobFemale", &MMOUIFill::mGobFemale)
        .Field("mIptUsername", &MMOUIFill::mIptUsername)
        .Field("mBtnMale", &MMOUIFill::mBtnMale)
        .Field("mBtnFemale", &MMOUIFill::mBtnFemale)
        .Field("mBtnSubmit", &MMOUIFill::mBtnSubmit);
    t.Method("OnClickSubmit", &MMOUIFill::OnClickSubmit);
}

void MMOUIFill::OnInit() {
    MMOUIPop::OnInit();
    engine::Ref<MMOUIFill> self(this);
    BindBtn(mBtnMale.get(), [self] {
        if (MMOUIFill* s = self.get()) s->SetSex(1);
    });
    BindBtn(mBtnFemale.get(), [self] {
        if (MMOUIFill* s = self.get()) s->SetSex(0);
    });
    BindBtn(mBtnSubmit.get(), &MMOUIFill::OnClickSubmit);
    if (engine::GameObject* g = mGobMale.get()) mMaleImages = g->GetComponentsInChildren<engine::Image>(true);
    if (engine::GameObject* g = mGobFemale.get()) mFemaleImages = g->GetComponentsInChildren<engine::Image>(true);
}

void MMOUIFill::OnOpen() {
    MMOUIPop::OnOpen();
    const MMOUserData& data = MMOUserData::Instance();
    mOldUsername = data.Username();
    if (engine::InputField* field = mIptUsername.get()) field->SetText(mOldUsername);
    SetSex(data.Sex());
}

void MMOUIFill::SetInput(const std::string& pStr) {
    engine::InputField* field = mIptUsername.get();
    if (!field) return;
    field->gameObject().SetActive(!pStr.empty());
    field->SetText(pStr);
}

void MMOUIFill::SetSex(int pSex) {
    mSex = pSex;
    for (engine::Image* img : mMaleImages) MMOUtils::SetImageGray(*img, pSex == 0);
    for (engine::Image* img : mFemaleImages) MMOUtils::SetImageGray(*img, pSex == 1);
}

void MMOUIFill::OnClickSubmit() {
    engine::InputField* field = mIptUsername.get();
    const std::string name = MMOCleanName(field ? field->text() : std::string());
    if (name.empty()) {
        ShowTip(kMMOEmptyNameTip);
        return;
    }
    MMOUserData& data = MMOUserData::Instance();
    data.SetUsername(name);
    data.SetSex(mSex);
    if (MMOUIMain* hub = Manager().GetUI<MMOUIMain>()) hub->UpdateUserInfo();
    MMOInnerSDKManager& sdk = MMOInnerSDKManager::Instance();
    sdk.LogUserGender(mSex == 1 ? MMOEventValue::Male : MMOEventValue::Female);
    sdk.LogRobuxAction(MMOEventValue::ProfileSubmit);
    sdk.LogUserType(MMOEventValue::UserProfile);
    if (name != mOldUsername) MMONameReport::Send(name);
    mOldUsername = name;  // a second tap before the pop-up is gone reports nothing new
    PopOut();
    if (auto registered = DelRegistered) registered();
}

// ---- invitation code ----

void MMOUIInviteVerify::Describe(engine::TypeBuilder<MMOUIInviteVerify>& t) {
    t.Field("mGobVerify", &MMOUIInviteVerify::mGobVerify)
        .Field("mGobResult", &MMOUIInviteVerify::mGobResult)
        .Field("mGobSuccess", &MMOUIInviteVerify::mGobSuccess)
        .Field("mGobFail", &MMOUIInviteVerify::mGobFail)
        .Field("mIptCode", &MMOUIInviteVerify::mIptCode)
        .Field("mBtnSubmit", &MMOUIInviteVerify::mBtnSubmit)
        .Field("mBtnOK", &MMOUIInviteVerify::mBtnOK);
    t.Method("OnClickSubmit", &MMOUIInviteVerify::OnClickSubmit).Method("OnClickOK", &MMOUIInviteVerify::OnClickOK);
}

void MMOUIInviteVerify::OnInit() {
    MMOUIPop::OnInit();
    BindBtn(mBtnSubmit.get(), &MMOUIInviteVerify::OnClickSubmit);
    BindBtn(mBtnOK.get(), &MMOUIInviteVerify::OnClickOK);
}

void MMOUIInviteVerify::OnOpen() {
    MMOUIPop::OnOpen();
    ShowInfo(true, false);
}

void MMOUIInviteVerify::ShowInfo(bool pIsVerify, bool pSuccess) {
    if (engine::GameObject* g = mGobVerify.get()) g->SetActive(pIsVerify);
    if (engine::GameObject* g = mGobResult.get()) g->SetActive(!pIsVerify);
    if (engine::GameObject* g = mGobSuccess.get()) g->SetActive(pSuccess);
    if (engine::GameObject* g = mGobFail.get()) g->SetActive(!pSuccess);
}

void MMOUIInviteVerify::OnClickSubmit() {
    if (mVerifying) return;  // one submission at a time; the spinner covers the form meanwhile
    engine::InputField* field = mIptCode.get();
    const std::string code = MMOCleanCode(field ? field->text() : std::string());
    if (code.empty()) {
        ShowTip(kMMOEmptyCodeTip);
        return;
    }
    mVerifying = true;
    Manager().OpenUI<MMOUIWaiting>();
    engine::Ref<MMOUIInviteVerify> self(this);
    MMOAPIRequestManager::Instance().SendRequest<MMORequestSetInvite>(
        MMORequestSetInvite(code),
        [self](const std::string& answer) {
            if (MMOUIInviteVerify* s = self.get()) s->OnSuccess(answer);
        },
        [self](int error) {
            if (MMOUIInviteVerify* s = self.get()) s->OnFail(error);
        });
}

void MMOUIInviteVerify::CloseWaiting() {
    mVerifying = false;
    Manager().CloseUI<MMOUIWaiting>();
}

void MMOUIInviteVerify::OnSuccess(const std::string&) {
    CloseWaiting();
    MMOInnerSDKManager::Instance().LogInviteAction(MMOEventValue::Accepted);
    mSucceeded = true;
    ShowInfo(false, true);
    MMOUserData::Instance().SetHasBeenInvited(true);
    if (auto invited = DelInvited) invited();
}

void MMOUIInviteVerify::OnFail(int) {
    CloseWaiting();
    mSucceeded = false;
    ShowInfo(false, false);
}

void MMOUIInviteVerify::OnClickOK() {
    if (mSucceeded)
        PopOut();
    else
        ShowInfo(true, false);  // the typed code stays in the field
}

}  // namespace reward

/*
 * Runs the life of a screen. The manager finds it by type name, activates it (the first time this
 * runs Awake and OnInit), calls OnOpen and, if IsStack is set, puts it on top of the focus stack.
 * Close goes back through the manager, which undoes this and ends in OnClose and the opener's
 * DelClose. Pop-ups add an enter motion at OnOpen and an exit motion in PopOut, which closes only
 * when the motion is done.
 */
#include "reward/ui/mmo_ui_base.h"

#include <algorithm>
#include <utility>

#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/ui/events.h"
#include "reward/mmo_module.h"
#include "reward/screens/mmo_tall_phone.h"

namespace reward {

// ---- MMOUIBase ----

MMOUIBase::MMOUIBase(const MMOUIBase& o)
    : engine::Behaviour(o), IsStack(o.IsStack), AdaptIphoneX(o.AdaptIphoneX), mTopInset(o.mTopInset) {
    hooks = 0;  // a copy is a new screen: not open, no opener's action
}

void MMOUIBase::Describe(engine::TypeBuilder<MMOUIBase>& t) {
    t.Field("IsStack", &MMOUIBase::IsStack).Field("AdaptIphoneX", &MMOUIBase::AdaptIphoneX);
}

// The nearest manager above the screen wins; the search starts at the parent, and the module's own
// manager is the fallback.
MMOUIManager& MMOUIBase::Manager() {
    for (engine::Transform* t = transform().parent(); t; t = t->parent())
        if (auto* mgr = t->gameObject().GetComponent<MMOUIManager>()) return *mgr;
    return MMOModule::Instance().UIMgr();
}

void MMOUIBase::Close() { Manager().CloseUI(this); }

void MMOUIBase::OnClose() {
    // Cleared before it runs: a DelClose that opens this screen again sets the next opening's.
    if (auto del = std::exchange(DelClose, nullptr)) del();
}

// Adds a listener and never replaces one, so call it from OnInit: bound at each OnOpen, one click
// would run the action several times. A null button is skipped, which lets a template omit it.
void MMOUIBase::BindBtn(engine::Button* pBtn, std::function<void()> pDel) {
    if (pBtn && pDel) pBtn->onClick.AddListener(std::move(pDel));
}

bool MMOUIBase::IsIphoneX() {
    return MMOIsTallPhone(engine::Device::Model(), static_cast<float>(engine::Input::screenWidth()),
                          static_cast<float>(engine::Input::screenHeight()));
}

void MMOUIBase::Awake() {
    // The inset is applied before OnInit, so that hook already sees the final rectangle. Only y
    // changes: an inset of 80 sets offsetMax.y to -80, whatever the template had there.
    if (AdaptIphoneX) {
        mRectTransform = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
        if (engine::RectTransform* r = mRectTransform.get(); r && IsIphoneX())
            r->SetOffsetMax({r->offsetMax().x, -mTopInset});
    }
    OnInit();
}

// ---- MMOUIPop ----

MMOUIPop::MMOUIPop(const MMOUIPop& o) : MMOUIBase(o), mCvsBg(o.mCvsBg), mBtnClose(o.mBtnClose) {}

void MMOUIPop::Describe(engine::TypeBuilder<MMOUIPop>& t) {
    t.Field("mCvsBg", &MMOUIPop::mCvsBg).Field("mBtnClose", &MMOUIPop::mBtnClose);
}

// Overrides must call this, or the close button stays dead and the motions get no panel.
void MMOUIPop::OnInit() {
    if (engine::CanvasGroup* group = mCvsBg.get())
        mPanelRect = engine::Ref<engine::RectTransform>(group->GetComponent<engine::RectTransform>());
    engine::Ref<MMOUIPop> self(this);
    BindBtn(mBtnClose.get(), [self] {
        if (MMOUIPop* pop = self.get()) pop->PopOut();
    });
}

void MMOUIPop::OnOpen() {
    engine::RectTransform* panel = mPanelRect.get();
    engine::PanelEnter(panel ? &panel->transform() : nullptr, mCvsBg.get(), engine::PanelStart::Hidden,
                       engine::PanelMotion::Pop());
}

// The screen counts as open until the exit motion ends. A second exit that finishes later is
// harmless, since CloseUI ignores a closed screen.
void MMOUIPop::PopOut() {
    engine::RectTransform* panel = mPanelRect.get();
    engine::Ref<MMOUIPop> self(this);
    engine::PanelExit(
        panel ? &panel->transform() : nullptr, mCvsBg.get(),
        [self] {
            if (MMOUIPop* pop = self.get()) pop->Close();
        },
        engine::PanelMotion::Pop());
}

// ---- MMOUIManager ----

void MMOUIManager::Describe(engine::TypeBuilder<MMOUIManager>&) {}

void MMOUIManager::Missing(const char* typeName) {
    const std::string name = typeName;
    if (std::find(mMissingLogged.begin(), mMissingLogged.end(), name) != mMissingLogged.end()) return;
    mMissingLogged.push_back(name);
    engine::LogError("MMO: the module's template has no screen of class ", name, "; it is not shown");
}

MMOUIBase* MMOUIManager::GetUI(const std::string& pTypeName) {
    auto it = mScreensByName.find(pTypeName);
    // A miss is stored as well, so each name is searched for once; a screen added after a failed
    // lookup is not found.
    if (it == mScreensByName.end()) {
        MMOUIBase* found = nullptr;
        if (const engine::TypeInfo* info = engine::TypeRegistry::Get().Find(pTypeName))
            for (MMOUIBase* s : gameObject().GetComponentsInChildren<MMOUIBase>(true))
                if (std::type_index(typeid(*s)) == info->type) {
                    found = s;
                    break;
                }
        it = mScreensByName.emplace(pTypeName, engine::Ref<MMOUIBase>(found)).first;
    }
    return it->second.get();
}

MMOUIBase* MMOUIManager::OpenUI(const std::string& pTypeName) {
    MMOUIBase* s = GetUI(pTypeName);
    if (!s) {
        Missing(pTypeName.c_str());
        return nullptr;
    }
    Open(*s);
    return s;
}

// There is no check for a screen that is already open: opening it again runs OnOpen again, which
// is how a toast restarts.
void MMOUIManager::Open(MMOUIBase& s) {
    s.gameObject().SetActive(true);  // the first activation runs the creation hook: inset, OnInit
    s.mOpen = true;
    mHistory.push_back("open " + s.UIName());
    s.OnOpen();
    if (!s.IsStack) return;
    // Removing the old entry keeps a screen on the stack once. With hub and help stacked,
    // reopening the hub leaves help, takes its focus, and ends as help, hub.
    std::erase(mScreenStack, &s);
    if (!mScreenStack.empty()) mScreenStack.back()->OnFocus(false);
    mScreenStack.push_back(&s);
}

void MMOUIManager::CloseUI(MMOUIBase* pMMOUIBase) {
    if (!pMMOUIBase || !pMMOUIBase->mOpen) return;  // closing a closed screen: no second DelClose
    MMOUIBase& s = *pMMOUIBase;
    if (s.IsStack) {
        auto it = std::find(mScreenStack.begin(), mScreenStack.end(), &s);
        if (it != mScreenStack.end()) {
            // Worked out before the erase, which invalidates the iterator. Closing a screen lower
            // down leaves the focus where it is.
            const bool wasTop = it + 1 == mScreenStack.end();
            mScreenStack.erase(it);
            if (wasTop && !mScreenStack.empty()) mScreenStack.back()->OnFocus(true);
        }
    }
    s.gameObject().SetActive(false);
    // The screen is off the stack and marked closed before OnClose, so a DelClose that reopens it
    // is not undone afterwards.
    s.mOpen = false;
    mHistory.push_back("close " + s.UIName());
    s.OnClose();
}

// Closes stacked screens only, from the top down. If there are three and the action of the last
// also closes the second, one is left: index 1 is skipped and index 0 closed.
void MMOUIManager::CloseAll() {
    for (size_t i = mScreenStack.size(); i-- > 0;)
        if (i < mScreenStack.size()) CloseUI(mScreenStack[i]);  // a closing screen's action may close others
}

engine::Canvas* MMOUIManager::UICanvas() {
    // The flag, not the pointer, records the lookup, so a manager without a canvas is not searched
    // again at every call.
    if (!mCanvasLooked) {
        mCanvasLooked = true;
        mUICanvas = engine::Ref<engine::Canvas>(GetComponent<engine::Canvas>());
    }
    return mUICanvas.get();
}

engine::Camera* MMOUIManager::UICamera() { return nullptr; }

bool MMOUIManager::IsTouchUI() {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return false;
    const engine::Vec3 p = engine::Input::mousePosition();
    const auto hits = events->RaycastAll({p.x, p.y});
    if (hits.empty()) return false;
    // Only the first hit counts: when it lies on another layer the answer is false, even with UI
    // further down the list.
    engine::GameObject* first = hits.front().gameObject.get();
    return first && first->layer() == kUILayer;
}

// Direct children only, in their order; the pointers do not own the objects.
std::vector<engine::GameObject*> MMOUIManager::GetChildGobList(engine::Transform& pParent) {
    std::vector<engine::GameObject*> out;
    for (engine::Transform* child : pParent.children()) out.push_back(&child->gameObject());
    return out;
}

}  // namespace reward

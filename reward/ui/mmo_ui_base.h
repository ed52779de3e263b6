// The module's screen base, its pop-up base and its screen manager.
//
// Every screen is one MMOUIBase placed once, inactive, in the module's object template below the object that
// carries MMOUIManager (content: mmo/prefabs/MMOModule). The framework never creates or destroys a screen.
//
// Hooks of a screen, in order:
//   OnInit   once, at the first opening (the creation hook: the tall-phone inset first, then OnInit);
//   OnOpen   at every opening, after the screen's object is active;
//   OnFocus  false when a stacked screen opens above it (after that screen's OnOpen), true when the stacked screen
//            above it closes and it is the top again;
//   OnClose  at every closing, after the object is inactive; the default runs DelClose.
// DelClose is set by whoever opens the screen and runs once per opening, whichever way the screen closes:
// closing a screen that is not open does nothing.
//
// The stack holds the open screens with IsStack, bottom first, each at most once; the others are never on it and
// never get OnFocus. Opening a screen that is already open runs its OnOpen again and moves it to the top.
//
// A screen class the template lacks is looked up once: the miss is remembered, OpenUI and CloseUI log one error
// for that class and return none. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/panel_transition.h"
#include "engine/ui/rect_transform.h"
#include "reward/mmo_singleton.h"

namespace reward {

class MMOUIManager;

class MMOUIBase : public engine::Behaviour {
public:
    std::function<void()> DelClose;  // once per opening, from the default OnClose
    bool IsStack = true;             // takes part in the stack and its focus events (the template may clear it)
    bool AdaptIphoneX = true;        // the tall-phone top inset at creation (the template may clear it)

    // Closes this screen through its manager (nothing when it is not open).
    void Close();
    bool IsOpened() const { return gameObject().activeSelf(); }
    bool IsOpen() const { return IsOpened(); }
    // The screen's type name without namespace ("MMOUILoading"), for the manager's log and history.
    virtual std::string UIName() const { return "MMOUIBase"; }

    // Public for the type registry, which registers the base so that every screen inherits its fields.
    MMOUIBase() { hooks = 0; }
    MMOUIBase(const MMOUIBase& o);
    static void Describe(engine::TypeBuilder<MMOUIBase>& t);

protected:
    virtual void OnInit() {}
    virtual void OnFocus(bool pFocus) { (void)pFocus; }
    virtual void OnOpen() {}
    virtual void OnClose();
    // Adds pDel as a click listener of pBtn (call from OnInit, so each binding is made once); null pBtn: nothing.
    void BindBtn(engine::Button* pBtn, std::function<void()> pDel);
    // Binds one of this screen's own operations (BindBtn(mBtnOK.get(), &MMOUIHelp::OnClickOK)); a click after the
    // screen is gone calls nothing.
    template <class T>
    void BindBtn(engine::Button* pBtn, void (T::*pMethod)()) {
        engine::Ref<T> self(static_cast<T*>(this));
        BindBtn(pBtn, [self, pMethod] {
            if (T* s = self.get()) (s->*pMethod)();
        });
    }
    // The creation hook: the top inset when AdaptIphoneX on a tall phone, then OnInit.
    void Awake() override;
    // The device's model and the screen size against the tall-phone rule (mmo_tall_phone.h).
    static bool IsIphoneX();
    // The manager above this screen (the module's when the screen sits outside one).
    MMOUIManager& Manager();

    engine::Ref<engine::RectTransform> mRectTransform;  // cached at creation when AdaptIphoneX

private:
    friend class MMOUIManager;
    float mTopInset = 80;  // canvas units the top edge moves down on a tall phone
    bool mOpen = false;    // between an opening and its closing (DelClose's once-per-opening guard)
};

// A pop-up: a canvas group that fades and a panel that grows in (0.3 s, back-out) at every opening; PopOut fades
// and shrinks it (0.3 s, back-in) and closes it when the shrink ends. Screens derived from it call its OnInit and
// OnOpen first.
class MMOUIPop : public MMOUIBase {
public:
    MMOUIPop() = default;
    MMOUIPop(const MMOUIPop& o);
    std::string UIName() const override { return "MMOUIPop"; }
    static void Describe(engine::TypeBuilder<MMOUIPop>& t);

protected:
    void OnInit() override;  // caches the panel, binds the close button to PopOut
    void OnOpen() override;  // the entrance from hidden
    void PopOut();           // the exit, then Close()

    engine::Ref<engine::CanvasGroup> mCvsBg;   // the faded group; its object's rectangle is the panel
    engine::Ref<engine::Button> mBtnClose;     // optional
    engine::Ref<engine::RectTransform> mPanelRect;
};

class MMOUIManager : public engine::Behaviour {
public:
    MMOUIManager() { hooks = 0; }
    MMOUIManager(const MMOUIManager& o) : engine::Behaviour(o) { hooks = 0; }

    // The screen of class T: the first T on the manager's object or below it (inactive ones included), depth
    // first; found or not, the answer is kept and never searched again. None when the template lacks it.
    template <class T>
    T* GetUI() {
        const std::type_index key(typeid(T));
        auto it = mScreensByType.find(key);
        if (it == mScreensByType.end()) {
            T* found = gameObject().GetComponentInChildren<T>(true);
            it = mScreensByType.emplace(key, engine::Ref<MMOUIBase>(found)).first;
        }
        return static_cast<T*>(it->second.get());
    }
    // Opens screen T (OnInit the first time, then OnOpen; the stack as above) and returns it; none with one
    // error log when the template lacks it.
    template <class T>
    T* OpenUI() {
        T* s = Present<T>();
        if (s) Open(*s);
        return s;
    }
    // OpenUI for a screen named by its registered type name ("MMOUIRedeemDone"), for callers that cannot name
    // the class: the first screen below the manager whose registered type has that name, looked up once. None,
    // with one error log, when no such type is registered or the template lacks it.
    MMOUIBase* OpenUI(const std::string& pTypeName);
    // That screen without opening it; none (no log) when there is none.
    MMOUIBase* GetUI(const std::string& pTypeName);
    template <class T>
    T* CloseUI() {
        T* s = Present<T>();
        if (s) CloseUI(s);
        return s;
    }
    // Closes one screen: off the stack (the new top, when s was the top, gets OnFocus(true)), inactive, OnClose.
    // A screen that is not open: nothing.
    void CloseUI(MMOUIBase* pMMOUIBase);
    // Closes every stacked screen, top first.
    void CloseAll();
    bool IsUICovered() const { return !mScreenStack.empty(); }

    engine::Canvas* UICanvas();  // the canvas on the manager's object, looked up once
    engine::Camera* UICamera();  // that canvas's camera: screen-overlay canvases have none

    // The pointer is over a UI element on the engine's UI layer.
    static bool IsTouchUI();
    static constexpr int kUILayer = 5;
    static std::vector<engine::GameObject*> GetChildGobList(engine::Transform& pParent);
    // Per direct child, in child order, its T (null for a child without one).
    template <class T>
    static std::vector<T*> GetChildList(engine::Transform& pParent) {
        std::vector<T*> out;
        for (engine::Transform* child : pParent.children()) out.push_back(child->gameObject().GetComponent<T>());
        return out;
    }

    const std::vector<MMOUIBase*>& Stack() const { return mScreenStack; }
    // "open <name>" and "close <name>", in order (what the player saw).
    const std::vector<std::string>& History() const { return mHistory; }

    static void Describe(engine::TypeBuilder<MMOUIManager>& t);

private:
    // GetUI, with the one error log for a class the template lacks.
    template <class T>
    T* Present() {
        T* s = GetUI<T>();
        if (!s) Missing(typeid(T).name());
        return s;
    }
    void Open(MMOUIBase& s);
    void Missing(const char* typeName);

    engine::Ref<engine::Canvas> mUICanvas;
    bool mCanvasLooked = false;
    std::map<std::type_index, engine::Ref<MMOUIBase>> mScreensByType;
    std::map<std::string, engine::Ref<MMOUIBase>> mScreensByName;
    std::vector<MMOUIBase*> mScreenStack;  // bottom first
    std::vector<std::string> mHistory;
    std::vector<std::string> mMissingLogged;
};

// Helper for a screen's name.
template <class T>
std::string MMOShortTypeName() {
    std::string full = MMOTypeName<T>();
    const size_t at = full.rfind("::");
    return at == std::string::npos ? full : full.substr(at + 2);
}

}  // namespace reward

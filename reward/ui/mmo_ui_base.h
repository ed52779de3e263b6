// The module's screen base and its screen manager.
//
// Every screen is an MMOUIBase on its own child object of the manager's
// object, inactive while closed. MMOUIManager::OpenUI<T> activates it and
// calls, in this order: OnInit (once, before the first opening), then OnOpen
// (every opening). A screen with IsStack joins the stack of stacked screens
// and covers the ones below it; others float above without covering.
// CloseUI deactivates it and calls OnClose, then OnFocus of the stacked
// screen that is now on top (when the closed one was on top), then DelClose,
// which runs once per opening however the screen closes (it is cleared
// before it runs, so a DelClose that opens the same screen again sets a new
// one). Screens of a type the manager has no child for are created on first
// use. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "reward/mmo_singleton.h"

namespace reward {

class MMOUIManager;

class MMOUIBase : public engine::Behaviour {
public:
    bool IsStack = false;            // joins the stack and covers the stacked screens below
    std::function<void()> DelClose;  // once per opening, after OnClose

    bool IsOpen() const { return open_; }
    // Closes this screen through its manager (nothing when it is closed).
    void Close();
    // The screen's type name without namespace ("MMOUILoading").
    virtual std::string UIName() const = 0;

protected:
    MMOUIBase() { hooks = 0; }
    virtual void OnInit() {}
    virtual void OnOpen() {}
    virtual void OnFocus() {}
    virtual void OnClose() {}
    MMOUIManager* Manager() const { return manager_; }

private:
    friend class MMOUIManager;
    MMOUIManager* manager_ = nullptr;
    bool inited_ = false;
    bool open_ = false;
};

// Helper for a screen's name.
template <class T>
std::string MMOShortTypeName() {
    std::string full = MMOTypeName<T>();
    const size_t at = full.rfind("::");
    return at == std::string::npos ? full : full.substr(at + 2);
}

class MMOUIManager : public engine::Behaviour {
public:
    MMOUIManager() { hooks = 0; }

    // The screen of type T among the manager's children (inactive ones
    // included), created closed when there is none.
    template <class T>
    T& GetUI() {
        for (engine::Transform* child : transform().children())
            if (T* ui = child->gameObject().GetComponent<T>()) return Adopt(*ui);
        engine::GameObject& obj = engine::World::Current().CreateObject(MMOShortTypeName<T>());
        obj.SetActive(false);
        obj.transform().SetParent(&transform(), false);
        return Adopt(obj.AddComponent<T>());
    }
    template <class T>
    T& OpenUI() {
        T& ui = GetUI<T>();
        Open(ui);
        return ui;
    }
    template <class T>
    void CloseUI() {
        Close(GetUI<T>());
    }
    void Close(MMOUIBase& ui);
    void CloseAll();
    // A stacked screen lies above the open screen of type T.
    template <class T>
    bool IsUICovered() {
        return IsCovered(GetUI<T>());
    }

    const std::vector<MMOUIBase*>& Stack() const { return stack_; }
    // "open <name>" and "close <name>", in order (what the player saw).
    const std::vector<std::string>& History() const { return history_; }

private:
    template <class T>
    T& Adopt(T& ui) {
        static_cast<MMOUIBase&>(ui).manager_ = this;
        return ui;
    }
    void Open(MMOUIBase& ui);
    bool IsCovered(const MMOUIBase& ui) const;

    std::vector<MMOUIBase*> stack_;
    std::vector<MMOUIBase*> open_;  // every open screen, in opening order
    std::vector<std::string> history_;
};

}  // namespace reward

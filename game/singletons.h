// Component singletons.
//
// D_MonoSingleton<T>: Instance() creates the component on first use, on a
// new object named "[Singleton] <T::kSingletonName>" that survives scene
// loads, with an identity local pose. Only Instance() registers an instance;
// a T placed in a scene by hand is not one. The creation hook runs
// Initialize(), the destruction hook Dispose() and forgets the instance
// (only when the destroyed component is it).
//
// S_MonoSingleton<T>: the first T to wake becomes the instance; a later one
// destroys its own object. Instance() never creates one. O_MonoSingleton<T>
// is the same and also marks the instance's object to survive scene loads.
//
// Main thread only; Instance() of D_MonoSingleton needs a current World.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace game {

inline constexpr const char* kSingletonPrefix = "[Singleton] ";

template <class T>
class D_MonoSingleton : public engine::Behaviour {
public:
    static T* Instance() {
        if (T* live = instance_.get(); live && !live->IsDestroyed()) return live;
        engine::World& world = engine::World::Current();
        engine::GameObject& go = world.CreateObject(std::string(kSingletonPrefix) + T::kSingletonName);
        world.DontDestroyOnLoad(go);
        go.transform().SetLocalPosition({0, 0, 0});
        go.transform().SetLocalEulerAngles({0, 0, 0});
        go.transform().SetLocalScale({1, 1, 1});
        T& created = go.AddComponent<T>();
        instance_ = engine::Ref<T>(&created);
        return &created;
    }
    static T* InstanceOrNull() { return instance_.get(); }

    virtual void Initialize() {}
    virtual void Dispose() {}

protected:
    void Awake() override { Initialize(); }
    void OnDestroy() override {
        if (instance_.get() == static_cast<T*>(this)) instance_.reset();
        Dispose();
    }

private:
    static inline engine::Ref<T> instance_;
};

template <class T, bool Persistent>
class SceneSingletonBase : public engine::Behaviour {
public:
    static T* Instance() { return instance_.get(); }
    virtual void Initialize() {}

protected:
    void Awake() override {
        T* live = instance_.get();
        if (live && live != static_cast<T*>(this) && !live->IsDestroyed()) {
            engine::World::Current().Destroy(gameObject());
            return;
        }
        instance_ = engine::Ref<T>(static_cast<T*>(this));
        if constexpr (Persistent) engine::World::Current().DontDestroyOnLoad(gameObject());
        Initialize();
    }
    void OnDestroy() override {
        if (instance_.get() == static_cast<T*>(this)) instance_.reset();
    }

private:
    static inline engine::Ref<T> instance_;
};

template <class T>
using S_MonoSingleton = SceneSingletonBase<T, false>;
template <class T>
using O_MonoSingleton = SceneSingletonBase<T, true>;

}  // namespace game

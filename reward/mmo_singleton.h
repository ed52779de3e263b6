// Singleton bases of the module.
//
// MMOMonoSingleton<T>: a component singleton. Instance() returns the live
// component, creating it on first use (or after it was destroyed) on a new
// object of the current World that survives scene loads. Adding the component
// runs its creation hook, which calls Initialize() before Instance() has
// stored it, so Initialize() must not read Instance(). Destroying it clears the
// stored instance and calls Dispose(). A type that overrides Awake or OnDestroy
// calls the base's.
//
// MMONormalSingleton<T>: a plain object, default-constructed on first use and
// kept for the process.
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace reward {

// Name prefix of the objects that carry component singletons.
inline constexpr const char* kMMOSingletonPrefix = "[MMO] ";

// The readable full name of a type ("reward::MMOResourceManager").
template <class T>
std::string MMOTypeName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(T).name());
}

template <class T>
class MMOMonoSingleton : public engine::Behaviour {
public:
    static T& Instance() {
        if (T* live = Existing()) return *live;
        engine::World& world = engine::World::Current();
        engine::GameObject& obj = world.CreateObject(kMMOSingletonPrefix + MMOTypeName<T>());
        world.DontDestroyOnLoad(obj);
        obj.transform().SetLocalPosition(engine::Vec3(0, 0, 0));
        obj.transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
        obj.transform().SetLocalScale(engine::Vec3(1, 1, 1));
        T& component = obj.AddComponent<T>();
        instance_ = engine::Ref<T>(&component);
        return component;
    }
    // The live instance of the current World, or null; never creates one.
    static T* Existing() {
        T* live = instance_.get();
        if (!live || live->IsDestroyed() || !live->HasOwner() || live->gameObject().IsDestroyed() ||
            live->gameObject().world() != engine::World::CurrentOrNull())
            return nullptr;
        return live;
    }

    virtual void Dispose() {}
    virtual void Initialize() {}

protected:
    void Awake() override { Initialize(); }
    void OnDestroy() override {
        if (instance_.get() == this) instance_.reset();
        Dispose();
    }

private:
    static inline engine::Ref<T> instance_;
};

template <class T>
class MMONormalSingleton {
public:
    static T& Instance() {
        static T instance;
        return instance;
    }

protected:
    MMONormalSingleton() = default;
};

}  // namespace reward

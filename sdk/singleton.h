// VLMSingleton<T>: base of persistent singleton components (T is the
// component type itself).
//
// Instance() returns the live component: the cached one if it still exists,
// else one found in the loaded scene (not marked to survive loads), else a new
// one on a new object named after the type that survives scene loads. The
// creation hook calls OnInstanceCreate(); it does not register the component,
// only Instance() does. Main thread only; needs a current World.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"

template <class T>
class VLMSingleton : public engine::Behaviour {
public:
    static T* Instance() {
        if (T* live = instance.get(); live && !live->IsDestroyed()) return live;
        engine::World& world = engine::World::Current();
        T* found = world.FindObjectOfType<T>();
        if (found && found->IsDestroyed()) found = nullptr;
        instance = engine::Ref<T>(found);
        if (!found) {
            engine::GameObject& go = world.CreateObject(T::kObjectName);
            T& created = go.AddComponent<T>();
            instance = engine::Ref<T>(&created);
            world.DontDestroyOnLoad(go);
        }
        return instance.get();
    }
    // The cached instance, or null; never creates.
    static T* InstanceOrNull() { return instance.get(); }

    virtual void OnInstanceCreate() {}

protected:
    void Awake() override { OnInstanceCreate(); }

private:
    static inline engine::Ref<T> instance;
};

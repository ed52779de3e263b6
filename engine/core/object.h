// Scene objects: GameObject, Transform, Component, Behaviour and Ref<T>.
//
// Ownership: a World owns its objects, an object owns its components and its
// child objects are owned by the World too (the transform tree only links
// them). Everything else holds Ref<T>, a weak handle that reads as none once
// the object or component has been destroyed (at the end of the frame in
// which Destroy was called, see world.h).
//
// An object that belongs to no World is a prototype (a loaded template): it
// runs no hooks and is only ever copied by World::Instantiate.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/prefetch.h"

namespace engine {

class GameObject;
class Transform;
class World;
struct ContentBuilderAccess;

// Weak handle to a GameObject or a Component. Reads as none (null) after the
// target has been destroyed; never dangles.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target);  // defined below, needs the target's shared_from_this
    Ref(const std::shared_ptr<T>& target) : ptr_(target), raw_(target.get()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.weak()), raw_(other.get()) {}

    T* get() const;
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        ptr_.reset();
        raw_ = nullptr;
    }
    const std::weak_ptr<T>& weak() const { return ptr_; }
    // Asks early for the target's first `bytes` and the count kept in front
    // of it (see prefetch.h); reads nothing, so a gone target is harmless.
    void Prefetch(size_t bytes) const { PrefetchBytes(raw_, bytes, 2 * sizeof(void*)); }
    // A shared pointer for the duration of a call; empty when gone.
    std::shared_ptr<T> lock() const;

private:
    std::weak_ptr<T> ptr_;
    T* raw_ = nullptr;  // what ptr_ points at; read only while ptr_ has not expired
};

// Base of everything attached to a GameObject.
class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    // Copies keep their data, never their identity: a copy belongs to no object.
    Component(const Component&) : std::enable_shared_from_this<Component>() {}
    Component& operator=(const Component&) { return *this; }
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    bool HasOwner() const { return owner_ != nullptr; }
    // The registered type name ("" for unregistered types).
    virtual const std::string& TypeName() const;

    // Looks up a sibling component.
    template <class T>
    T* GetComponent() const;

    // Marked for destruction (by Destroy of it or its object); still readable
    // until the end of the frame.
    bool IsDestroyed() const { return destroyed_; }

    // Bumped each time the component's object stops being active in the
    // hierarchy or the component is destroyed: delayed actions owned by it
    // compare it (disabling a behaviour alone does not cancel them).
    uint64_t ActivationEpoch() const { return epoch_; }

protected:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    bool destroyed_ = false;
    uint64_t epoch_ = 0;
};

// A component with the life-cycle hooks. The World calls them in the frame
// order documented in world.h.
class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& o) : Component(o), hooks(o.hooks), enabled_(o.enabled_) {}
    Behaviour& operator=(const Behaviour&) = delete;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Hooks. Awake runs once, when the object is first active (at once for an
    // object instantiated active; after every object of a loaded scene exists).
    // Start runs once, before the first Update, while active and enabled.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The application gained (true) or lost (false) the focus: the window's
    // focus, or a scripted "focus in|out" line. Called at once by
    // World::SetApplicationFocus on every awake behaviour that is enabled and
    // active in the hierarchy; the hook mask does not filter it.
    virtual void OnApplicationFocus(bool hasFocus) { (void)hasFocus; }

    // Which hooks a type overrides, so the frame loop only visits those.
    // Types set these in their constructor when they override a hook, or rely
    // on the default (every hook is visited); a copy (Instantiate) keeps its
    // original's. Read when the behaviour joins a World: a pass walks only the
    // behaviours that had its hook then.
    enum HookMask : unsigned { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4, kGUI = 8, kAll = 15 };
    unsigned hooks = kAll;

private:
    friend class World;
    friend class GameObject;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    bool startQueued_ = false;
    bool ownerActive_ = true;  // mirrors the object's activeInHierarchy: the frame loop reads no other object
};

class Transform : public Component {
public:
    Transform() = default;
    Transform(const Transform& o);

    const std::string& TypeName() const override;

    // Local pose, relative to the parent.
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& degrees);

    // World pose.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    Vec3 eulerAngles() const;
    void SetEulerAngles(const Vec3& degrees);

    Vec3 forward() const;  // world +Z of this transform
    Vec3 right() const;
    Vec3 up() const;

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const;  // rotation only
    Vec3 InverseTransformDirection(const Vec3& d) const;
    Vec3 TransformVector(const Vec3& v) const;  // rotation and scale

    // Moves by `delta`, in this transform's own axes (self) or in world axes.
    void Translate(const Vec3& delta, bool relativeToSelf = true);
    void Rotate(const Vec3& eulerDegrees, bool relativeToSelf = true);
    // Turns +Z toward `target` (a world point); nothing when they coincide.
    void LookAt(const Vec3& target, const Vec3& worldUp = kUp);

    // Parent links. With worldPositionStays the world pose is kept and the
    // local pose recomputed; otherwise the local pose is kept.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Child by name path ("A/B/C") below this transform; null if none.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too
    Transform* root();
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // Changes whenever this transform or an ancestor changed since its world
    // pose was last computed (several changes before the next read bump it
    // once); colliders use it to cache world data.
    uint64_t Version() const { return version_; }

    // For caches over many transforms (the physics index): every change of a
    // watched transform, itself or through an ancestor, bumps WatchedChanges(),
    // so a cache that sees the same count as at its last sync knows none of
    // its transforms moved. A transform stays watched once it has been (a
    // stale watch only costs a cache a needless look). Main thread only.
    void Watch() { watched_ = true; }
    static uint64_t WatchedChanges() { return watchedChanges_; }

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void UpdateWorld() const;
    void ComputeWorld() const;  // this one's world pose from a settled parent

    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable bool worldDirty_ = true;
    mutable Mat4 world_{1.0f};
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable uint64_t version_ = 1;
    bool watched_ = false;
    // The inverse world matrix and the version it was worked out for; made on first use, as few transforms
    // are ever asked for it.
    struct InverseWorld {
        uint64_t version = 0;
        Mat4 matrix{1.0f};
    };
    mutable std::unique_ptr<InverseWorld> inverseWorld_;
    static inline uint64_t watchedChanges_ = 0;
};

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    World* world() const { return world_; }
    bool IsPrototype() const { return world_ == nullptr; }
    bool IsDestroyed() const { return destroyed_; }
    bool survivesSceneLoad() const { return dontDestroy_; }

    // Components. AddComponent on a live active object runs Awake and OnEnable at once.
    template <class T, class... A>
    T& AddComponent(A&&... args);
    Component& AddComponent(std::shared_ptr<Component> c);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    // Bumped whenever an object joins or leaves a World, or a component joins
    // or leaves an object, so a cache of which components there are (an
    // animator's root-motion receivers, the UI's canvases) knows when to look
    // again. Main thread only.
    static uint64_t ListChanges() { return listChanges_; }

    // Calls the named method (see registry.h) on every component that has one;
    // returns how many were called.
    int SendMessage(const std::string& method);

private:
    friend class World;
    friend class Transform;
    friend class Behaviour;
    void PropagateActive(bool parentActive);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool dontDestroy_ = false;
    bool awakePending_ = false;  // created during a scene load: hooks wait for the whole scene
    World* world_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::shared_ptr<Component>> components_;
    // A prototype's root owns the rest of its tree (live objects are owned by the World).
    std::vector<std::shared_ptr<GameObject>> prototypeParts_;
    static inline uint64_t listChanges_ = 0;
    friend ContentBuilderAccess;
};

// ---- template definitions ----

template <class T>
Ref<T>::Ref(T* target) {
    if (target) {
        if constexpr (std::is_base_of_v<Component, T>) {
            ptr_ = std::static_pointer_cast<T>(static_cast<Component*>(target)->shared_from_this());
        } else {
            ptr_ = target->shared_from_this();
        }
        raw_ = ptr_.lock().get();
    }
}

template <class T>
T* Ref<T>::get() const {
    // Expired once the owner drops it. The same answer as ptr_.lock().get(),
    // without the two atomic updates of the count a lock costs.
    return ptr_.expired() ? nullptr : raw_;
}

template <class T>
std::shared_ptr<T> Ref<T>::lock() const {
    return ptr_.lock();
}

template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}

template <class T, class... A>
T& GameObject::AddComponent(A&&... args) {
    auto c = std::make_shared<T>(std::forward<A>(args)...);
    AddComponent(std::static_pointer_cast<Component>(c));
    return *c;
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !IsPrototype()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
        if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    std::function<void(const GameObject&)> walk = [&](const GameObject& g) {
        if (!includeInactive && !g.activeInHierarchy_ && !g.IsPrototype()) return;
        for (auto* t : g.GetComponents<T>()) out.push_back(t);
        for (Transform* child : g.transform_->children()) walk(child->gameObject());
    };
    walk(*this);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace engine

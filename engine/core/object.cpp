#include "engine/core/object.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace engine {

// ---------------------------------------------------------------- Component

Transform& Component::transform() const { return owner_->transform(); }

const std::string& Component::TypeName() const {
    static const std::string kNone;
    const TypeInfo* info = TypeRegistry::Get().Of(*this);
    return info ? info->name : kNone;
}

// ---------------------------------------------------------------- Behaviour

bool Behaviour::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy() && !destroyed_; }

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!owner_ || !owner_->world() || destroyed_) return;
    World* w = owner_->world();
    if (!awoken_ || !owner_->activeInHierarchy()) return;
    if (on)
        w->EnableBehaviour(*this);
    else
        w->DisableBehaviour(*this);
}

// ---------------------------------------------------------------- Transform

Transform::Transform(const Transform& o)
    : Component(o), localPosition_(o.localPosition_), localRotation_(o.localRotation_), localScale_(o.localScale_) {}

const std::string& Transform::TypeName() const {
    static const std::string kName = "Transform";
    return kName;
}

namespace {
// MarkDirty's walk, gone on with `pending` (a vector kept per thread) as its stack: for trees wider or deeper
// than its own small stack holds.
template <class Visit>
void MarkDirtyWide(std::vector<Transform*>& pending, Visit&& visit) {
    while (!pending.empty()) {
        Transform* t = pending.back();
        pending.pop_back();
        if (const std::vector<Transform*>* kids = visit(t)) pending.insert(pending.end(), kids->begin(), kids->end());
    }
}
}  // namespace

// Both walks keep their own stack: how deep a tree goes is up to content.
//
// A transform still dirty has had its version bumped since its world pose was last computed, and so has every
// transform below it (a pose is only computed after the dirty ones above it, top-down): the walk stops there.
// A second move of an object in one frame, before anything reads its pose, costs nothing.
void Transform::MarkDirty() {
    if (worldDirty_) return;
    worldDirty_ = true;
    ++version_;
    if (watched_) ++watchedChanges_;
    if (children_.empty()) return;
    // An explicit stack: content can nest deep enough to overflow the call stack. A small one on the call stack
    // serves most trees; one that outgrows it goes on with a vector kept per thread, so a move costs no
    // allocation. Nothing below calls back into MarkDirty.
    //
    // visit marks t and gives its children when they still need the walk.
    auto visit = [](Transform* t) -> const std::vector<Transform*>* {
        if (t->worldDirty_) return nullptr;
        t->worldDirty_ = true;
        ++t->version_;
        if (t->watched_) ++watchedChanges_;
        return t->children_.empty() ? nullptr : &t->children_;
    };
    constexpr size_t kLocal = 64;
    Transform* local[kLocal];
    size_t n = 0;
    const std::vector<Transform*>* next = &children_;
    for (;;) {
        if (next) {
            if (next->size() > kLocal - n) {
                thread_local std::vector<Transform*> pending;
                pending.assign(local, local + n);
                pending.insert(pending.end(), next->begin(), next->end());
                MarkDirtyWide(pending, visit);
                return;
            }
            std::copy(next->begin(), next->end(), local + n);
            n += next->size();
        }
        if (n == 0) return;
        next = visit(local[--n]);
    }
}

void Transform::UpdateWorld() const {
    if (!worldDirty_) return;
    if (parent_ && parent_->worldDirty_) {
        // A dirty parent's own parents may be dirty too: settle the chain top-down.
        thread_local std::vector<const Transform*> chain;  // kept per thread: no allocation per settle
        chain.clear();
        for (const Transform* t = parent_; t && t->worldDirty_; t = t->parent_) chain.push_back(t);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->ComputeWorld();
    }
    ComputeWorld();
}

void Transform::ComputeWorld() const {
    // translate * rotate * scale, built directly: the rotation's columns scaled, the position beside them.
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    Mat4 local;
    local[0] = Vec4(r[0] * localScale_.x, 0.0f);
    local[1] = Vec4(r[1] * localScale_.y, 0.0f);
    local[2] = Vec4(r[2] * localScale_.z, 0.0f);
    local[3] = Vec4(localPosition_ + Vec3(0.0f), 1.0f);
    if (parent_) {
        // The parent is settled here (UpdateWorld works top-down).
        world_ = parent_->world_ * local;
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    worldDirty_ = false;
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkDirty();
}
Vec3 Transform::localEulerAngles() const { return ToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const Vec3& d) { SetLocalRotation(Euler(d)); }

// A dirty root would settle to its local rotation as it stands, and to the
// translation column of translate * rotate * scale for its position: every
// product there is by 0 or 1, so that column is exactly the local position
// plus 0 (which only turns -0 into +0) while the position and the rotation
// are finite and the rotation matrix cannot overflow. Those two reads answer
// without building the matrix; it is built when something asks for it.
Vec3 Transform::position() const {
    if (!parent_ && worldDirty_) {
        const Quat& q = localRotation_;
        const Vec3& p = localPosition_;
        constexpr float kBound = 1e9f;  // false for NaN too
        if (std::abs(q.x) <= kBound && std::abs(q.y) <= kBound && std::abs(q.z) <= kBound &&
            std::abs(q.w) <= kBound && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
            return p + Vec3(0.0f);
    }
    UpdateWorld();
    return Vec3(world_[3]);
}
Quat Transform::rotation() const {
    if (!parent_ && worldDirty_) return localRotation_;
    UpdateWorld();
    return worldRotation_;
}
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::SetPosition(const Vec3& p) {
    if (parent_) {
        localPosition_ = Vec3(parent_->worldToLocalMatrix() * Vec4(p, 1.0f));
    } else {
        localPosition_ = p;
    }
    MarkDirty();
}

void Transform::SetRotation(const Quat& q) {
    if (parent_)
        localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * q);
    else
        localRotation_ = glm::normalize(q);
    MarkDirty();
}

Vec3 Transform::eulerAngles() const { return ToEuler(rotation()); }
void Transform::SetEulerAngles(const Vec3& d) { SetRotation(Euler(d)); }

Vec3 Transform::forward() const { return rotation() * kForward; }
Vec3 Transform::right() const { return rotation() * kRight; }
Vec3 Transform::up() const { return rotation() * kUp; }

Mat4 Transform::localToWorldMatrix() const {
    UpdateWorld();
    return world_;
}
Mat4 Transform::worldToLocalMatrix() const {
    // Kept until the pose changes (every change bumps the version once the pose has been computed).
    UpdateWorld();
    if (!inverseWorld_) inverseWorld_ = std::make_unique<InverseWorld>();
    if (inverseWorld_->version != version_) {
        inverseWorld_->matrix = glm::inverse(world_);
        inverseWorld_->version = version_;
    }
    return inverseWorld_->matrix;
}
Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1.0f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f)); }
Vec3 Transform::TransformDirection(const Vec3& d) const { return rotation() * d; }
Vec3 Transform::InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
Vec3 Transform::TransformVector(const Vec3& v) const { return Vec3(localToWorldMatrix() * Vec4(v, 0.0f)); }

void Transform::Translate(const Vec3& delta, bool relativeToSelf) {
    SetPosition(position() + (relativeToSelf ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, bool relativeToSelf) {
    Quat r = Euler(eulerDegrees);
    if (relativeToSelf)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 dir = target - position();
    if (glm::length(dir) < 1e-7f) return;
    SetRotation(LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) {
        LogError("SetParent: '", gameObject().name(), "' cannot become a child of its own descendant");
        return;
    }
    if (parent && owner_ && parent->owner_ && parent->owner_->world() != owner_->world()) {
        LogError("SetParent: objects of different worlds or a prototype");
        return;
    }
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = Vec3(parent_->worldToLocalMatrix() * Vec4(wp, 1.0f));
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
            Vec3 ps = parent_->lossyScale();
            auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
            localScale_ = Vec3(div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z));
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    MarkDirty();
    if (owner_) owner_->PropagateActive(parent_ ? parent_->gameObject().activeInHierarchy() : true);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(const std::string& path) const {
    if (path.empty()) return const_cast<Transform*>(this);
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject().name() != head) continue;
        if (slash == std::string::npos) return c;
        if (Transform* t = c->Find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        if (!owner_ || !owner_->world()) return 0;
        auto roots = owner_->world()->RootObjects();
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i] == owner_) return static_cast<int>(i);
        return 0;
    }
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;  // root order is creation order
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
    MarkDirty();
}
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    auto t = std::make_shared<Transform>();
    t->owner_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
    ++listChanges_;
}

GameObject::~GameObject() {
    for (auto& c : components_) c->owner_ = nullptr;
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    Transform* p = transform_->parent();
    PropagateActive(p ? p->gameObject().activeInHierarchy() : true);
}

void GameObject::PropagateActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        for (auto& c : components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->ownerActive_ = now;
        if (world_ && !destroyed_ && !awakePending_) {
            if (now)
                world_->ActivateHooks(*this);
            else
                world_->DeactivateHooks(*this);
        }
    }
    // Children follow even when this object did not change (a re-parent).
    for (Transform* c : std::vector<Transform*>(transform_->children()))
        c->gameObject().PropagateActive(activeInHierarchy_);
}

Component& GameObject::AddComponent(std::shared_ptr<Component> c) {
    c->owner_ = this;
    components_.push_back(c);
    ++listChanges_;
    if (world_) world_->OnComponentAdded(*this, *c);
    return *c;
}

int GameObject::SendMessage(const std::string& method) {
    int n = 0;
    for (auto& c : std::vector<std::shared_ptr<Component>>(components_)) {
        if (c->IsDestroyed()) continue;
        if (TypeRegistry::Get().Invoke(*c, method)) ++n;
    }
    return n;
}

}  // namespace engine

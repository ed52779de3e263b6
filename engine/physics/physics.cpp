/*
 * Finds which colliders of a World a ray hits, using a tree of bounding boxes over their world
 * bounds. A cast validates the ray, syncs the scene, then walks the tree and runs the exact shape
 * test on colliders whose box the ray enters. Tree leaves are ranges of entries_, so adding,
 * removing or reordering entries makes the tree stale until Build runs; movement alone needs just
 * a Refit. Each collider stores its own position in entries_, which must be kept in step whenever
 * entries move. The static Physics functions forward to the scene of the current World.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace engine {

// HitTriggers reads this on each cast that passes UseGlobal, so a change takes effect from the
// next cast.
bool Physics::queriesHitTriggers = true;
bool Physics::queriesHitBackfaces = false;

namespace {

constexpr int kLeafSize = 2;
// Bounds the recursion of BuildNode and sizes the stack in Traverse. Popping an inner node pushes
// at most two children, so the stack grows by at most one item per level: 49 at the deepest,
// within the kMaxDepth + 4 = 52 slots.
constexpr int kMaxDepth = 48;
// Refitting keeps the tree's shape; after this many refits it is rebuilt so
// that objects that wandered far do not leave oversized nodes behind.
constexpr int kRefitsPerRebuild = 32;

// One scene per World. The World keeps its scene alive (a system holds it);
// this map only finds it, so a World that died leaves an expired entry.
std::map<const World*, std::weak_ptr<PhysicsScene>>& Scenes() {
    static std::map<const World*, std::weak_ptr<PhysicsScene>> scenes;
    return scenes;
}

// Writes `unit` only on success. The comparisons are negated so that NaN fails them too, while an
// infinite maxDistance passes. A direction so long that its length overflows to infinity is
// rejected like a zero one.
bool ValidRay(const Vec3& origin, const Vec3& direction, float maxDistance, Vec3* unit) {
    if (!(maxDistance >= 0)) return false;
    const float len = glm::length(direction);
    if (!(len > 0) || !std::isfinite(len)) return false;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return false;
    *unit = direction / len;
    return true;
}

}  // namespace

// ---- PhysicsScene ----

PhysicsScene::~PhysicsScene() {
    // Clears the back references so that a collider outliving the scene does not count as
    // registered. The entries are raw pointers, so every collider still listed must be alive here.
    for (Entry& e : entries_) {
        e.collider->sceneIndex_ = -1;
        e.collider->scene_.reset();
    }
}

std::shared_ptr<PhysicsScene> PhysicsScene::OfShared(World& world) {
    auto& scenes = Scenes();
    // A new World may sit at the address of a dead one. The entry found is then expired, lock()
    // gives null, and a fresh scene is made below.
    if (auto it = scenes.find(&world); it != scenes.end())
        if (auto s = it->second.lock()) return s;
    for (auto it = scenes.begin(); it != scenes.end();) it = it->second.expired() ? scenes.erase(it) : std::next(it);

    std::shared_ptr<PhysicsScene> scene(new PhysicsScene(world));
    scenes[&world] = scene;
    // The listener holds a weak pointer so that it neither extends the scene's life nor touches a
    // scene that is gone.
    std::weak_ptr<PhysicsScene> weak = scene;
    world.AddDestroyListener([weak](Component& c) {
        if (auto* col = dynamic_cast<Collider*>(&c))
            if (auto s = weak.lock()) s->Remove(col);
    });
    // The system does nothing when run. Its captured shared_ptr is what keeps the scene alive
    // after this function returns, since the map and the listener hold weak pointers.
    world.AddSystem(
        Stage::Render, [scene](float) {}, "physics scene");
    return scene;
}

// The temporary shared_ptr dies at the end of the statement; the reference stays good because the
// World's system owns the scene.
PhysicsScene& PhysicsScene::Of(World& world) { return *OfShared(world); }

PhysicsScene* PhysicsScene::Find(const World& world) {
    auto& scenes = Scenes();
    auto it = scenes.find(&world);
    if (it == scenes.end()) return nullptr;
    // The World holds the scene, so the pointer stays valid while the World does.
    return it->second.lock().get();
}

// Adding a collider twice to the same scene does nothing; one that belongs to another scene is
// unregistered there first. The entry starts with version 0, dirty and empty bounds, so the next
// sync has to compute the bounds before Build reads them.
void PhysicsScene::Add(Collider* c, const std::shared_ptr<PhysicsScene>& self) {
    if (c->sceneIndex_ >= 0) {
        if (c->scene_.lock() == self) return;
        c->Unregister();
    }
    c->scene_ = self;
    c->sceneIndex_ = static_cast<int>(entries_.size());
    entries_.push_back(Entry{c, &c->transform(), 0, true, c->externalShape_, Vec3{0}, Vec3{0}});
    c->transform().Watch();
    if (c->externalShape_) ++externalCount_;
    c->synced_ = false;
    structureDirty_ = true;
}

// Constant-time removal: the last entry fills the gap. With 5 entries, removing index 1 moves
// entry 4 there and sets that collider's index to 1. Leaf ranges no longer match afterwards, hence
// structureDirty_.
void PhysicsScene::Remove(Collider* c) {
    const int i = c->sceneIndex_;
    // Makes a repeated removal, or one for a collider that is not in this scene, a no-op.
    if (i < 0 || i >= static_cast<int>(entries_.size()) || entries_[i].collider != c) return;
    if (entries_[i].external) --externalCount_;
    if (i != static_cast<int>(entries_.size()) - 1) {
        entries_[i] = entries_.back();
        entries_[i].collider->sceneIndex_ = i;
    }
    entries_.pop_back();
    c->sceneIndex_ = -1;
    c->scene_.reset();
    structureDirty_ = true;
}

// Just sets flags; the bounds are recomputed at the next sync. Both flags are needed: shapesDirty_
// defeats the early return of SyncTransforms, and the entry's own flag tells its loop which
// collider to redo.
void PhysicsScene::MarkShapeDirty(const Collider* c) {
    const int i = c->sceneIndex_;
    if (i >= 0 && i < static_cast<int>(entries_.size()) && entries_[i].collider == c) {
        entries_[i].dirty = true;
        shapesDirty_ = true;
    }
}

void PhysicsScene::SyncTransforms() {
    // Nothing the loop below looks at has changed: it would find every entry current.
    const uint64_t changes = Transform::WatchedChanges();
    if (!structureDirty_ && !shapesDirty_ && externalCount_ == 0 && changes == syncedChanges_) return;
    syncedChanges_ = changes;
    shapesDirty_ = false;
    bool moved = false;
    for (Entry& e : entries_) {
        const uint64_t v = e.transform->Version();
        // RefreshExternalShape is asked last, and only of external entries that otherwise look
        // current; the others are redone in any case.
        if (v == e.version && !e.dirty && !(e.external && e.collider->RefreshExternalShape())) continue;
        e.collider->synced_ = false;  // the collider's own cache may not know yet either
        e.collider->SyncWith(*e.transform, v);
        const Bounds& b = e.collider->bounds_;
        e.bmin = b.min();
        e.bmax = b.max();
        e.version = v;
        e.dirty = false;
        moved = true;
    }
    // Runs after the loop because Build and Refit both read the entry bounds. A changed structure
    // forces a rebuild even if nothing moved. Otherwise 32 syncs with movement refit and the 33rd
    // rebuilds.
    if (structureDirty_ || (moved && refitsSinceBuild_ >= kRefitsPerRebuild)) {
        Build();
    } else if (moved) {
        Refit();
    }
}

// With no entries nodes_ stays empty, which Traverse takes as "nothing to hit".
void PhysicsScene::Build() {
    nodes_.clear();
    structureDirty_ = false;
    refitsSinceBuild_ = 0;
    ++rebuilds_;
    if (entries_.empty()) return;
    // Each leaf holds at least one entry, so n entries give at most 2n - 1 nodes.
    nodes_.reserve(entries_.size() * 2);
    nodes_.push_back(Node{});
    BuildNode(0, 0, static_cast<int>(entries_.size()), 0);
    // BuildNode reorders entries_, so every stored index must be rewritten before Remove or
    // MarkShapeDirty uses it again.
    for (size_t i = 0; i < entries_.size(); ++i) entries_[i].collider->sceneIndex_ = static_cast<int>(i);
}

// Fills `node` for entries [first, first + count) and recurses on two non-empty parts, reordering
// entries within that range alone. The box of the centres is tracked apart from the full box,
// because splits are chosen by centre.
void PhysicsScene::BuildNode(int node, int first, int count, int depth) {
    Vec3 bmin{kInfinity}, bmax{-kInfinity}, cmin{kInfinity}, cmax{-kInfinity};
    int largest = first;
    float largestArea = -1;
    for (int i = first; i < first + count; ++i) {
        const Entry& e = entries_[i];
        bmin = glm::min(bmin, e.bmin);
        bmax = glm::max(bmax, e.bmax);
        const Vec3 c = (e.bmin + e.bmax) * 0.5f;
        cmin = glm::min(cmin, c);
        cmax = glm::max(cmax, c);
        const float area = HalfArea(e.bmin, e.bmax);
        if (area > largestArea) {
            largestArea = area;
            largest = i;
        }
    }
    nodes_[node].bmin = bmin;
    nodes_[node].bmax = bmax;
    // At the depth limit a leaf may hold more than kLeafSize entries.
    if (count <= kLeafSize || depth >= kMaxDepth) {
        nodes_[node].first = first;
        nodes_[node].count = count;
        return;
    }

    // This value stands when BestSahSplit finds no split: the entries are then halved in their
    // present order. For first = 10 and count = 5, mid is 12.
    int mid = first + count / 2;
    // A 100 x 1 x 100 ground has half area 10200. If small objects raise the node's height to 11,
    // the node has 12200, and 10200 >= 6100 isolates the ground. Coinciding boxes pass the test
    // too and come off one per level.
    if (largestArea >= 0.5f * HalfArea(bmin, bmax)) {
        // A shape about as large as the node (the ground) would stretch
        // whichever half it joined over everything: give it a leaf of its own.
        std::swap(entries_[first], entries_[largest]);
        mid = first + 1;
    } else {
        // Binned surface-area split on the longest axis of the centres.
        const Vec3 ext = cmax - cmin;
        int axis = 0;
        if (ext.y > ext[axis]) axis = 1;
        if (ext.z > ext[axis]) axis = 2;
        constexpr int kBins = 8;
        SahBin bins[kBins];
        // Centres that all coincide give scale 0 and land in bin 0, which avoids a division by
        // zero.
        const float scale = ext[axis] > 0 ? kBins / ext[axis] : 0.0f;
        auto binOf = [&](const Entry& e) {
            const float c = (e.bmin[axis] + e.bmax[axis]) * 0.5f;
            // With centres from 0 to 16 the scale is 0.5: centre 5 falls in bin 2, while centre 16
            // would give 8 and is clamped to the last bin, 7.
            return std::min(kBins - 1, static_cast<int>((c - cmin[axis]) * scale));
        };
        for (int i = first; i < first + count; ++i) bins[binOf(entries_[i])].Add(entries_[i].bmin, entries_[i].bmax);
        const int bestSplit = BestSahSplit(bins, kBins, count);
        if (bestSplit > 0) {
            // Uses the same binOf as the counting above, so the halves match what BestSahSplit
            // weighed. A split of 3 sends bins 0 to 2 left.
            auto it = std::partition(entries_.begin() + first, entries_.begin() + first + count,
                                     [&](const Entry& e) { return binOf(e) < bestSplit; });
            mid = static_cast<int>(it - entries_.begin());
        }
        if (mid <= first || mid >= first + count) {  // all centres together: halve by order
            mid = first + count / 2;
            std::nth_element(entries_.begin() + first, entries_.begin() + mid, entries_.begin() + first + count,
                             [axis](const Entry& x, const Entry& y) {
                                 return x.bmin[axis] + x.bmax[axis] < y.bmin[axis] + y.bmax[axis];
                             });
        }
    }
    // Both children are appended together before either recursion. That keeps right = left + 1 and
    // puts children after their parent, which Refit relies on.
    const int left = static_cast<int>(nodes_.size());
    nodes_.push_back(Node{});
    nodes_.push_back(Node{});
    nodes_[node].first = left;
    nodes_[node].count = 0;
    BuildNode(left, first, mid - first, depth + 1);
    BuildNode(left + 1, mid, first + count - mid, depth + 1);
}

// Recomputes boxes without touching the leaf ranges, so it is valid only while entries_ keeps the
// order Build left.
void PhysicsScene::Refit() {
    ++refitsSinceBuild_;
    ++refitsTotal_;
    // Children always follow their parent in the array, so a backward pass
    // sees them first.
    for (int i = static_cast<int>(nodes_.size()) - 1; i >= 0; --i) {
        Node& n = nodes_[i];
        if (n.count > 0) {
            Vec3 mn{kInfinity}, mx{-kInfinity};
            for (int k = n.first; k < n.first + n.count; ++k) {
                mn = glm::min(mn, entries_[k].bmin);
                mx = glm::max(mx, entries_[k].bmax);
            }
            n.bmin = mn;
            n.bmax = mx;
        } else {
            n.bmin = glm::min(nodes_[n.first].bmin, nodes_[n.first + 1].bmin);
            n.bmax = glm::max(nodes_[n.first].bmax, nodes_[n.first + 1].bmax);
        }
    }
}

// The layer range is checked before the shift, since shifting a 32-bit value by a negative amount
// or by 32 and more is undefined. With the default mask ~(1 << 2), bit 2 is clear and layer 2 is
// refused.
bool PhysicsScene::Accepts(const Collider& c, unsigned mask, bool hitTriggers) const {
    if (c.isTrigger && !hitTriggers) return false;
    const int layer = c.gameObject().layer();
    if (layer < 0 || layer > 31 || !((mask >> layer) & 1u)) return false;
    return c.isActiveAndEnabled();
}

// Calls `visit` for each collider whose box the ray enters, which is not yet a hit on its shape.
// tMax is a reference so that `visit` can lower it during the walk and so prune what remains.
template <class Visit>
void PhysicsScene::Traverse(const Vec3& origin, const Vec3& dir, float& tMax, Visit&& visit) const {
    if (nodes_.empty()) return;
    const Vec3 inv = SafeInverse(dir);
    float t;
    if (!RayAabb(origin, inv, nodes_[0].bmin, nodes_[0].bmax, tMax, &t)) return;
    struct Item {
        int node;
        float t;
    } stack[kMaxDepth + 4];
    int sp = 0;
    stack[sp++] = {0, t};
    while (sp > 0) {
        const Item it = stack[--sp];
        // tMax may have dropped since this item was pushed. An equal t is still visited.
        if (it.t > tMax) continue;
        const Node& n = nodes_[it.node];
        if (n.count > 0) {
            for (int k = n.first; k < n.first + n.count; ++k) {
                const Entry& e = entries_[k];
                float te = 0;
                if (RayAabb(origin, inv, e.bmin, e.bmax, tMax, &te)) visit(*e.collider);
            }
            continue;
        }
        const int l = n.first, r = n.first + 1;
        float tl = 0, tr = 0;
        const bool hl = RayAabb(origin, inv, nodes_[l].bmin, nodes_[l].bmax, tMax, &tl);
        const bool hr = RayAabb(origin, inv, nodes_[r].bmin, nodes_[r].bmax, tMax, &tr);
        PushHitChildrenNearFirst(stack, sp, l, hl, tl, r, hr, tr);
    }
}

static bool HitTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

// An invalid ray returns before the sync. `best` is both the search limit and the result so far:
// after a hit at 9, boxes entered beyond 9 are skipped. On a miss *hit is left untouched.
bool PhysicsScene::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers, RaycastHit* hit) {
    Vec3 dir;
    if (!ValidRay(origin, direction, maxDistance, &dir)) return false;
    SyncTransforms();
    const unsigned mask = static_cast<unsigned>(layerMask);
    const bool hitTriggers = HitTriggers(triggers);
    float best = maxDistance;
    RaycastHit bestHit;
    bool found = false;
    Traverse(origin, dir, best, [&](Collider& c) {
        if (!Accepts(c, mask, hitTriggers)) return;
        RaycastHit h;
        // `!found` lets in a first hit at exactly maxDistance, which is not below `best`. Among
        // equal distances the first one visited wins.
        if (c.CastWorld(c.CastPose(), origin, dir, best, &h) && (!found || h.distance < best)) {
            h.collider = &c;
            bestHit = h;
            best = h.distance;
            found = true;
        }
    });
    if (found && hit) *hit = bestHit;
    return found;
}

std::vector<RaycastHit> PhysicsScene::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    Vec3 dir;
    if (!ValidRay(origin, direction, maxDistance, &dir)) return hits;
    SyncTransforms();
    const unsigned mask = static_cast<unsigned>(layerMask);
    const bool hitTriggers = HitTriggers(triggers);
    float limit = maxDistance;
    // `limit` is never lowered, so the walk reaches every box within maxDistance.
    Traverse(origin, dir, limit, [&](Collider& c) {
        if (!Accepts(c, mask, hitTriggers)) return;
        RaycastHit h;
        if (c.CastWorld(c.CastPose(), origin, dir, limit, &h)) {
            h.collider = &c;
            hits.push_back(h);
        }
    });
    // Colliders at equal distance keep the order in which the tree was walked.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

// ---- Physics ----

namespace {
// Uses Find rather than Of, so a query never creates a scene. Null means no current World or no
// scene for it, and callers treat that as no hits.
PhysicsScene* CurrentScene() {
    World* w = World::CurrentOrNull();
    return w ? PhysicsScene::Find(*w) : nullptr;
}
}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask, RaycastHit* hit,
                      QueryTriggerInteraction triggers) {
    PhysicsScene* s = CurrentScene();
    return s && s->Raycast(origin, direction, maxDistance, layerMask, triggers, hit);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, hit, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    PhysicsScene* s = CurrentScene();
    return s ? s->RaycastAll(origin, direction, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

void Physics::SyncTransforms() {
    if (PhysicsScene* s = CurrentScene()) s->SyncTransforms();
}

void RegisterPhysicsTypes() {
    auto& r = TypeRegistry::Get();
    r.Register<BoxCollider>("BoxCollider");
    r.Register<SphereCollider>("SphereCollider");
    r.Register<CapsuleCollider>("CapsuleCollider");
    r.Register<MeshCollider>("MeshCollider");
}

}  // namespace engine

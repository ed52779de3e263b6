// Per-World state of the navigation module (internal): the active mesh and the
// agents the World's navigation system steps each frame.
//
// The state lives in the closure of the system registered on the World, so it
// ends with the World; the map below only holds weak references, and an
// expired entry (a World gone, maybe a new one at the same address) is
// replaced on the next lookup.
#pragma once

#include <memory>
#include <vector>

namespace engine {

class NavMesh;
class NavMeshAgent;
class World;

struct NavWorldState {
    std::shared_ptr<NavMesh> active;
    std::vector<NavMeshAgent*> agents;  // registration order; null = removed, compacted by the system

    // The state of `world`, creating it and the World's navigation system
    // (Stage::Delayed: after the frame hooks, before the animators) on first use.
    static std::shared_ptr<NavWorldState> For(World& world);
};

}  // namespace engine

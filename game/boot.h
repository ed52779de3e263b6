// Boot: what the game executable asks of the game layer.
#pragma once

#include <string>

namespace engine {
class World;
}

namespace game {

// Registers the game's component types and scene 0 with `world`. Scene 0 is
// built from the resource "scenes/scene0.json" with templates from the
// game's asset bundle. Call once per World, before LoadSceneNow(0).
void Boot(engine::World& world);

}  // namespace game

// Boot: what the game executable asks of the game layer.
#pragma once

#include <string>

namespace engine {
class World;
}

namespace game {

// Registers every component type the game's content uses: the engine's
// (UI, audio, physics, render, animation), the SDK bridge's and the game's
// own. Idempotent.
void RegisterGameTypes();

// Registers the game's component types and scene 0 with `world`, and loads
// the game's translation table once per process. Scene 0 is built from the
// resource "scenes/scene0.json"; its nodes may name object templates of the
// game's asset bundle ({"template": "ui/main_page.json"}), so the builder
// makes sure the bundle is open first (GameSet::OpenAssetBundle, the same
// once-per-process step the start-up configuration ends with). Call once
// per World, before LoadSceneNow(0).
void Boot(engine::World& world);

}  // namespace game

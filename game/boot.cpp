#include "game/boot.h"

#include "engine/assets/resources.h"
#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace game {

void Boot(engine::World& world) {
    world.RegisterScene(0, [](engine::World& w) {
        std::string error;
        auto text = engine::Resources::LoadText("scenes/scene0.json", &error);
        if (!text) {
            engine::LogError("scene 0: ", error);
            return;
        }
        engine::Json scene = engine::Json::parse(*text, nullptr, false);
        if (scene.is_discarded()) {
            engine::LogError("scene 0: scenes/scene0.json is not valid JSON");
            return;
        }
        for (const auto& e : engine::BuildScene(w, scene, nullptr, "scenes/scene0.json")) engine::LogError(e);
    });
}

}  // namespace game

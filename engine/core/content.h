// Object templates and scenes from JSON.
//
// A node:
//   { "name": "EnemyA", "tag": "Enemy", "layer": 0, "active": true,
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "Enemy", "HP": 100, "EffPos": "EffPos" } ],
//     "children": [ { "name": "EffPos", "position": [0, 1.2, 0] } ] }
// A child (or a scene object) may instead be { "template": "path", ... }:
// the named template is loaded through the asset loader and the node's own
// name, tag, layer, active and pose keys override the template's.
// "rotation" is Euler degrees. Reference fields hold paths relative to the
// root of the template ("EffPos", "Body/Hand"; "" is the root itself); in a
// scene the first segment names a root object.
//
// A scene file: { "objects": [ node, ... ] }.
//
// Everything read from content is checked: an unknown type, a missing field
// value of the wrong kind, a bad path give a readable error naming the file
// and node, never a crash. Objects nest at most kMaxContentDepth deep, nested
// templates included; a deeper child is left out with an error, so nothing
// that walks the tree can be driven deep by a file.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace engine {

// Supplies assets by path to the loader (templates included). Returns null
// when `path` names no asset of that type.
using AssetLoader = std::function<std::shared_ptr<void>(const std::string& path, std::type_index type)>;

// Levels of objects in one tree (a root alone is 1); content needs a handful.
inline constexpr int kMaxContentDepth = 64;

struct ContentResult {
    std::shared_ptr<GameObject> root;  // null on failure
    std::vector<std::string> errors;   // also set (as warnings) for partial success
    bool ok() const { return root != nullptr; }
};

// Builds a prototype (an object tree outside any World) from a template node.
// `source` names the file in error messages.
ContentResult BuildTemplate(const Json& node, const AssetLoader& assets, const std::string& source = "template");
ContentResult BuildTemplateFromText(const std::string& jsonText, const AssetLoader& assets,
                                    const std::string& source = "template");

// Builds the objects of a scene file into `world` as one batch (every Awake
// after every object exists). Returns the errors; objects that failed are skipped.
std::vector<std::string> BuildScene(World& world, const Json& scene, const AssetLoader& assets,
                                    const std::string& source = "scene");
// The same from the file's text (parsed with the JSON nesting limit).
std::vector<std::string> BuildSceneFromText(World& world, const std::string& jsonText, const AssetLoader& assets,
                                            const std::string& source = "scene");

// Sets one field of a component by name from JSON (used by tests and tools).
bool SetField(Component& c, const std::string& field, const Json& value, std::string* error = nullptr);

}  // namespace engine

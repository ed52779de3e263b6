// The splitter demo's own components.
//
// DemoShape gives its object one of the splitter's demo meshes (box, torus,
// U shape, blob) as its MeshFilter mesh and MeshCollider shape, when it
// wakes and the filter holds no mesh yet: a piece made by a split already
// holds its half, and keeps it.
//
// DemoControls sits anywhere in the scene: the reset key reloads the scene,
// every shape whole again, and each cut is counted in the log.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace splitdemo {

class DemoShape : public engine::Behaviour {
public:
    std::string shape = "box";  // "box", "torus", "u" or "blob"; anything else logs and leaves the mesh alone
    float size = 2;             // world units across the shape's widest side [Limit: > 0]

    DemoShape() { hooks = 0; }
    static void Describe(engine::TypeBuilder<DemoShape>& t);

protected:
    void Awake() override;
};

class DemoControls : public engine::Behaviour {
public:
    std::string resetKey = "r";  // lower-case SDL key name

    DemoControls() { hooks = kUpdate; }
    static void Describe(engine::TypeBuilder<DemoControls>& t);

protected:
    void Update() override;

private:
    size_t pieces_ = 0;  // SplitObjects at the last count
};

// Registers both, and the splitter's own types.
void RegisterDemoTypes();

}  // namespace splitdemo

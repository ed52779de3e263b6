// Level: the waves of one level (a level template's component) and the
// camera's travel between them.
//
// Each wave has its enemies, the camera's stand point and the number of
// kills that clears it (EnemyNm). While play runs, a wave whose kills reach
// its target (or pass it) is cleared: the camera stops its tweens, and
// 0.3 s later turns to (0, 0, 0) over 0.3 s while moving to the next
// stand point over 1 s; on arrival the next wave walks and the kill count
// restarts. Reaching a wave without enemies wins the level. From the
// clearing kill until that arrival the test is suspended, so the cleared
// wave's kills never count against the next target; the index never runs
// past the list (a list without the closing empty wave is won when its last
// wave is cleared). Nothing advances once the level has ended.
//
// While the current wave has enemies the camera keeps looking at its first
// one (a 3 s look-at restarted every frame, 3 units above it).
#pragma once

#include <vector>

#include "engine/core/json_read.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/tween/tween.h"
#include "game/enemy.h"

namespace game {

struct LevelData {
    std::vector<engine::Ref<Enemy>> AllEnemy;  // the wave's living enemies
    engine::Ref<engine::Transform> Pos;        // the camera's stand point
    int32_t EnemyNm = 0;                       // kills that clear the wave
};

class Level : public engine::Behaviour {
public:
    std::vector<LevelData> levelDatas;
    int32_t Index = 0;

    Level() { hooks = kUpdate; }
    Level(const Level& o) : engine::Behaviour(o), levelDatas(o.levelDatas), Index(o.Index) { hooks = kUpdate; }

    static engine::TweenPtr CameraRotateToLookAt(engine::Transform& camera, engine::Transform& target);
    // Drops `enemy` from whichever wave lists it.
    void RemoveEnemy(const Enemy* enemy);
    // The camera is between a cleared wave and the next one.
    bool Travelling() const { return travelling_; }
    // The wave being played, or null when the index is outside the list.
    LevelData* CurrentWave();

    static void Describe(engine::TypeBuilder<Level>& t);

protected:
    void Start() override;
    void Update() override;

private:
    void ClearWave();
    void Arrive();
    bool travelling_ = false;
    engine::TweenPtr lookAt_;  // the latest look-at; replaced (killed) every frame
};

// Marks the scene's camera; no behaviour of its own.
class MainCamera : public engine::Behaviour {
public:
    MainCamera() { hooks = 0; }
    MainCamera(const MainCamera&) = default;
};

}  // namespace game

namespace engine {
template <>
struct FieldCodec<game::LevelData> {
    static void Read(game::LevelData& f, const Json& v, FieldContext& ctx) {
        if (!v.is_object()) {
            ctx.Error("wave expects an object");
            return;
        }
        if (auto it = v.find("AllEnemy"); it != v.end())
            FieldCodec<std::vector<Ref<game::Enemy>>>::Read(f.AllEnemy, *it, ctx);
        if (auto it = v.find("Pos"); it != v.end()) FieldCodec<Ref<Transform>>::Read(f.Pos, *it, ctx);
        if (auto it = v.find("EnemyNm"); it != v.end()) {
            if (it->is_number_integer())
                f.EnemyNm = engine::JsonNumber<int32_t>(*it);
            else
                ctx.Error("wave EnemyNm expects an integer");
        }
    }
    static void Remap(game::LevelData& f, const RemapTable& m) {
        FieldCodec<std::vector<Ref<game::Enemy>>>::Remap(f.AllEnemy, m);
        FieldCodec<Ref<Transform>>::Remap(f.Pos, m);
    }
};
}  // namespace engine

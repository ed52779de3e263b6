/*
 * Shared helpers for delays, cloning, parenting and curved motion, plus a few small components.
 * Delays are handed to the engine's scheduler together with an owning component. Curved motion
 * samples Bezier curves into a list of points, which the engine's path tween then follows.
 */
#include "game/extend_fun.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/schedule/schedule.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/gui.h"
#include "game/game_types.h"
#include "sdk/sdk_manager.h"

namespace game {

std::map<float, std::shared_ptr<WaitForSeconds>>& ExtendFun::WaitCache() {
    static std::map<float, std::shared_ptr<WaitForSeconds>> cache;
    return cache;
}

uint64_t ExtendFun::DelayDoSecond(engine::Component* owner, float delay, std::function<void()> fun) {
    auto& cache = WaitCache();
    // Indexing inserts an empty entry for a new delay, which the next line fills. Entries are
    // shared by exact float value and are not removed here.
    auto& wait = cache[delay];
    if (!wait) wait = std::make_shared<WaitForSeconds>(WaitForSeconds{delay});
    return engine::DelayDoSecond(owner, wait->seconds, std::move(fun));
}

uint64_t ExtendFun::DelayDoFrame(engine::Component* owner, int delay, std::function<void()> fun) {
    return engine::DelayDoFrame(owner, delay, std::move(fun));
}

engine::GameObject& ExtendFun::Clone(engine::GameObject& go) {
    engine::Transform& src = go.transform();
    engine::GameObject& copy = engine::World::Current().Instantiate(go, src.position(), src.rotation(), src.parent());
    // Instantiate receives position, rotation and parent but no scale, so the scale is copied
    // separately.
    copy.transform().SetLocalScale(src.localScale());
    return copy;
}

void ExtendFun::SetParent(engine::Transform& tf, engine::Transform* parent, bool init) {
    // The world pose is kept here; with init the local pose is then reset, placing the object
    // exactly on its parent.
    tf.SetParent(parent, true);
    if (init) {
        tf.SetLocalScale({1, 1, 1});
        tf.SetLocalPosition({0, 0, 0});
        tf.SetLocalRotation(engine::Quat(1, 0, 0, 0));
    }
}

void EXDOBezier::BezierPath::CreateCurve(const std::vector<engine::Vec3>& controlPoints) {
    const int count = static_cast<int>(controlPoints.size());
    // Neighbouring curves share an end point, so k curves take 3k + 1 points: 7 points give two
    // curves, 0 to 3 and 3 to 6. With fewer than 4 points the loop does not run, so the division
    // by curveCount is never reached with zero.
    curveCount = count / 3;
    for (int i = 0; i < count - 3; i += 3) {
        const auto &p0 = controlPoints[i], &p1 = controlPoints[i + 1], &p2 = controlPoints[i + 2],
                   &p3 = controlPoints[i + 3];
        // Only the first curve adds its start; later ones begin where the previous one ended, and
        // a repeated point would make a zero-length step.
        if (i == 0) pathPoints.push_back(BezierPathCalculation(p0, p1, p2, p3, 0));
        // The segments are split among the curves by integer division: 10 segments over two curves
        // give 5 each, 11 points in all.
        const int n = segmentCount / curveCount;
        for (int j = 1; j <= n; ++j)
            pathPoints.push_back(BezierPathCalculation(p0, p1, p2, p3, static_cast<float>(j) / static_cast<float>(n)));
    }
}

engine::Vec3 EXDOBezier::BezierPath::BezierPathCalculation(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2,
                                                           engine::Vec3 p3, float t) {
    const float u = 1 - t;
    // The weights sum to 1: t = 0 gives p0, t = 1 gives p3, and t = 0.5 weighs the points 1/8,
    // 3/8, 3/8 and 1/8.
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

engine::TweenPtr EXDOBezier::DOBezier(engine::Transform& t, const std::vector<engine::Vec3>& points, float duration) {
    BezierPath path;
    path.DeletePath();
    path.CreateCurve(points);
    return engine::DOPath(t, path.pathPoints, duration);
}

Event_OnUIEvent& Event_OnUIEvent::Add(engine::GameObject& go) { return ExtendFun::Get2AddCompont<Event_OnUIEvent>(go); }

void AutoDestroy::Awake() {
    // The delay is read once, in Awake; changing time later does not move the removal.
    ExtendFun::DelayDoSecond(this, time, [this] {
        if (auto* w = gameObject().world()) w->Destroy(gameObject());
    });
}

void GameFps::Update() {
    frameCount += 1;
    if (engine::Time::realtimeSinceStartup() > nextUpdate) {
        // The count covers half a second, hence the doubling: 30 frames show as 60.
        fps = static_cast<int>(frameCount * 2);
        frameCount = 0;
        nextUpdate += 0.5f;
    }
}

void GameFps::OnGUI() {
    label = std::to_string(fps);
    // Colour and font size are shared by all GUI drawing, so they are saved here and restored
    // after the label.
    const engine::Color colour = engine::GUI::color;
    const int size = engine::GUI::fontSize;
    engine::GUI::color = kColour;
    engine::GUI::fontSize = kFontSize;
    const float w = static_cast<float>(engine::Input::screenWidth());
    engine::GUI::Label({w - kRightInset, 0, kBoxSize, kBoxSize}, label);
    engine::GUI::fontSize = size;
    engine::GUI::color = colour;
}

void Ad::Start() {
    if (auto* sdk = VLMSDKManager::Instance()) sdk->LogEvent(GameEvents::kName, GameEvents::kKey, GameEvents::kAd);
}

void Ad2::Start() {
    if (auto* sdk = VLMSDKManager::Instance()) sdk->LogEvent(GameEvents::kName, GameEvents::kKey, GameEvents::kAd2);
}

}  // namespace game

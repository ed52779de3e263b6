// Animator controllers: the state machine an Animator runs, loaded from JSON.
//
//   {
//     "parameters": [ { "name": "Speed", "type": "float", "default": 0 },
//                     { "name": "Throw", "type": "trigger" } ],       // float | int | bool | trigger
//     "defaultState": "Idle",                                         // optional, else the first state
//     "states": [
//       { "name": "Idle", "clip": { "length": 1, "loop": true } },
//       { "name": "Walk", "speed": 1, "speedParameter": "",          // playback rate (times a float parameter)
//         "clip": { "name": "walk", "length": 1.2, "loop": true,
//                   "events": [ { "time": 0.6, "function": "Footstep", "argument": 1 } ],
//                   "rootMotion": { "velocity": [0, 0, 1.5],         // m/s, character space
//                                   "angularVelocity": [0, 0, 0],    // Euler degrees per second
//                                   "scaleParameter": "Speed" } } }, // optional float parameter multiplying both
//       { "name": "Throw", "clip": { "length": 0.8, "events": [
//           { "time": 0.2, "function": "InstantiateBall" }, { "time": 0.45, "function": "ShootBall" } ] } }
//     ],
//     "transitions": [
//       { "from": "Idle", "to": "Walk", "duration": 0.15,              // cross-fade, seconds
//         "conditions": [ { "parameter": "Speed", "mode": "greater", "threshold": 0.1 } ] },
//       { "from": "Any", "to": "Throw", "duration": 0.05, "conditions": [ { "parameter": "Throw", "mode": "if" } ] },
//       { "from": "Throw", "to": "Idle", "exitTime": 1.0, "duration": 0.1 }   // exitTime: normalized time
//     ]
//   }
//
// Instead of a velocity, a root motion may give a curve of the root's offset
// over the clip, in character space: "curve": [ { "time": 0, "position": [0,0,0],
// "yaw": 0 }, ... ] (linear between keys; a looping clip adds one whole cycle
// per loop).
//
// Condition modes: "if" / "ifnot" (bool, trigger), "greater" / "less" (float,
// int), "equals" / "notequal" (int). A transition fires when all of its
// conditions hold (and, with an exitTime, once the source state's normalized
// time reaches it; below 1 on a looping clip, at that point of every loop).
// Transitions from "Any" are tried first. Triggers are consumed by the
// transition that uses them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/registry.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameterDef {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0;  // 0/1 for bools
};

struct AnimationEvent {
    float time = 0;            // seconds into the clip, 0..length
    std::string functionName;  // method called on the object's components
    Json argument;             // passed to the method (null when none)
};

struct AnimatorRootMotion {
    struct Key {
        float time = 0;
        Vec3 position{0, 0, 0};
        float yaw = 0;  // degrees
    };
    Vec3 velocity{0, 0, 0};         // character space, m/s
    Vec3 angularVelocity{0, 0, 0};  // Euler degrees per second
    std::vector<Key> curve;         // used instead of the velocities when not empty
    std::string scaleParameter;     // float parameter multiplying the motion ("" = 1)
    int scaleParameterHash = 0;

    bool Empty() const { return curve.empty() && velocity == Vec3{0} && angularVelocity == Vec3{0}; }
};

struct AnimatorClip {
    std::string name;
    float length = 1;  // seconds, > 0
    bool loop = false;
    std::vector<AnimationEvent> events;  // sorted by time
    AnimatorRootMotion rootMotion;
};

struct AnimatorStateDef {
    std::string name;
    int hash = 0;
    AnimatorClip clip;
    float speed = 1;
    std::string speedParameter;  // float parameter multiplying speed ("" = 1)
    int speedParameterHash = 0;
};

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    std::string parameter;
    int hash = 0;
    Mode mode = Mode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1;  // state index; -1 = any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    float duration = 0;  // cross-fade seconds
    bool hasExitTime = false;
    float exitTime = 1;  // normalized
};

class AnimatorController {
public:
    // Null with `error` set (naming what is wrong) for a malformed description.
    static std::shared_ptr<AnimatorController> FromJson(const Json& description, std::string* error);
    static std::shared_ptr<AnimatorController> FromText(const std::string& jsonText, std::string* error);
    static std::shared_ptr<AnimatorController> FromFile(const std::string& path, std::string* error);

    std::vector<AnimatorParameterDef> parameters;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int FindState(int hash) const;  // -1 when none
    int FindParameter(int hash) const;
};

}  // namespace engine

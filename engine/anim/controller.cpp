/*
 * Builds an AnimatorController from a JSON description and refuses one that does not hold
 * together. Control runs from FromFile to FromText to FromJson, which lets a Parser fill a fresh
 * controller. Names are resolved during the parse: parameters become hashes, and the states that
 * transitions and the default refer to become positions in the state list. The first problem
 * throws, and FromJson turns it into a null result plus an error text, so a caller gets a complete
 * controller or none.
 */
#include "engine/anim/controller.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/anim/animator.h"
#include "engine/core/json_read.h"

namespace engine {

namespace {

// Thrown inside the parser only; FromJson turns it into an error text.
struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Does not return, so the code after a failed check can use the value without an else branch.
// `where` names the element being read and ends up at the front of the error text.
[[noreturn]] void Bad(const std::string& where, const std::string& what) { throw ParseError(where + ": " + what); }

// An absent key yields `def` without any check; a key that is present must hold a number.
// Finiteness is tested on the converted float, since that is the value stored.
float Number(const Json& o, const char* key, float def, const std::string& where) {
    if (!o.contains(key)) return def;
    const Json& v = o[key];
    if (!v.is_number()) Bad(where, std::string("\"") + key + "\" must be a number");
    const float f = JsonNumber<float>(v);
    if (!std::isfinite(f)) Bad(where, std::string("\"") + key + "\" must be finite");
    return f;
}

// An absent optional key and an empty string give the same result, which callers test with
// empty(). `required` only insists that the key exists.
std::string Text(const Json& o, const char* key, const std::string& where, bool required = false) {
    if (!o.contains(key)) {
        if (required) Bad(where, std::string("missing \"") + key + "\"");
        return {};
    }
    if (!o[key].is_string()) Bad(where, std::string("\"") + key + "\" must be a string");
    return o[key].get<std::string>();
}

Vec3 Vector(const Json& o, const char* key, const std::string& where) {
    if (!o.contains(key)) return Vec3{0};
    const Json& v = o[key];
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        Bad(where, std::string("\"") + key + "\" must be [x, y, z]");
    Vec3 r{JsonNumber<float>(v[0]), JsonNumber<float>(v[1]), JsonNumber<float>(v[2])};
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.z)) Bad(where, "non-finite vector");
    return r;
}

// Returns a reference so that callers can loop without copying. The fallback is static because it
// must outlive the call; otherwise the result points into `o`, which has to stay alive during the
// loop.
const Json& Array(const Json& o, const char* key, const std::string& where) {
    static const Json empty = Json::array();
    if (!o.contains(key)) return empty;
    if (!o[key].is_array()) Bad(where, std::string("\"") + key + "\" must be an array");
    return o[key];
}

// Writes straight into the controller it is given, so a throw leaves that controller half filled
// and the owner must discard it.
class Parser {
public:
    explicit Parser(AnimatorController& c) : c_(c) {}

    void Run(const Json& d) {
        if (!d.is_object()) Bad("controller", "must be an object");
        // The order of the sections matters: states look up parameters for their speed and root
        // motion scale, and transitions look up both. Each lookup sees only what has been stored
        // so far, whatever the key order in the JSON.
        for (const Json& p : Array(d, "parameters", "controller")) Parameter(p);
        const Json& states = Array(d, "states", "controller");
        if (states.empty()) Bad("controller", "needs at least one state");
        for (const Json& s : states) State(s);
        // Without a "defaultState" key the first state listed is the default; the check above
        // guarantees that it exists.
        c_.defaultState = 0;
        if (d.contains("defaultState"))
            c_.defaultState = StateIndex(Text(d, "defaultState", "controller"), "defaultState");
        for (const Json& t : Array(d, "transitions", "controller")) Transition(t);
    }

private:
    void Parameter(const Json& p) {
        if (!p.is_object()) Bad("parameter", "must be an object");
        AnimatorParameterDef def;
        def.name = Text(p, "name", "parameter", true);
        const std::string where = "parameter '" + def.name + "'";
        def.hash = Animator::StringToHash(def.name);
        const std::string type = p.contains("type") ? Text(p, "type", where) : "float";
        if (type == "float")
            def.type = AnimatorParameterType::Float;
        else if (type == "int")
            def.type = AnimatorParameterType::Int;
        else if (type == "bool")
            def.type = AnimatorParameterType::Bool;
        else if (type == "trigger")
            def.type = AnimatorParameterType::Trigger;
        else
            Bad(where, "unknown type '" + type + "' (float, int, bool, trigger)");
        // Values of every type are kept as a float, so true becomes 1 and false 0. The boolean
        // form is accepted whatever the declared type.
        if (p.contains("default") && p["default"].is_boolean())
            def.defaultValue = p["default"].get<bool>() ? 1.0f : 0.0f;
        else
            def.defaultValue = Number(p, "default", 0, where);
        // An int default is rounded to a whole number, halves away from zero: 2.5 becomes 3 and
        // -2.5 becomes -3.
        if (def.type == AnimatorParameterType::Int) def.defaultValue = std::round(def.defaultValue);
        // A trigger starts unset even if the description gives it a default.
        if (def.type == AnimatorParameterType::Trigger) def.defaultValue = 0;
        // Compares hashes, not names, because later lookups go by hash and would only reach the
        // first of two equal ones. Two different names with the same hash are therefore refused as
        // well.
        if (c_.FindParameter(def.hash) >= 0) Bad(where, "declared twice");
        c_.parameters.push_back(def);
    }

    // Checks that a named parameter is declared and returns its hash, not its index. `floatOnly`
    // is set for parameters that scale a speed or root motion.
    int ParamOf(const std::string& name, const std::string& where, bool floatOnly) {
        int i = c_.FindParameter(Animator::StringToHash(name));
        if (i < 0) Bad(where, "unknown parameter '" + name + "'");
        if (floatOnly && c_.parameters[i].type != AnimatorParameterType::Float)
            Bad(where, "parameter '" + name + "' must be a float");
        return c_.parameters[i].hash;
    }

    void State(const Json& s) {
        if (!s.is_object()) Bad("state", "must be an object");
        AnimatorStateDef st;
        st.name = Text(s, "name", "state", true);
        const std::string where = "state '" + st.name + "'";
        st.hash = Animator::StringToHash(st.name);
        if (c_.FindState(st.hash) >= 0) Bad(where, "declared twice");
        st.speed = Number(s, "speed", 1, where);
        st.speedParameter = Text(s, "speedParameter", where);
        // The hash is filled in only when a parameter is named; otherwise it keeps the value from
        // its definition.
        if (!st.speedParameter.empty()) st.speedParameterHash = ParamOf(st.speedParameter, where, true);
        if (!s.contains("clip") || !s["clip"].is_object()) Bad(where, "needs a \"clip\" object");
        Clip(s["clip"], st.clip, where + " clip");
        // An unnamed clip takes the name of its state.
        if (st.clip.name.empty()) st.clip.name = st.name;
        c_.states.push_back(std::move(st));
    }

    void Clip(const Json& j, AnimatorClip& clip, const std::string& where) {
        clip.name = Text(j, "name", where);
        clip.length = Number(j, "length", 1, where);
        // Zero is refused along with negative lengths, as normalized time is clip time divided by
        // length.
        if (!(clip.length > 0)) Bad(where, "\"length\" must be above 0");
        if (j.contains("loop")) {
            if (!j["loop"].is_boolean()) Bad(where, "\"loop\" must be true or false");
            clip.loop = j["loop"].get<bool>();
        }
        for (const Json& e : Array(j, "events", where)) {
            if (!e.is_object()) Bad(where, "an event must be an object");
            AnimationEvent ev;
            ev.functionName = Text(e, "function", where + " event", true);
            ev.time = Number(e, "time", 0, where + " event '" + ev.functionName + "'");
            // Both ends are allowed: in a clip of length 2, events at 0 and at 2 pass, while one
            // at 2.1 is refused.
            if (ev.time < 0 || ev.time > clip.length)
                Bad(where + " event '" + ev.functionName + "'", "time outside the clip");
            if (e.contains("argument")) ev.argument = e["argument"];
            clip.events.push_back(std::move(ev));
        }
        // Events may be listed in any order but must fire in time order. The stable sort keeps
        // events with equal times in their listed order: times 0.5, 0.2, 0.5 become 0.2, then the
        // first 0.5, then the second.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        if (j.contains("rootMotion")) {
            const Json& r = j["rootMotion"];
            const std::string w = where + " rootMotion";
            if (!r.is_object()) Bad(w, "must be an object");
            auto& rm = clip.rootMotion;
            rm.velocity = Vector(r, "velocity", w);
            rm.angularVelocity = Vector(r, "angularVelocity", w);
            rm.scaleParameter = Text(r, "scaleParameter", w);
            if (!rm.scaleParameter.empty()) rm.scaleParameterHash = ParamOf(rm.scaleParameter, w, true);
            for (const Json& k : Array(r, "curve", w)) {
                if (!k.is_object()) Bad(w, "a curve key must be an object");
                AnimatorRootMotion::Key key;
                key.time = Number(k, "time", 0, w);
                key.position = Vector(k, "position", w);
                key.yaw = Number(k, "yaw", 0, w);
                if (key.time < 0 || key.time > clip.length) Bad(w, "curve key time outside the clip");
                // Unlike events, curve keys are not sorted; they must already be listed in
                // strictly rising time. Times 0, 0.5, 0.5 fail at the third key, so two
                // neighbouring keys always have a time span above zero between them.
                if (!rm.curve.empty() && key.time <= rm.curve.back().time) Bad(w, "curve key times must increase");
                rm.curve.push_back(key);
            }
        }
    }

    // The result is a position in the controller's state list, so that list must not be reordered
    // once default and transition targets have been resolved.
    int StateIndex(const std::string& name, const std::string& where) {
        int i = c_.FindState(Animator::StringToHash(name));
        if (i < 0) Bad(where, "unknown state '" + name + "'");
        return i;
    }

    void Transition(const Json& t) {
        if (!t.is_object()) Bad("transition", "must be an object");
        AnimatorTransition tr;
        const std::string from = Text(t, "from", "transition", true);
        const std::string to = Text(t, "to", "transition", true);
        const std::string where = "transition '" + from + "' -> '" + to + "'";
        // "Any" is reserved as a source and stored as -1. As a target it has no special meaning
        // and is looked up like other state names.
        tr.from = from == "Any" ? -1 : StateIndex(from, where);
        tr.to = StateIndex(to, where);
        tr.duration = Number(t, "duration", 0, where);
        if (tr.duration < 0) Bad(where, "\"duration\" must not be negative");
        // The presence of the key is recorded separately, so an exit time of 0 differs from having
        // none.
        if (t.contains("exitTime")) {
            tr.hasExitTime = true;
            tr.exitTime = Number(t, "exitTime", 1, where);
            if (tr.exitTime < 0) Bad(where, "\"exitTime\" must not be negative");
        }
        for (const Json& c : Array(t, "conditions", where)) {
            if (!c.is_object()) Bad(where, "a condition must be an object");
            AnimatorCondition cond;
            cond.parameter = Text(c, "parameter", where, true);
            // Looks the parameter up directly instead of through ParamOf, because the checks below
            // need its type as well as its hash.
            int pi = c_.FindParameter(Animator::StringToHash(cond.parameter));
            if (pi < 0) Bad(where, "unknown parameter '" + cond.parameter + "'");
            cond.hash = c_.parameters[pi].hash;
            const auto type = c_.parameters[pi].type;
            const std::string mode = c.contains("mode") ? Text(c, "mode", where) : "if";
            using M = AnimatorCondition::Mode;
            const bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
            if (mode == "if")
                cond.mode = M::If;
            else if (mode == "ifnot")
                cond.mode = M::IfNot;
            else if (mode == "greater")
                cond.mode = M::Greater;
            else if (mode == "less")
                cond.mode = M::Less;
            else if (mode == "equals")
                cond.mode = M::Equals;
            else if (mode == "notequal")
                cond.mode = M::NotEqual;
            else
                Bad(where, "unknown condition mode '" + mode + "'");
            const bool flagMode = cond.mode == M::If || cond.mode == M::IfNot;
            // Bool and trigger parameters go with "if" and "ifnot", numbers with the comparing
            // modes. Since "if" is the default, a condition on a float that omits its mode is
            // refused here: flag is false but flagMode is true.
            if (flag != flagMode) Bad(where, "mode '" + mode + "' does not suit parameter '" + cond.parameter + "'");
            // Only int and float parameters can get this far with these modes, so this restricts
            // exact comparison to ints; floats have "greater" and "less".
            if ((cond.mode == M::Equals || cond.mode == M::NotEqual) && type != AnimatorParameterType::Int)
                Bad(where, "mode '" + mode + "' needs an int parameter");
            cond.threshold = Number(c, "threshold", 0, where);
            tr.conditions.push_back(std::move(cond));
        }
        // A transition with neither would have nothing to wait for.
        if (tr.conditions.empty() && !tr.hasExitTime) Bad(where, "needs conditions or an exitTime");
        c_.transitions.push_back(std::move(tr));
    }

    AnimatorController& c_;
};

}  // namespace

// Catches every std::exception, so errors thrown by the JSON library are reported the same way as
// ParseError. `error` may be null, and it is left untouched on success.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& description, std::string* error) {
    auto c = std::make_shared<AnimatorController>();
    try {
        Parser(*c).Run(description);
    } catch (const std::exception& e) {
        if (error) *error = std::string("animator controller: ") + e.what();
        return nullptr;
    }
    return c;
}

std::shared_ptr<AnimatorController> AnimatorController::FromText(const std::string& jsonText, std::string* error) {
    std::string why;
    Json j = ParseJson(jsonText, &why);
    // A syntax error arrives as a discarded value with its reason in `why`, which is local so that
    // parsing works when the caller passes no `error`.
    if (j.is_discarded()) {
        if (error) *error = "animator controller: " + why;
        return nullptr;
    }
    return FromJson(j, error);
}

std::shared_ptr<AnimatorController> AnimatorController::FromFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "animator controller: cannot read '" + path + "'";
        return nullptr;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    auto c = FromText(ss.str(), error);
    // FromText has already set the text whenever it returns null, so the path can simply be
    // appended, as in "animator controller: state 'run': declared twice (anim/enemy.json)".
    if (!c && error) *error += " (" + path + ")";
    return c;
}

// Linear search giving the first match, or -1. The parser uses it both to resolve names and to
// detect duplicates, which works because a state is appended only after its own check.
int AnimatorController::FindState(int hash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].hash == hash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(int hash) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].hash == hash) return static_cast<int>(i);
    return -1;
}

}  // namespace engine

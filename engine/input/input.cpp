/*
 * Turns raw pointer and key events into a per-frame snapshot that game code polls. The Feed
 * functions queue events under a mutex; BeginFrame takes the whole queue and derives the held,
 * pressed and released flags, axes, keys and touches from it, and the getters read that result
 * until the next BeginFrame. ScriptedInput is one source: Parse, LoadFile or Add collect
 * frame-stamped events, and Attach registers a World system that feeds them when their frame
 * comes.
 */
#include "engine/input/input.h"

#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include "engine/core/world.h"

namespace engine {

namespace {

// Mouse-axis units per pixel of pointer motion.
constexpr float kAxisPerPixel = 0.1f;

struct RawEvent {
    enum Kind { Down, Move, Up, Key } kind;
    Vec2 pos;
    std::string key;
    bool keyDown;
};

struct State {
    std::mutex m;  // sources may feed from another thread (the window's event pump)
    // Shared with feeding threads, so touched only under m. The getters read the fields below
    // without the lock, so those belong to the thread that runs BeginFrame.
    std::vector<RawEvent> queued;
    bool held = false, pressed = false, released = false;
    Vec2 pos{0, 0}, lastPos{0, 0};
    Vec2 axis{0, 0};
    std::vector<Touch> touches;
    // keys holds what is down now, keysDown what went down in this frame.
    std::set<std::string> keys, keysDown;
    int screenW = 1080, screenH = 1920;
    PlatformKind platform = PlatformKind::Desktop;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

bool Input::GetMouseButton(int button) { return button == 0 && S().held; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && S().pressed; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().released; }
Vec3 Input::mousePosition() { return Vec3(S().pos, 0); }

float Input::GetAxis(const std::string& name) {
    if (name == "Mouse X") return S().axis.x;
    if (name == "Mouse Y") return S().axis.y;
    // Opposite keys held together cancel out: 1 - 1 = 0.
    if (name == "Horizontal") return (S().keys.count("right") ? 1.f : 0.f) - (S().keys.count("left") ? 1.f : 0.f);
    if (name == "Vertical") return (S().keys.count("up") ? 1.f : 0.f) - (S().keys.count("down") ? 1.f : 0.f);
    return 0;
}

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int index) {
    // A bad index yields a default Touch, whose phase is Began, so callers should check touchCount
    // first.
    if (index < 0 || index >= touchCount()) return {};
    return S().touches[static_cast<size_t>(index)];
}
const std::vector<Touch>& Input::touches() { return S().touches; }
bool Input::GetKey(const std::string& key) { return S().keys.count(key) > 0; }
bool Input::GetKeyDown(const std::string& key) { return S().keysDown.count(key) > 0; }
int Input::screenWidth() { return S().screenW; }
int Input::screenHeight() { return S().screenH; }
void Input::SetScreenSize(int w, int h) {
    // Negative sizes are stored as 0, so code that divides by the screen size must handle 0.
    S().screenW = w > 0 ? w : 0;
    S().screenH = h > 0 ? h : 0;
}
PlatformKind Input::platform() { return S().platform; }
void Input::SetPlatform(PlatformKind p) { S().platform = p; }
bool Input::touchSupported() { return S().platform == PlatformKind::Android || S().platform == PlatformKind::IPhone; }

void Input::FeedPointerDown(Vec2 pos) {
    std::lock_guard<std::mutex> l(S().m);
    S().queued.push_back({RawEvent::Down, pos, {}, false});
}
void Input::FeedPointerMove(Vec2 pos) {
    std::lock_guard<std::mutex> l(S().m);
    S().queued.push_back({RawEvent::Move, pos, {}, false});
}
void Input::FeedPointerUp(Vec2 pos) {
    std::lock_guard<std::mutex> l(S().m);
    S().queued.push_back({RawEvent::Up, pos, {}, false});
}
void Input::FeedKey(const std::string& key, bool down) {
    std::lock_guard<std::mutex> l(S().m);
    S().queued.push_back({RawEvent::Key, {}, key, down});
}

void Input::BeginFrame() {
    State& s = S();
    std::vector<RawEvent> events;
    {
        std::lock_guard<std::mutex> l(s.m);
        // The swap keeps the lock short. An event fed after it waits for the next frame.
        events.swap(s.queued);
    }
    // These flags last one frame, while held and keys carry over.
    s.pressed = s.released = false;
    s.keysDown.clear();
    Vec2 before = s.pos;
    bool wasHeld = s.held;
    bool began = false, ended = false;
    for (auto& e : events) {
        switch (e.kind) {
            case RawEvent::Down:
                s.held = true;
                s.pressed = true;
                began = true;
                s.pos = e.pos;
                // Down at (100, 50) then a move to (130, 50) in one frame gives a delta of (30,
                // 0), wherever the pointer was before the press.
                before = e.pos;  // a press is not motion
                break;
            case RawEvent::Move:
                s.pos = e.pos;
                break;
            case RawEvent::Up:
                s.held = false;
                // pressed is left set, so a down and up within one frame reports both while held
                // ends false.
                s.released = true;
                ended = true;
                s.pos = e.pos;
                break;
            case RawEvent::Key:
                if (e.keyDown) {
                    // A repeated down for a key already held is not a new press. A key pressed and
                    // released in one frame stays in keysDown though it has left keys.
                    if (!s.keys.count(e.key)) s.keysDown.insert(e.key);
                    s.keys.insert(e.key);
                } else {
                    s.keys.erase(e.key);
                }
                break;
        }
    }
    Vec2 delta = s.pos - before;
    // Motion counts only during a drag, including the frame of the release; hovering moves the
    // position but leaves the axes at 0. A delta of 30 pixels gives 3.0.
    s.axis = (s.held || s.released) ? delta * kAxisPerPixel : Vec2(0, 0);
    // Touches mirror the pointer (finger 0).
    s.touches.clear();
    // The release frame still needs a touch to carry the Ended phase; the list is empty from the
    // next frame on unless a new press comes.
    if (s.held || s.released) {
        Touch t;
        t.fingerId = 0;
        t.position = s.pos;
        t.deltaPosition = delta;
        if (began && !wasHeld)
            t.phase = TouchPhase::Began;
        else if (ended)
            t.phase = TouchPhase::Ended;
        else if (delta != Vec2(0, 0))
            t.phase = TouchPhase::Moved;
        else
            t.phase = TouchPhase::Stationary;
        // A tap that starts and finishes within one frame has a single touch to report, and Ended
        // wins over Began.
        if (began && ended) t.phase = TouchPhase::Ended;
        s.touches.push_back(t);
    }
    s.lastPos = s.pos;
}

// Screen size and platform are kept.
void Input::Reset() {
    State& s = S();
    std::lock_guard<std::mutex> l(s.m);
    s.queued.clear();
    s.held = s.pressed = s.released = false;
    s.pos = s.lastPos = s.axis = Vec2(0, 0);
    s.touches.clear();
    s.keys.clear();
    s.keysDown.clear();
}

// ---------------------------------------------------------------- script

bool ScriptedInput::Parse(const std::string& text, std::string* error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    int64_t lastFrame = 0;
    // Events gather here first, so a bad line leaves events_ as it was.
    std::vector<Event> parsed;
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // The cut applies anywhere in the line, so a key name cannot contain '#'.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream ls(line);
        Event e;
        std::string kind;
        // Extraction fails both on a blank line and on a word in place of the number; a second
        // read from the whole line tells them apart.
        if (!(ls >> e.frame)) {
            std::string rest;
            if (std::istringstream(line) >> rest) return fail("expected a frame number");
            continue;  // blank
        }
        if (e.frame < 1) return fail("frames count from 1");
        // Equal frames are allowed and play in line order. The check starts afresh with each Parse
        // call.
        if (e.frame < lastFrame) return fail("frames must not go backwards");
        lastFrame = e.frame;
        if (!(ls >> kind)) return fail("expected an event kind");
        if (kind == "down" || kind == "move") {
            e.kind = kind == "down" ? Event::Down : Event::Move;
            if (!(ls >> e.pos.x >> e.pos.y)) return fail("expected x and y");
        } else if (kind == "up") {
            e.kind = Event::Up;
            float x, y;
            // Both numbers are needed: "up 5" is treated like a bare "up". Attach recognises the
            // -1 mark by its negative x.
            if (ls >> x >> y)
                e.pos = {x, y};
            else
                e.pos = {-1, -1};  // where the pointer is
        } else if (kind == "key") {
            e.kind = Event::Key;
            std::string state;
            if (!(ls >> e.key >> state) || (state != "down" && state != "up"))
                return fail("expected: key <name> down|up");
            e.keyDown = state == "down";
        } else if (kind == "focus") {
            e.kind = Event::Focus;
            std::string state;
            if (!(ls >> state) || (state != "in" && state != "out")) return fail("expected: focus in|out");
            e.focusIn = state == "in";
        } else if (kind == "end") {
            e.kind = Event::End;
        } else {
            return fail("unknown event '" + kind + "'");
        }
        parsed.push_back(e);
    }
    for (auto& e : parsed) events_.push_back(e);
    return true;
}

bool ScriptedInput::LoadFile(const std::string& path, std::string* error) {
    std::ifstream f(path);
    if (!f) {
        if (error) *error = "cannot open " + path;
        return false;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    return Parse(ss.str(), error);
}

// No order check here: the playback loop stops at the first event of a later frame, so events must
// be added in frame order.
void ScriptedInput::Add(const Event& e) { events_.push_back(e); }

int64_t ScriptedInput::LastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

// Rewinds playback to the start. The registered system keeps this object's address and the
// world's, so the script must stay alive and unmoved while the system can run.
void ScriptedInput::Attach(World& world) {
    frame_ = 0;
    next_ = 0;
    finished_ = events_.empty();
    world.AddSystem(
        Stage::Input,
        [this, &world](float) {
            // Counting up before the comparison makes the first call frame 1, matching the
            // script's numbering.
            ++frame_;
            // An event stamped 3 is fed on the third call. Using <= also lets through an event
            // whose frame has already passed, so it cannot block those behind it.
            while (next_ < events_.size() && events_[next_].frame <= frame_) {
                const Event& e = events_[next_++];
                switch (e.kind) {
                    case Event::Down:
                        Input::FeedPointerDown(e.pos);
                        break;
                    case Event::Move:
                        Input::FeedPointerMove(e.pos);
                        break;
                    case Event::Up:
                        // The position used here is the one left by the last BeginFrame, since
                        // events fed in this call are still queued.
                        Input::FeedPointerUp(e.pos.x < 0 ? Vec2(Input::mousePosition()) : e.pos);
                        break;
                    case Event::Key:
                        Input::FeedKey(e.key, e.keyDown);
                        break;
                    case Event::Focus:
                        // Focus goes straight to the world and does not pass through the Input
                        // queue.
                        world.SetApplicationFocus(e.focusIn);
                        break;
                    case Event::End:
                        finished_ = true;
                        break;
                }
            }
            // A script without an end event finishes once its last event is fed.
            if (next_ >= events_.size()) finished_ = true;
        },
        "scripted-input");
}

}  // namespace engine

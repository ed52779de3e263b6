// Input: the primary pointer (mouse or first touch), touches with finger ids,
// two axes ("Mouse X", "Mouse Y": pointer motion since the last frame, in
// pixels / 10, signed like the screen's y-up axes), keys by name.
//
// Sources push raw events (Feed*); the World's input stage turns them into
// this frame's state: held, pressed this frame, released this frame. Sources
// are the window (render/), or a scripted input file for tests and headless
// runs (ScriptedInput below). Screen coordinates are pixels with (0,0) at the
// bottom-left, y up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class World;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};
    Vec2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

enum class PlatformKind { Desktop, Android, IPhone, Editor };

class Input {
public:
    // ---- state of this frame (read by game code) ----
    static bool GetMouseButton(int button = 0);
    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButtonUp(int button = 0);
    static Vec3 mousePosition();                    // z = 0
    static float GetAxis(const std::string& name);  // "Mouse X", "Mouse Y", "Horizontal", "Vertical"
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool GetKey(const std::string& key);
    static bool GetKeyDown(const std::string& key);
    // Screen size in pixels (the portrait phone 1080 x 1920 by default).
    static int screenWidth();
    static int screenHeight();
    static void SetScreenSize(int w, int h);
    // Whether touches (rather than the mouse) are the pointer: Android/IPhone.
    static PlatformKind platform();
    static void SetPlatform(PlatformKind p);
    // Touch input mirrors the pointer on a touch platform.
    static bool touchSupported();

    // ---- raw events from a source ----
    static void FeedPointerDown(Vec2 pos);
    static void FeedPointerMove(Vec2 pos);
    static void FeedPointerUp(Vec2 pos);
    static void FeedKey(const std::string& key, bool down);

    // Stage 1 of the frame: applies the events fed since the last frame.
    static void BeginFrame();
    // Clears every state and event (tests, scene-independent).
    static void Reset();
};

// A frame-stamped pointer script:
//   # comment
//   <frame> down <x> <y>
//   <frame> move <x> <y>
//   <frame> up   [<x> <y>]
//   <frame> key  <name> down|up
//   <frame> focus in|out     (the application gains or loses the focus)
//   <frame> end              (the run ends after this frame)
// Frames count from 1 (the first frame stepped after Attach). Lines must be
// in frame order. x and y are pixels, origin bottom-left.
class ScriptedInput {
public:
    struct Event {
        int64_t frame = 0;
        enum Kind { Down, Move, Up, Key, Focus, End } kind = Move;
        Vec2 pos{0, 0};
        std::string key;
        bool keyDown = false;
        bool focusIn = false;  // Focus: gained (true) or lost
    };

    // Parses a script; false with `error` set (line number and reason).
    bool Parse(const std::string& text, std::string* error);
    bool LoadFile(const std::string& path, std::string* error);
    void Add(const Event& e);

    // Feeds the events of each frame into Input at the World's input stage.
    void Attach(World& world);
    bool Finished() const { return finished_; }
    int64_t LastFrame() const;
    const std::vector<Event>& events() const { return events_; }

private:
    std::vector<Event> events_;
    size_t next_ = 0;
    int64_t frame_ = 0;
    bool finished_ = false;
};

}  // namespace engine

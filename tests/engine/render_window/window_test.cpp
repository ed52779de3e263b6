// The window build under a display (Xvfb when there is none): a small scene
// of our own is drawn, pixels are read where the camera and the canvas put
// known things, and a click on a button through SDL's event queue changes
// the scene.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "support/window_mouse.h"
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/assets/sprite.h"
#include "engine/core/content.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/standalone/window_loop.h"
#include "engine/ui/controls.h"
#include "engine/ui/gui.h"
#include "engine/ui/ui.h"

// SDL and the X libraries keep caches that LeakSanitizer reports as leaks.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

constexpr const char* kChildFlag = "HC_WINDOW_TEST_UNDER_XVFB";

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool HaveXvfbRun() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// Runs the current test again in a child process under a fresh Xvfb server.
// Returns false (with a reason) when that cannot be done.
bool RerunUnderXvfb(int* exitCode, std::string* why) {
    if (std::getenv(kChildFlag)) {
        *why = "no display even under xvfb-run";
        return false;
    }
    if (!HaveXvfbRun()) {
        *why = "no display (DISPLAY, WAYLAND_DISPLAY, SDL_VIDEODRIVER unset) and no xvfb-run (Debian package xvfb)";
        return false;
    }
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string cmd = std::string(kChildFlag) +
                            "=1 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1024x768x24' '" + self +
                            "' --gtest_filter='" + info->test_suite_name() + "." + info->name() + "'";
    const int rc = std::system(cmd.c_str());
    *exitCode = WIFEXITED(rc) ? WEXITSTATUS(rc) : 128;
    return true;
}

// A display for this process, or the test is run again under Xvfb (the
// macro returns from the test either way).
#define REQUIRE_DISPLAY_OR_RERUN()                                                          \
    do {                                                                                    \
        if (!engine::DisplayAvailable()) {                                                  \
            int rc = 0;                                                                     \
            std::string why;                                                                \
            if (!RerunUnderXvfb(&rc, &why)) GTEST_SKIP() << "window test skipped: " << why; \
            EXPECT_EQ(rc, 0) << "the test failed under xvfb-run (its output is above)";     \
            return;                                                                         \
        }                                                                                   \
    } while (0)

struct Rgb {
    int r = 0, g = 0, b = 0;
};
std::ostream& operator<<(std::ostream& o, const Rgb& c) {
    return o << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// One drawn frame, read back once; pixels looked up in the game's screen
// coordinates (pixels, origin bottom-left).
struct Frame {
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    engine::WindowViewport viewport;

    explicit Frame(engine::WindowRenderer& r) : viewport(r.viewport()) {
        if (!r.ReadPixels(&px, &w, &h)) ADD_FAILURE() << "reading the frame: " << SDL_GetError();
    }
    Rgb At(engine::Vec2 screen) const {
        if (px.empty()) return {-1, -1, -1};
        const engine::Vec2 p = viewport.ScreenToWindow(screen);
        const int x = std::clamp(static_cast<int>(p.x), 0, w - 1), y = std::clamp(static_cast<int>(p.y), 0, h - 1);
        const uint32_t v = px[static_cast<size_t>(y) * w + x];
        return {static_cast<int>(v >> 24), static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255)};
    }
};

Rgb PixelAt(engine::WindowRenderer& r, engine::Vec2 screen) { return Frame(r).At(screen); }

bool Near(const Rgb& a, const Rgb& b, int tolerance = 12) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class WindowScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterRenderTypes();
        engine::RegisterUiTypes();
        engine::RegisterPhysicsTypes();
        engine::Input::Reset();
        engine::Input::SetScreenSize(1080, 1920);
    }
    void Build(engine::World& world) {
        const std::string path = std::string(HC_SOURCE_DIR) + "/tests/engine/render_window/content/scenes/scene0.json";
        auto noAssets = [](const std::string&, std::type_index) { return std::shared_ptr<void>(); };
        auto errors = engine::BuildScene(world, engine::Json::parse(ReadText(path)), noAssets, path);
        for (const auto& e : errors) ADD_FAILURE() << e;
        // The image type is not a content field (it shares its key with the component type).
        auto* bar = world.Find("Canvas/HalfBar");
        ASSERT_NE(bar, nullptr);
        bar->GetComponent<engine::Image>()->type = engine::ImageType::Filled;
    }
};

// Where the scene puts things, in screen pixels: the cube 2 units above the
// camera's axis at depth 10 (fov 60: 333 px above the centre), the ball 2
// below, the button at the bottom centre.
const engine::Vec2 kCube{540, 1293}, kBall{540, 627}, kButton{540, 200};
const engine::Vec2 kBarFilled{340, 1770}, kBarEmpty{740, 1770}, kFaded{980, 960};
const engine::Vec2 kMaskInside{50, 960}, kMaskOutside{250, 960}, kBackground{200, 1100};
const Rgb kSky{51, 77, 128};

TEST_F(WindowScene, DrawsSceneAndUiAndAClickOnTheButtonSwapsTheCube) {
    REQUIRE_DISPLAY_OR_RERUN();
    engine::World world;
    Build(world);

    std::map<std::string, Rgb> before, after;
    const std::string shot = testing::TempDir() + "window_test_shot.bmp";
    engine::WindowRunOptions o;
    o.window.width = 270;  // a quarter of the phone screen, then letterboxed by a resize
    o.window.height = 480;
    o.frames = 12;
    o.paced = false;
    o.screenshot = shot;
    o.afterDraw = [&](int64_t frame, engine::WindowRenderer& r) {
        if (frame == 1) SDL_SetWindowSize(r.sdlWindow(), 400, 480);  // wider than the portrait screen: bars
        if (frame == 3) {
            const Frame f(r);
            for (auto [name, p] : std::map<std::string, engine::Vec2>{{"cube", kCube},
                                                                      {"ball", kBall},
                                                                      {"button", kButton},
                                                                      {"barFilled", kBarFilled},
                                                                      {"barEmpty", kBarEmpty},
                                                                      {"faded", kFaded},
                                                                      {"maskIn", kMaskInside},
                                                                      {"maskOut", kMaskOutside},
                                                                      {"sky", kBackground}})
                before[name] = f.At(p);
            testsupport::PushMouse(r, kButton, true);
        }
        if (frame == 5) testsupport::PushMouse(r, kButton, false);
        if (frame == 10) {
            after["cube"] = PixelAt(r, kCube);
            after["bar"] = PixelAt(r, kBarFilled);
            EXPECT_GT(r.viewport().offsetX, 10) << "a wide window keeps the portrait screen between bars";
        }
    };
    const auto result = engine::RunWindowLoop(world, o);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.frames, 12);

    EXPECT_TRUE(Near(before["sky"], kSky)) << before["sky"];
    // The cube's front face, lit by the fixed light: red only.
    EXPECT_GT(before["cube"].r, 100) << before["cube"];
    EXPECT_LT(before["cube"].g, 30) << before["cube"];
    EXPECT_LT(before["cube"].b, 30) << before["cube"];
    // A collider without a renderer: a light grey shape.
    EXPECT_GT(before["ball"].r, 90) << before["ball"];
    EXPECT_TRUE(Near({before["ball"].r, before["ball"].g, 0}, {before["ball"].g, before["ball"].r, 0}, 10));
    EXPECT_TRUE(Near(before["button"], {0, 255, 0}, 2)) << before["button"];
    EXPECT_TRUE(Near(before["barFilled"], {255, 255, 0}, 2)) << before["barFilled"];
    EXPECT_TRUE(Near(before["barEmpty"], kSky)) << "half filled: the right half is not drawn " << before["barEmpty"];
    // White at group alpha 0.5 over the sky.
    EXPECT_TRUE(Near(before["faded"], {(255 + 51) / 2, (255 + 77) / 2, (255 + 128) / 2}, 6)) << before["faded"];
    EXPECT_TRUE(Near(before["maskIn"], {255, 0, 255}, 2)) << before["maskIn"];
    EXPECT_TRUE(Near(before["maskOut"], kSky)) << "clipped by its mask " << before["maskOut"];

    // The click turned the red cube off and the blue one on.
    EXPECT_LT(after["cube"].r, 30) << after["cube"];
    EXPECT_GT(after["cube"].b, 100) << after["cube"];
    EXPECT_TRUE(Near(after["bar"], {255, 255, 0}, 2));

    SDL_Surface* s = SDL_LoadBMP(shot.c_str());
    ASSERT_NE(s, nullptr) << SDL_GetError();
    EXPECT_EQ(s->w, 400);
    EXPECT_EQ(s->h, 480);
    SDL_FreeSurface(s);
    std::filesystem::remove(shot);
}

// A picture sprite is drawn from its file: a two-colour SVG shows both
// colours where they lie, and a Sliced image keeps its border unstretched.
TEST_F(WindowScene, SpritePicturesAreDrawnFromTheirFiles) {
    REQUIRE_DISPLAY_OR_RERUN();
    // Left half red, right half blue; a 16-pixel green border for the sliced copy.
    const std::string halves =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" data-border="16 16 16 16">)"
        R"(<rect width="64" height="64" fill="#00ff00"/><rect x="16" y="16" width="16" height="32" fill="#ff0000"/>)"
        R"(<rect x="32" y="16" width="16" height="32" fill="#0000ff"/></svg>)";
    auto sprite = engine::ParseSprite(std::span(reinterpret_cast<const uint8_t*>(halves.data()), halves.size()),
                                      "halves.svg");
    ASSERT_TRUE(sprite);
    engine::World world;
    auto assets = [&](const std::string& path, std::type_index) {
        return path == "halves.svg" ? std::static_pointer_cast<void>(sprite) : std::shared_ptr<void>();
    };
    const char* scene = R"({ "objects": [
      { "name": "Canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ],
        "children": [
         { "name": "Plain", "components": [
            { "type": "RectTransform", "anchoredPosition": [-270, 0], "sizeDelta": [400, 400] },
            { "type": "Image", "sprite": "halves.svg" } ] },
         { "name": "Sliced", "components": [
            { "type": "RectTransform", "anchoredPosition": [270, 0], "sizeDelta": [400, 400] },
            { "type": "Image", "sprite": "halves.svg", "imageType": "Sliced" } ] },
         { "name": "Grey", "components": [
            { "type": "RectTransform", "anchoredPosition": [0, 500], "sizeDelta": [400, 400] },
            { "type": "Image", "sprite": "halves.svg", "material": { "name": "Grey", "shader": "UI/Greyscale" } } ] } ] } ] })";
    for (const auto& e : engine::BuildScene(world, engine::Json::parse(scene), assets, "sprites")) ADD_FAILURE() << e;
    std::map<std::string, Rgb> seen;
    engine::WindowRunOptions o;
    o.frames = 2;
    o.paced = false;
    o.afterDraw = [&](int64_t frame, engine::WindowRenderer& r) {
        if (frame != 2) return;
        const Frame f(r);
        // The plain image stretches the picture: its border is a quarter of each side.
        seen["plain left"] = f.At({540 - 270 - 60, 960});
        seen["plain right"] = f.At({540 - 270 + 60, 960});
        seen["plain edge"] = f.At({540 - 270 - 150, 960});
        // The sliced one keeps 16 canvas units of border: 30 units in is already the middle.
        seen["sliced inner left"] = f.At({540 + 270 - 200 + 30, 960});
        seen["sliced edge"] = f.At({540 + 270 - 200 + 6, 960});
        // The greyscale material: the same picture in grey, its halves still apart.
        seen["grey left"] = f.At({540 - 60, 960 + 500});
        seen["grey right"] = f.At({540 + 60, 960 + 500});
    };
    ASSERT_TRUE(engine::RunWindowLoop(world, o).ok);
    EXPECT_TRUE(Near(seen["plain left"], {255, 0, 0}, 30)) << seen["plain left"];
    EXPECT_TRUE(Near(seen["plain right"], {0, 0, 255}, 30)) << seen["plain right"];
    EXPECT_TRUE(Near(seen["plain edge"], {0, 255, 0}, 30)) << seen["plain edge"];
    EXPECT_TRUE(Near(seen["sliced inner left"], {255, 0, 0}, 30)) << seen["sliced inner left"];
    EXPECT_TRUE(Near(seen["sliced edge"], {0, 255, 0}, 30)) << seen["sliced edge"];
    // Red and blue in luminance: 76 and 29.
    EXPECT_TRUE(Near(seen["grey left"], {76, 76, 76}, 12)) << seen["grey left"];
    EXPECT_TRUE(Near(seen["grey right"], {29, 29, 29}, 12)) << seen["grey right"];
}

TEST_F(WindowScene, TextIsDrawnInItsRectangle) {
    REQUIRE_DISPLAY_OR_RERUN();
    engine::World world;
    Build(world);
    int white = 0, total = 0;
    engine::WindowRunOptions o;
    o.frames = 2;
    o.paced = false;
    o.afterDraw = [&](int64_t frame, engine::WindowRenderer& r) {
        if (frame != 2) return;
        // The title's band (300..500 px below the top), scanned across.
        const Frame f(r);
        for (int x = 40; x < 1040; x += 4)
            for (int y = 1440; y < 1600; y += 8) {
                const Rgb c = f.At({static_cast<float>(x), static_cast<float>(y)});
                ++total;
                if (c.r > 200 && c.g > 200 && c.b > 200) ++white;
            }
    };
    ASSERT_TRUE(engine::RunWindowLoop(world, o).ok);
    EXPECT_GT(white, total / 50) << "glyphs in the title's band";
    EXPECT_LT(white, total / 2) << "letters, not a filled box";
}

// A text with characters the Latin font lacks is drawn in the fallback font:
// two different Chinese words give different glyphs, where missing-glyph
// boxes would be the same.
TEST_F(WindowScene, ChineseTextIsDrawnWithItsGlyphs) {
    REQUIRE_DISPLAY_OR_RERUN();
    engine::World world;
    Build(world);
    auto* title = world.Find("Canvas/Title")->GetComponent<engine::Text>();
    std::vector<std::vector<bool>> ink;  // the title's band, per word
    engine::WindowRunOptions o;
    o.frames = 3;
    o.paced = false;
    title->text = "设置";
    o.afterDraw = [&](int64_t frame, engine::WindowRenderer& r) {
        if (frame < 2) return;
        const Frame f(r);
        std::vector<bool>& mask = ink.emplace_back();
        for (int x = 40; x < 1040; x += 4)
            for (int y = 1440; y < 1600; y += 4) {
                const Rgb c = f.At({static_cast<float>(x), static_cast<float>(y)});
                mask.push_back(c.r > 200 && c.g > 200 && c.b > 200);
            }
        title->text = "商店";
    };
    ASSERT_TRUE(engine::RunWindowLoop(world, o).ok);
    ASSERT_EQ(ink.size(), 2u);
    const auto inked = [](const std::vector<bool>& m) { return std::count(m.begin(), m.end(), true); };
    size_t differ = 0;
    for (size_t i = 0; i < ink[0].size(); ++i) differ += ink[0][i] != ink[1][i];
    EXPECT_GT(inked(ink[0]), static_cast<long>(ink[0].size() / 50)) << "glyphs in the title's band";
    EXPECT_GT(inked(ink[1]), static_cast<long>(ink[1].size() / 50)) << "glyphs in the title's band";
    EXPECT_GT(differ, ink[0].size() / 50) << "the two words are drawn alike: missing-glyph boxes";
}

// The label of the field that has the keyboard shows a caret, also while it is empty; the caret goes with the
// keyboard.
TEST_F(WindowScene, TheFocusedFieldShowsACaretThatGoesWithTheKeyboard) {
    REQUIRE_DISPLAY_OR_RERUN();
    engine::World world;
    Build(world);
    engine::GameObject* titleObj = world.Find("Canvas/Title");
    auto* title = titleObj->GetComponent<engine::Text>();
    title->text.clear();
    auto& field = titleObj->AddComponent<engine::InputField>();
    field.textComponent = engine::Ref<engine::Text>(title);
    field.ActivateInputField();
    ASSERT_TRUE(field.isFocused());
    std::vector<int> inked;  // white pixels in the title's middle, per frame from the second
    engine::WindowRunOptions o;
    o.frames = 3;
    o.paced = false;
    o.afterDraw = [&](int64_t frame, engine::WindowRenderer& r) {
        if (frame < 2) return;
        const Frame f(r);
        int white = 0;
        for (int x = 440; x < 640; x += 1)
            for (int y = 1440; y < 1600; y += 4) {
                const Rgb c = f.At({static_cast<float>(x), static_cast<float>(y)});
                white += c.r > 200 && c.g > 200 && c.b > 200;
            }
        inked.push_back(white);
        field.DeactivateInputField();
    };
    ASSERT_TRUE(engine::RunWindowLoop(world, o).ok);
    ASSERT_EQ(inked.size(), 2u);
    EXPECT_GT(inked[0], 20) << "a caret in the empty focused field";
    EXPECT_EQ(inked[1], 0) << "no caret once editing ended";
}

// A component's GUI label, drawn over the scene at its top-left-based rectangle.
struct CornerLabel : engine::Behaviour {
    CornerLabel() { hooks = kGUI; }
    void OnGUI() override {
        engine::GUI::color = {0, 0, 0, 1};
        engine::GUI::fontSize = 40;
        engine::GUI::Label({1080 - 60, 0, 200, 200}, "60");
        engine::GUI::color = {1, 1, 1, 1};
        engine::GUI::fontSize = 14;
    }
};

TEST_F(WindowScene, GuiLabelsAreDrawnOverTheSceneWhileTheirComponentIsThere) {
    REQUIRE_DISPLAY_OR_RERUN();
    engine::World world;
    Build(world);
    engine::GameObject* holder = nullptr;
    auto darkInCorner = [](engine::WindowRenderer& r) {
        const Frame f(r);
        int dark = 0;
        for (int x = 1022; x < 1078; x += 2)
            for (int y = 1872; y < 1918; y += 2) {
                const Rgb c = f.At({static_cast<float>(x), static_cast<float>(y)});
                if (c.r < 25 && c.g < 25 && c.b < 25) ++dark;
            }
        return dark;
    };
    int without = -1, with = -1;
    engine::WindowRunOptions o;
    o.frames = 4;
    o.paced = false;
    o.afterDraw = [&](int64_t frame, engine::WindowRenderer& r) {
        if (frame == 1) {
            without = darkInCorner(r);
            holder = &world.CreateObject("Fps");
            holder->AddComponent<CornerLabel>();
        }
        if (frame == 3) with = darkInCorner(r);
    };
    ASSERT_TRUE(engine::RunWindowLoop(world, o).ok);
    EXPECT_EQ(without, 0);
    EXPECT_GT(with, 4) << "black glyphs at the top right";
}

TEST_F(WindowScene, EscapeAndClosingTheWindowEndTheLoop) {
    REQUIRE_DISPLAY_OR_RERUN();
    for (const bool viaQuitEvent : {false, true}) {
        engine::World world;
        Build(world);
        engine::WindowRunOptions o;
        o.frames = 50;
        o.paced = false;
        o.afterDraw = [&](int64_t frame, engine::WindowRenderer&) {
            if (frame != 3) return;
            SDL_Event e{};
            if (viaQuitEvent) {
                e.type = SDL_QUIT;
            } else {
                e.type = SDL_KEYDOWN;
                e.key.keysym.sym = SDLK_ESCAPE;
                e.key.state = SDL_PRESSED;
            }
            SDL_PushEvent(&e);
        };
        const auto r = engine::RunWindowLoop(world, o);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.frames, 3) << (viaQuitEvent ? "window closed" : "escape");
        EXPECT_TRUE(world.quitRequested());
    }
}

// The game executable of this build, given this test's content in place of
// the shipped one: its window run draws the scene, plays a scripted click on
// the button and saves the last frame.
TEST_F(WindowScene, GameExecutableOpensTheWindowAndTakesAScriptedClick) {
    const std::string exe = std::string(HC_BINARY_DIR) + "/bin/handcaster";
    if (!std::filesystem::exists(exe)) GTEST_SKIP() << "no game executable at " << exe;
    REQUIRE_DISPLAY_OR_RERUN();
    const std::string dir = testing::TempDir() + "window_exe_test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        std::ofstream script(dir + "/click.txt");
        script << "# press and release the button\n10 down 540 200\n12 up 540 200\n";
    }
    const std::string shot = dir + "/shot.bmp";
    // SDL's D-Bus and GL driver caches read as leaks in sanitizer builds.
    const std::string cmd = "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 SDL_AUDIODRIVER=dummy '" + exe +
                            "' --frames 30 --log warning --data-dir '" + dir + "/data' --content '" + HC_SOURCE_DIR +
                            "/tests/engine/render_window/content' --input '" + dir + "/click.txt' --screenshot '" +
                            shot + "' > '" + dir + "/log.txt' 2>&1";
    const int rc = std::system(cmd.c_str());
    ASSERT_EQ(rc, 0) << ReadText(dir + "/log.txt");

    SDL_Surface* loaded = SDL_LoadBMP(shot.c_str());
    ASSERT_NE(loaded, nullptr) << "no screenshot: " << SDL_GetError() << "\n" << ReadText(dir + "/log.txt");
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    const auto vp = engine::WindowViewport::Fit(1080, 1920, static_cast<float>(s->w), static_cast<float>(s->h));
    auto at = [&](engine::Vec2 screen) {
        const engine::Vec2 p = vp.ScreenToWindow(screen);
        const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<int>(p.y) * s->pitch;
        const uint32_t v = reinterpret_cast<const uint32_t*>(row)[static_cast<int>(p.x)];
        return Rgb{static_cast<int>(v >> 24), static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255)};
    };
    const Rgb cube = at(kCube), button = at(kButton), sky = at(kBackground);
    SDL_FreeSurface(s);
    EXPECT_TRUE(Near(sky, kSky)) << sky;
    EXPECT_TRUE(Near(button, {0, 255, 0}, 2)) << button;
    EXPECT_GT(cube.b, 100) << "the click swapped the red cube for the blue one " << cube;
    EXPECT_LT(cube.r, 30) << cube;
    std::filesystem::remove_all(dir);
}

// The shipped game in its window: a fresh record at a normal level, played
// to the first wave by a script, once idle and once holding the electric
// beam; the screenshots are compared where the beam runs.
class GameLook : public ::testing::Test {
protected:
    struct Shot {
        SDL_Surface* s = nullptr;
        engine::WindowViewport vp;
        ~Shot() { SDL_FreeSurface(s); }
        Rgb At(engine::Vec2 screen) const {
            const engine::Vec2 p = vp.ScreenToWindow(screen);
            const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<int>(p.y) * s->pitch;
            const uint32_t v = reinterpret_cast<const uint32_t*>(row)[static_cast<int>(p.x)];
            return Rgb{static_cast<int>(v >> 24), static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255)};
        }
    };
    // Runs the game on a record at `level` with `element` and `skin`, then the script; false on failure.
    bool Run(const std::string& name, int level, int element, int skin, const std::string& script, Shot* shot) {
        const std::string exe = std::string(HC_BINARY_DIR) + "/bin/handcaster";
        // One directory per process: runs of other builds may share the temporary directory.
        const std::string dir = testing::TempDir() + "game_look_" + name + "_" + std::to_string(getpid());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir + "/data/save");
        {
            std::ofstream record(dir + "/data/save/UserData.json");
            record << R"({"LevelIndex": )" << level << R"(, "SaveAtTag": )" << element << R"(, "HandIndex": )" << skin
                   << R"(, "AllSkinStrData": [{"SkinID": "skin_default", "Unlocked": true},)"
                   << R"( {"SkinID": "skin_gold", "Unlocked": true}, {"SkinID": "skin_crystal", "Unlocked": true}]})";
            std::ofstream(dir + "/input.txt") << script;
        }
        const std::string png = dir + "/shot.png";
        const std::string cmd = "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 SDL_AUDIODRIVER=dummy '" +
                                exe + "' --frames 175 --log warning --data-dir '" + dir + "/data' --input '" + dir +
                                "/input.txt' --screenshot '" + png + "' > '" + dir + "/log.txt' 2>&1";
        if (std::system(cmd.c_str()) != 0) {
            ADD_FAILURE() << ReadText(dir + "/log.txt");
            return false;
        }
        SDL_Surface* loaded = IMG_Load(png.c_str());
        if (!loaded) {
            ADD_FAILURE() << "no screenshot: " << IMG_GetError();
            return false;
        }
        shot->s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
        SDL_FreeSurface(loaded);
        std::filesystem::remove_all(dir);
        shot->vp = engine::WindowViewport::Fit(1080, 1920, static_cast<float>(shot->s->w), static_cast<float>(shot->s->h));
        return true;
    }
    // Main page: play; then go; the camera reaches the first wave a second later.
    static constexpr const char* kToTheWave = "20 down 540 660\n21 up 540 660\n50 down 540 360\n51 up 540 360\n";
};

TEST_F(GameLook, TheHoldDrawsItsBeamAndTheHandStandsAboveTheCarousel) {
    if (!std::filesystem::exists(std::string(HC_BINARY_DIR) + "/bin/handcaster")) GTEST_SKIP() << "no game executable";
    REQUIRE_DISPLAY_OR_RERUN();
    Shot idle, holding;
    // Crystal skin (light blue), electric element, level 2.
    ASSERT_TRUE(Run("idle", 2, 0, 2, kToTheWave, &idle));
    // The hold starts at frame 130 on the lower middle of the screen; the beam runs after 0.5 s.
    ASSERT_TRUE(Run("hold", 2, 0, 2, std::string(kToTheWave) + "130 down 540 900\n", &holding));

    // Along the weapon's line, from just ahead of the palm to the first wave (the beam and its hit flash).
    int changed = 0, samples = 0;
    for (int y = 450; y < 1000; y += 6)
        for (int x = 380; x < 700; x += 6) {
            const Rgb a = idle.At({static_cast<float>(x), static_cast<float>(y)});
            const Rgb b = holding.At({static_cast<float>(x), static_cast<float>(y)});
            ++samples;
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60) ++changed;
        }
    EXPECT_GT(changed, samples / 20) << "the beam is drawn while the hold runs (" << changed << " of " << samples << ")";

    // The carousel's top edge lies 380 px above the bottom of the screen; the
    // hand's light-blue crystal shows above it.
    int hand = 0;
    for (int y = 390; y < 760; y += 4)
        for (int x = 300; x < 800; x += 4) {
            const Rgb c = idle.At({static_cast<float>(x), static_cast<float>(y)});
            if (c.b > 170 && c.g > 140 && c.r < c.b - 20) ++hand;
        }
    EXPECT_GT(hand, 40) << "hand pixels above the carousel";
}

// While the window is open the device's clipboard is the system's (SDL's); once it is closed, the recorded one.
TEST_F(WindowScene, TheClipboardIsTheSystemsWhileTheWindowIsOpen) {
    REQUIRE_DISPLAY_OR_RERUN();
    engine::World world;
    engine::WindowRunOptions o;
    o.frames = 2;
    o.paced = false;
    std::string sdlText, deviceText;
    o.afterStep = [&](int64_t frame) {
        if (frame == 1) {
            engine::Device::SetClipboard("CODE42");
            char* t = SDL_GetClipboardText();
            sdlText = t ? t : "";
            SDL_free(t);
            SDL_SetClipboardText("copied elsewhere");
            deviceText = engine::Device::GetClipboard();
        }
    };
    const engine::WindowRunResult r = engine::RunWindowLoop(world, o);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(sdlText, "CODE42");
    EXPECT_EQ(deviceText, "copied elsewhere");
    EXPECT_EQ(engine::Device::GetClipboard(), "CODE42");  // the window's services are gone with it
}

}  // namespace

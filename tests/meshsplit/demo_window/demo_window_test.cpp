// The splitter demo executable in a window under Xvfb: a scripted swipe down
// across the box leaves two pieces drawn apart, with the background showing
// between them where the box was whole before.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/window_viewport.h"

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
};
std::ostream& operator<<(std::ostream& o, const Rgb& c) { return o << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")"; }

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The demo's screen is 1280 x 800 pixels (origin bottom-left). Its camera
// sits 10 units in front of the shapes with a 60 degree field of view, 69.3
// pixels per unit there; the box's centre, at (-2.6, 1.55), is drawn at:
constexpr float kBoxX = 460, kBoxY = 507;
// The background colour of the scene's camera.
const Rgb kBackground{33, 38, 51};

bool IsBackground(const Rgb& c) {
    return std::abs(c.r - kBackground.r) <= 6 && std::abs(c.g - kBackground.g) <= 6 &&
           std::abs(c.b - kBackground.b) <= 6;
}
// The box's orange, lit or in shade.
bool IsBox(const Rgb& c) { return c.r > c.g + 20 && c.g > c.b && c.r > 60; }

class SplitterDemoWindow : public ::testing::Test {
protected:
    void SetUp() override {
        exe_ = std::string(HC_BINARY_DIR) + "/bin/splitter-demo";
        dir_ = testing::TempDir() + "splitter_demo_window_test";
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Runs the demo for `frames` frames under a fresh Xvfb, with `script`
    // as its pointer input when given; false with the log when it failed.
    bool Run(const std::string& name, int frames, const std::string& script, std::string* log) {
        std::string input;
        if (!script.empty()) {
            std::ofstream(dir_ + "/" + name + ".txt") << script;
            input = " --input '" + dir_ + "/" + name + ".txt'";
        }
        const std::string logPath = dir_ + "/" + name + ".log";
        const std::string cmd = "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 SDL_AUDIODRIVER=dummy "
                                "xvfb-run -a -s '-screen 0 1280x1024x24' '" +
                                exe_ + "' --frames " + std::to_string(frames) + input + " --screenshot '" + dir_ + "/" +
                                name + ".bmp' > '" + logPath + "' 2>&1";
        const int rc = std::system(cmd.c_str());
        *log = ReadText(logPath);
        return rc == 0;
    }

    // The screenshot's pixel at a point of the demo's screen.
    Rgb At(const std::string& name, engine::Vec2 screen) {
        SDL_Surface* loaded = SDL_LoadBMP((dir_ + "/" + name + ".bmp").c_str());
        if (!loaded) {
            ADD_FAILURE() << "no screenshot " << name << ": " << SDL_GetError();
            return {-1, -1, -1};
        }
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
        SDL_FreeSurface(loaded);
        const auto vp = engine::WindowViewport::Fit(1280, 800, static_cast<float>(s->w), static_cast<float>(s->h));
        const engine::Vec2 p = vp.ScreenToWindow(screen);
        const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<int>(p.y) * s->pitch;
        const uint32_t v = reinterpret_cast<const uint32_t*>(row)[static_cast<int>(p.x)];
        SDL_FreeSurface(s);
        return {static_cast<int>(v >> 24), static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255)};
    }

    std::string exe_, dir_;
};

TEST_F(SplitterDemoWindow, ASwipeAcrossTheBoxLeavesTwoPiecesDrawnApart) {
    if (!std::filesystem::exists(exe_)) GTEST_SKIP() << "no demo executable at " << exe_;
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run (Debian package xvfb)";
    std::string log;
    ASSERT_TRUE(Run("before", 20, "", &log)) << log;
    // Straight down through the box's centre, over ten frames.
    const std::string swipe = "10 down 460 720\n12 move 460 640\n14 move 460 540\n16 move 460 460\n"
                              "18 move 460 440\n20 move 460 420\n22 up 460 420\n";
    ASSERT_TRUE(Run("after", 40, swipe, &log)) << log;
    EXPECT_NE(log.find("5 pieces"), std::string::npos) << "the box in two, the other shapes whole:\n" << log;

    for (const float y : {kBoxY - 30, kBoxY, kBoxY + 30}) {
        SCOPED_TRACE("y " + std::to_string(y));
        // Beside the swipe's line (8 pixels wide), where the box was whole.
        for (const float dx : {-8.0f, 8.0f}) {
            const Rgb before = At("before", {kBoxX + dx, y}), after = At("after", {kBoxX + dx, y});
            EXPECT_TRUE(IsBox(before)) << before;
            EXPECT_TRUE(IsBackground(after)) << "the gap between the pieces " << after;
        }
        // Farther out on each side: a piece.
        for (const float dx : {-45.0f, 45.0f}) {
            const Rgb after = At("after", {kBoxX + dx, y});
            EXPECT_TRUE(IsBox(after)) << "a piece " << after;
        }
    }
    // The swipe's line is drawn, green, over the scene.
    const Rgb line = At("after", {kBoxX, kBoxY + 150});
    EXPECT_GT(line.g, 200) << line;
    EXPECT_LT(line.r, 60) << line;
}

}  // namespace

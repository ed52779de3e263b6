// Window tests of the preview host: the colour of one pixel of the phone screen (screen pixels of the
// 1080 x 1920 canvas, origin bottom-left) as the window drew it.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/standalone/window_renderer.h"
#include "engine/store/store.h"
#include "sdk/loom.h"

namespace previewtest {

// The preview app's setting for one test: a fresh data directory of its own (removed at the end), the phone
// screen and the main-thread queue.
class PreviewSetting {
public:
    PreviewSetting() {
        std::string dir = "/tmp/hc-mmo-preview-XXXXXX";
        if (::mkdtemp(dir.data())) dir_ = dir;
        if (!dir_.empty()) engine::SetDataDirectory(dir_);
        engine::Input::SetScreenSize(1080, 1920);
        Loom::Initialize();
    }
    ~PreviewSetting() {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    bool ok() const { return !dir_.empty(); }

private:
    std::string dir_;
};

struct Rgb {
    int r = -1, g = -1, b = -1;
};
inline std::ostream& operator<<(std::ostream& o, const Rgb& c) {
    return o << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline Rgb PixelAt(engine::WindowRenderer& r, engine::Vec2 screen) {
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    if (!r.ReadPixels(&px, &w, &h) || px.empty()) return {};
    const engine::Vec2 p = r.viewport().ScreenToWindow(screen);
    const int x = std::clamp(static_cast<int>(p.x), 0, w - 1), y = std::clamp(static_cast<int>(p.y), 0, h - 1);
    const uint32_t v = px[static_cast<size_t>(y) * w + x];
    return {static_cast<int>(v >> 24), static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255)};
}

inline bool Greenish(const Rgb& c) { return c.g > c.r + 40 && c.g > c.b + 20; }

}  // namespace previewtest

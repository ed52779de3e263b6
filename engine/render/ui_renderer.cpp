/*
 * Computes UI geometry and label text without keeping any state between calls. FillPolygon cuts
 * the filled part out of a unit square, using SquareExit to find where a radial sweep's two edges
 * meet the border. Its points are in the same unit coordinates that MapUnitToQuad places on a
 * quad. PlainText is independent of both and filters a string in one pass.
 */
#include "engine/render/ui_renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Where a ray from `c` at angle `a` (radians, 0 = +x, counter-clockwise) leaves the unit square.
Vec2 SquareExit(Vec2 c, float a) {
    const Vec2 d{std::cos(a), std::sin(a)};
    float t = 1e9f;
    // Near-zero components are skipped: cos of a float pi/2 is about -4e-8, and from a centre at x
    // = 0 that would give t = 0 and end the ray at its start.
    if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    Vec2 p = c + d * t;
    return {std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)};
}

}  // namespace

std::vector<Vec2> FillPolygon(FillMethod method, int origin, bool clockwise, float amount) {
    // std::clamp passes NaN through, so NaN is turned into 0 first and shows nothing.
    amount = std::clamp(std::isnan(amount) ? 0.0f : amount, 0.0f, 1.0f);
    if (amount <= 0) return {};
    switch (method) {
        case FillMethod::Horizontal:
            if (origin == 1) return {{1 - amount, 0}, {1 - amount, 1}, {1, 1}, {1, 0}};
            return {{0, 0}, {0, 1}, {amount, 1}, {amount, 0}};
        case FillMethod::Vertical:
            if (origin == 1) return {{0, 1 - amount}, {0, 1}, {1, 1}, {1, 1 - amount}};
            return {{0, 0}, {0, amount}, {1, amount}, {1, 0}};
        default:
            break;
    }
    // Radial fills: a centre, the angle the sweep starts at and its full span.
    Vec2 centre{0.5f, 0.5f};
    float start = 0, span = 2 * kPi;
    // Wraps any origin into 0..3, negatives included: -1 becomes 3.
    const int o = ((origin % 4) + 4) % 4;
    if (method == FillMethod::Radial360) {
        const float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
        start = starts[o];
    } else if (method == FillMethod::Radial180) {
        span = kPi;
        const Vec2 centres[4] = {{0.5f, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0.5f}};
        centre = centres[o];
        // The sweep starts on the edge's one end and runs over the far side.
        const float cw[4] = {kPi, kPi / 2, 0, -kPi / 2};
        // Counter-clockwise starts at the clockwise sweep's other end, so both directions cover
        // the same half.
        start = clockwise ? cw[o] : cw[o] - kPi;
    } else {  // Radial90
        span = kPi / 2;
        const Vec2 centres[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        centre = centres[o];
        const float cw[4] = {kPi / 2, 0, -kPi / 2, kPi};
        start = clockwise ? cw[o] : cw[o] - kPi / 2;
    }
    // A full fill needs no sweep; the first corner is repeated to close the fan.
    if (amount >= 1) return {centre, {0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const float dir = clockwise ? -1.0f : 1.0f;
    const float sweep = span * amount;
    // Example: Radial360, origin 0, clockwise, amount 0.25 starts at -pi/2 and sweeps pi/2, giving
    // (0.5,0.5), (0.5,0), (0,0), (0,0.5).
    std::vector<Vec2> poly{centre};
    poly.push_back(SquareExit(centre, start));
    // The square's corners passed on the way, in sweep order.
    const Vec2 corners[4] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    std::vector<std::pair<float, Vec2>> passed;
    for (const Vec2& c : corners) {
        const Vec2 d = c - centre;
        // In Radial90 the centre is itself a corner and has no direction from there.
        if (glm::length(d) < 1e-6f) continue;
        float rel = (std::atan2(d.y, d.x) - start) * dir;
        rel = std::fmod(rel, 2 * kPi);
        if (rel < 0) rel += 2 * kPi;
        // Corners lying on the sweep's first or last ray are left out, since SquareExit already
        // supplies those points.
        if (rel > 1e-5f && rel < sweep - 1e-5f) passed.push_back({rel, c});
    }
    std::sort(passed.begin(), passed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& p : passed) poly.push_back(p.second);
    poly.push_back(SquareExit(centre, start + dir * sweep));
    return poly;
}

Vec2 MapUnitToQuad(const std::array<Vec2, 4>& c, Vec2 uv) {
    const Vec2 bottom = c[0] + (c[3] - c[0]) * uv.x;
    const Vec2 top = c[1] + (c[2] - c[1]) * uv.x;
    return bottom + (top - bottom) * uv.y;
}

// Tags are dropped one by one without matching pairs, and names are case-sensitive:
// "<size=40>Hi</size>" gives "Hi", while "<B>" stays.
std::string PlainText(const std::string& text, bool richText) {
    if (!richText || text.find('<') == std::string::npos) return text;
    static const char* const kTags[] = {"b", "i", "color", "size", "material", "quad"};
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string tag = text.substr(i + 1, close - i - 1);
                if (!tag.empty() && tag[0] == '/') tag.erase(0, 1);
                const size_t cut = tag.find('=');
                if (cut != std::string::npos) tag.resize(cut);
                bool known = false;
                for (const char* k : kTags) known = known || tag == k;
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only this one character is copied, so a known tag later inside an unknown one is still
        // found: "<x<b>" gives "<x".
        out += text[i++];
    }
    return out;
}

}  // namespace engine

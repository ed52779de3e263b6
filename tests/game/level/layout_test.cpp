// Layout of every screen in its states, headless on the shipped content, in
// each language: no two texts that a player sees overlap, no text or button
// leaves the 1080 x 1920 canvas, and every image shown has a sprite. Text
// extents come from the headless width estimate (engine/ui/text.h), aligned
// in their rectangles; a text covered by an opaque image drawn over it is
// not seen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "engine/ui/draw_list.h"
#include "engine/ui/ui.h"
#include "game/level/level_support.h"
#include "game/shop.h"

using gametest::LevelTest;

namespace {

constexpr float kCanvasW = 1080, kCanvasH = 1920;  // canvas units
constexpr float kSlack = 2;                        // canvas units of overlap or overhang forgiven

struct Box {
    float x0, y0, x1, y1;
    bool Overlaps(const Box& o) const {
        return std::min(x1, o.x1) - std::max(x0, o.x0) > kSlack && std::min(y1, o.y1) - std::max(y0, o.y0) > kSlack;
    }
    bool Contains(const Box& o) const { return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1; }
    bool InsideCanvas() const { return x0 >= -kSlack && y0 >= -kSlack && x1 <= kCanvasW + kSlack && y1 <= kCanvasH + kSlack; }
    // Slid wholly off the canvas (panels leave that way): not seen, so not cut either.
    bool OffCanvas() const { return x1 <= 0 || y1 <= 0 || x0 >= kCanvasW || y0 >= kCanvasH; }
};

std::ostream& operator<<(std::ostream& o, const Box& b) {
    return o << "[" << b.x0 << ", " << b.y0 << " .. " << b.x1 << ", " << b.y1 << "]";
}

Box BoundsOf(const engine::UiDrawItem& item) {
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const engine::Vec2& c : item.corners) {
        b.x0 = std::min(b.x0, c.x);
        b.y0 = std::min(b.y0, c.y);
        b.x1 = std::max(b.x1, c.x);
        b.y1 = std::max(b.y1, c.y);
    }
    return b;
}

// Where the glyphs of a label fall: its estimated extent (wrapped to its
// rectangle's width when it wraps), aligned in the rectangle.
Box TextBox(const engine::UiDrawItem& item, const engine::Text& t) {
    const Box r = BoundsOf(item);
    const float rw = r.x1 - r.x0, rh = r.y1 - r.y0;
    float w = t.preferredWidth(), h = t.preferredHeight();
    if (t.horizontalOverflow == engine::HorizontalWrapMode::Wrap && w > rw && rw > 0) {
        h *= std::ceil(w / rw);
        w = rw;
    }
    if (t.resizeTextForBestFit) {  // shrinks to fit
        w = std::min(w, rw);
        h = std::min(h, rh);
    }
    const int anchor = static_cast<int>(t.alignment);
    const int ha = anchor % 3, va = anchor / 3;  // 0 left / upper, 1 centre, 2 right / lower
    const float x0 = ha == 0 ? r.x0 : ha == 1 ? (r.x0 + r.x1 - w) / 2 : r.x1 - w;
    const float y1 = va == 0 ? r.y1 : va == 1 ? (r.y0 + r.y1 + h) / 2 : r.y0 + h;
    return {x0, y1 - h, x0 + w, y1};
}

// An image a player cannot see through: fully opaque and not a shade or a touch area.
bool Opaque(const engine::UiDrawItem& item) {
    auto* image = dynamic_cast<engine::Image*>(item.graphic);
    if (!image || !image->sprite || item.color.a < 0.99f) return false;
    const std::string& n = image->sprite->name;
    return n.find("dim") == std::string::npos && n.find("clear") == std::string::npos &&
           n.find("blood") == std::string::npos && n.find("hint") == std::string::npos &&
           n.find("toast") == std::string::npos;
}

std::string PathOf(const engine::Graphic* g) {
    std::string path;
    for (const engine::Transform* t = &g->transform(); t; t = t->parent())
        path = "/" + t->gameObject().name() + path;
    return path;
}

class LayoutTest : public LevelTest, public ::testing::WithParamInterface<std::string> {
protected:
    // Checks what the player sees now; `state` names it in failures.
    void CheckLayout(const std::string& state) {
        SCOPED_TRACE(state);
        const std::vector<engine::UiDrawItem> items = engine::CollectUiDrawList(*world);
        struct Seen {
            Box box;
            size_t index;
            const engine::Text* text;
        };
        std::vector<Seen> texts;
        for (size_t i = 0; i < items.size(); ++i) {
            const engine::UiDrawItem& item = items[i];
            if (!item.visible || item.color.a <= 0.01f || !item.graphic) continue;
            if (auto* t = dynamic_cast<engine::Text*>(item.graphic)) {
                if (t->text.empty()) continue;
                const Box b = TextBox(item, *t);
                if (b.OffCanvas()) continue;
                EXPECT_TRUE(b.InsideCanvas()) << PathOf(t) << " \"" << t->text << "\" leaves the canvas: " << b;
                texts.push_back({b, i, t});
            } else if (auto* image = dynamic_cast<engine::Image*>(item.graphic)) {
                EXPECT_NE(image->sprite, nullptr) << PathOf(image) << " is shown without a sprite";
                if (item.selectable && !BoundsOf(item).OffCanvas()) {
                    EXPECT_TRUE(BoundsOf(item).InsideCanvas()) << PathOf(image) << " leaves the canvas: " << BoundsOf(item);
                }
            }
        }
        EXPECT_FALSE(texts.empty()) << "nothing to read on this screen";
        auto covered = [&](const Seen& below, size_t above) {
            for (size_t k = below.index + 1; k < above; ++k)
                if (items[k].visible && Opaque(items[k]) && BoundsOf(items[k]).Contains(below.box)) return true;
            return false;
        };
        for (size_t a = 0; a < texts.size(); ++a)
            for (size_t b = a + 1; b < texts.size(); ++b) {
                if (!texts[a].box.Overlaps(texts[b].box) || covered(texts[a], texts[b].index)) continue;
                ADD_FAILURE() << PathOf(texts[a].text) << " \"" << texts[a].text->text << "\" " << texts[a].box
                              << " overlaps " << PathOf(texts[b].text) << " \"" << texts[b].text->text << "\" "
                              << texts[b].box;
            }
    }
};

TEST_P(LayoutTest, EveryScreenInEachStateKeepsItsTextsApartAndOnTheCanvas) {
    StartWith([](game::UserData& d) { d.LevelIndex = 2; });
    gametest::InLanguage language(GetParam());
    StepSeconds(0.5);
    CheckLayout("main page");
    Manager().settingUI->ShowUI();
    StepSeconds(0.5);
    CheckLayout("settings");
    Manager().settingUI->CloseMe();
    Manager().storeUI->ShowUI();
    StepSeconds(0.5);
    CheckLayout("store");
    Manager().storeUI->CloseMe();
    StepSeconds(0.5);

    Manager().StartGame();
    StepSeconds(0.5);
    CheckLayout("game screen with upgrades");
    Manager().ShopOpen();
    StepSeconds(0.5);
    CheckLayout("shop, skins");
    for (game::Shop* shop : world->FindObjectsOfType<game::Shop>()) shop->SwitchELEMENTS();
    StepSeconds(0.3);
    CheckLayout("shop, elements");
    for (game::Shop* shop : world->FindObjectsOfType<game::Shop>()) shop->Close();
    StepSeconds(0.5);
    Manager().ShowToast(engine::Localization::Get("ad_not_ready"));
    StepSeconds(0.3);
    CheckLayout("toast");
    StepSeconds(3);

    Manager().PlayGame();
    StepSeconds(1.5);
    CheckLayout("level");
    Over().ShowUI(true);
    StepSeconds(1);
    CheckLayout("victory");

    StartWith([](game::UserData& d) {
        d.LevelIndex = 2;
        d.LastWin = true;
    });
    Manager().jiangli->ShowUI();
    StepSeconds(1);
    CheckLayout("skill pop-up");

    StartWith([](game::UserData& d) { d.LevelIndex = 3; });
    PlayToFirstWave();
    StepSeconds(6);
    ASSERT_TRUE(Over().Ended());
    CheckLayout("defeat");

    StartWith([](game::UserData& d) { d.LevelIndex = 0; });
    PlayToFirstWave();
    CheckLayout("tutorial with its hint");
}

INSTANTIATE_TEST_SUITE_P(Languages, LayoutTest, ::testing::Values("Chinese", "English"),
                         [](const auto& info) { return info.param; });

}  // namespace

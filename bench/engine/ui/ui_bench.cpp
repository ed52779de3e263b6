// Cost of the UI's per-frame walks on a screen-like tree: panels of cells,
// each cell an image with a label, under masks and canvas groups.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace {

using namespace engine;

// Builds a canvas tree and times three operations on it: collecting the draw list, asking whether
// the pointer is over the UI, and stepping the whole world with a pointer move fed each frame.
// Screen owns the world and counts the graphics it adds, so results can be set against tree size.
// Input is shared by the whole process, so pointer moves must be fed after Screen is built, as its
// constructor resets it.
struct Screen {
    std::unique_ptr<World> world;
    int graphics = 0;

    explicit Screen(int panels) {
        RegisterUiTypes();
        Input::Reset();
        Input::SetScreenSize(1080, 1920);
        world = std::make_unique<World>();
        GameObject& root = world->CreateObject("Canvas");
        root.AddComponent<RectTransform>();
        root.AddComponent<Canvas>();
        for (int p = 0; p < panels; ++p) {
            GameObject& panel = Child(root, "Panel", {0, 0}, {1000, 1800});
            panel.AddComponent<Image>();
            panel.AddComponent<CanvasGroup>();
            panel.AddComponent<RectMask2D>();
            ++graphics;
            for (int c = 0; c < 20; ++c) {
                // Cells run diagonally, from (-400, -800) to (360, 720) at c = 19. The 80-unit
                // vertical step equals the cell height, so rows touch without overlapping.
                GameObject& cell = Child(panel, "Cell", {-400.0f + 40 * c, -800.0f + 80 * c}, {200, 80});
                cell.AddComponent<Image>();
                cell.AddComponent<Button>();
                GameObject& label = Child(cell, "Label", {0, 0}, {180, 60});
                label.AddComponent<Text>().text = "Cell";
                // Counts the cell's Image and the label's Text, not the Button. A panel therefore
                // adds 1 + 20 * 2 = 41, and 20 panels give 820.
                graphics += 2;
            }
        }
    }

    GameObject& Child(GameObject& parent, const char* name, Vec2 pos, Vec2 size) {
        GameObject& g = world->CreateObject(name);
        g.transform().SetParent(&parent.transform(), false);
        auto& rt = g.AddComponent<RectTransform>();
        rt.sizeDelta = size;
        rt.SetAnchoredPosition(pos);
        return g;
    }
};

void BM_CollectDrawList(benchmark::State& state) {
    Screen s(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(CollectUiDrawList(*s.world));
    state.counters["graphics"] = s.graphics;
    state.SetItemsProcessed(state.iterations() * s.graphics);
}
BENCHMARK(BM_CollectDrawList)->Arg(1)->Arg(5)->Arg(20);

void BM_PointerOverUi(benchmark::State& state) {
    Screen s(static_cast<int>(state.range(0)));
    Input::FeedPointerMove({540, 960});
    // Steps once with the pointer in place, at the centre of the 1080 by 1920 screen, so the loop
    // times the query alone.
    s.world->Step();
    for (auto _ : state) benchmark::DoNotOptimize(EventSystem::IsPointerOverUI());
    state.counters["graphics"] = s.graphics;
}
BENCHMARK(BM_PointerOverUi)->Arg(1)->Arg(5)->Arg(20);

void BM_FrameWithUi(benchmark::State& state) {
    Screen s(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Input::FeedPointerMove({540, 960});
        s.world->Step();
    }
    state.counters["graphics"] = s.graphics;
}
BENCHMARK(BM_FrameWithUi)->Arg(1)->Arg(5)->Arg(20);

}  // namespace

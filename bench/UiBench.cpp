// A full screen of 300 widgets (panels, labels, buttons, bars, icons) laid out and drawn into a
// DrawList2D each iteration, as one interface frame costs. Goal: under 1 ms of CPU.
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiAtlas.h"

#include <benchmark/benchmark.h>

namespace {

// Fifty rows of a sliced panel with five widgets each make the 300. The tree is built once before
// the timed loop, so the figure covers clearing the list and BuildDrawList, not creating objects.
void BM_UiLayoutAndDraw300(benchmark::State& state) {
    rs::Engine engine;
    rs::Input::SetScreenSize({720, 1280});
    auto* canvas = rs::GameObject::Create("Canvas")->AddComponent<rs::Canvas>();
    int made = 0;
    // A row adds one panel and up to five children, six in all, so row 49 brings made to exactly
    // 300. The inner loop tests made as well, so another total would stop partway through a row.
    for (int row = 0; made < 300; ++row) {
        auto* panel = rs::GameObject::Create("Row", &canvas->transform());
        panel->AddComponent<rs::RectLayout>()->Anchor({0.5f, 1}, {0, -40.f - 60.f * float(row)}, {1000, 56});
        auto* pi = panel->AddComponent<rs::Image>();
        pi->sprite = "Panel";
        pi->type = rs::Image::Type::Sliced;
        ++made;
        for (int k = 0; k < 5 && made < 300; ++k, ++made) {
            auto* w = rs::GameObject::Create("W", &panel->transform());
            // Widgets are 180 wide and 190 apart, which leaves 10 between neighbours; x runs from
            // 100 to 860 inside the 1000 wide panel.
            w->AddComponent<rs::RectLayout>()->Anchor({0, 0.5f}, {100.f + 190.f * float(k), 0}, {180, 50});
            switch (k) {
                case 0: w->AddComponent<rs::Text>()->text = "Crystals 1250"; break;
                case 1: {
                    auto* i = w->AddComponent<rs::Image>();
                    i->sprite = "Button";
                    i->type = rs::Image::Type::Sliced;
                    w->AddComponent<rs::Button>();
                    break;
                }
                case 2: {
                    auto* i = w->AddComponent<rs::Image>();
                    i->type = rs::Image::Type::Filled;
                    i->fillAmount = 0.6f;
                    break;
                }
                case 3: w->AddComponent<rs::Image>()->sprite = "Crystal"; break;
                default: {
                    auto* i = w->AddComponent<rs::Image>();
                    i->sprite = "Ring";
                    i->type = rs::Image::Type::Filled;
                    i->fillMethod = rs::Image::FillMethod::Radial360;
                    i->fillAmount = 0.7f;
                }
            }
        }
    }
    rs::DrawList2D list;
    for (auto _ : state) {
        list.Clear();
        rs::ui::BuildDrawList(list, {720, 1280});
        // Keeps the compiler from discarding a list that nothing else in the loop reads.
        benchmark::DoNotOptimize(list.cmds.data());
    }
    // The list is cleared on each pass, so this is the command count of the last frame, not a sum.
    state.counters["cmds"] = double(list.cmds.size());
}
BENCHMARK(BM_UiLayoutAndDraw300)->Unit(benchmark::kMicrosecond);

}  // namespace

// Drawing the interface atlas, which the first interface frame of a window waits for.
// Goal: a few milliseconds.
static void BM_UiAtlasBuild(benchmark::State& state) {
    // A new atlas each pass makes every iteration pay for the whole build; its destruction at the
    // end of the body is timed too.
    for (auto _ : state) {
        rs::UiAtlas atlas;
        benchmark::DoNotOptimize(atlas.image()->pixels().data());
    }
}
BENCHMARK(BM_UiAtlasBuild)->Unit(benchmark::kMillisecond);

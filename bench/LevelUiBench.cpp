// The level interface prefab drawn as a run sees it: the HUD with both crystal totals changing
// every frame (a crystal line being collected), and the result window over it. Goal: the HUD
// well under 1 ms of CPU per frame at 1080x2400.
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/io/Assets.h"
#include "engine/services/DataDir.h"
#include "engine/ui/Ui.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

void LevelUiFrames(benchmark::State& state, bool resultOpen) {
    std::string dir = rs::DataDir::UseTempDir();
    {
        rs::Engine engine;
        rs::Input::SetScreenSize({1080, 2400});
        rs::GameObject* ui = rs::Instantiate(rs::Assets::Prefab("prefabs/ui/LevelUI.json"));
        ui->setName("UI");
        if (resultOpen)
            for (const char* path : {"UI/Panel", "UI/Result", "UI/Result/Star1", "UI/Result/Star2", "UI/Result/Star3"})
                rs::GameObject::Find(path)->SetActive(true);
        rs::Text* usual = rs::GameObject::Find("UI/HUD/Crystals/Count")->GetComponent<rs::Text>();
        rs::Text* electro = rs::GameObject::Find("UI/HUD/Electro/Count")->GetComponent<rs::Text>();
        rs::DrawList2D list;
        rs::ui::BuildDrawList(list, {1080, 2400});  // the atlas and the font are built once, outside the timing
        int total = 1000;
        for (auto _ : state) {
            ++total;
            usual->text = std::to_string(total);
            electro->text = std::to_string(total / 10);
            list.Clear();
            rs::ui::BuildDrawList(list, {1080, 2400});
            benchmark::DoNotOptimize(list.cmds.data());
        }
        state.counters["cmds"] = double(list.cmds.size());
    }
    rs::DataDir::Reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void BM_LevelHudCountersChanging(benchmark::State& state) { LevelUiFrames(state, false); }
void BM_LevelResultWindowOverHud(benchmark::State& state) { LevelUiFrames(state, true); }
BENCHMARK(BM_LevelHudCountersChanging)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelResultWindowOverHud)->Unit(benchmark::kMicrosecond);

}  // namespace

// 200 two-layer animators stepping, as in a busy level (goal: under 0.3 ms a frame).
#include "engine/anim/AnimAssets.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

// Measures the cost of one animation step over a crowd of identical characters. The JSON texts are
// written out as asset files, loaded through the asset directory, and shared as one controller by
// every hero built in the setup. Only the stepping loop is timed; building the objects and
// removing the files fall outside it.
const char* kRun = R"({"length": 0.6, "curves": [
  {"path": "Body", "property": "position", "keys": [[0, [0,0,0]], [0.3, [0,0.1,0]], [0.6, [0,0,0]]]},
  {"path": "Body", "property": "rotation", "keys": [[0, [0,-5,0]], [0.3, [0,5,0]], [0.6, [0,-5,0]]]},
  {"path": "Body/LegL", "property": "rotation", "keys": [[0, [30,0,0]], [0.3, [-30,0,0]], [0.6, [30,0,0]]]},
  {"path": "Body/LegR", "property": "rotation", "keys": [[0, [-30,0,0]], [0.3, [30,0,0]], [0.6, [-30,0,0]]]},
  {"path": "Body/ArmL", "property": "rotation", "keys": [[0, [-20,0,0]], [0.3, [20,0,0]], [0.6, [-20,0,0]]]},
  {"path": "Body/ArmR", "property": "rotation", "keys": [[0, [20,0,0]], [0.3, [-20,0,0]], [0.6, [20,0,0]]]}]})";
// Both arms are keyed here and in the run clip, so the two layers overlap on them, while the gun
// is moved by this clip alone.
const char* kShoot = R"({"length": 0.4, "curves": [
  {"path": "Body/ArmL", "property": "rotation", "keys": [[0, [-80,0,0]], [0.1, [-90,0,0]], [0.4, [-80,0,0]]]},
  {"path": "Body/ArmR", "property": "rotation", "keys": [[0, [-80,0,0]], [0.1, [-90,0,0]], [0.4, [-80,0,0]]]},
  {"path": "Body/ArmR/Gun", "property": "position", "keys": [[0, [0,0,0]], [0.05, [0,0,-0.1]], [0.4, [0,0,0]]]}],
  "events": [{"t": 0.05, "name": "ShootEvent"}]})";
// The defaults 1 and 3 meet the conditions for Run and Shoot, and the benchmark never changes
// them, so neither layer is asked to go to the clipless Stay.
const char* kController = R"({
  "parameters": [{"name": "MainLayer", "type": "int", "default": 1}, {"name": "HandLayer", "type": "int", "default": 3},
                 {"name": "SpeedShoot", "type": "float", "default": 1.5}],
  "layers": [
    {"name": "MainLayer", "default": "Run", "states": [{"name": "Stay"}, {"name": "Run", "clip": "Run"}],
     "transitions": [{"from": "*", "to": "Stay", "when": ["MainLayer == 0"]}, {"from": "*", "to": "Run", "when": ["MainLayer == 1"]}]},
    {"name": "HandLayer", "default": "Shoot", "weight": 0.8,
     "states": [{"name": "Stay"}, {"name": "Shoot", "clip": "Shoot", "speedParam": "SpeedShoot"}],
     "transitions": [{"from": "*", "to": "Shoot", "when": ["HandLayer == 3"]}, {"from": "*", "to": "Stay", "when": ["HandLayer == 0"]}]}
  ]})";

void BM_Animators200TwoLayers(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "rs-anim-bench";
    std::filesystem::create_directories(dir);
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // the controller is loaded.
    std::ofstream(dir / "Run.clip.json") << kRun;
    std::ofstream(dir / "Shoot.clip.json") << kShoot;
    std::ofstream(dir / "Hero.controller.json") << kController;
    rs::AnimAssets::SetDirectory(dir);
    {
        rs::Engine engine;
        auto controller = rs::AnimAssets::Controller("Hero");
        long shots = 0;
        for (int i = 0; i < 200; ++i) {
            rs::GameObject* hero = rs::GameObject::Create("Hero");
            rs::GameObject* body = rs::GameObject::Create("Body", &hero->transform());
            for (const char* limb : {"LegL", "LegR", "ArmL", "ArmR"}) rs::GameObject::Create(limb, &body->transform());
            // The limbs must exist by now, as the gun hangs under ArmR to match the curve path
            // Body/ArmR/Gun.
            rs::GameObject::Create("Gun", body->transform().Find("ArmR"));
            auto* a = hero->AddComponent<rs::Animator>();
            a->SetController(controller);
            // Offsets run from 0 to 0.995 in steps of 0.005; hero 50 gets 0.25.
            a->Play("Run", 0, float(i) / 200.f);  // out of step, as real crowds are
            a->EventAction += [&shots](const std::string&, float) { ++shots; };
        }
        // The loop calls StepAll directly instead of running engine frames, so the time step is
        // set by hand.
        rs::Time::deltaTime = 1.f / 60;
        for (auto _ : state) rs::AnimationSystem::StepAll();
        benchmark::DoNotOptimize(shots);
    }
    // The engine and the controller handle have left scope before the assets are cleared.
    rs::AnimAssets::Clear();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Animators200TwoLayers)->Unit(benchmark::kMillisecond);

}  // namespace

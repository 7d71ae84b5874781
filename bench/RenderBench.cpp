// Frame cost of a busy scene at the phone resolution on the headless renderer: 2,000 instanced
// meshes and 1,000 particles. Counters report frames per second and draw calls.
#include "engine/core/Engine.h"
#include "engine/render/GL.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/RenderService.h"
#include "engine/render/Renderer.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>
#include <memory>

namespace {

using namespace rs;

// Owns the materials and particle sims, while the render queue receives only bare pointers to
// them. A BusyScene must therefore outlive every frame drawn from the queue it filled.
struct BusyScene {
    std::vector<std::unique_ptr<Material>> materials;
    std::vector<std::unique_ptr<ParticleSim>> sims;

    void Fill(RenderQueue& q) {
        q.Clear();
        q.camera.position = {0, 6, -8};
        q.camera.rotation = glm::quat(glm::radians(glm::vec3(22, 0, 0)));
        const glm::vec4 colors[] = {{0.42f, 0.8f, 0.29f, 1}, {0.91f, 0.85f, 0.69f, 1}, {0.9f, 0.2f, 0.3f, 1},
                                    {0.2f, 0.5f, 0.95f, 1}};
        // Slots 0 to 3 are the lit colours and slot 4 is the additive one; the indices used below
        // depend on this order.
        for (const auto& c : colors) materials.push_back(std::make_unique<Material>(Shading::Lit, c));
        materials.push_back(std::make_unique<Material>(Shading::Additive, glm::vec4(1, 0.6f, 0.2f, 1)));
        // The scale applies first and the translation after it, so an object is sized about its
        // own origin and its position is not scaled.
        auto at = [](glm::vec3 p, glm::vec3 s) { return glm::scale(glm::translate(glm::mat4(1), p), s); };
        q.meshes.push_back({Meshes::Get("Plane"), materials[0].get(), at({0, 0, 60}, {40, 1, 160}), glm::vec4(1), false});
        const char* meshes[] = {"Box", "Gem", "Cylinder", "Sphere"};
        // A hundred rows of twenty. Cycling four meshes against three materials gives twelve
        // combinations: i = 25 is a Gem with material 2 at x = -4.05, z = 3.2. Material 0 is kept
        // for the ground plane.
        for (int i = 0; i < 2000; ++i) {
            float x = float(i % 20) - 9.5f, z = 2.f + float(i / 20) * 1.2f;
            q.meshes.push_back({Meshes::Get(meshes[i % 4]), materials[1 + std::size_t(i % 3)].get(),
                                at({x * 0.9f, 0.4f, z}, glm::vec3(0.5f)), glm::vec4(1), true});
        }
        for (int s = 0; s < 10; ++s) {
            auto sim = std::make_unique<ParticleSim>();
            // No steady emission and no looping, so the burst is the sole source: 100 particles
            // from each of ten sims make the 1,000.
            sim->settings.rateOverTime = 0;
            sim->settings.bursts = {{0, 100, 1, 0}};
            sim->settings.looping = false;
            sim->settings.shape = EmitShape::Sphere;
            sim->settings.startLifetime = {5, 5};
            sim->settings.startSize = {0.2f, 0.5f};
            sim->settings.startColor = {1, 0.7f, 0.2f, 0.6f};
            glm::mat4 m = at({float(s % 5) * 2.f - 4.f, 1.5f, 6.f + float(s / 5) * 6.f}, glm::vec3(1));
            sim->Play();
            // Ten steps are about 0.17 s of a 5 s lifetime, enough for the particles to spread
            // while all are still alive.
            for (int k = 0; k < 10; ++k) sim->Simulate(1 / 60.f, m);
            q.particles.push_back({sim.get(), m, materials[4].get()});
            sims.push_back(std::move(sim));
        }
    }
};

void BM_RenderBusyScene(benchmark::State& state) {
    Engine engine;  // holds the render service
    Render::Options o;
    o.mode = Render::Mode::Headless;
    o.quality = int(state.range(0));
    std::string error;
    // Without a GL context the benchmark is reported as skipped with the reason, and it returns
    // before anything touches the queue or GL.
    if (!Render::Open(o, &error)) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    BusyScene scene;
    // Filled once, outside the timing, so every frame draws the same queue and the cost of
    // building it is not measured.
    scene.Fill(Render::Queue());
    std::uint8_t px[4];
    for (auto _ : state) {
        Render::DrawFrame();
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);  // wait for the frame to finish
        benchmark::DoNotOptimize(px);
    }
    const FrameStats& s = Render::Stats();
    // A rate divides the iterations by the measured time, which UseRealTime makes wall time, so
    // this is frames per second as a clock on the wall would show.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
    state.counters["instances"] = s.instances;
    state.counters["particles"] = s.particles;
    // The picture is taken after the timed loop and before Close, while the renderer is still
    // open.
    if (const char* shot = std::getenv("RS_BENCH_SHOT")) Render::Screenshot(shot);
    Render::Close();
}
// One run for each quality setting, 2, 1 and 0. Wall time is used because CPU time would miss the
// wait for the frame to finish.
BENCHMARK(BM_RenderBusyScene)->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

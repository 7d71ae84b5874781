/*
 * Times three engine basics: a frame over 10,000 updating components, the copy of a 50-object
 * prefab and the load of a 500-object scene from JSON text. Each uses the Trivial component, whose
 * reflected number and object reference give the copy and the loader both kinds of field to
 * handle.
 */
#include "engine/core/Engine.h"
#include "engine/io/JsonDoc.h"
#include "engine/io/SceneLoader.h"
#include "engine/reflect/Reflect.h"

#include <benchmark/benchmark.h>

using namespace rs;

namespace {
struct Trivial : Component {
    RS_COMPONENT(Trivial)
public:
    float x = 0;
    Ref<GameObject> other;
    static void Reflect(TypeBuilder<Trivial>& t) { t.Field("x", &Trivial::x).Field("other", &Trivial::other); }
    void Update() override { x += 1; }
};
RS_REGISTER(Trivial)
}  // namespace

// Goal: under 0.2 ms a frame.
static void Core_Frame10kComponents(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 10000; ++i) GameObject::Create("o")->AddComponent<Trivial>();
    // One untimed frame, so that work done only on the first frame stays out of the figures.
    engine.Frame(1 / 60.f);
    for (auto _ : state) engine.Frame(1 / 60.f);
}
BENCHMARK(Core_Frame10kComponents)->Unit(benchmark::kMicrosecond);

// Goal: under 50 us.
static void Core_Instantiate50ObjectPrefab(benchmark::State& state) {
    Engine engine;
    // The tree is built in the prefab store, apart from the engine's own scene. The root and 49
    // parts make the 50 objects, and each part refers back to the root.
    GameObject* root = GameObject::Create(engine.prefabStore(), "Prefab", nullptr);
    root->AddComponent<Trivial>();
    for (int i = 0; i < 49; ++i) {
        GameObject* c = GameObject::Create(engine.prefabStore(), "Part", &root->transform());
        c->AddComponent<Trivial>()->other = root;
    }
    for (auto _ : state) {
        GameObject* g = Instantiate(*root);
        benchmark::DoNotOptimize(g);
        state.PauseTiming();
        // Each copy is destroyed with the clock paused, so the scene stays the same size however
        // many iterations run.
        DestroyImmediate(g);
        state.ResumeTiming();
    }
}
BENCHMARK(Core_Instantiate50ObjectPrefab)->Unit(benchmark::kMicrosecond);

// Goal: under 30 ms.
static void Core_Load500ObjectScene(benchmark::State& state) {
    Json objs = Json::array();
    for (int i = 0; i < 500; ++i)
        objs.push_back({{"name", "Obj" + std::to_string(i)},
                        {"position", {i, 0, i * 2}},
                        {"components", {{{"type", "Trivial"}, {"x", i}, {"other", "Obj0"}}}}});
    std::string text = Json{{"objects", objs}}.dump(1);
    for (auto _ : state) {
        // Building and destroying the engine count towards the time here, as does parsing; only
        // the making of the text is left out.
        Engine engine;
        SceneLoader::LoadInto(engine.scene(), JsonDoc::Parse(text, "bench.json"));
        benchmark::DoNotOptimize(engine.scene().objects().size());
    }
}
BENCHMARK(Core_Load500ObjectScene)->Unit(benchmark::kMillisecond);

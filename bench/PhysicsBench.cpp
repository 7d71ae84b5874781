// One fixed step of a 500-collider scene through our layer and through Bullet directly, and a
// step over 2,000 idle triggers. The scene is rebuilt every kStepsPerScene steps so bodies are
// falling, landing and crossing triggers rather than all asleep.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr float kDt = 0.02f;
constexpr int kStepsPerScene = 200;

// 200 dynamic (alternating boxes and spheres), 250 static solids (a 10×10 floor of tiles and 150
// posts), 50 static triggers among them.
struct Layout {
    struct Item {
        glm::vec3 pos;
        glm::vec3 size;  // box full extents; x is the radius for spheres
        bool sphere, dynamic, trigger;
    };
    std::vector<Item> items;
    Layout() {
        // Tiles 4 wide at a spacing of 4 leave no gaps: centres run from -18 to 18, so the floor
        // spans -20 to 20 and its top lies at height 0.
        for (int x = 0; x < 10; ++x)
            for (int z = 0; z < 10; ++z)
                items.push_back({{x * 4.0f - 18, -0.5f, z * 4.0f - 18}, {4, 1, 4}, false, false, false});
        // Ten rows of fifteen, each post 1 high and centred at 0.5, so it stands on the floor. The
        // last, i = 149, is at x = 14 * 2.5 - 18 = 17 and z = 9 * 3.7 - 17 = 16.3.
        for (int i = 0; i < 150; ++i)
            items.push_back({{float(i % 15) * 2.5f - 18, 0.5f, float(i / 15) * 3.7f - 17}, {0.3f, 1, 0.3f}, false, false, false});
        // Ten by five boxes reaching from the floor to height 3, which is where the lowest bodies
        // start, so falling bodies pass into them.
        for (int i = 0; i < 50; ++i)
            items.push_back({{float(i % 10) * 3.6f - 17, 1.5f, float(i / 10) * 7.0f - 16}, {2, 3, 2}, false, false, true});
        // Ten layers of twenty, 1.2 apart, with centres from height 3 to 13.8. As 7 and 20 share
        // no factor, i * 7 % 20 gives each body of a layer its own z: i = 1 lands at x = -15.2, z
        // = -4.4. Body i + 20 has the same x and z as body i, so the layers form columns that pile
        // up as they land.
        for (int i = 0; i < 200; ++i) {
            glm::vec3 p{float(i % 20) * 1.8f - 17, 3.0f + float(i / 20) * 1.2f, float((i * 7) % 20) * 1.8f - 17};
            items.push_back({p, i % 2 ? glm::vec3(0.6f) : glm::vec3(0.35f), i % 2 == 0, true, false});
        }
    }
};

// Receives the trigger and collision events, so the layer's step includes the cost of delivering
// them to components.
class Counter : public rs::Component {
    RS_COMPONENT(Counter)
public:
    int n = 0;
    void OnTriggerEnter(rs::Collider&) override { ++n; }
    void OnTriggerStay(rs::Collider&) override { ++n; }
    void OnCollisionEnter(const rs::Collision&) override { ++n; }
};

void BuildEngineScene(const Layout& l) {
    for (const auto& it : l.items) {
        rs::GameObject* go = rs::GameObject::Create("item");
        go->transform().setPosition(it.pos);
        // The trigger flag is set on boxes only, which is enough because every sphere in Layout is
        // a dynamic solid. Floor tiles and posts get a collider alone, with no Rigidbody or
        // Counter.
        if (it.sphere) {
            go->AddComponent<rs::SphereCollider>()->setRadius(it.size.x);
        } else {
            auto* b = go->AddComponent<rs::BoxCollider>();
            b->setSize(it.size);
            b->setIsTrigger(it.trigger);
        }
        if (it.dynamic) go->AddComponent<rs::Rigidbody>();
        if (it.trigger || it.dynamic) go->AddComponent<Counter>();
    }
}

void Physics_Engine(benchmark::State& state) {
    Layout layout;
    auto engine = std::make_unique<rs::Engine>();
    BuildEngineScene(layout);
    int steps = 0;
    for (auto _ : state) {
        // The count goes up before the test, so the first scene is replaced after 199 steps and
        // later ones after 200. The old engine is destroyed before the next is made, because
        // GameObject::Create and Physics::Simulate name no engine and must not find two alive.
        if (++steps % kStepsPerScene == 0) {
            state.PauseTiming();
            engine.reset();
            engine = std::make_unique<rs::Engine>();
            BuildEngineScene(layout);
            state.ResumeTiming();
        }
        rs::Physics::Simulate(kDt);
    }
    engine.reset();
}
BENCHMARK(Physics_Engine)->Name("Physics/Engine")->Unit(benchmark::kMicrosecond);

// The same world straight on Bullet: the usual setup, triggers as no-response objects.
struct RawWorld {
    // Member order matters: members are destroyed in reverse, so the world goes before the solver,
    // broadphase, dispatcher and configuration it points to, and bodies and objects go before
    // their shapes.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    explicit RawWorld(const Layout& l) {
        world.setGravity(btVector3(0, btScalar(-9.81), 0));
        for (const auto& it : l.items) {
            std::unique_ptr<btCollisionShape> s;
            if (it.sphere) s = std::make_unique<btSphereShape>(it.size.x);
            else s = std::make_unique<btBoxShape>(btVector3(it.size.x, it.size.y, it.size.z) * btScalar(0.5));
            btTransform t(btQuaternion::getIdentity(), btVector3(it.pos.x, it.pos.y, it.pos.z));
            if (it.dynamic) {
                // Inertia comes from the shape for a mass of 1; left at zero, the body would not
                // rotate. There is no motion state, so the transform is set on the body itself,
                // before it joins the world.
                btVector3 inertia;
                s->calculateLocalInertia(1, inertia);
                btRigidBody::btRigidBodyConstructionInfo ci(1, nullptr, s.get(), inertia);
                auto b = std::make_unique<btRigidBody>(ci);
                b->setWorldTransform(t);
                // Continuous collision starts once a body moves more than 0.15 in a step, which at
                // 0.02 s is 7.5 m/s, reached after a fall of about 2.9 m. The upper layers fall
                // further than that.
                b->setCcdMotionThreshold(btScalar(0.15));
                b->setCcdSweptSphereRadius(btScalar(0.25));
                world.addRigidBody(b.get());
                bodies.push_back(std::move(b));
            } else {
                auto o = std::make_unique<btCollisionObject>();
                o->setCollisionShape(s.get());
                o->setWorldTransform(t);
                o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                     (it.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
                // Static objects are masked off from one another, so the touching tiles, posts and
                // triggers form no pairs and only moving bodies cost collision work.
                world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                         btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
                objects.push_back(std::move(o));
            }
            // The body or object holds a bare pointer to the shape. Moving the owning pointer into
            // the vector leaves the shape's address unchanged, so that pointer stays valid.
            shapes.push_back(std::move(s));
        }
    }
    // The vectors are declared after the world and are freed before it, so everything is taken out
    // of the world first; otherwise it would be left holding pointers to freed bodies.
    ~RawWorld() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
};

void Physics_RawBullet(benchmark::State& state) {
    Layout layout;
    auto raw = std::make_unique<RawWorld>(layout);
    int steps = 0;
    for (auto _ : state) {
        if (++steps % kStepsPerScene == 0) {
            state.PauseTiming();
            raw.reset();
            raw = std::make_unique<RawWorld>(layout);
            state.ResumeTiming();
        }
        // With zero substeps Bullet advances by exactly the time passed in, one step per call,
        // instead of saving time up and interpolating. That matches one Simulate(kDt) of the
        // layer.
        raw->world.stepSimulation(kDt, 0, kDt);
    }
}
BENCHMARK(Physics_RawBullet)->Name("Physics/RawBullet")->Unit(benchmark::kMicrosecond);

// The layer's cost as one figure: whole scenes (kStepsPerScene steps from a fresh build) run
// through our layer and through Bullet in turn, so a busy machine slows both alike; the ratio of
// the median scene times is reported (goal: 1.1 or less).
void Physics_LayerRatio(benchmark::State& state) {
    Layout layout;
    using Clock = std::chrono::steady_clock;
    std::vector<double> ours, raw;
    for (auto _ : state) {
        {
            // Building and tearing down stay outside the clock readings, and the block ends the
            // engine's life before the raw world is made. Each timed stretch is 200 steps of 0.02
            // s, or 4 s of simulated time.
            auto engine = std::make_unique<rs::Engine>();
            BuildEngineScene(layout);
            auto start = Clock::now();
            for (int i = 0; i < kStepsPerScene; ++i) rs::Physics::Simulate(kDt);
            ours.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        {
            auto world = std::make_unique<RawWorld>(layout);
            auto start = Clock::now();
            for (int i = 0; i < kStepsPerScene; ++i) world->world.stepSimulation(kDt, 0, kDt);
            raw.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    // Takes its vector by value because nth_element reorders it. The vector must not be empty; for
    // the 15 samples registered below, index 7 is the true middle.
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    double o = median(ours), r = median(raw);
    // Milliseconds per scene to microseconds per step: a median of 100 ms over 200 steps gives
    // 500.
    state.counters["us_per_step_layer"] = o * 1000.0 / kStepsPerScene;
    state.counters["us_per_step_raw"] = r * 1000.0 / kStepsPerScene;
    state.counters["ratio"] = o / r;
}
BENCHMARK(Physics_LayerRatio)->Name("Physics/LayerRatio")->Unit(benchmark::kMillisecond)->Iterations(15);

void Physics_IdleTriggers(benchmark::State& state) {
    auto engine = std::make_unique<rs::Engine>();
    for (int i = 0; i < 2000; ++i) {
        rs::GameObject* go = rs::GameObject::Create("trigger");
        // A grid of 50 by 40 at a spacing of 3, so x runs from 0 to 147 and z from 0 to 117, all
        // at height 0.
        go->transform().setPosition({float(i % 50) * 3.0f, 0, float(i / 50) * 3.0f});
        auto* b = go->AddComponent<rs::BoxCollider>();
        b->setIsTrigger(true);
        go->AddComponent<Counter>();
    }
    // Something moving far from them, as in a level where the hero is elsewhere.
    rs::GameObject* mover = rs::GameObject::Create("mover");
    mover->transform().setPosition({0, 50, 0});
    mover->AddComponent<rs::SphereCollider>();
    auto* rb = mover->AddComponent<rs::Rigidbody>();
    // Without gravity the mover keeps its height of 50 and drifts 0.02 along x per step. It never
    // falls among the triggers, so no scene rebuild is needed.
    rb->setUseGravity(false);
    rb->setVelocity({1, 0, 0});
    for (auto _ : state) rs::Physics::Simulate(kDt);
    engine.reset();
}
BENCHMARK(Physics_IdleTriggers)->Name("Physics/IdleTriggers2000")->Unit(benchmark::kMicrosecond);

}  // namespace

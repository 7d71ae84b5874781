/*
 * Pins down when the engine calls a component's callbacks: at creation, frame by frame, when an
 * object or its parent is switched off and on, and on destruction. Probe writes each call as
 * "id.Callback" into the shared g_log. A test drives engine.Frame by hand and compares Log(),
 * which joins the lines and empties the list, so a check sees what happened since the last one.
 * Time::timeScale sets how fast game time runs against the 1/60 s frames.
 */
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rs;

namespace {
std::vector<std::string> g_log;

class Probe : public Component {
    RS_COMPONENT(Probe)
public:
    std::string id = "?";
    std::function<void(Probe&)> onUpdate;
    std::function<void(Probe&)> onStart;
    static void Reflect(TypeBuilder<Probe>& t) { t.Field("id", &Probe::id); }
    void Awake() override { g_log.push_back(id + ".Awake"); }
    void OnEnable() override { g_log.push_back(id + ".OnEnable"); }
    void OnDisable() override { g_log.push_back(id + ".OnDisable"); }
    void Start() override {
        g_log.push_back(id + ".Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        g_log.push_back(id + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    void OnDestroy() override { g_log.push_back(id + ".OnDestroy"); }
};
RS_REGISTER(Probe)

// A probe on a new object of that name, logging under the same name from its Start on (its Awake,
// inside AddComponent, logs as "?").
Probe* MakeProbe(const std::string& id, Transform* parent = nullptr) {
    auto* p = GameObject::Create(id, parent)->AddComponent<Probe>();
    p->id = id;
    return p;
}

struct LifecycleTest : ::testing::Test {
    Engine engine;
    // The previous test's engine may log the end of its probes after that test's last check, so
    // the list is emptied here.
    void SetUp() override { g_log.clear(); }
    std::string Log() {
        std::string s;
        for (auto& l : g_log) s += (s.empty() ? "" : " ") + l;
        g_log.clear();
        return s;
    }
};
}  // namespace

TEST_F(LifecycleTest, AwakeAtCreationStartBeforeFirstUpdateInCreationOrder) {
    MakeProbe("a");
    MakeProbe("b");
    g_log.clear();
    engine.Frame(1 / 60.f);
    EXPECT_EQ(Log(), "a.Start b.Start a.Update b.Update");
    engine.Frame(1 / 60.f);
    EXPECT_EQ(Log(), "a.Update b.Update");
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateWaitsForNextFrame) {
    auto* a = MakeProbe("a");
    bool made = false;
    a->onUpdate = [&](Probe&) {
        if (made) return;
        made = true;
        MakeProbe("c");
    };
    engine.Frame(1 / 60.f);
    g_log.clear();
    engine.Frame(1 / 60.f);
    // c was made after the first frame's starts had run, so its Start opens the second frame, even
    // before the Update of the older a.
    EXPECT_EQ(Log(), "c.Start a.Update c.Update");
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndReactivationEnables) {
    auto* p = MakeProbe("p");
    auto* c = MakeProbe("c", &p->transform());
    engine.Frame(1 / 60.f);
    g_log.clear();
    p->gameObject().SetActive(false);
    EXPECT_EQ(Log(), "p.OnDisable c.OnDisable");
    EXPECT_FALSE(c->gameObject().activeInHierarchy());
    engine.Frame(1 / 60.f);
    EXPECT_EQ(Log(), "");
    // Changes the child's own flag while the parent is off; this logs nothing, since the probe is
    // already disabled.
    c->gameObject().SetActive(false);
    p->gameObject().SetActive(true);
    EXPECT_EQ(Log(), "p.OnEnable");  // the child stays off: its own flag is off
    c->gameObject().SetActive(true);
    EXPECT_EQ(Log(), "c.OnEnable");
}

TEST_F(LifecycleTest, CreatedInactiveAwakesOnFirstActivation) {
    auto* go = GameObject::Create("x");
    // Must come before AddComponent: on an active object Awake would run inside that call, before
    // id is set.
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>();
    p->id = std::string(1, 'x');  // not a literal: GCC 12 warns falsely (-Wstringop-overflow) on one here
    engine.Frame(1 / 60.f);
    EXPECT_EQ(Log(), "");
    go->SetActive(true);
    EXPECT_EQ(Log(), "x.Awake x.OnEnable");
    engine.Frame(1 / 60.f);
    EXPECT_EQ(Log(), "x.Start x.Update");
}

TEST_F(LifecycleTest, DestroyInsideCallbackTakesEffectAtEndOfFrame) {
    auto* a = MakeProbe("a");
    auto* b = MakeProbe("b");
    // A Ref goes empty when its object is destroyed, so a's Update in the second frame gets null
    // and destroys nothing.
    Ref<Probe> rb(b);
    a->onUpdate = [&](Probe&) {
        if (auto* p = rb.get()) Destroy(&p->gameObject());
    };
    g_log.clear();
    engine.Frame(1 / 60.f);
    // b was marked during a's Update: it is not updated any more, and goes at the end of the frame.
    EXPECT_EQ(Log(), "a.Start b.Start a.Update b.OnDisable b.OnDestroy");
    EXPECT_FALSE(rb);
    engine.Frame(1 / 60.f);
    EXPECT_EQ(Log(), "a.Update");
}

TEST_F(LifecycleTest, DestroyWithDelayUsesGameTime) {
    auto* a = MakeProbe("a");
    Ref<GameObject> r(&a->gameObject());
    Destroy(&a->gameObject(), 0.5f);
    // 29 / 60 = 0.483 s, just short of the delay. The two frames after the pause bring it to 31 /
    // 60 = 0.517 s; 30 frames would land on 0.5 itself, where float rounding could decide.
    for (int i = 0; i < 29; ++i) engine.Frame(1 / 60.f);
    EXPECT_TRUE(r);
    Time::timeScale = 0;
    for (int i = 0; i < 100; ++i) engine.Frame(1 / 60.f);
    EXPECT_TRUE(r) << "paused game time must hold a delayed destroy";
    Time::timeScale = 1;
    engine.Frame(1 / 60.f);
    engine.Frame(1 / 60.f);
    EXPECT_FALSE(r);
}

TEST_F(LifecycleTest, DestroyParentRemovesChildren) {
    auto* p = MakeProbe("p");
    auto* c = MakeProbe("c", &p->transform());
    Ref<GameObject> rc(&c->gameObject());
    Destroy(&p->gameObject());
    engine.Frame(1 / 60.f);
    EXPECT_FALSE(rc);
    EXPECT_TRUE(engine.scene().objects().empty());
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    int fixed = 0;
    struct F : Component {
        RS_COMPONENT(F)
    public:
        // Set right after AddComponent, before a frame runs; a fixed step would otherwise write
        // through null.
        int* n = nullptr;
        void FixedUpdate() override { ++*n; }
    };
    GameObject::Create("f")->AddComponent<F>()->n = &fixed;
    for (int i = 0; i < 60; ++i) engine.Frame(1 / 60.f);
    EXPECT_EQ(fixed, 50);  // one second at 0.02 s a step
    Time::timeScale = 0;
    for (int i = 0; i < 60; ++i) engine.Frame(1 / 60.f);
    EXPECT_EQ(fixed, 50);
    // 60 frames at half speed are 0.5 s of game time, which is 25 more steps: 50 + 25 = 75.
    Time::timeScale = 0.5f;
    for (int i = 0; i < 60; ++i) engine.Frame(1 / 60.f);
    EXPECT_EQ(fixed, 75);
}

TEST_F(LifecycleTest, ShutdownCallsOnDestroy) {
    MakeProbe("a");
    engine.Frame(1 / 60.f);
    g_log.clear();
    // Ends the objects at once, with no frame in between.
    engine.scene().Unload();
    EXPECT_EQ(Log(), "a.OnDisable a.OnDestroy");
}

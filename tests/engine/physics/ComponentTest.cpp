// Rigidbody, colliders and joints on scene objects: callbacks, transform sync, queries.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collision.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace rs;

// Where the Recorders write: the log of the running fixture, set in SetUp and null outside it.
// Recorder checks for null, so callbacks that come during tear-down are dropped.
std::vector<std::string>* g_log = nullptr;

// Writes "receiver:Event:other" for every callback it gets; optional reactions per event.
class Recorder : public Component {
    RS_COMPONENT(Recorder)
public:
    // Runs after the log line is written, so the line stands even when the reaction destroys one
    // of the two objects.
    std::function<void(Recorder&, Collider&)> onEnter;
    std::function<void(Recorder&, const Collision&)> onCollisionEnter;
    Collision lastCollision;

    void OnTriggerEnter(Collider& o) override {
        Log("TriggerEnter", o.gameObject().name());
        // Must stay the last statement: destroy_self_in_callback removes this very component
        // inside the call, so no member may be touched afterwards.
        if (onEnter) onEnter(*this, o);
    }
    void OnTriggerStay(Collider& o) override { Log("TriggerStay", o.gameObject().name()); }
    void OnTriggerExit(Collider& o) override { Log("TriggerExit", o.gameObject().name()); }
    void OnCollisionEnter(const Collision& c) override {
        Log("CollisionEnter", c.gameObject->name());
        // Kept so that a test can look at the contact after the step, and stored before the
        // reaction runs.
        lastCollision = c;
        if (onCollisionEnter) onCollisionEnter(*this, c);
    }
    void OnCollisionStay(const Collision& c) override { Log("CollisionStay", c.gameObject->name()); }

private:
    void Log(const char* what, const std::string& other) {
        if (g_log) g_log->push_back(gameObject().name() + ":" + what + ":" + other);
    }
};

// Folds runs of the same stay line into "line+".
std::string Fold(const std::vector<std::string>& lines) {
    // A stay line is dropped when it equals the last line shown, or when the last line shown was a
    // stay and the text already appears in the result. After an enter or exit one known stay is
    // shown again, and the known ones behind it are dropped. That is why create_in_callback
    // expects a second zone:TriggerStay:ball+ but no second ball:TriggerStay:zone+.
    std::string out, last;
    for (const std::string& l : lines) {
        // Looks for the word in the whole line, names included, so no object in these tests may
        // have "Stay" in its name.
        bool stay = l.find("Stay") != std::string::npos;
        std::string shown = stay ? l + "+" : l;
        if (stay && shown == last) continue;
        // Interleaved stays of two receivers fold too: "a:Stay:b+ b:Stay:a+" repeated once.
        if (stay && out.size() >= shown.size() && out.find(shown) != std::string::npos &&
            last.find("Stay") != std::string::npos)
            continue;
        if (!out.empty()) out += " ";
        out += shown;
        last = shown;
    }
    return out;
}

class PhysicsScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<Engine>();
        g_log = &log;
    }
    void TearDown() override {
        // Cleared before the engine goes, so objects dying with it add no lines. The engine is
        // reset here by hand because log is declared after it and would otherwise be destroyed
        // first.
        g_log = nullptr;
        engine.reset();
    }
    void Step(int n = 1) {
        // A frame as long as the fixed time step makes one physics step per call, so tests can
        // count in steps; one step is 0.02 s.
        for (int i = 0; i < n; ++i) engine->Frame(Time::fixedDeltaTime);
    }
    // Has no Rigidbody, so the volume stays where it is put, and events need a body to come to it.
    GameObject* Trigger(const char* name, glm::vec3 pos, glm::vec3 size = glm::vec3(1)) {
        GameObject* go = GameObject::Create(name);
        go->transform().setPosition(pos);
        auto* box = go->AddComponent<BoxCollider>();
        box->setSize(size);
        box->setIsTrigger(true);
        go->AddComponent<Recorder>();
        return go;
    }
    // Without gravity by default, so the ball keeps its height and its speed and its place after n
    // steps can be worked out by hand.
    GameObject* Ball(const char* name, glm::vec3 pos, glm::vec3 velocity, bool gravity = false) {
        GameObject* go = GameObject::Create(name);
        go->transform().setPosition(pos);
        go->AddComponent<SphereCollider>()->setRadius(0.25f);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->setUseGravity(gravity);
        rb->setVelocity(velocity);
        go->AddComponent<Recorder>();
        return go;
    }
    std::unique_ptr<Engine> engine;
    std::vector<std::string> log;
};

struct SceneCase {
    const char* name;
    // Gets the fixture and an empty function that it may fill. It takes the base class because
    // SceneEvents is declared further down, so the table's lambdas cast back; the cast holds
    // because Sequence passes itself.
    std::function<void(PhysicsScene&, std::function<void(int)>&)> setup;  // may set a per-step action
    int steps;
    const char* expected;
};

// The using lines make the protected helpers public, since the lambdas in the table stand outside
// the class and could not call them otherwise.
class SceneEvents : public PhysicsScene, public ::testing::WithParamInterface<SceneCase> {
public:
    using PhysicsScene::Ball;
    using PhysicsScene::Trigger;
    std::vector<std::string>& Log() { return log; }
};

TEST_P(SceneEvents, Sequence) {
    std::function<void(int)> each;
    GetParam().setup(*this, each);
    for (int i = 0; i < GetParam().steps; ++i) {
        // Runs before the step and counts from 0, so an action at i == 18 comes after 18 steps and
        // before the 19th.
        if (each) each(i);
        Step();
    }
    EXPECT_EQ(Fold(log), GetParam().expected);
}

// The ball crosses the 1 m trigger at the origin at 5 m/s: inside from about step 13 to 27.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneEvents,
    ::testing::Values(
        SceneCase{"enter_stay_exit",
                  [](PhysicsScene& s, auto&) {
                      // Half the box (0.5) plus the ball's radius (0.25) puts the ends of the
                      // overlap at x = -0.75 and 0.75. At 5 m/s a step moves the ball 0.1 m, so
                      // from -2 it is at -0.7 after 13 steps, just inside.
                      static_cast<SceneEvents&>(s).Trigger("zone", {0, 0, 0});
                      static_cast<SceneEvents&>(s).Ball("ball", {-2, 0, 0}, {5, 0, 0});
                  },
                  60,
                  "zone:TriggerEnter:ball ball:TriggerEnter:zone zone:TriggerStay:ball+ ball:TriggerStay:zone+ "
                  "zone:TriggerExit:ball ball:TriggerExit:zone"},
        SceneCase{"disable_trigger_mid_overlap",
                  [](PhysicsScene& s, auto& each) {
                      GameObject* zone = static_cast<SceneEvents&>(s).Trigger("zone", {0, 0, 0});
                      static_cast<SceneEvents&>(s).Ball("ball", {-2, 0, 0}, {5, 0, 0});
                      each = [zone](int i) {
                          // After 18 steps the ball is at x = -0.2, well inside. Just the collider
                          // goes off while the zone's object stays active, so both sides still
                          // hear the exit.
                          if (i == 18) zone->GetComponent<BoxCollider>()->setEnabled(false);
                      };
                  },
                  60,
                  "zone:TriggerEnter:ball ball:TriggerEnter:zone zone:TriggerStay:ball+ ball:TriggerStay:zone+ "
                  "zone:TriggerExit:ball ball:TriggerExit:zone"},
        SceneCase{"deactivate_ball_mid_overlap",
                  [](PhysicsScene& s, auto& each) {
                      static_cast<SceneEvents&>(s).Trigger("zone", {0, 0, 0});
                      GameObject* ball = static_cast<SceneEvents&>(s).Ball("ball", {-2, 0, 0}, {5, 0, 0});
                      each = [ball](int i) {
                          // Switches off the whole object and not one component, which is why the
                          // ball misses the exit that it hears in the case above.
                          if (i == 18) ball->SetActive(false);
                      };
                  },
                  60,
                  // The inactive side hears nothing more.
                  "zone:TriggerEnter:ball ball:TriggerEnter:zone zone:TriggerStay:ball+ ball:TriggerStay:zone+ "
                  "zone:TriggerExit:ball"},
        SceneCase{"destroy_other_in_callback",
                  [](PhysicsScene& s, auto&) {
                      GameObject* zone = static_cast<SceneEvents&>(s).Trigger("zone", {0, 0, 0});
                      static_cast<SceneEvents&>(s).Ball("ball", {-2, 0, 0}, {5, 0, 0});
                      // Destroy only marks the ball. The zone, which is not marked, still gets its
                      // exit once the ball has gone.
                      zone->GetComponent<Recorder>()->onEnter = [](Recorder&, Collider& other) {
                          Destroy(&other.gameObject());
                      };
                  },
                  // A marked object hears nothing more, so the ball gets no enter.
                  60, "zone:TriggerEnter:ball zone:TriggerExit:ball"},
        SceneCase{"destroy_self_in_callback",
                  [](PhysicsScene& s, auto&) {
                      GameObject* zone = static_cast<SceneEvents&>(s).Trigger("zone", {0, 0, 0});
                      static_cast<SceneEvents&>(s).Ball("ball", {-2, 0, 0}, {5, 0, 0});
                      zone->GetComponent<Recorder>()->onEnter = [](Recorder& self, Collider&) {
                          // Removes the zone while its own enter is being delivered, so the ball's
                          // half of the same pair has to be dropped afterwards.
                          DestroyImmediate(&self.gameObject());
                      };
                  },
                  60,
                  // Gone at once: the ball hears the exit, and never an enter from a dead zone.
                  "zone:TriggerEnter:ball ball:TriggerExit:zone"},
        SceneCase{"destroy_a_later_pair_in_callback",
                  [](PhysicsScene& s, auto&) {
                      // Both balls enter in one step; the first enter removes the second ball, whose
                      // own enter comes later in the same step and must then be skipped.
                      GameObject* zone = static_cast<SceneEvents&>(s).Trigger("zone", {0, 0, 0});
                      // The centres are 0.6 m apart and the radii add up to 0.5, so the balls
                      // never touch each other. Both lie within the zone's half width of 0.5, and
                      // with the same x and speed they enter in the same step.
                      static_cast<SceneEvents&>(s).Ball("first", {-2, 0, 0.3f}, {5, 0, 0});
                      static_cast<SceneEvents&>(s).Ball("second", {-2, 0, -0.3f}, {5, 0, 0});
                      zone->GetComponent<Recorder>()->onEnter = [](Recorder&, Collider& other) {
                          if (other.gameObject().name() != "first") return;
                          // The exit for the second ball is reported from inside this call, so it
                          // stands in the log before the first ball's own enter.
                          if (GameObject* second = GameObject::Find("second")) DestroyImmediate(second);
                      };
                  },
                  60,
                  "zone:TriggerEnter:first zone:TriggerExit:second first:TriggerEnter:zone zone:TriggerStay:first+ "
                  "first:TriggerStay:zone+ zone:TriggerExit:first first:TriggerExit:zone"},
        SceneCase{"create_in_callback",
                  [](PhysicsScene& s, auto&) {
                      // Twenty steps bring the ball from x = -2 to about 0, still inside the zone,
                      // so the expected text has no exit between the two.
                      GameObject* zone = static_cast<SceneEvents&>(s).Trigger("zone", {0, 0, 0});
                      static_cast<SceneEvents&>(s).Ball("ball", {-2, 0, 0}, {5, 0, 0});
                      zone->GetComponent<Recorder>()->onEnter = [](Recorder&, Collider& other) {
                          // Reacts to the ball alone, so the box created here could not set off
                          // another one.
                          if (other.gameObject().name() != "ball") return;
                          GameObject* extra = GameObject::Create("extra");
                          extra->transform().setPosition(other.transform().position());
                          auto* b = extra->AddComponent<BoxCollider>();
                          b->setIsTrigger(true);
                          b->setSize(glm::vec3(0.2f));
                          extra->AddComponent<Recorder>();
                      };
                  },
                  20,
                  // The new 0.2 m box sees the ball come in on the next step and leave two steps on.
                  "zone:TriggerEnter:ball ball:TriggerEnter:zone zone:TriggerStay:ball+ ball:TriggerStay:zone+ "
                  "ball:TriggerEnter:extra extra:TriggerEnter:ball zone:TriggerStay:ball+ ball:TriggerStay:extra+ "
                  "extra:TriggerStay:ball+ ball:TriggerExit:extra extra:TriggerExit:ball zone:TriggerStay:ball+"},
        SceneCase{"kinematic_moved_by_code_through_trigger",
                  [](PhysicsScene& s, auto& each) {
                      static_cast<SceneEvents&>(s).Trigger("zone", {0, 0, 0});
                      GameObject* k = static_cast<SceneEvents&>(s).Ball("kin", {-2, 0, 0}, {0, 0, 0});
                      k->GetComponent<Rigidbody>()->setIsKinematic(true);
                      // The same 0.1 m per step as the moving balls, but set through the
                      // transform; the body has no velocity of its own, so the events must come
                      // from the poses alone.
                      each = [k](int i) { k->transform().setPosition({-2.0f + 0.1f * float(i), 0, 0}); };
                  },
                  60,
                  "zone:TriggerEnter:kin kin:TriggerEnter:zone zone:TriggerStay:kin+ kin:TriggerStay:zone+ "
                  "zone:TriggerExit:kin kin:TriggerExit:zone"},
        SceneCase{"masked_layers_never_report",
                  [](PhysicsScene& s, auto&) {
                      GameObject* zone = static_cast<SceneEvents&>(s).Trigger("zone", {0, 0, 0});
                      GameObject* ball = static_cast<SceneEvents&>(s).Ball("ball", {-2, 0, 0}, {5, 0, 0});
                      // These two layers are kept apart, and that silences triggers too, not just
                      // contacts. The layers are set before the first step, long before the shapes
                      // could overlap.
                      zone->setLayer(LayerMask::NameToLayer("Player"));
                      ball->setLayer(LayerMask::NameToLayer("Debris"));
                  },
                  60, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsScene, CollisionCallbackSeesTheOtherSide) {
    GameObject* floor = GameObject::Create("floor");
    // The box is 1 m high, so a centre at -0.5 puts the floor's top at y = 0. A ball of radius
    // 0.25 then rests at y = 0.25.
    floor->transform().setPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->setSize({10, 1, 10});
    floor->AddComponent<Recorder>();
    GameObject* ball = Ball("ball", {0, 1, 0}, {0, 0, 0}, true);
    Step(60);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "floor:CollisionEnter:ball");
    EXPECT_EQ(log[1], "ball:CollisionEnter:floor");
    const Collision& seenByBall = ball->GetComponent<Recorder>()->lastCollision;
    EXPECT_EQ(seenByBall.gameObject, floor);
    // The floor has a collider but no Rigidbody, so there is none to hand over; a callback must
    // expect null here.
    EXPECT_EQ(seenByBall.rigidbody, nullptr);
    ASSERT_GT(seenByBall.contactCount(), 0);
    EXPECT_GT(seenByBall.GetContact(0).normal.y, 0.9f);  // from the floor towards the ball
    EXPECT_EQ(seenByBall.GetContact(0).thisCollider, ball->GetComponent<Collider>());
    EXPECT_GT(seenByBall.relativeVelocity.y, 3.0f);  // the floor "comes up" at the falling ball
    const Collision& seenByFloor = floor->GetComponent<Recorder>()->lastCollision;
    EXPECT_EQ(seenByFloor.rigidbody, ball->GetComponent<Rigidbody>());
    // The same contact seen from the other side: the normal points from the other object towards
    // the receiver, so its sign turns round.
    EXPECT_LT(seenByFloor.GetContact(0).normal.y, -0.9f);
    EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.05f);  // the pose came back to the transform
}

TEST_F(PhysicsScene, MovingTheTransformTeleports) {
    GameObject* ball = Ball("ball", {0, 0, 0}, {1, 0, 0});
    Step();
    ball->transform().setPosition({50, 0, 0});
    Step();
    // The step after the move starts at 50 and adds 1 m/s × 0.02 s = 0.02 m; the earlier position
    // plays no part.
    EXPECT_NEAR(ball->transform().position().x, 50.02f, 1e-3f);
    // The jump must not be read as motion: about 50 m in one step would come to 2500 m/s.
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().x, 1.0f, 1e-4f);
}

TEST_F(PhysicsScene, KinematicMovedByCodePushesDynamic) {
    GameObject* floor = GameObject::Create("floor");
    floor->transform().setPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->setSize({20, 1, 20});
    GameObject* crate = GameObject::Create("crate");
    crate->transform().setPosition({0, 0.5f, 0});
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>();
    GameObject* pusher = GameObject::Create("pusher");
    pusher->transform().setPosition({-3, 0.5f, 0});
    pusher->AddComponent<BoxCollider>();
    pusher->AddComponent<Rigidbody>()->setIsKinematic(true);
    // Lets the crate settle on the floor before the pusher sets off.
    Step(10);
    for (int i = 0; i < 50; ++i) {
        // 0.08 m per step is 4 m/s. Both boxes are 1 m wide and the crate is at x = 0, so they
        // meet when the pusher's centre reaches -1, at i = 25; the remaining steps push.
        pusher->transform().setPosition({-3.0f + 0.08f * float(i), 0.5f, 0});
        Step();
    }
    EXPECT_GT(crate->transform().position().x, 0.5f);
    EXPECT_NEAR(pusher->transform().position().x, -3.0f + 0.08f * 49, 1e-4f);  // kinematic keeps its pose
}

TEST_F(PhysicsScene, ChildCollidersFormOneBodyAndReportToIt) {
    GameObject* hero = GameObject::Create("hero");
    hero->AddComponent<CapsuleCollider>();
    hero->AddComponent<Rigidbody>()->setUseGravity(false);
    hero->AddComponent<Recorder>();
    GameObject* side = GameObject::Create("side", &hero->transform());
    side->transform().setLocalPosition({1, 0, 0});
    auto* vol = side->AddComponent<BoxCollider>();
    vol->setIsTrigger(true);
    vol->setSize(glm::vec3(0.5f));
    side->AddComponent<Recorder>();
    // The child has no Rigidbody of its own and belongs to the one on its parent, so its box moves
    // with the hero.
    EXPECT_EQ(vol->attachedRigidbody(), hero->GetComponent<Rigidbody>());

    GameObject* wall = GameObject::Create("wall");
    wall->transform().setPosition({1, 0, 3});
    wall->AddComponent<BoxCollider>()->setSize({0.2f, 2, 0.2f});
    // 0.1 m per step, so 40 steps cover 4 m, enough for the side volume to pass the wall at z = 3.
    hero->GetComponent<Rigidbody>()->setVelocity({0, 0, 5});
    Step(40);
    // The side volume went past the wall; the hero's body stayed clear of it.
    ASSERT_GE(log.size(), 3u);
    // The collider's own object hears the event first, then the object with the body. The wall has
    // no Recorder and so adds no line.
    EXPECT_EQ(log[0], "side:TriggerEnter:wall");
    EXPECT_EQ(log[1], "hero:TriggerEnter:wall");
    EXPECT_NEAR(side->transform().position().z, hero->transform().position().z, 1e-4f);
}

TEST_F(PhysicsScene, RemovingTheRigidbodyLeavesStaticColliders) {
    GameObject* ball = Ball("ball", {0, 2, 0}, {0, 0, 0}, true);
    Step(5);
    Destroy(ball->GetComponent<Rigidbody>());
    Step();  // removed at the end of this frame
    float y = ball->transform().position().y;
    Step(5);
    // Compared exactly: with the body gone nothing writes to the transform any more, so not even a
    // rounding error may appear.
    EXPECT_EQ(ball->transform().position().y, y);
    EXPECT_EQ(ball->GetComponent<Collider>()->attachedRigidbody(), nullptr);
    // The collider is still in the world at the place where the fall ended; a stale shape left
    // higher up would not be met here.
    EXPECT_EQ(Physics::OverlapSphere({0, y, 0}, 0.1f).size(), 1u);
}

TEST_F(PhysicsScene, QueriesAnswerWithComponents) {
    GameObject* a = GameObject::Create("a");
    a->transform().setPosition({0, 0, 2});
    a->AddComponent<BoxCollider>();
    GameObject* b = GameObject::Create("b");
    b->transform().setPosition({0, 0, 4});
    b->AddComponent<BoxCollider>();
    b->setLayer(LayerMask::NameToLayer("Enemy"));
    GameObject* skip = GameObject::Create("skip");
    skip->transform().setPosition({0, 0, 1});
    skip->AddComponent<BoxCollider>()->setSize(glm::vec3(0.2f));
    skip->setLayer(2);  // Ignore Raycast
    Step();  // layer changes reach the world on the next step

    RaycastHit hit;
    // skip is nearer, with its front face at z = 0.9, but the default mask leaves out its layer,
    // so a is the first hit.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, a->GetComponent<Collider>());
    EXPECT_EQ(hit.transform, &a->transform());
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    // The mask lets the ray pass through a and reach b behind it.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::GetMask({"Enemy"})));
    EXPECT_EQ(hit.collider, b->GetComponent<Collider>());
    // 1.2 m ends before a's face at 1.5 but goes beyond skip, so this also shows that skip is left
    // out.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 1.2f));
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 2u);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, Physics::Infinity, Physics::AllLayers).size(), 3u);
    // The sphere spans z from 2.4 to 3.6, while a ends at 2.5 and b begins at 3.5, so it reaches
    // 0.1 m into both.
    auto near = Physics::OverlapSphere({0, 0, 3}, 0.6f);
    ASSERT_EQ(near.size(), 2u);
    EXPECT_EQ(near[0], a->GetComponent<Collider>());
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 3}, 0.6f, LayerMask::GetMask({"Enemy"})).size(), 1u);
}

TEST_F(PhysicsScene, TriggersSkippedByQueriesWhenAsked) {
    Trigger("zone", {0, 0, 2});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10, Physics::AllLayers, QueryTriggerInteraction::Ignore));
    Physics::setQueriesHitTriggers(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    // The argument of the call wins over the global setting in both directions: Ignore above while
    // triggers were on, Collide here while they are off.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10, Physics::AllLayers, QueryTriggerInteraction::Collide));
}

TEST_F(PhysicsScene, ScaleAndCentreShapeTheCollider) {
    GameObject* go = GameObject::Create("box");
    go->transform().setLocalScale({2, 2, 2});
    auto* box = go->AddComponent<BoxCollider>();
    box->setCenter({0, 0, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 10}, {0, 0, -1}, hit));
    EXPECT_NEAR(hit.point.z, 3.0f, 1e-3f);  // centre 1 × scale 2, half size 0.5 × 2
    go->transform().setLocalScale({1, 1, 1});
    // The changed scale reaches the collider's shape with the next step; a query before it could
    // still meet the old size.
    Step();
    ASSERT_TRUE(Physics::Raycast({0, 0, 10}, {0, 0, -1}, hit));
    EXPECT_NEAR(hit.point.z, 1.5f, 1e-3f);
}

TEST_F(PhysicsScene, BreakableJointIsDestroyedWhenItBreaks) {
    GameObject* weight = GameObject::Create("weight");
    weight->AddComponent<BoxCollider>();
    weight->AddComponent<Rigidbody>()->setMass(10);
    // No connectedBody is set, so the joint holds the weight to the world.
    auto* j = weight->AddComponent<FixedJoint>();
    // Far below the load: 10 kg under ordinary gravity pulls with about 98 N, so the joint gives
    // way early in the ten steps.
    j->breakForce = 5;
    Step(10);
    // Asks the object again instead of using j, which points at a destroyed component once the
    // joint has broken.
    EXPECT_EQ(weight->GetComponent<FixedJoint>(), nullptr);
    EXPECT_LT(weight->transform().position().y, -0.05f);
}

TEST_F(PhysicsScene, HingeJointConnectsTwoBodies) {
    GameObject* post = GameObject::Create("post");
    post->AddComponent<BoxCollider>()->setSize(glm::vec3(0.2f));
    post->AddComponent<Rigidbody>()->setIsKinematic(true);
    GameObject* door = GameObject::Create("door");
    door->transform().setPosition({1, 0, 0});
    door->AddComponent<BoxCollider>()->setSize({1.5f, 0.1f, 0.1f});
    door->AddComponent<Rigidbody>();
    auto* h = door->AddComponent<HingeJoint>();
    h->connectedBody = post->GetComponent<Rigidbody>();
    // In the door's own space: its centre is at x = 1, so -1 puts the hinge at the origin, on the
    // post. With the axis along z the door swings down in the x-y plane.
    h->anchor = {-1, 0, 0};
    h->axis = {0, 0, 1};
    Step(50);
    // The centre stays 1 m from the hinge however far the door has swung; the next check tells
    // that it has swung at all.
    EXPECT_NEAR(glm::length(door->transform().position()), 1.0f, 0.05f);
    EXPECT_LT(door->transform().position().y, -0.3f);
}

TEST_F(PhysicsScene, FieldsAreReflectedForSceneFiles) {
    struct Row {
        const char* type;
        std::vector<const char*> fields;
    };
    // These are the names that scene files use, so renaming a field in its Reflect breaks such
    // files and fails here.
    const Row rows[] = {
        {"Rigidbody", {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "constraints"}},
        {"BoxCollider", {"isTrigger", "material", "center", "size"}},
        {"SphereCollider", {"isTrigger", "center", "radius"}},
        {"CapsuleCollider", {"radius", "height", "direction"}},
        {"MeshCollider", {"points"}},
        {"HingeJoint", {"connectedBody", "anchor", "axis", "breakForce", "useLimits", "minAngle", "maxAngle"}},
        {"CharacterJoint", {"swing1Limit", "swing2Limit", "twistLimit"}},
        {"FixedJoint", {"connectedBody", "breakForce"}},
    };
    for (const Row& r : rows) {
        const TypeInfo* t = reflect::Find(r.type);
        ASSERT_NE(t, nullptr) << r.type;
        for (const char* f : r.fields) EXPECT_NE(t->FindField(f), nullptr) << r.type << "." << f;
    }
    // A field read from a file before the object wakes shapes the body.
    GameObject* go = GameObject::Create("loaded");
    // Inactive until the fields are read, so the body is first made with the values from the file
    // and not with defaults that are changed later.
    go->SetActive(false);
    auto* rb = static_cast<Rigidbody*>(reflect::AddByName(*go, "Rigidbody"));
    // read wants a resolver for references; mass and isKinematic hold none, so one that finds
    // nothing will do.
    struct NoRefs : RefResolver {
        GameObject* Resolve(const std::string&) override { return nullptr; }
    } refs;
    rb->GetType().FindField("mass")->read(*rb, Json(4.0), refs);
    rb->GetType().FindField("isKinematic")->read(*rb, Json(true), refs);
    go->AddComponent<SphereCollider>();
    go->SetActive(true);
    // Asks the physics world and not the component, which shows that the value got through to the
    // simulation.
    EXPECT_EQ(Physics::world().Mass(rb->physicsId()), 4.0f);
    EXPECT_TRUE(Physics::world().IsKinematic(rb->physicsId()));
}

TEST_F(PhysicsScene, NewEngineGetsAFreshWorld) {
    Ball("ball", {0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Physics::world().bodyCount(), 1u);
    // The old engine has to go first: the assignment alone would build the new one while the old
    // one was still alive.
    engine.reset();
    engine = std::make_unique<Engine>();
    EXPECT_EQ(Physics::world().bodyCount(), 0u);
    GameObject* b = Ball("ball2", {0, 0, 0}, {1, 0, 0});
    Step();
    EXPECT_NEAR(b->transform().position().x, 0.02f, 1e-4f);  // the step hook runs in the new engine
}

TEST_F(PhysicsScene, ConvexMeshColliderRests) {
    GameObject* floor = GameObject::Create("floor");
    floor->transform().setPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->setSize({20, 1, 20});
    GameObject* rock = GameObject::Create("rock");
    rock->transform().setPosition({0, 2, 0});
    // A pyramid with its base at y = -0.5 in its own space, so at rest on the floor's top at y = 0
    // its origin is at 0.5.
    rock->AddComponent<MeshCollider>()->setPoints(
        {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}, {0, 0.5f, 0}});
    rock->AddComponent<Rigidbody>();
    Step(150);
    EXPECT_NEAR(rock->transform().position().y, 0.5f, 0.05f);
}

}  // namespace

namespace {

// Runs one scene in two engines, one after the other, and returns the final poses in a row: 20
// crates × 7 numbers = 140 floats for a run, 280 in all.
std::vector<float> RunSceneTwice() {
    std::vector<float> out;
    for (int run = 0; run < 2; ++run) {
        // Lives for one pass of the loop, so the second run starts with nothing left over from the
        // first.
        auto engine = std::make_unique<rs::Engine>();
        rs::GameObject* floor = rs::GameObject::Create("floor");
        floor->transform().setPosition({0, -0.5f, 0});
        floor->AddComponent<rs::BoxCollider>()->setSize({20, 1, 20});
        std::vector<rs::GameObject*> crates;
        for (int i = 0; i < 20; ++i) {
            rs::GameObject* c = rs::GameObject::Create("crate");
            // Crates of 0.8 m stand 1.1 m apart in height, so none overlap at the start. The
            // shifts in x and z make them land off centre, which gives many contacts where a
            // difference in order could show.
            c->transform().setPosition({0.3f * float(i % 4), 1.0f + 1.1f * float(i), 0.1f * float(i % 3)});
            c->AddComponent<rs::BoxCollider>()->setSize(glm::vec3(0.8f));
            c->AddComponent<rs::Rigidbody>();
            crates.push_back(c);
        }
        for (int s = 0; s < 200; ++s) engine->Frame(rs::Time::fixedDeltaTime);
        for (rs::GameObject* c : crates) {
            glm::vec3 p = c->transform().position();
            glm::quat q = c->transform().rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
    }
    return out;
}

TEST(PhysicsDeterminism, SameSceneSameStepsSameBits) {
    std::vector<float> both = RunSceneTwice();
    std::size_t half = both.size() / 2;
    // Compares bits and not values, so even 0 against -0 would fail; nearly equal is not enough
    // here.
    EXPECT_EQ(std::memcmp(both.data(), both.data() + half, half * sizeof(float)), 0);
}

}  // namespace

TEST_F(PhysicsScene, NonFiniteTransformNeverReachesTheWorld) {
    GameObject* ball = Ball("ball", {0, 0, 0}, {0, 0, 0});
    // Gives the world one good pose first, which the body can keep when the bad one is turned
    // away.
    Step();
    Log::StartCapture();
    ball->transform().setPosition({std::nanf(""), 0, 0});
    Step(3);
    auto lines = Log::Captured();
    Log::StopCapture();
    EXPECT_EQ(lines.size(), 1u);  // one line for the one bad move, not one per step
    // Reads the pose from the world, since the transform still holds the NaN that was set above.
    EXPECT_TRUE(std::isfinite(Physics::world().BodyPose(ball->GetComponent<Rigidbody>()->physicsId()).position.x));
    Log::StartCapture();
    ball->GetComponent<Rigidbody>()->AddForce({0, INFINITY, 0}, ForceMode::Impulse);
    // The force is refused inside the call, with no step needed. The count is 1 and not 2 because
    // StartCapture begins with an empty list.
    EXPECT_EQ(Log::Captured().size(), 1u);
    Log::StopCapture();
}

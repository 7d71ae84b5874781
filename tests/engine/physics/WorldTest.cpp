// The physics world without scene objects: events, continuous collision, queries, forces,
// joints and determinism.
#include "engine/core/Log.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace rs::phys;

namespace {

// Runs small scenes through a PhysicsWorld and checks what it reports. No world is shared between
// tests: each builds its own, steps it by a fixed 0.02 s and reads events, poses or velocities
// back, while the query tests ask without stepping at all. The event table works through
// SequenceCase, whose setup builds a scene and hands back a callback that runs before each step.
// Layer rules live outside the world in PhysicsLayers, so EventSequence resets them around every
// case.
constexpr float kDt = 0.02f;

// size holds full edge lengths: a box of size 1 at x = 2 spans 1.5 to 2.5. pos is relative to the
// body when one is given and to the world otherwise; body 0 makes a static collider.
ColliderDesc Box(glm::vec3 pos, glm::vec3 size, bool trigger = false, BodyId body = 0, int layer = 0) {
    ColliderDesc d;
    d.shape.type = ShapeType::Box;
    d.shape.size = size;
    d.pose.position = pos;
    d.isTrigger = trigger;
    d.body = body;
    d.layer = layer;
    return d;
}

// The pose stays at its default, which centres the ball on its body; the distances worked out in
// these tests count on that.
ColliderDesc Sphere(float radius, bool trigger = false, BodyId body = 0, int layer = 0) {
    ColliderDesc d;
    d.shape.type = ShapeType::Sphere;
    d.shape.radius = radius;
    d.isTrigger = trigger;
    d.body = body;
    d.layer = layer;
    return d;
}

// The body has no shape until a collider is added with the returned id. Zero angular drag keeps
// spin from being damped during a test.
BodyId Body(PhysicsWorld& w, glm::vec3 pos, bool gravity = true, bool kinematic = false, float mass = 1) {
    BodyDesc b;
    b.pose.position = pos;
    b.useGravity = gravity;
    b.isKinematic = kinematic;
    b.mass = mass;
    b.angularDrag = 0;
    return w.AddBody(b);
}

// With no default case, a compiler that warns about switches can point at a new enumerator without
// a name. Fold finds stays by the text "Stay", so the names must keep it.
const char* Name(ContactEventType t) {
    switch (t) {
        case ContactEventType::TriggerEnter: return "TriggerEnter";
        case ContactEventType::TriggerStay: return "TriggerStay";
        case ContactEventType::TriggerExit: return "TriggerExit";
        case ContactEventType::CollisionEnter: return "CollisionEnter";
        case ContactEventType::CollisionStay: return "CollisionStay";
        case ContactEventType::CollisionExit: return "CollisionExit";
    }
    return "?";
}

// Event names in order, a run of stays folded into "Stay+".
std::string Fold(const std::vector<std::string>& names) {
    // Enter, Stay, Stay, Exit becomes "Enter Stay+ Exit". A single stay also gets the plus, so the
    // number of stays is not checked, but a repeated enter or exit is kept and makes the
    // comparison fail.
    std::string out;
    std::string last;
    for (const std::string& n : names) {
        bool stay = n.find("Stay") != std::string::npos;
        std::string shown = stay ? n + "+" : n;
        if (stay && shown == last) continue;
        if (!out.empty()) out += " ";
        out += shown;
        last = shown;
    }
    return out;
}

// One row of the event table. name is also turned into the test's name, and expected is compared
// with the output of Fold, so an empty string asks for no events at all.
struct SequenceCase {
    const char* name;
    // Builds the scene; returns the step callback, run before every step with the step index.
    std::function<std::function<void(PhysicsWorld&, int, std::vector<std::string>&)>(PhysicsWorld&)> setup;
    int steps;
    const char* expected;
};

// Appends without clearing, so events returned by a call between steps and events of the steps
// themselves end up in one sequence, in the order they were recorded.
void Record(const std::vector<ContactEvent>& evs, std::vector<std::string>& out) {
    for (const ContactEvent& e : evs) out.push_back(Name(e.type));
}

// A sphere body crossing a 1 m trigger box at the origin along +x at 5 m/s, no gravity.
struct Crossing {
    BodyId body = 0;
    ColliderId mover = 0, trigger = 0;
};
Crossing MakeCrossing(PhysicsWorld& w, bool moverTrigger, bool kinematic = false, int moverLayer = 0,
                      int triggerLayer = 0) {
    Crossing c;
    c.trigger = w.AddCollider(Box({0, 0, 0}, {1, 1, 1}, true, 0, triggerLayer));
    c.body = Body(w, {-2, 0, 0}, false, kinematic);
    c.mover = w.AddCollider(Sphere(0.25f, moverTrigger, c.body, moverLayer));
    // A kinematic mover gets no velocity here; the caller has to move it with SetBodyPose before
    // each step.
    if (!kinematic) w.SetVelocity(c.body, {5, 0, 0});
    return c;
}

// Some cases change layer pairs, and that setting outlives the world. Resetting before and after
// keeps a case from inheriting a masked pair or leaving one to a later test.
class EventSequence : public ::testing::TestWithParam<SequenceCase> {
protected:
    void SetUp() override { PhysicsLayers::Reset(); }
    void TearDown() override { PhysicsLayers::Reset(); }
};

// The callback runs before the step, so what it records at index i comes ahead of the events of
// step i, and i steps have already been taken when it runs.
TEST_P(EventSequence, MatchesExpected) {
    const SequenceCase& c = GetParam();
    PhysicsWorld w;
    std::vector<std::string> names;
    auto each = c.setup(w);
    for (int i = 0; i < c.steps; ++i) {
        each(w, i, names);
        w.Step(kDt);
        Record(w.events(), names);
    }
    EXPECT_EQ(Fold(names), c.expected) << c.name;
}

// Wrapped in std::function at each use, because setup has to return that type and a lambda has a
// type of its own.
auto noop = [](PhysicsWorld&, int, std::vector<std::string>&) {};

INSTANTIATE_TEST_SUITE_P(
    Table, EventSequence,
    ::testing::Values(
        SequenceCase{"solid sphere through trigger",
                     [](PhysicsWorld& w) { MakeCrossing(w, false); return std::function(noop); }, 60,
                     "TriggerEnter TriggerStay+ TriggerExit"},
        SequenceCase{"trigger vs trigger",
                     [](PhysicsWorld& w) { MakeCrossing(w, true); return std::function(noop); }, 60,
                     "TriggerEnter TriggerStay+ TriggerExit"},
        SequenceCase{"disable mid-overlap ends at once and stays quiet",
                     [](PhysicsWorld& w) {
                         // c is captured by value below: it is a local of setup, and the returned
                         // callback is still called after setup has ended.
                         Crossing c = MakeCrossing(w, false);
                         return std::function([c](PhysicsWorld& w, int i, std::vector<std::string>& out) {
                             // At index 18 the ball has reached x = -0.2, well inside. The exit
                             // may appear once in the whole sequence, so a second one from the
                             // next step would fail the case.
                             if (i == 18) Record(w.SetColliderEnabled(c.trigger, false), out);
                         });
                     },
                     60, "TriggerEnter TriggerStay+ TriggerExit"},
        SequenceCase{"remove mid-overlap ends at once",
                     [](PhysicsWorld& w) {
                         Crossing c = MakeCrossing(w, false);
                         return std::function([c](PhysicsWorld& w, int i, std::vector<std::string>& out) {
                             // Here the moving ball goes away instead of the trigger. Its body
                             // stays in the world without a shape and must cause no further
                             // events.
                             if (i == 18) Record(w.RemoveCollider(c.mover), out);
                         });
                     },
                     60, "TriggerEnter TriggerStay+ TriggerExit"},
        SequenceCase{"re-enable inside starts again",
                     [](PhysicsWorld& w) {
                         Crossing c = MakeCrossing(w, false);
                         return std::function([c](PhysicsWorld& w, int i, std::vector<std::string>& out) {
                             // Off at x = -0.4 and on again at x = -0.1: both are inside the
                             // trigger, so the second enter comes from enabling it and not from
                             // crossing its edge.
                             if (i == 16) Record(w.SetColliderEnabled(c.trigger, false), out);
                             if (i == 19) Record(w.SetColliderEnabled(c.trigger, true), out);
                         });
                     },
                     60, "TriggerEnter TriggerStay+ TriggerExit TriggerEnter TriggerStay+ TriggerExit"},
        SequenceCase{"kinematic moved by code through a static trigger",
                     [](PhysicsWorld& w) {
                         Crossing c = MakeCrossing(w, false, true);
                         return std::function([c](PhysicsWorld& w, int i, std::vector<std::string>&) {
                             // Moves at the same 0.1 m per step as the dynamic ball, ending at x =
                             // 3.9, so it enters and leaves within the 60 steps.
                             w.SetBodyPose(c.body, Pose{{-2.0f + 0.1f * float(i), 0, 0}});
                         });
                     },
                     60, "TriggerEnter TriggerStay+ TriggerExit"},
        SequenceCase{"kinematic vs static solid reports nothing",
                     [](PhysicsWorld& w) {
                         w.AddCollider(Box({0, 0, 0}, {1, 1, 1}));
                         BodyId b = Body(w, {-2, 0, 0}, false, true);
                         w.AddCollider(Sphere(0.25f, false, b));
                         // The ball is driven straight through the solid box, so the silence is
                         // due to the kind of pair and not to a missed overlap.
                         return std::function([b](PhysicsWorld& w, int i, std::vector<std::string>&) {
                             w.SetBodyPose(b, Pose{{-2.0f + 0.1f * float(i), 0, 0}});
                         });
                     },
                     60, ""},
        SequenceCase{"static trigger vs static solid reports nothing",
                     [](PhysicsWorld& w) {
                         w.AddCollider(Box({0, 0, 0}, {1, 1, 1}, true));
                         // The boxes sit 0.2 m apart and overlap by 0.8 m, so distance cannot
                         // explain the silence; neither one has a body.
                         w.AddCollider(Box({0.2f, 0, 0}, {1, 1, 1}));
                         return std::function(noop);
                     },
                     10, ""},
        SequenceCase{"layer-masked pair never reports",
                     [](PhysicsWorld& w) {
                         // Masked before the scene is built, so that no step sees the pair as
                         // allowed.
                         PhysicsLayers::SetCollide(8, 9, false);
                         MakeCrossing(w, false, false, 8, 9);
                         return std::function(noop);
                     },
                     60, ""},
        SequenceCase{"masked after entering: exit, then silence",
                     [](PhysicsWorld& w) {
                         MakeCrossing(w, false, false, 8, 9);
                         return std::function([](PhysicsWorld&, int i, std::vector<std::string>&) {
                             // SetCollide gives back no events to record, so the exit has to come
                             // out of a later Step.
                             if (i == 18) PhysicsLayers::SetCollide(8, 9, false);
                         });
                     },
                     60, "TriggerEnter TriggerStay+ TriggerExit"},
        SequenceCase{"ball dropped on the floor",
                     [](PhysicsWorld& w) {
                         // The top of the floor is at y = 0, so the ball falls 0.75 m and lands
                         // after roughly 20 steps. The remaining steps must bring stays and no
                         // exit.
                         w.AddCollider(Box({0, -0.5f, 0}, {10, 1, 10}));
                         BodyId b = Body(w, {0, 1, 0});
                         w.AddCollider(Sphere(0.25f, false, b));
                         return std::function(noop);
                     },
                     60, "CollisionEnter CollisionStay+"}),
    [](const auto& info) {
        // gtest accepts letters, digits and underscores in these names and needs them to be
        // unique, so two cases must not differ in punctuation alone. "trigger vs trigger" becomes
        // "trigger_vs_trigger".
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(PhysicsWorld, CollisionCarriesPointsNormalAndRelativeVelocity) {
    PhysicsWorld w;
    ColliderId floor = w.AddCollider(Box({0, -0.5f, 0}, {10, 1, 10}));
    BodyId b = Body(w, {0, 2, 0});
    ColliderId ball = w.AddCollider(Sphere(0.25f, false, b));
    for (int i = 0; i < 100; ++i) {
        w.Step(kDt);
        for (const ContactEvent& e : w.events()) {
            if (e.type != ContactEventType::CollisionEnter) continue;
            ASSERT_EQ(e.a, floor);
            ASSERT_EQ(e.b, ball);
            // The points are looked up in the world through the event, so this is done right after
            // the step that reported it and before another step runs.
            auto pts = w.contacts(e);
            ASSERT_FALSE(pts.empty());
            // The normal points from b (ball) towards a (floor): down.
            EXPECT_LT(pts[0].normal.y, -0.9f);
            EXPECT_NEAR(pts[0].point.y, 0.0f, 0.05f);
            EXPECT_LE(pts[0].separation, 0.0f);
            // The ball fell about 1.75 m: roughly 5.9 m/s downwards relative to the floor.
            EXPECT_NEAR(e.relativeVelocity.y, -5.9f, 0.4f);
            // The first enter is enough; the FAIL below is reached when 100 steps pass without
            // one.
            return;
        }
    }
    FAIL() << "no collision reported";
}

// A 0.1 m ball at speed towards a 0.2 m wall 5 m away.
struct Shot {
    float speed;
    bool trigger;
};
class Tunnelling : public ::testing::TestWithParam<Shot> {};

// The wall spans x = 4.9 to 5.1 and the ball has a radius of 0.05, so they overlap while its
// centre is between 4.85 and 5.15. Steps of 0.6, 1.2 and 2.4 m all land on 4.8 and then jump to
// 5.4, 6.0 or 7.2. No step ends in an overlap at any of the three speeds, so a hit has to come
// from the path between steps.
TEST_P(Tunnelling, FastSmallBodyMeetsThinWall) {
    PhysicsWorld w;
    ColliderId wall = w.AddCollider(Box({5, 0, 0}, {0.2f, 4, 4}));
    BodyId b = Body(w, {0, 0, 0}, false);
    ColliderId ball = w.AddCollider(Sphere(0.05f, GetParam().trigger, b));
    w.SetVelocity(b, {GetParam().speed, 0, 0});
    bool met = false;
    // Even at 30 m/s, 20 steps cover 12 m, far more than the way to the wall. Stopping at the
    // first meeting means the position checked below is the one of that step.
    for (int i = 0; i < 20 && !met; ++i) {
        w.Step(kDt);
        for (const ContactEvent& e : w.events())
            if ((e.type == ContactEventType::CollisionEnter || e.type == ContactEventType::TriggerEnter) &&
                ((e.a == wall && e.b == ball) || (e.a == ball && e.b == wall)))
                met = true;
    }
    EXPECT_TRUE(met);
    // A solid ball has to be held on the near side of the wall's centre. A trigger ball passes
    // through, so its position says nothing.
    if (!GetParam().trigger) {
        EXPECT_LT(w.BodyPose(b).position.x, 5.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Speeds, Tunnelling,
                         ::testing::Values(Shot{30, false}, Shot{60, false}, Shot{120, false}, Shot{30, true},
                                           Shot{60, true}, Shot{120, true}),
                         [](const auto& info) {
                             return std::to_string(int(info.param.speed)) + (info.param.trigger ? "_trigger" : "_solid");
                         });

TEST(PhysicsWorld, WithoutContinuousCollisionTheBallTunnels) {
    // Shows the wall test above is a real test: the discrete step alone misses the wall.
    PhysicsWorld w;
    w.AddCollider(Box({5, 0, 0}, {0.2f, 4, 4}));
    BodyId b = Body(w, {0, 0, 0}, false);
    w.AddCollider(Sphere(0.05f, false, b));
    // The tests above never make this call and still expect a hit, so they rely on continuous
    // collision being on by default.
    w.SetContinuous(b, false);
    w.SetVelocity(b, {120, 0, 0});
    for (int i = 0; i < 10; ++i) w.Step(kDt);
    EXPECT_GT(w.BodyPose(b).position.x, 5.0f);
}

TEST(PhysicsWorld, SweptTriggerReportsNearestFirst) {
    PhysicsWorld w;
    // Created far-to-near, so id order and distance order disagree.
    ColliderId far = w.AddCollider(Box({2.0f, 0, 0}, {0.2f, 4, 4}));
    ColliderId near = w.AddCollider(Box({1.0f, 0, 0}, {0.2f, 4, 4}));
    BodyId b = Body(w, {0, 0, 0}, false);
    w.AddCollider(Sphere(0.05f, true, b));
    w.SetVelocity(b, {150, 0, 0});  // 3 m in one step: both walls crossed
    w.Step(kDt);
    // Counts on the ball being the third collider in a new world and so having id 3: whichever
    // side of the event is not 3 is the wall. Adding another collider before the ball would break
    // this.
    std::vector<ColliderId> entered;
    for (const ContactEvent& e : w.events())
        if (e.type == ContactEventType::TriggerEnter) entered.push_back(e.a == 3 ? e.b : e.a);
    ASSERT_EQ(entered.size(), 2u);
    EXPECT_EQ(entered[0], near);
    EXPECT_EQ(entered[1], far);
}

TEST(PhysicsWorld, SweepCoversKinematicCodeMovesButNotTeleports) {
    struct Row {
        bool kinematic;
        bool expectHit;
    };
    // A kinematic trigger moved by code sweeps over the move; a dynamic one put somewhere else
    // by code (a teleport) does not claim to have crossed what lies between.
    for (Row r : {Row{true, true}, Row{false, false}}) {
        // The wall covers x = 4.9 to 5.1, and the ball stands at 0 before the move and at 10 after
        // it. Neither end touches the wall, so an enter can come only from the way between them.
        PhysicsWorld w;
        ColliderId wall = w.AddCollider(Box({5, 0, 0}, {0.2f, 4, 4}));
        BodyId b = Body(w, {0, 0, 0}, false, r.kinematic);
        w.AddCollider(Sphere(0.05f, true, b));
        w.Step(kDt);
        w.SetBodyPose(b, Pose{{10, 0, 0}});
        w.Step(kDt);
        bool hit = false;
        for (const ContactEvent& e : w.events()) hit |= e.type == ContactEventType::TriggerEnter && e.a == wall;
        EXPECT_EQ(hit, r.expectHit) << r.kinematic;
    }
}

// Four unit boxes along +x with near faces at 1.5, 3.5, 5.5 and 7.5. The first two are on layer 0,
// the second of them a trigger, and the others are on layers 8 and 9. The queries need no step
// before they find these boxes.
struct QueryScene {
    PhysicsWorld w;
    ColliderId a, trig, b, c;
    QueryScene() {
        a = w.AddCollider(Box({2, 0, 0}, {1, 1, 1}, false, 0, 0));
        trig = w.AddCollider(Box({4, 0, 0}, {1, 1, 1}, true, 0, 0));
        b = w.AddCollider(Box({6, 0, 0}, {1, 1, 1}, false, 0, 8));
        c = w.AddCollider(Box({8, 0, 0}, {1, 1, 1}, false, 0, 9));
    }
};

TEST(PhysicsQueries, RaycastRespectsMaskAndTriggers) {
    QueryScene s;
    struct Row {
        std::uint32_t mask;
        bool triggers;
        ColliderId expected;
        float distance;
    };
    // Bit n of the mask lets layer n through. Distances run from the origin to the near face, so
    // the box at x = 2 is hit at 2 - 0.5 = 1.5. An expected id of 0 stands for no hit.
    const Row rows[] = {
        {0xFFFFFFFFu, true, s.a, 1.5f},
        {~1u, true, s.b, 5.5f},          // layer 0 masked off: the trigger is on 0 too
        {1u, true, s.a, 1.5f},
        {1u << 9, true, s.c, 7.5f},
        {0, true, 0, 0},
    };
    for (const Row& r : rows) {
        RaycastHit h;
        bool hit = s.w.Raycast({0, 0, 0}, {1, 0, 0}, 100, &h, r.mask, r.triggers);
        EXPECT_EQ(hit, r.expected != 0) << r.mask;
        if (hit) {
            EXPECT_EQ(h.collider, r.expected) << r.mask;
            EXPECT_NEAR(h.distance, r.distance, 1e-3f);
            EXPECT_NEAR(h.normal.x, -1.0f, 1e-3f);
        }
    }
    // From inside the first box's reach the trigger is first, unless triggers are skipped.
    RaycastHit h;
    // x = 3 lies in the gap between the first box, which ends at 2.5, and the trigger, which
    // starts at 3.5.
    ASSERT_TRUE(s.w.Raycast({3, 0, 0}, {1, 0, 0}, 100, &h, 0xFFFFFFFFu, true));
    EXPECT_EQ(h.collider, s.trig);
    ASSERT_TRUE(s.w.Raycast({3, 0, 0}, {1, 0, 0}, 100, &h, 0xFFFFFFFFu, false));
    EXPECT_EQ(h.collider, s.b);
    EXPECT_FALSE(s.w.Raycast({0, 0, 0}, {1, 0, 0}, 1.0f, &h));  // too short
    EXPECT_FALSE(s.w.Raycast({0, 0, 0}, {0, 0, 0}, 10, &h));   // no direction
}

TEST(PhysicsQueries, RaycastAllIsOrderedByDistance) {
    QueryScene s;
    auto all = s.w.RaycastAll({0, 0, 0}, {1, 0, 0}, 100);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].collider, s.a);
    EXPECT_EQ(all[1].collider, s.trig);
    EXPECT_EQ(all[2].collider, s.b);
    EXPECT_EQ(all[3].collider, s.c);
    // Skipping triggers leaves a, b and c; the mask for layers 8 and 9 leaves b and c.
    EXPECT_EQ(s.w.RaycastAll({0, 0, 0}, {1, 0, 0}, 100, ~0u, false).size(), 3u);
    EXPECT_EQ(s.w.RaycastAll({0, 0, 0}, {1, 0, 0}, 100, (1u << 8) | (1u << 9)).size(), 2u);
}

TEST(PhysicsQueries, OverlapSphereRespectsMaskAndTriggers) {
    QueryScene s;
    struct Row {
        glm::vec3 centre;
        float radius;
        std::uint32_t mask;
        bool triggers;
        std::vector<ColliderId> expected;
    };
    // A radius of 2 around x = 4 reaches from 2 to 6: into the boxes at 2 and 6, but not to the
    // one that starts at 7.5. A radius of 0.4 stays within the trigger. From y = 3 a radius of 1
    // reaches down to 2, above the box tops at 0.5. The lists are compared in order, not as sets.
    const Row rows[] = {
        {{4, 0, 0}, 2.0f, ~0u, true, {s.a, s.trig, s.b}},
        {{4, 0, 0}, 2.0f, ~0u, false, {s.a, s.b}},
        {{4, 0, 0}, 2.0f, 1u << 8, true, {s.b}},
        {{4, 0, 0}, 0.4f, ~0u, true, {s.trig}},
        {{4, 3, 0}, 1.0f, ~0u, true, {}},
    };
    for (const Row& r : rows) EXPECT_EQ(s.w.OverlapSphere(r.centre, r.radius, r.mask, r.triggers), r.expected);
}

// Two boxes share one body, 2 m apart. A query has to name the collider that was struck, so each
// ray goes down over one of them and must return that one's id.
TEST(PhysicsQueries, CompoundAnswersWithTheChildHit) {
    PhysicsWorld w;
    BodyId b = Body(w, {0, 0, 0}, false);
    ColliderDesc left = Box({-1, 0, 0}, {0.5f, 0.5f, 0.5f}, false, b);
    ColliderDesc right = Box({1, 0, 0}, {0.5f, 0.5f, 0.5f}, false, b);
    ColliderId l = w.AddCollider(left);
    ColliderId r = w.AddCollider(right);
    RaycastHit h;
    ASSERT_TRUE(w.Raycast({1, 5, 0}, {0, -1, 0}, 10, &h));
    EXPECT_EQ(h.collider, r);
    ASSERT_TRUE(w.Raycast({-1, 5, 0}, {0, -1, 0}, 10, &h));
    EXPECT_EQ(h.collider, l);
    EXPECT_EQ(w.OverlapSphere({1, 0, 0}, 0.3f), std::vector<ColliderId>{r});
}

TEST(PhysicsWorld, TriggerOnASolidBodyFollowsIt) {
    PhysicsWorld w;
    BodyId b = Body(w, {0, 0, 0}, false);
    w.AddCollider(Sphere(0.5f, false, b));
    ColliderDesc zone = Box({0, 0, 2}, {1, 1, 1}, true, b);
    ColliderId z = w.AddCollider(zone);
    w.SetVelocity(b, {10, 0, 0});
    // Ten steps at 10 m/s move the body 2 m, which takes the zone from (0, 0, 2) to (2, 0, 2). The
    // solid ball, now at (2, 0, 0), ends 1.5 m short of the query centre, so the zone is the
    // single answer.
    for (int i = 0; i < 10; ++i) w.Step(kDt);
    EXPECT_NEAR(w.ColliderWorldPose(z).position.x, 2.0f, 1e-3f);
    EXPECT_EQ(w.OverlapSphere({2, 0, 2}, 0.1f), std::vector<ColliderId>{z});
    // Its own body is never reported as inside it.
    for (int i = 0; i < 5; ++i) {
        w.Step(kDt);
        EXPECT_TRUE(w.events().empty());
    }
}

TEST(PhysicsForces, ModesChangeVelocityAsNamed) {
    struct Row {
        ForceMode mode;
        float expectedDv;  // for 10 units on a 2 kg body over one 0.02 s step
    };
    // Force and Acceleration are spread over the step, Impulse and VelocityChange act in full;
    // Force and Impulse are divided by the mass. For 10 units on 2 kg that gives 0.1, 0.2, 5 and
    // 10 m/s.
    const Row rows[] = {
        {ForceMode::Force, 10.0f / 2 * kDt},
        {ForceMode::Acceleration, 10.0f * kDt},
        {ForceMode::Impulse, 10.0f / 2},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Row& r : rows) {
        PhysicsWorld w;
        BodyId b = Body(w, {0, 0, 0}, false, false, 2);
        w.AddCollider(Sphere(0.5f, false, b));
        w.AddForce(b, {10, 0, 0}, r.mode);
        w.Step(kDt);
        EXPECT_NEAR(w.Velocity(b).x, r.expectedDv, 1e-4f) << int(r.mode);
        // Forces last one step only.
        w.Step(kDt);
        EXPECT_NEAR(w.Velocity(b).x, r.expectedDv, 1e-4f) << int(r.mode);
    }
}

TEST(PhysicsForces, ExplosionFallsOffWithDistance) {
    PhysicsWorld w;
    std::vector<BodyId> bodies;
    for (float d : {1.0f, 2.0f, 3.0f, 5.0f}) {
        BodyId b = Body(w, {d, 0, 0}, false);
        w.AddCollider(Sphere(0.1f, false, b));
        bodies.push_back(b);
    }
    // Each body weighs 1 kg, so the impulse equals the speed gained. It falls off linearly over
    // the radius of 4: 7.5 at 1 m, 5 at 2 m and 2.5 at 3 m. Distance is taken to the body's
    // centre; measured to the ball's surface, the first value would be 7.75.
    for (BodyId b : bodies) w.AddExplosionForce(b, 10, {0, 0, 0}, 4, 0, ForceMode::Impulse);
    w.Step(kDt);
    float prev = 1e9f;
    for (int i = 0; i < 3; ++i) {
        float v = w.Velocity(bodies[i]).x;
        EXPECT_GT(v, 0);
        EXPECT_LT(v, prev);
        prev = v;
    }
    EXPECT_NEAR(w.Velocity(bodies[0]).x, 10 * (1 - 1.0f / 4), 1e-3f);
    EXPECT_EQ(w.Velocity(bodies[3]), glm::vec3(0));  // outside the radius
}

TEST(PhysicsForces, UpwardsModifierLifts) {
    PhysicsWorld w;
    BodyId b = Body(w, {2, 0, 0}, false);
    w.AddCollider(Sphere(0.1f, false, b));
    w.AddExplosionForce(b, 10, {0, 0, 0}, 0, 1.0f, ForceMode::VelocityChange);
    w.Step(kDt);
    glm::vec3 v = w.Velocity(b);
    EXPECT_GT(v.y, 0.1f);
    // The modifier may tilt the push but not add to it, so the whole vector is still 10 long.
    EXPECT_NEAR(glm::length(v), 10, 1e-3f);  // radius 0: no falloff
}

TEST(PhysicsWorld, NonFiniteInputIsRefusedWithOneLine) {
    PhysicsWorld w;
    BodyId b = Body(w, {0, 1, 0}, false);
    w.AddCollider(Sphere(0.5f, false, b));
    w.SetVelocity(b, {1, 0, 0});
    const float nan = std::nanf(""), inf = INFINITY;
    // what names the case and is also the text that the log line must contain, so rewording a
    // message means changing it here too.
    struct Row {
        const char* what;
        std::function<void()> call;
    };
    const Row rows[] = {
        {"velocity", [&] { w.SetVelocity(b, {nan, 0, 0}); }},
        {"angular velocity", [&] { w.SetAngularVelocity(b, {0, inf, 0}); }},
        {"force", [&] { w.AddForce(b, {0, 0, inf}, ForceMode::Impulse); }},
        {"body pose", [&] { w.SetBodyPose(b, Pose{{nan, 0, 0}}); }},
        {"explosion position", [&] { w.AddExplosionForce(b, 1, {inf, 0, 0}, 1); }},
        {"mass", [&] { w.SetMass(b, nan); }},
    };
    for (const Row& r : rows) {
        rs::Log::StartCapture();
        r.call();
        auto lines = rs::Log::Captured();
        // Capture ends before the checks, since a failing ASSERT leaves the test at once and would
        // otherwise keep capturing on for later tests.
        rs::Log::StopCapture();
        ASSERT_EQ(lines.size(), 1u) << r.what;
        EXPECT_NE(lines[0].find(r.what), std::string::npos) << lines[0];
    }
    // After every refused call the body must still be as it was. Gravity is off, so its height has
    // to stay exactly 1.
    w.Step(kDt);
    EXPECT_EQ(w.BodyPose(b).position.y, 1.0f);
    EXPECT_NEAR(w.Velocity(b).x, 1.0f, 1e-5f);
    EXPECT_EQ(w.Mass(b), 1.0f);
}

TEST(PhysicsWorld, FrozenAxesDoNotMove) {
    PhysicsWorld w;
    BodyId b = Body(w, {0, 5, 0});
    w.AddCollider(Sphere(0.5f, false, b));
    w.SetConstraints(b, FreezePositionY | FreezeRotation);
    // Both gravity and the upward 3 m/s act on the frozen axis and must leave it unchanged, while
    // x stays free and covers about 0.4 m in 20 steps.
    w.SetVelocity(b, {1, 3, 0});
    w.SetAngularVelocity(b, {1, 1, 1});
    for (int i = 0; i < 20; ++i) w.Step(kDt);
    EXPECT_EQ(w.BodyPose(b).position.y, 5.0f);
    EXPECT_GT(w.BodyPose(b).position.x, 0.3f);
    EXPECT_EQ(w.AngularVelocity(b), glm::vec3(0));
}

TEST(PhysicsWorld, KinematicSwitchAndPush) {
    PhysicsWorld w;
    w.AddCollider(Box({0, -0.5f, 0}, {20, 1, 20}));
    BodyId crate = Body(w, {0, 0.5f, 0});
    w.AddCollider(Box({0, 0, 0}, {1, 1, 1}, false, crate));
    BodyId pusher = Body(w, {-3, 0.5f, 0}, false, true);
    w.AddCollider(Box({0, 0, 0}, {1, 1, 1}, false, pusher));
    // The crate settles first, so the distance measured afterwards comes from the pusher alone.
    for (int i = 0; i < 20; ++i) w.Step(kDt);
    float before = w.BodyPose(crate).position.x;
    for (int i = 0; i < 50; ++i) {
        // The pusher advances 0.08 m per step, or 4 m/s. It reaches the crate when their centres
        // are 1 m apart, at about index 25, and ends at x = 0.92.
        w.SetBodyPose(pusher, Pose{{-3.0f + 0.08f * float(i), 0.5f, 0}});
        w.Step(kDt);
    }
    EXPECT_GT(w.BodyPose(crate).position.x, before + 0.5f);

    // Kinematic at run time: it stops falling; dynamic again: it falls.
    BodyId hang = Body(w, {5, 5, 0});
    w.AddCollider(Sphere(0.5f, false, hang));
    // Switched before any step has run, so the body has not begun to fall and its height can be
    // compared exactly.
    w.SetKinematic(hang, true);
    for (int i = 0; i < 20; ++i) w.Step(kDt);
    EXPECT_EQ(w.BodyPose(hang).position.y, 5.0f);
    w.SetKinematic(hang, false);
    // Free fall over 0.4 s is about 0.8 m, enough to pass below 4.5.
    for (int i = 0; i < 20; ++i) w.Step(kDt);
    EXPECT_LT(w.BodyPose(hang).position.y, 4.5f);
}

TEST(PhysicsWorld, RestingBodySleepsAndWakes) {
    PhysicsWorld w;
    w.AddCollider(Box({0, -0.5f, 0}, {20, 1, 20}));
    BodyId b = Body(w, {0, 0.5f, 0});
    w.AddCollider(Box({0, 0, 0}, {1, 1, 1}, false, b));
    for (int i = 0; i < 200; ++i) w.Step(kDt);
    EXPECT_TRUE(w.IsSleeping(b));
    w.AddForce(b, {0, 5, 0}, ForceMode::VelocityChange);
    // Checked before the next step: the push itself has to wake the body, or the velocity would
    // have no effect on a sleeping one.
    EXPECT_FALSE(w.IsSleeping(b));
    w.Step(kDt);
    EXPECT_GT(w.BodyPose(b).position.y, 0.55f);
}

TEST(PhysicsWorld, TeleportKeepsVelocity) {
    PhysicsWorld w;
    BodyId b = Body(w, {0, 0, 0}, false);
    w.AddCollider(Sphere(0.5f, false, b));
    w.SetVelocity(b, {1, 0, 0});
    // The move must not touch the velocity, so one step at 1 m/s adds 0.02 to the new x.
    w.SetBodyPose(b, Pose{{10, 0, 0}});
    w.Step(kDt);
    EXPECT_NEAR(w.BodyPose(b).position.x, 10.02f, 1e-4f);
}

TEST(PhysicsJoints, HingeHoldsAPendulumAtItsLength) {
    PhysicsWorld w;
    BodyId bob = Body(w, {1, 0, 0});
    w.AddCollider(Sphere(0.1f, false, bob));
    JointDesc j;
    j.type = JointType::Hinge;
    j.bodyA = bob;
    j.anchor = {-1, 0, 0};  // the world origin, in the bob's frame
    // Turning about z keeps the swing in the xy plane, which is why z is checked against 0.
    j.axis = {0, 0, 1};
    ASSERT_NE(w.AddJoint(j), 0u);
    float lowest = 0;
    // Starting level with the pivot, the bob reaches the bottom after roughly 0.6 s, or 30 steps,
    // so the 100 steps take it well past its lowest point.
    for (int i = 0; i < 100; ++i) {
        w.Step(kDt);
        glm::vec3 p = w.BodyPose(bob).position;
        EXPECT_NEAR(glm::length(p), 1.0f, 0.05f);
        EXPECT_NEAR(p.z, 0.0f, 1e-3f);
        lowest = std::min(lowest, p.y);
    }
    EXPECT_LT(lowest, -0.9f);
}

TEST(PhysicsJoints, BreakableFixedJointBreaksUnderLoad) {
    // The limits lie on either side of the load, so the same scene has to break in one run and
    // hold in the other.
    for (float breakForce : {5.0f, 1e6f}) {
        PhysicsWorld w;
        BodyId weight = Body(w, {0, 0, 0}, true, false, 10);
        w.AddCollider(Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}, false, weight));
        JointDesc j;
        j.type = JointType::Fixed;
        j.bodyA = weight;
        j.breakForce = breakForce;
        JointId id = w.AddJoint(j);
        // Gathered over all the steps, as the joint may give way in any of them.
        bool reported = false;
        for (int i = 0; i < 20; ++i) {
            w.Step(kDt);
            for (JointId b : w.brokenJoints()) reported |= b == id;
        }
        bool light = breakForce < 100;
        EXPECT_EQ(w.JointBroken(id), light) << breakForce;  // 98 N of weight
        EXPECT_EQ(reported, light);
        // A freed weight falls about 0.8 m in these 20 steps; a held one has to stay above -0.5.
        EXPECT_EQ(w.BodyPose(weight).position.y < -0.5f, light);
    }
}

TEST(PhysicsJoints, ConeTwistKeepsTheAnchor) {
    PhysicsWorld w;
    BodyId arm = Body(w, {0, -1, 0});
    w.AddCollider(Box({0, 0, 0}, {0.2f, 1, 0.2f}, false, arm));
    JointDesc j;
    j.type = JointType::ConeTwist;
    j.bodyA = arm;
    // One metre up from the arm's centre at y = -1 is the world origin, so the length of its
    // position is its distance from the pivot.
    j.anchor = {0, 1, 0};
    j.axis = {0, -1, 0};
    ASSERT_NE(w.AddJoint(j), 0u);
    w.SetVelocity(arm, {3, 0, 0});
    for (int i = 0; i < 50; ++i) w.Step(kDt);
    glm::vec3 p = w.BodyPose(arm).position;
    EXPECT_NEAR(glm::length(p), 1.0f, 0.05f);
}

// Builds and runs the same scene from scratch on each call and returns every event followed by the
// final poses, seven floats per body. There is nothing random in it, so two calls can differ only
// through the simulation itself.
std::vector<float> RunPile() {
    PhysicsWorld w;
    w.AddCollider(Box({0, -0.5f, 0}, {20, 1, 20}));
    std::vector<BodyId> bodies;
    for (int i = 0; i < 30; ++i) {
        // Centres are 1.1 m apart in height, more than the 0.45 + 0.4 that a ball and a box need
        // when stacked, so nothing overlaps at the start.
        BodyId b = Body(w, {0.3f * float(i % 5), 1.0f + 1.1f * float(i), 0.2f * float(i % 3)});
        if (i % 2) w.AddCollider(Box({0, 0, 0}, {0.8f, 0.8f, 0.8f}, false, b));
        else w.AddCollider(Sphere(0.45f, false, b));
        bodies.push_back(b);
    }
    std::vector<float> out;
    for (int s = 0; s < 300; ++s) {
        w.Step(kDt);
        // Packs an event into one number: ids 1 and 2 with a type value of 1 give 1002.1. The
        // vector keeps the events in order, so a change in their order counts as a difference too.
        for (const ContactEvent& e : w.events()) out.push_back(float(e.a * 1000 + e.b) + float(e.type) * 0.1f);
    }
    for (BodyId b : bodies) {
        Pose p = w.BodyPose(b);
        out.insert(out.end(), {p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y, p.rotation.z,
                               p.rotation.w});
    }
    return out;
}

TEST(PhysicsWorld, SameStepsGiveBitIdenticalResults) {
    std::vector<float> a = RunPile(), b = RunPile();
    // Has to stop the test on a mismatch, since memcmp would read past the end of the shorter
    // vector.
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

TEST(PhysicsWorld, ConvexMeshAndCapsuleRestOnTheFloor) {
    PhysicsWorld w;
    w.AddCollider(Box({0, -0.5f, 0}, {20, 1, 20}));
    BodyId hull = Body(w, {0, 1, 0});
    ColliderDesc d;
    d.body = hull;
    d.shape.type = ShapeType::ConvexMesh;
    // The lowest points are 0.5 below the body's origin, so the hull rests with its origin at y =
    // 0.5.
    d.shape.points = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0, -0.5f, 0.5f}, {0, 0.5f, 0}};
    w.AddCollider(d);
    BodyId cap = Body(w, {3, 2, 0});
    ColliderDesc c;
    c.body = cap;
    c.shape.type = ShapeType::Capsule;
    c.shape.radius = 0.25f;
    // The height includes the round ends: a standing capsule 2 m tall rests with its centre at y =
    // 1. Freezing its rotation keeps it from tipping over.
    c.shape.height = 2.0f;
    w.AddCollider(c);
    w.SetConstraints(cap, FreezeRotation);
    for (int i = 0; i < 150; ++i) w.Step(kDt);
    EXPECT_NEAR(w.BodyPose(hull).position.y, 0.5f, 0.05f);
    EXPECT_NEAR(w.BodyPose(cap).position.y, 1.0f, 0.05f);
}

TEST(PhysicsWorld, BouncinessAverages) {
    PhysicsWorld w;
    w.AddCollider(Box({0, -0.5f, 0}, {20, 1, 20}));
    BodyId b = Body(w, {0, 2, 0});
    ColliderDesc d = Sphere(0.25f, false, b);
    d.material.bounciness = 1.0f;
    w.AddCollider(d);
    float peakAfterBounce = -1;
    bool bounced = false;
    for (int i = 0; i < 150; ++i) {
        w.Step(kDt);
        float vy = w.Velocity(b).y;
        // Upward speed shows that the ball has left the floor. Heights count only from then on, so
        // the starting height of 2 cannot pass for the peak, and with no bounce the peak stays at
        // -1 and fails.
        if (vy > 0.5f) bounced = true;
        if (bounced) peakAfterBounce = std::max(peakAfterBounce, w.BodyPose(b).position.y);
    }
    // Half the energy back from an average of 1 and 0: well up, well short of the start.
    EXPECT_GT(peakAfterBounce, 0.4f);
    EXPECT_LT(peakAfterBounce, 1.6f);
}

}  // namespace

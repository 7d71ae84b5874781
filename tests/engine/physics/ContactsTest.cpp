// Contact events of a step: sequences, points and normals, continuous collision and swept triggers.
#include "WorldFixture.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsLayers.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

using namespace rs::phys;
using namespace rs::phys::test;

namespace {

// These tests build a small PhysicsWorld, advance it with fixed kDt steps and check the contact
// events it reports. The table tests turn events into names, fold runs of stays and compare the
// result with one expected string, so a missing, repeated or misordered event shows up as a text
// difference. The remaining tests read event fields directly: ids, contact points, relative
// velocity, and the order in which a fast trigger enters what it crosses. Engine must exist before
// a test changes layer collisions, and events() is read after the step it describes.
const char* Name(ContactEventType t) {
    switch (t) {
        case ContactEventType::TriggerEnter: return "TriggerEnter";
        case ContactEventType::TriggerStay: return "TriggerStay";
        case ContactEventType::TriggerExit: return "TriggerExit";
        case ContactEventType::CollisionEnter: return "CollisionEnter";
        case ContactEventType::CollisionStay: return "CollisionStay";
        case ContactEventType::CollisionExit: return "CollisionExit";
    }
    // Reached only for a value outside the cases above; the "?" then shows up in the folded string
    // and fails the comparison.
    return "?";
}

// Event names in order, a run of stays folded into "Stay+".
std::string Fold(const std::vector<std::string>& names) {
    std::string out;
    std::string last;
    for (const std::string& n : names) {
        bool stay = n.find("Stay") != std::string::npos;
        std::string shown = stay ? n + "+" : n;
        // Only stays collapse, so a second Enter or Exit in a row remains visible. Enter, Stay,
        // Stay, Exit becomes "TriggerEnter TriggerStay+ TriggerExit". Because last also follows
        // the other events, a stay after a new Enter is written out again.
        if (stay && shown == last) continue;
        if (!out.empty()) out += " ";
        out += shown;
        last = shown;
    }
    return out;
}

// One row of the table. The callback gets the name list so that a row can add events which a world
// call returns directly, outside Step.
struct SequenceCase {
    const char* name;
    // Builds the scene; returns the step callback, run before every step with the step index.
    std::function<std::function<void(PhysicsWorld&, int, std::vector<std::string>&)>(PhysicsWorld&)> setup;
    int steps;
    // In Fold's notation; an empty string means that no event at all may appear.
    const char* expected;
};

// Appends rather than replaces, so events returned by a call and events of the following step end
// up in one list in the order they happened.
void Record(const std::vector<ContactEvent>& evs, std::vector<std::string>& out) {
    for (const ContactEvent& e : evs) out.push_back(Name(e.type));
}

// A sphere body crossing a 1 m trigger box at the origin along +x at 5 m/s, no gravity.
struct Crossing {
    BodyId body = 0;
    ColliderId mover = 0, trigger = 0;
};
// The box spans x from -0.5 to 0.5 and the sphere's radius is 0.25, so they overlap while the
// centre is between -0.75 and 0.75. From -2 at 0.1 m a step, overlap begins in the step with index
// 12 and ends in the one with index 27. Rows that act at index 16, 18 or 19 depend on this timing,
// so changing the start, speed or sizes means choosing those indices again.
Crossing MakeCrossing(PhysicsWorld& w, bool moverTrigger, bool kinematic = false, int moverLayer = 0,
                      int triggerLayer = 0) {
    Crossing c;
    c.trigger = w.AddCollider(Box({0, 0, 0}, {1, 1, 1}, true, 0, triggerLayer));
    c.body = Body(w, {-2, 0, 0}, false, kinematic);
    c.mover = w.AddCollider(Sphere(0.25f, moverTrigger, c.body, moverLayer));
    // A kinematic body gets no velocity here; the row's callback has to place it before every
    // step.
    if (!kinematic) w.SetVelocity(c.body, {5, 0, 0});
    return c;
}

class EventSequence : public ::testing::TestWithParam<SequenceCase> {
protected:
    // GoogleTest builds a new fixture for every row, before the test body creates its world. The
    // rows that switch off layers 8 and 9 rely on this: "masked after entering" needs the pair to
    // collide at first, although the row before it turned the pair off.
    rs::Engine engine;  // owns the layer settings a row changes
};

TEST_P(EventSequence, MatchesExpected) {
    const SequenceCase& c = GetParam();
    PhysicsWorld w;
    std::vector<std::string> names;
    auto each = c.setup(w);
    for (int i = 0; i < c.steps; ++i) {
        // The callback runs before Step, so a change made at index i already counts in step i, and
        // events it records come ahead of that step's own.
        each(w, i, names);
        w.Step(kDt);
        Record(w.events(), names);
    }
    EXPECT_EQ(Fold(names), c.expected) << c.name;
}

// For rows where the scene plays out with no outside action between steps.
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
                         Crossing c = MakeCrossing(w, false);
                         // The ids are captured by value because the local Crossing is gone by the
                         // time the callback runs.
                         return std::function([c](PhysicsWorld& w, int i, std::vector<std::string>& out) {
                             // The exit comes back from the call itself, with the sphere at about
                             // x = -0.2, well inside the box. If the next step reported it again,
                             // Fold would show a second TriggerExit and the row would fail.
                             if (i == 18) Record(w.SetColliderEnabled(c.trigger, false), out);
                         });
                     },
                     60, "TriggerEnter TriggerStay+ TriggerExit"},
        SequenceCase{"remove mid-overlap ends at once",
                     [](PhysicsWorld& w) {
                         Crossing c = MakeCrossing(w, false);
                         return std::function([c](PhysicsWorld& w, int i, std::vector<std::string>& out) {
                             // Here the moving collider is the one taken away, and its body stays
                             // in the world without it.
                             if (i == 18) Record(w.RemoveCollider(c.mover), out);
                         });
                     },
                     60, "TriggerEnter TriggerStay+ TriggerExit"},
        SequenceCase{"re-enable inside starts again",
                     [](PhysicsWorld& w) {
                         Crossing c = MakeCrossing(w, false);
                         return std::function([c](PhysicsWorld& w, int i, std::vector<std::string>& out) {
                             // Off for steps 16 to 18 and on again before step 19, when the sphere
                             // is near x = -0.1. It is still inside, so a second full sequence has
                             // to follow.
                             if (i == 16) Record(w.SetColliderEnabled(c.trigger, false), out);
                             if (i == 19) Record(w.SetColliderEnabled(c.trigger, true), out);
                         });
                     },
                     60, "TriggerEnter TriggerStay+ TriggerExit TriggerEnter TriggerStay+ TriggerExit"},
        SequenceCase{"kinematic moved by code through a static trigger",
                     [](PhysicsWorld& w) {
                         Crossing c = MakeCrossing(w, false, true);
                         return std::function([c](PhysicsWorld& w, int i, std::vector<std::string>&) {
                             // Moves 0.1 m a step, the same pace as the 5 m/s body, but through
                             // the pose alone.
                             w.SetBodyPose(c.body, Pose{{-2.0f + 0.1f * float(i), 0, 0}});
                         });
                     },
                     60, "TriggerEnter TriggerStay+ TriggerExit"},
        SequenceCase{"kinematic vs static solid reports nothing",
                     [](PhysicsWorld& w) {
                         w.AddCollider(Box({0, 0, 0}, {1, 1, 1}));
                         BodyId b = Body(w, {-2, 0, 0}, false, true);
                         w.AddCollider(Sphere(0.25f, false, b));
                         return std::function([b](PhysicsWorld& w, int i, std::vector<std::string>&) {
                             w.SetBodyPose(b, Pose{{-2.0f + 0.1f * float(i), 0, 0}});
                         });
                     },
                     60, ""},
        SequenceCase{"static trigger vs static solid reports nothing",
                     [](PhysicsWorld& w) {
                         w.AddCollider(Box({0, 0, 0}, {1, 1, 1}, true));
                         // The boxes overlap from the start, offset by 0.2 m, and neither has a
                         // body that could move, so a few steps are enough.
                         w.AddCollider(Box({0.2f, 0, 0}, {1, 1, 1}));
                         return std::function(noop);
                     },
                     10, ""},
        SequenceCase{"layer-masked pair never reports",
                     [](PhysicsWorld& w) {
                         // Set before the colliders exist, so the pair is masked from the first
                         // step on.
                         PhysicsLayers::SetCollide(8, 9, false);
                         MakeCrossing(w, false, false, 8, 9);
                         return std::function(noop);
                     },
                     60, ""},
        SequenceCase{"masked after entering: exit, then silence",
                     [](PhysicsWorld& w) {
                         MakeCrossing(w, false, false, 8, 9);
                         return std::function([](PhysicsWorld&, int i, std::vector<std::string>&) {
                             // Unlike disabling a collider, this call hands back no events, so the
                             // exit has to come out of the next Step.
                             if (i == 18) PhysicsLayers::SetCollide(8, 9, false);
                         });
                     },
                     60, "TriggerEnter TriggerStay+ TriggerExit"},
        SequenceCase{"ball dropped on the floor",
                     [](PhysicsWorld& w) {
                         w.AddCollider(Box({0, -0.5f, 0}, {10, 1, 10}));
                         // The ball's underside starts 0.75 m above the floor top at y = 0 and
                         // lands after about 20 of the 60 steps. The expected string has no Exit,
                         // so a bounce that broke contact would fail the row.
                         BodyId b = Body(w, {0, 1, 0});
                         w.AddCollider(Sphere(0.25f, false, b));
                         return std::function(noop);
                     },
                     60, "CollisionEnter CollisionStay+"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names and needs them
        // unique, so two row names must not differ in punctuation alone.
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
    // The fall takes about 0.6 s, near 30 steps; the limit only stops the loop if no collision
    // ever comes.
    for (int i = 0; i < 100; ++i) {
        w.Step(kDt);
        for (const ContactEvent& e : w.events()) {
            if (e.type != ContactEventType::CollisionEnter) continue;
            // The floor was created first and is expected as a; the signs of the normal and the
            // velocity below depend on this order.
            ASSERT_EQ(e.a, floor);
            ASSERT_EQ(e.b, ball);
            auto pts = w.contacts(e);
            ASSERT_FALSE(pts.empty());
            // The normal points from b (ball) towards a (floor): down.
            EXPECT_LT(pts[0].normal.y, -0.9f);
            EXPECT_NEAR(pts[0].point.y, 0.0f, 0.05f);
            EXPECT_LE(pts[0].separation, 0.0f);
            // The ball fell about 1.75 m: roughly 5.9 m/s downwards relative to the floor.
            EXPECT_NEAR(e.relativeVelocity.y, -5.9f, 0.4f);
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

// At 0.02 s a step the ball moves 0.6, 1.2 or 2.4 m, while it overlaps the wall only for x between
// 4.85 and 5.15. All three speeds put it at 4.8 and then at 5.4, 6.0 or 7.2, so step end positions
// alone never touch the wall.
TEST_P(Tunnelling, FastSmallBodyMeetsThinWall) {
    PhysicsWorld w;
    ColliderId wall = w.AddCollider(Box({5, 0, 0}, {0.2f, 4, 4}));
    BodyId b = Body(w, {0, 0, 0}, false);
    ColliderId ball = w.AddCollider(Sphere(0.05f, GetParam().trigger, b));
    w.SetVelocity(b, {GetParam().speed, 0, 0});
    bool met = false;
    for (int i = 0; i < 20 && !met; ++i) {
        w.Step(kDt);
        for (const ContactEvent& e : w.events())
            if ((e.type == ContactEventType::CollisionEnter || e.type == ContactEventType::TriggerEnter) &&
                ((e.a == wall && e.b == ball) || (e.a == ball && e.b == wall)))
                met = true;
    }
    EXPECT_TRUE(met);
    // A solid ball must also be held on the near side; a trigger is free to pass through, so its
    // position is not checked.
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
    w.SetContinuous(b, false);
    w.SetVelocity(b, {120, 0, 0});
    // Ten steps of 2.4 m carry the ball far past the wall if nothing stops it.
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
    std::vector<ColliderId> entered;
    // The ball's collider is the third one added and the test counts on its id being 3; adding
    // another collider before it would break this line.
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
        PhysicsWorld w;
        ColliderId wall = w.AddCollider(Box({5, 0, 0}, {0.2f, 4, 4}));
        BodyId b = Body(w, {0, 0, 0}, false, r.kinematic);
        w.AddCollider(Sphere(0.05f, true, b));
        // Settles the body at the origin first, so that the pose set next is a move away from a
        // stepped position. At x = 10 it does not overlap the wall, so only a sweep can report it.
        w.Step(kDt);
        w.SetBodyPose(b, Pose{{10, 0, 0}});
        w.Step(kDt);
        bool hit = false;
        for (const ContactEvent& e : w.events()) hit |= e.type == ContactEventType::TriggerEnter && e.a == wall;
        EXPECT_EQ(hit, r.expectHit) << r.kinematic;
    }
}

TEST(PhysicsWorld, SweptTriggerCrossesOnlyWhatItsLayerMeets) {
    // A fast trigger through three boxes: one on a layer it ignores, one whose collider is off
    // and one it meets, in a body with a box on each kind of layer, which it meets through the
    // one it collides with.
    rs::Engine engine;  // owns the layer settings
    // Only the pair 3 and 4 is masked; the bullet on layer 3 still meets layer 0.
    PhysicsLayers::SetCollide(3, 4, false);
    PhysicsWorld w;
    ColliderId ignored = w.AddCollider(Box({1.0f, 0, 0}, {0.2f, 4, 4}, true, 0, 4));
    ColliderId off = w.AddCollider(Box({1.5f, 0, 0}, {0.2f, 4, 4}, false, 0, 0));
    w.SetColliderEnabled(off, false);
    ColliderId met = w.AddCollider(Box({2.0f, 0, 0}, {0.2f, 4, 4}, false, 0, 0));
    BodyId two = Body(w, {2.5f, 0, 0}, false, true);
    // Collider centres are relative to the body, so these boxes sit at x = 2.5 and 2.8. The sweep
    // reaches the masked one first and must still find the other.
    ColliderId twoIgnored = w.AddCollider(Box({0, 0, 0}, {0.2f, 4, 4}, false, two, 4));
    ColliderId twoMet = w.AddCollider(Box({0.3f, 0, 0}, {0.2f, 4, 4}, false, two, 0));
    BodyId b = Body(w, {0, 0, 0}, false);
    ColliderId bullet = w.AddCollider(Sphere(0.05f, true, b, 3));
    w.SetVelocity(b, {200, 0, 0});  // 4 m in one step
    w.Step(kDt);
    std::vector<ColliderId> entered;
    for (const ContactEvent& e : w.events())
        if (e.type == ContactEventType::TriggerEnter) entered.push_back(e.a == bullet ? e.b : e.a);
    // Compares content and order: met at x = 2.0 comes before twoMet at 2.8, and any extra entry
    // fails.
    EXPECT_EQ(entered, (std::vector<ColliderId>{met, twoMet}));
    (void)ignored;
    (void)twoIgnored;
}

TEST(PhysicsWorld, ABodyWithNoColliderOnTouchesNothingUntilOneIsOn) {
    // A ragdoll bone waits inside its enemy's box with its collider off; once on, it counts.
    PhysicsWorld w;
    BodyId hull = Body(w, {0, 0, 0}, false);
    ColliderId box = w.AddCollider(Box({0, 0, 0}, {2, 2, 2}, false, hull));
    BodyId bone = Body(w, {0, 0.2f, 0}, false, true);
    ColliderId limb = w.AddCollider(Box({0, 0, 0}, {0.3f, 0.3f, 0.3f}, true, bone));
    w.SetColliderEnabled(limb, false);
    w.Step(kDt);
    // Not even a silent pair may be held while the limb is off, although the two shapes already
    // overlap.
    EXPECT_EQ(w.pairCount(), 0u);
    EXPECT_TRUE(w.events().empty());

    w.SetColliderEnabled(limb, true);
    // Neither body has moved, so the Enter comes purely from the collider being switched on.
    w.Step(kDt);
    EXPECT_EQ(w.pairCount(), 1u);
    ASSERT_EQ(w.events().size(), 1u);
    EXPECT_EQ(w.events()[0].type, ContactEventType::TriggerEnter);
    EXPECT_EQ(w.events()[0].a, box);
    EXPECT_EQ(w.events()[0].b, limb);
}

}  // namespace

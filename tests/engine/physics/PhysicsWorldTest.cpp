// Bodies: forces, refused input, constraints, kinematic switches, sleep, teleports, determinism.
#include "WorldFixture.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

using namespace rs::phys;
using namespace rs::phys::test;

namespace {

TEST(PhysicsForces, ModesChangeVelocityAsNamed) {
    struct Row {
        ForceMode mode;
        float expectedDv;  // for 10 units on a 2 kg body over one 0.02 s step
    };
    // With 10 units, 2 kg and 0.02 s the rows come to 0.1, 0.2, 5 and 10 m/s: Force uses both mass
    // and time, Acceleration only time, Impulse only mass, and VelocityChange neither.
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
    // The bodies weigh 1 kg, so the impulse equals the change in speed. With strength 10 and
    // radius 4, a linear falloff of 1 - distance / radius gives 7.5 at 1 m, 5 at 2 m and 2.5 at 3
    // m.
    for (BodyId b : bodies) w.AddExplosionForce(b, 10, {0, 0, 0}, 4, 0, ForceMode::Impulse);
    w.Step(kDt);
    float prev = 1e9f;
    for (int i = 0; i < 3; ++i) {
        float v = w.Velocity(bodies[i]).x;
        EXPECT_GT(v, 0);
        EXPECT_LT(v, prev);
        prev = v;
    }
    // Distance is taken to the body's position, not to its surface: measuring to the near side of
    // the 0.1 m sphere would give 7.75 here instead of 7.5.
    EXPECT_NEAR(w.Velocity(bodies[0]).x, 10 * (1 - 1.0f / 4), 1e-3f);
    EXPECT_EQ(w.Velocity(bodies[3]), glm::vec3(0));  // outside the radius
}

TEST(PhysicsForces, UpwardsModifierLifts) {
    PhysicsWorld w;
    BodyId b = Body(w, {2, 0, 0}, false);
    w.AddCollider(Sphere(0.1f, false, b));
    // The modifier only turns the push upwards and adds nothing to it: the velocity gains a y part
    // while its length stays at the full 10.
    w.AddExplosionForce(b, 10, {0, 0, 0}, 0, 1.0f, ForceMode::VelocityChange);
    w.Step(kDt);
    glm::vec3 v = w.Velocity(b);
    EXPECT_GT(v.y, 0.1f);
    EXPECT_NEAR(glm::length(v), 10, 1e-3f);  // radius 0: no falloff
}

TEST(PhysicsWorld, NonFiniteInputIsRefusedWithOneLine) {
    PhysicsWorld w;
    BodyId b = Body(w, {0, 1, 0}, false);
    w.AddCollider(Sphere(0.5f, false, b));
    // A known velocity, so that the end of the test can tell a refused call, which leaves the old
    // value, from one that clears it to zero.
    w.SetVelocity(b, {1, 0, 0});
    const float nan = std::nanf(""), inf = INFINITY;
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
        // The lines are copied and the capture stopped before the assertions, because a failing
        // ASSERT returns from the test at once and would otherwise leave the capture running for
        // later tests.
        auto lines = rs::Log::Captured();
        rs::Log::StopCapture();
        ASSERT_EQ(lines.size(), 1u) << r.what;
        EXPECT_NE(lines[0].find(r.what), std::string::npos) << lines[0];
    }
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
    w.SetVelocity(b, {1, 3, 0});
    w.SetAngularVelocity(b, {1, 1, 1});
    // 20 steps are 0.4 s, so x reaches about 0.4 at 1 m/s. The upward speed of 3 and gravity would
    // both move y, which must still be exactly 5, without any drift.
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
    // The floor's top is at y = 0 and the crate is 1 m high, so it starts at rest; these steps
    // settle it before its position is recorded.
    for (int i = 0; i < 20; ++i) w.Step(kDt);
    float before = w.BodyPose(crate).position.x;
    for (int i = 0; i < 50; ++i) {
        // A kinematic body is driven by setting its pose before each step. 0.08 m a step is 4 m/s;
        // the pusher meets the crate at x = -1, where i is 25, and ends at 0.92, well into the
        // place where the crate stood.
        w.SetBodyPose(pusher, Pose{{-3.0f + 0.08f * float(i), 0.5f, 0}});
        w.Step(kDt);
    }
    EXPECT_GT(w.BodyPose(crate).position.x, before + 0.5f);

    // Kinematic at run time: it stops falling; dynamic again: it falls.
    BodyId hang = Body(w, {5, 5, 0});
    w.AddCollider(Sphere(0.5f, false, hang));
    w.SetKinematic(hang, true);
    for (int i = 0; i < 20; ++i) w.Step(kDt);
    EXPECT_EQ(w.BodyPose(hang).position.y, 5.0f);
    w.SetKinematic(hang, false);
    // Another 0.4 s, in which a body falling at 9.81 m/s2 drops nearly 0.8 m, so 4.5 leaves a wide
    // margin.
    for (int i = 0; i < 20; ++i) w.Step(kDt);
    EXPECT_LT(w.BodyPose(hang).position.y, 4.5f);
}

TEST(PhysicsWorld, RestingBodySleepsAndWakes) {
    PhysicsWorld w;
    w.AddCollider(Box({0, -0.5f, 0}, {20, 1, 20}));
    BodyId b = Body(w, {0, 0.5f, 0});
    w.AddCollider(Box({0, 0, 0}, {1, 1, 1}, false, b));
    // 4 s of simulated rest, long enough for the body to be put to sleep.
    for (int i = 0; i < 200; ++i) w.Step(kDt);
    EXPECT_TRUE(w.IsSleeping(b));
    // The force has to wake the body at once, not at the next step: IsSleeping is asked before
    // Step runs. One step at 5 m/s then lifts it by about 0.1 m, from 0.5 to 0.6.
    w.AddForce(b, {0, 5, 0}, ForceMode::VelocityChange);
    EXPECT_FALSE(w.IsSleeping(b));
    w.Step(kDt);
    EXPECT_GT(w.BodyPose(b).position.y, 0.55f);
}

TEST(PhysicsWorld, TeleportKeepsVelocity) {
    PhysicsWorld w;
    BodyId b = Body(w, {0, 0, 0}, false);
    w.AddCollider(Sphere(0.5f, false, b));
    w.SetVelocity(b, {1, 0, 0});
    w.SetBodyPose(b, Pose{{10, 0, 0}});
    w.Step(kDt);
    // 10 from the teleport plus one step at 1 m/s. A teleport that cleared the velocity would end
    // at 10, and one that turned the jump into speed would end far beyond.
    EXPECT_NEAR(w.BodyPose(b).position.x, 10.02f, 1e-4f);
}

// What a mirror copies back after a step: every dynamic body still awake, in id order, with the
// pose BodyPose gives and its user value; never a kinematic, sleeping or removed one.
TEST(PhysicsWorld, MovedBodiesAreTheAwakeDynamicOnesInIdOrder) {
    PhysicsWorld w;
    w.AddCollider(Box({0, -0.5f, 0}, {20, 1, 20}));
    auto body = [&](glm::vec3 pos, bool kinematic, std::uint64_t user) {
        BodyDesc d;
        d.pose.position = pos;
        d.isKinematic = kinematic;
        d.user = user;
        BodyId id = w.AddBody(d);
        w.AddCollider(Sphere(0.5f, false, id));
        return id;
    };
    BodyId falling = body({0, 5, 0}, false, 11);
    BodyId kinematic = body({3, 5, 0}, true, 12);
    BodyId resting = body({-3, 0.5f, 0}, false, 13);
    BodyId gone = body({6, 5, 0}, false, 14);
    w.Sleep(resting);
    EXPECT_TRUE(w.movedBodies().empty()) << "nothing before the first step";

    w.Step(kDt);
    // Reads the list afresh on every call, since each step and each removal changes it.
    auto ids = [&] {
        std::vector<BodyId> out;
        for (const MovedBody& m : w.movedBodies()) out.push_back(m.id);
        return out;
    };
    // Only the two awake dynamic bodies are listed. The resting one was put to sleep before the
    // step and lying on the floor does not wake it.
    EXPECT_EQ(ids(), (std::vector<BodyId>{falling, gone}));
    for (const MovedBody& m : w.movedBodies()) {
        EXPECT_EQ(m.user, m.id == falling ? 11u : 14u);
        EXPECT_EQ(m.pose.position, w.BodyPose(m.id).position);
        EXPECT_EQ(m.pose.rotation, w.BodyPose(m.id).rotation);
    }
    EXPECT_LT(w.movedBodies()[0].pose.position.y, 5.0f);

    // Removing one body empties the whole list, including the entry of the body that is still
    // falling. A caller must therefore read the list after a step and before it removes anything.
    w.RemoveBody(gone);
    EXPECT_TRUE(w.movedBodies().empty()) << "a removal leaves no stale entry";
    w.WakeUp(resting);
    // Being awake is what counts, not having travelled: the woken body lies on the floor and is
    // listed all the same.
    w.Step(kDt);
    EXPECT_EQ(ids(), (std::vector<BodyId>{falling, resting}));
    (void)kinematic;
    // The refused step also drops the entries of the step before it, so a caller that ignores the
    // refusal does not copy old poses again.
    w.Step(-1);
    EXPECT_TRUE(w.movedBodies().empty()) << "a refused step moves nothing";
}

// Drops 30 alternating boxes and spheres into a heap and records every contact event in the order
// it came, then the final pose of each body. The small sideways offsets, repeating every 5 bodies
// in x and every 3 in z, make the column topple instead of balancing.
std::vector<float> RunPile() {
    PhysicsWorld w;
    w.AddCollider(Box({0, -0.5f, 0}, {20, 1, 20}));
    std::vector<BodyId> bodies;
    for (int i = 0; i < 30; ++i) {
        BodyId b = Body(w, {0.3f * float(i % 5), 1.0f + 1.1f * float(i), 0.2f * float(i % 3)});
        if (i % 2) w.AddCollider(Box({0, 0, 0}, {0.8f, 0.8f, 0.8f}, false, b));
        else w.AddCollider(Sphere(0.45f, false, b));
        bodies.push_back(b);
    }
    std::vector<float> out;
    for (int s = 0; s < 300; ++s) {
        w.Step(kDt);
        // Packs an event into one number: ids 3 and 7 with type 1 give 3007.1. The ids stay far
        // below 1000, so two different pairs cannot give the same value.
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
    ASSERT_EQ(a.size(), b.size());
    // Compares bytes, not values, so even a difference in the last bit or in the sign of a zero
    // fails. The sizes are asserted equal first because memcmp reads the same length from both.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

}  // namespace

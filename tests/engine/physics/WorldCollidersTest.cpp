// Colliders in the world: triggers that follow a body, shapes, materials.
#include "WorldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace rs::phys;
using namespace rs::phys::test;

namespace {

TEST(PhysicsWorld, TriggerOnASolidBodyFollowsIt) {
    PhysicsWorld w;
    BodyId b = Body(w, {0, 0, 0}, false);
    w.AddCollider(Sphere(0.5f, false, b));
    ColliderDesc zone = Box({0, 0, 2}, {1, 1, 1}, true, b);
    ColliderId z = w.AddCollider(zone);
    w.SetVelocity(b, {10, 0, 0});
    for (int i = 0; i < 10; ++i) w.Step(kDt);
    EXPECT_NEAR(w.ColliderWorldPose(z).position.x, 2.0f, 1e-3f);
    EXPECT_EQ(w.OverlapSphere({2, 0, 2}, 0.1f), std::vector<ColliderId>{z});
    // Its own body is never reported as inside it.
    for (int i = 0; i < 5; ++i) {
        w.Step(kDt);
        EXPECT_TRUE(w.events().empty());
    }
}

// Static colliders added in a row with mayWait (a scene file loading) go into Bullet at the next
// other use of the world; nothing can tell, whatever that use is. Each case runs the same calls on
// a world that adds them at once and on one that lets them wait, and compares what they answer.
TEST(PhysicsWorld, StaticCollidersThatWaitAnswerAsIfAddedAtOnce) {
    struct Case {
        const char* name;
        std::function<std::string(PhysicsWorld&, const std::vector<ColliderId>&)> then;
    };
    auto events = [](PhysicsWorld& w, int steps) {
        std::string out;
        for (int i = 0; i < steps; ++i) {
            w.Step(kDt);
            for (const ContactEvent& e : w.events())
                out += std::to_string(int(e.type)) + ":" + std::to_string(e.a) + "-" + std::to_string(e.b) + " ";
        }
        return out;
    };
    auto ray = [](PhysicsWorld& w) {
        std::string out;
        for (const RaycastHit& h : w.RaycastAll({0.2f, 0.5f, -5}, {0, 0, 1}, 200)) out += std::to_string(h.collider) + " ";
        return out;
    };
    const Case cases[] = {
        {"a_ray_first", [&](PhysicsWorld& w, auto&) { return ray(w); }},
        {"a_step_first", [&](PhysicsWorld& w, auto&) { return events(w, 40) + ray(w); }},
        {"a_body_first",
         [&](PhysicsWorld& w, auto&) {
             BodyId b = Body(w, {0.2f, 3, 10});
             w.AddCollider(Sphere(0.3f, false, b));
             return events(w, 60) + std::to_string(w.BodyPose(b).position.y);
         }},
        {"removed_while_waiting",
         [&](PhysicsWorld& w, const std::vector<ColliderId>& ids) {
             w.RemoveCollider(ids[3]);
             return ray(w);
         }},
        {"disabled_and_moved_while_waiting",
         [&](PhysicsWorld& w, const std::vector<ColliderId>& ids) {
             w.SetColliderEnabled(ids[5], false);
             w.SetColliderPose(ids[7], Pose{{0.2f, 0.5f, -3}});
             return ray(w) + std::to_string(w.OverlapSphere({0.2f, 0.5f, -3}, 0.1f).size());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string answers[2];
        for (int wait = 0; wait < 2; ++wait) {
            PhysicsWorld w;
            std::vector<ColliderId> ids;
            // A row along z, as a level lays out its track, and triggers among the blocks.
            for (int i = 0; i < 40; ++i)
                ids.push_back(w.AddCollider(Box({0, i % 2 ? 0.5f : -0.5f, float(i) * 1.5f}, {2, 1, 1}, i % 4 == 1), wait));
            answers[wait] = c.then(w, ids);
        }
        EXPECT_FALSE(answers[0].empty());
        EXPECT_EQ(answers[1], answers[0]);
    }
}

TEST(PhysicsWorld, ConvexMeshAndCapsuleRestOnTheFloor) {
    PhysicsWorld w;
    w.AddCollider(Box({0, -0.5f, 0}, {20, 1, 20}));
    BodyId hull = Body(w, {0, 1, 0});
    ColliderDesc d;
    d.body = hull;
    d.shape.type = ShapeType::ConvexMesh;
    d.shape.points = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0, -0.5f, 0.5f}, {0, 0.5f, 0}};
    w.AddCollider(d);
    BodyId cap = Body(w, {3, 2, 0});
    ColliderDesc c;
    c.body = cap;
    c.shape.type = ShapeType::Capsule;
    c.shape.radius = 0.25f;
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
        if (vy > 0.5f) bounced = true;
        if (bounced) peakAfterBounce = std::max(peakAfterBounce, w.BodyPose(b).position.y);
    }
    // Half the energy back from an average of 1 and 0: well up, well short of the start.
    EXPECT_GT(peakAfterBounce, 0.4f);
    EXPECT_LT(peakAfterBounce, 1.6f);
}

}  // namespace

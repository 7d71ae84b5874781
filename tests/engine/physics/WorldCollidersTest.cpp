// Colliders in the world: triggers that follow a body, shapes, materials.
#include "WorldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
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

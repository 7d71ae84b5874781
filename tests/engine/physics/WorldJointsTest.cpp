// Joints between a body and the world.
#include "WorldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace rs::phys;
using namespace rs::phys::test;

namespace {

// Ties one body to the world with a joint, steps the scene and checks where the body ends up. Each
// JointDesc names just bodyA, so the other end is the world, and the anchor is given in that
// body's own frame. An id of 0 from AddJoint means no joint was made.
TEST(PhysicsJoints, HingeHoldsAPendulumAtItsLength) {
    PhysicsWorld w;
    BodyId bob = Body(w, {1, 0, 0});
    w.AddCollider(Sphere(0.1f, false, bob));
    JointDesc j;
    j.type = JointType::Hinge;
    j.bodyA = bob;
    j.anchor = {-1, 0, 0};  // the world origin, in the bob's frame
    j.axis = {0, 0, 1};
    ASSERT_NE(w.AddJoint(j), 0u);
    float lowest = 0;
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
    // The two limits lie on either side of the 98 N load: 5 must give way, 1e6 must hold.
    for (float breakForce : {5.0f, 1e6f}) {
        PhysicsWorld w;
        BodyId weight = Body(w, {0, 0, 0}, true, false, 10);
        w.AddCollider(Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}, false, weight));
        JointDesc j;
        j.type = JointType::Fixed;
        j.bodyA = weight;
        j.breakForce = breakForce;
        JointId id = w.AddJoint(j);
        bool reported = false;
        for (int i = 0; i < 20; ++i) {
            w.Step(kDt);
            for (JointId b : w.brokenJoints()) reported |= b == id;
        }
        bool light = breakForce < 100;
        EXPECT_EQ(w.JointBroken(id), light) << breakForce;  // 98 N of weight
        EXPECT_EQ(reported, light);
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
    // One metre above the arm's centre at y = -1 is the world origin, so the distance checked
    // below is simply the length of the arm's position.
    j.anchor = {0, 1, 0};
    j.axis = {0, -1, 0};
    ASSERT_NE(w.AddJoint(j), 0u);
    w.SetVelocity(arm, {3, 0, 0});
    for (int i = 0; i < 50; ++i) w.Step(kDt);
    glm::vec3 p = w.BodyPose(arm).position;
    EXPECT_NEAR(glm::length(p), 1.0f, 0.05f);
}

}  // namespace

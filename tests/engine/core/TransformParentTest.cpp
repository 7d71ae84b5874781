#include "engine/core/Engine.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

using namespace rs;

namespace {

void ExpectNear(glm::vec3 a, glm::vec3 b, const char* what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-4f) << what << " axis " << i;
}

// Re-parenting keeps either the world pose or the local one, and what is read afterwards is
// the pose under the new parent even when the old one had just been read.
TEST(TransformParent, KeepsTheWorldOrTheLocalPoseAsAsked) {
    struct Case {
        const char* name;
        bool toParent;  // else from the parent to the root
        bool stays;
        glm::vec3 local, world;
    } cases[] = {
        // The parent sits at (10, 0, 0), turned 90° about y, scaled 2: its local (1, 0, 0) is world (10, 0, -2).
        {"under, world kept", true, true, {0, 0, -4.5f}, {1, 0, 0}},
        {"under, local kept", true, false, {1, 0, 0}, {10, 0, -2}},
        {"out, world kept", false, true, {10, 0, -2}, {10, 0, -2}},
        {"out, local kept", false, false, {1, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        Engine engine;
        GameObject* parent = GameObject::Create("P");
        parent->transform().setLocalPosition({10, 0, 0});
        parent->transform().setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        parent->transform().setLocalScale(glm::vec3(2));
        GameObject* child = GameObject::Create("C", c.toParent ? nullptr : &parent->transform());
        GameObject* grand = GameObject::Create("G", &child->transform());
        child->transform().setLocalPosition({1, 0, 0});
        ExpectNear(grand->transform().position(), child->transform().position(), c.name);  // cached before the move
        child->transform().SetParent(c.toParent ? &parent->transform() : nullptr, c.stays);
        ExpectNear(child->transform().localPosition(), c.local, c.name);
        ExpectNear(child->transform().position(), c.world, c.name);
        ExpectNear(grand->transform().position(), c.world, c.name);
        EXPECT_EQ(child->transform().parent(), c.toParent ? &parent->transform() : nullptr) << c.name;
    }
}

}  // namespace

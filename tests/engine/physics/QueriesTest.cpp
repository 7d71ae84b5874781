// Ray casts and sphere overlaps.
#include "WorldFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace rs::phys;
using namespace rs::phys::test;

namespace {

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
    const Row rows[] = {
        {{4, 0, 0}, 2.0f, ~0u, true, {s.a, s.trig, s.b}},
        {{4, 0, 0}, 2.0f, ~0u, false, {s.a, s.b}},
        {{4, 0, 0}, 2.0f, 1u << 8, true, {s.b}},
        {{4, 0, 0}, 0.4f, ~0u, true, {s.trig}},
        {{4, 3, 0}, 1.0f, ~0u, true, {}},
    };
    for (const Row& r : rows) EXPECT_EQ(s.w.OverlapSphere(r.centre, r.radius, r.mask, r.triggers), r.expected);
}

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

}  // namespace

// Ray casts and sphere overlaps.
#include "WorldFixture.h"

#include <glm/gtc/quaternion.hpp>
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

std::vector<ColliderId> Ids(const std::vector<BoundsHit>& hits) {
    std::vector<ColliderId> out;
    for (const BoundsHit& h : hits) out.push_back(h.collider);
    return out;
}

TEST(PhysicsQueries, OverlapBoundsListsBoxesInIdOrder) {
    QueryScene s;
    struct Row {
        glm::vec3 min, max;
        std::uint32_t mask;
        bool triggers;
        std::vector<ColliderId> expected;
    };
    const Row rows[] = {
        {{0, -1, -1}, {10, 1, 1}, ~0u, true, {s.a, s.trig, s.b, s.c}},
        {{10, 1, 1}, {0, -1, -1}, ~0u, true, {s.a, s.trig, s.b, s.c}},  // corners in either order
        {{0, -1, -1}, {10, 1, 1}, ~0u, false, {s.a, s.b, s.c}},
        {{0, -1, -1}, {10, 1, 1}, 1u << 9, true, {s.c}},
        {{3.4f, -1, -1}, {4.6f, 1, 1}, ~0u, true, {s.trig}},
        {{3.6f, -1, -1}, {4.4f, 0.4f, 1}, ~0u, true, {s.trig}},  // inside a box counts
        {{2.6f, -1, -1}, {3.4f, 1, 1}, ~0u, true, {}},           // between boxes
        {{0, 0.6f, -1}, {10, 2, 1}, ~0u, true, {}},              // above them
    };
    for (const Row& r : rows) EXPECT_EQ(Ids(s.w.OverlapBounds(r.min, r.max, r.mask, r.triggers)), r.expected);
    auto hits = s.w.OverlapBounds({1.9f, -1, -1}, {2.1f, 1, 1});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].min.x, 1.5f, 1e-3f);
    EXPECT_NEAR(hits[0].max.x, 2.5f, 1e-3f);
    EXPECT_NEAR(hits[0].pose.position.x, 2.0f, 1e-6f);
    s.w.SetColliderEnabled(s.a, false);
    EXPECT_TRUE(s.w.OverlapBounds({1.9f, -1, -1}, {2.1f, 1, 1}).empty());
    EXPECT_TRUE(s.w.OverlapBounds({0, 0, 0}, {1, 1, NAN}).empty());
}

TEST(PhysicsQueries, OverlapBoundsGivesEachChildOfABodyItsOwnBox) {
    PhysicsWorld w;
    BodyId b = Body(w, {0, 0, 5}, false);
    ColliderId l = w.AddCollider(Box({-1, 0, 0}, {0.5f, 0.5f, 0.5f}, false, b));
    ColliderId r = w.AddCollider(Box({1, 0, 0}, {0.5f, 0.5f, 0.5f}, false, b));
    EXPECT_EQ(Ids(w.OverlapBounds({0.5f, -1, 0}, {2, 1, 10})), std::vector<ColliderId>{r});
    EXPECT_EQ(Ids(w.OverlapBounds({-2, -1, 0}, {2, 1, 10})), (std::vector<ColliderId>{l, r}));
    auto before = w.OverlapBounds({-2, -1, 0}, {2, 1, 10});
    w.SetBodyPose(b, {{0, 0, 6}, glm::quat(1, 0, 0, 0)});
    auto after = w.OverlapBounds({-2, -1, 0}, {2, 1, 10});
    ASSERT_EQ(after.size(), 2u);
    EXPECT_NE(after[0].pose.position, before[0].pose.position);  // a move shows in the pose
    EXPECT_NEAR(after[1].min.z, 5.75f, 1e-3f);
}

TEST(PhysicsQueries, RaycastColliderSeesOnlyThatCollider) {
    QueryScene s;
    auto all = s.w.RaycastAll({0, 0, 0}, {1, 0, 0}, 100);
    ASSERT_EQ(all.size(), 4u);
    for (const RaycastHit& expected : all) {
        RaycastHit h;
        ASSERT_TRUE(s.w.RaycastCollider(expected.collider, {0, 0, 0}, {1, 0, 0}, 100, &h));
        EXPECT_EQ(h.collider, expected.collider);
        EXPECT_EQ(h.distance, expected.distance);  // the same test as the world's ray
        EXPECT_EQ(h.normal, expected.normal);
    }
    RaycastHit h;
    EXPECT_FALSE(s.w.RaycastCollider(s.c, {0, 0, 0}, {1, 0, 0}, 7.0f, &h));  // too short
    EXPECT_FALSE(s.w.RaycastCollider(s.c, {0, 2, 0}, {1, 0, 0}, 100, &h));   // passes above
    EXPECT_FALSE(s.w.RaycastCollider(999, {0, 0, 0}, {1, 0, 0}, 100, &h));   // no such collider
    s.w.SetColliderEnabled(s.b, false);
    EXPECT_FALSE(s.w.RaycastCollider(s.b, {0, 0, 0}, {1, 0, 0}, 100, &h));

    // A child of a body answers for itself only.
    PhysicsWorld w;
    BodyId b = Body(w, {0, 0, 0}, false);
    ColliderId l = w.AddCollider(Box({-1, 0, 0}, {0.5f, 0.5f, 0.5f}, false, b));
    ColliderId r = w.AddCollider(Box({1, 0, 0}, {0.5f, 0.5f, 0.5f}, false, b));
    ASSERT_TRUE(w.RaycastCollider(r, {-5, 0, 0}, {1, 0, 0}, 10, &h));
    EXPECT_EQ(h.collider, r);
    EXPECT_NEAR(h.distance, 5.75f, 1e-3f);
    ASSERT_TRUE(w.RaycastCollider(l, {-5, 0, 0}, {1, 0, 0}, 10, &h));
    EXPECT_NEAR(h.distance, 3.75f, 1e-3f);
}

// A strip of road: tiles with one missing, a trigger under it, a tile moved after it was put in,
// a turned block and a two-part body, probed straight down on a grid that runs along the tiles'
// edges (where a ray test's own tolerance decides) and off the road.
TEST(PhysicsQueries, RaycastEachAnswersAsRaycastDoesForEveryOrigin) {
    PhysicsWorld w;
    for (int row = 0; row < 3; ++row)
        for (int lane = -1; lane <= 1; ++lane)
            if (!(row == 1 && lane == -1)) w.AddCollider(Box({2.0f * float(lane), -0.5f, 5 + 10.0f * float(row)}, {2, 1, 10}));
    w.AddCollider(Box({0, -1.5f, 15}, {6, 0.9f, 30}, true));
    ColliderId moved = w.AddCollider(Box({0, -0.5f, 40}, {2, 1, 10}, false, 0, 3));
    w.SetColliderPose(moved, Pose{{2, -0.5f, 35}});
    ColliderDesc turned = Box({-2, 0.5f, 25}, {1, 1, 1});
    turned.pose.rotation = glm::angleAxis(0.6f, glm::vec3(0, 1, 0));
    w.AddCollider(turned);
    BodyId b = Body(w, {0, 0.4f, 8}, false);
    w.AddCollider(Box({-0.5f, 0, 0}, {0.5f, 0.5f, 0.5f}, false, b));
    w.AddCollider(Box({0.5f, 0, 0}, {0.5f, 0.5f, 0.5f}, true, b));
    w.Step(kDt);

    std::vector<glm::vec3> origins;
    for (float x = -3.2f; x <= 3.25f; x += 0.1f)
        for (float z : {-0.01f, 0.0f, 0.004f, 5.0f, 9.994f, 10.0f, 10.006f, 19.995f, 20.0f, 20.007f, 25.0f, 29.99f, 30.0f,
                        30.01f, 35.0f, 40.02f})
            origins.push_back({x, 0.3f, z});
    struct Row {
        std::uint32_t mask;
        bool triggers;
        float length;
    };
    for (Row r : {Row{0xFFFFFFFFu, false, 3}, Row{0xFFFFFFFFu, true, 3}, Row{~(1u << 3), true, 3}, Row{0xFFFFFFFFu, false, 0.75f}}) {
        std::vector<RaycastHit> each = w.RaycastEach(origins, {0, -1, 0}, r.length, r.mask, r.triggers);
        ASSERT_EQ(each.size(), origins.size());
        int hits = 0;
        for (std::size_t i = 0; i < origins.size(); ++i) {
            RaycastHit one;
            bool hit = w.Raycast(origins[i], {0, -1, 0}, r.length, &one, r.mask, r.triggers);
            hits += hit;
            ASSERT_EQ(each[i].collider != 0, hit) << origins[i].x << " " << origins[i].z << " mask " << r.mask;
            if (!hit) continue;
            EXPECT_EQ(each[i].collider, one.collider) << origins[i].x << " " << origins[i].z;
            EXPECT_EQ(each[i].distance, one.distance);
            EXPECT_EQ(each[i].point, one.point);
        }
        EXPECT_GT(hits, 0);
        EXPECT_LT(hits, int(origins.size()));
    }
    EXPECT_TRUE(w.RaycastEach({}, {0, -1, 0}, 3).empty());
    for (const RaycastHit& h : w.RaycastEach(origins, {0, 0, 0}, 3)) EXPECT_EQ(h.collider, 0u);
    for (const RaycastHit& h : w.RaycastEach(origins, {0, -1, 0}, 0)) EXPECT_EQ(h.collider, 0u);
}

}  // namespace

// Ray casts and sphere overlaps.
#include "WorldFixture.h"
#include "engine/physics/WorldImpl.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

using namespace rs::phys;
using namespace rs::phys::test;

namespace {

// Four unit cubes in a row along x, with near faces at 1.5, 3.5, 5.5 and 7.5 and gaps of 1 m
// between them. The second is a trigger; the layers are 0, 0, 8 and 9. The colliders are added
// from left to right, so along +x the order of distance is also the order of ids, which the
// expected lists below rely on.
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
    // A mask has one bit for each layer, and the expected distance is that of the near face of the
    // first cube let through. An expected collider of 0 stands for no hit, since 0 is not a
    // collider's id.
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
            // The ray travels along +x, so the normal of the face it enters points back along -x.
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
    // Around x = 4 a radius of 2 spans 2 to 6: it reaches into the first cube, which ends at 2.5,
    // and the third, which starts at 5.5, but not the fourth at 7.5. The comparison includes
    // order, so the result must come sorted by id. In the last row the sphere's lowest point is y
    // = 2, above the cubes' tops at 0.5.
    const Row rows[] = {
        {{4, 0, 0}, 2.0f, ~0u, true, {s.a, s.trig, s.b}},
        {{4, 0, 0}, 2.0f, ~0u, false, {s.a, s.b}},
        {{4, 0, 0}, 2.0f, 1u << 8, true, {s.b}},
        {{4, 0, 0}, 0.4f, ~0u, true, {s.trig}},
        {{4, 3, 0}, 1.0f, ~0u, true, {}},
    };
    for (const Row& r : rows) EXPECT_EQ(s.w.OverlapSphere(r.centre, r.radius, r.mask, r.triggers), r.expected);
}

// Both boxes belong to one body, yet a query must name the collider that was struck. They cover x
// from 0.75 to 1.25 on either side of the origin, so each downward ray can meet only one of them.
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

// Keeps the order of the hits, so comparing the result with a list of ids checks the order as
// well.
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
    // The trigger cube spans 3.5 to 4.5 in x, and the gap before it 2.5 to 3.5. The last two rows
    // pass the cubes by 0.1 m, so the boxes that are tested may not be padded by that much.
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
    // A hit carries the collider's whole box, not the part shared with the query: asking for 1.9
    // to 2.1 still returns 1.5 to 2.5.
    auto hits = s.w.OverlapBounds({1.9f, -1, -1}, {2.1f, 1, 1});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].min.x, 1.5f, 1e-3f);
    EXPECT_NEAR(hits[0].max.x, 2.5f, 1e-3f);
    EXPECT_NEAR(hits[0].pose.position.x, 2.0f, 1e-6f);
    // A disabled collider drops out of the very next query, with no step in between.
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
    // The pose is changed without a step, and the next query must already see it. The right-hand
    // box is 0.5 m deep, so with the body at z = 6 its near side lies at 5.75.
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
    // The single-collider query is asked along the full ray, so the cubes in front of the wanted
    // one must not block it. Distance and normal are compared exactly, which holds only while both
    // queries share the same arithmetic.
    for (const RaycastHit& expected : all) {
        RaycastHit h;
        ASSERT_TRUE(s.w.RaycastCollider(expected.collider, {0, 0, 0}, {1, 0, 0}, 100, &h));
        EXPECT_EQ(h.collider, expected.collider);
        EXPECT_EQ(h.distance, expected.distance);  // the same test as the world's ray
        EXPECT_EQ(h.normal, expected.normal);
    }
    RaycastHit h;
    // The near face of the last cube is 7.5 m away, half a metre beyond this ray's end.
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
    // The ray meets the left box first, at 3.75, but the question is about the right one, whose
    // near face is at x = 0.75 and so 5.75 away from the origin at -5.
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
    // Nine places of 2 by 10 m with their tops at y = 0, less the one that covers x -3 to -1 and z
    // 10 to 20. Through that hole a ray can reach the trigger, whose top is at -1.05, below the
    // tiles' undersides at -1.
    for (int row = 0; row < 3; ++row)
        for (int lane = -1; lane <= 1; ++lane)
            if (!(row == 1 && lane == -1)) w.AddCollider(Box({2.0f * float(lane), -0.5f, 5 + 10.0f * float(row)}, {2, 1, 10}));
    w.AddCollider(Box({0, -1.5f, 15}, {6, 0.9f, 30}, true));
    ColliderId moved = w.AddCollider(Box({0, -0.5f, 40}, {2, 1, 10}, false, 0, 3));
    // Moved from z = 40 to 35 and one lane to the right, so it now covers z 30 to 40 and x 1 to 3.
    // An answer taken from the place where it was added would be wrong at both ends.
    w.SetColliderPose(moved, Pose{{2, -0.5f, 35}});
    ColliderDesc turned = Box({-2, 0.5f, 25}, {1, 1, 1});
    turned.pose.rotation = glm::angleAxis(0.6f, glm::vec3(0, 1, 0));
    w.AddCollider(turned);
    BodyId b = Body(w, {0, 0.4f, 8}, false);
    w.AddCollider(Box({-0.5f, 0, 0}, {0.5f, 0.5f, 0.5f}, false, b));
    w.AddCollider(Box({0.5f, 0, 0}, {0.5f, 0.5f, 0.5f}, true, b));
    w.Step(kDt);

    std::vector<glm::vec3> origins;
    // 65 values of x by 16 of z, 1040 origins in all. The limit of 3.25 keeps 3.2 in the loop
    // although adding 0.1 gathers rounding error. At y = 0.3 some origins lie inside the turned
    // block, which such a ray must pass through to the tile beneath.
    for (float x = -3.2f; x <= 3.25f; x += 0.1f)
        for (float z : {-0.01f, 0.0f, 0.004f, 5.0f, 9.994f, 10.0f, 10.006f, 19.995f, 20.0f, 20.007f, 25.0f, 29.99f, 30.0f,
                        30.01f, 35.0f, 40.02f})
            origins.push_back({x, 0.3f, z});
    struct Row {
        std::uint32_t mask;
        bool triggers;
        float length;
    };
    // From y = 0.3 a tile's top is 0.3 away and the trigger's 1.35, so the rows of length 3 can
    // reach both. The third row masks off layer 3, which only the moved tile is on.
    for (Row r : {Row{0xFFFFFFFFu, false, 3}, Row{0xFFFFFFFFu, true, 3}, Row{~(1u << 3), true, 3}, Row{0xFFFFFFFFu, false, 0.75f}}) {
        std::vector<RaycastHit> each = w.RaycastEach(origins, {0, -1, 0}, r.length, r.mask, r.triggers);
        ASSERT_EQ(each.size(), origins.size());
        int hits = 0;
        // Result i belongs to origin i, and a miss keeps its slot with collider 0. The single ray
        // is the reference: collider, distance and point must be equal to the last bit, without a
        // tolerance.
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
        // Some rays must hit and some must miss, or the comparison above would prove nothing about
        // one of the two cases.
        EXPECT_GT(hits, 0);
        EXPECT_LT(hits, int(origins.size()));
    }
    EXPECT_TRUE(w.RaycastEach({}, {0, -1, 0}, 3).empty());
    // A zero direction, or a zero length as in the next line, gives misses and not an error.
    for (const RaycastHit& h : w.RaycastEach(origins, {0, 0, 0}, 3)) EXPECT_EQ(h.collider, 0u);
    for (const RaycastHit& h : w.RaycastEach(origins, {0, -1, 0}, 0)) EXPECT_EQ(h.collider, 0u);
}

// One shape alone in a world, and the same shape built straight in Bullet (grown or shrunk by
// `grow`), whose general ray test is the reference the world's queries must agree with.
struct ShapeCase {
    const char* name;
    ColliderDesc desc;
};

// The collision object keeps only a plain pointer to its shape, so the shape is declared first:
// members are destroyed in reverse order, and the object goes before the shape it points to.
struct Reference {
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject object;
    Reference(const ColliderDesc& d, float grow) {
        const ShapeDesc& s = d.shape;
        if (s.type == ShapeType::Box) {
            // Bullet takes half extents, so the full size is halved after scaling. `grow` is added
            // to each half extent and therefore moves every face by that distance.
            glm::vec3 h = s.size * s.scale * 0.5f + grow;
            shape = std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z));
        } else if (s.type == ShapeType::Sphere) {
            // Scale is applied to boxes only. The sphere and capsule cases leave it alone; a new
            // case that scales one of them would need it applied here as well.
            shape = std::make_unique<btSphereShape>(s.radius + grow);
        } else {
            // Bullet's capsule height is the distance between the centres of the caps, while the
            // description's height includes the caps: 1.8 with radius 0.4 gives 1.0. Below two
            // radii it is clamped to 0, which leaves a sphere. Growing the radius alone moves the
            // whole surface outwards, ends included.
            float r = s.radius + grow, mid = std::max(s.height - 2 * s.radius, 0.0f);
            if (s.direction == 0) shape = std::make_unique<btCapsuleShapeX>(r, mid);
            else if (s.direction == 1) shape = std::make_unique<btCapsuleShape>(r, mid);
            else shape = std::make_unique<btCapsuleShapeZ>(r, mid);
        }
        object.setCollisionShape(shape.get());
        const glm::quat& q = d.pose.rotation;
        // The centre offset is scaled first, then turned with the pose. For the turned box, {0.2,
        // 0.1, -0.3} becomes {0.24, 0.2, -0.21} before the rotation.
        const glm::vec3 c = d.pose.position + q * (s.center * s.scale);
        object.setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(c.x, c.y, c.z)));
    }
    // Within 3 cm of two of a box's faces at once, or anywhere on a box thinner than that (Bullet's
    // own answers there are only good to about its tolerance).
    bool NearEdge(const glm::vec3& p) const {
        const auto* box = dynamic_cast<const btBoxShape*>(shape.get());
        // Spheres and capsules have no edges, so for them the strict comparison applies
        // everywhere.
        if (!box) return false;
        btVector3 local = object.getWorldTransform().invXform(btVector3(p.x, p.y, p.z));
        btVector3 h = box->getHalfExtentsWithMargin();
        if (h[h.minAxis()] < 0.03f) return true;
        int near = 0;
        // Counts the axes on which the point is within 3 cm of a face. With half extents 1, 0.5
        // and 2, the local point {0.99, 0.5, 0} counts on x and y and is near an edge; {0, 0.5, 0}
        // counts on y alone and is a plain hit on the top.
        for (int k = 0; k < 3; ++k) near += std::abs(local[k]) > h[k] - 0.03f;
        return near >= 2;
    }
    bool Hit(const glm::vec3& from, const glm::vec3& to, float* fraction = nullptr, glm::vec3* normal = nullptr) {
        btVector3 a(from.x, from.y, from.z), b(to.x, to.y, to.z);
        btCollisionWorld::ClosestRayResultCallback cb(a, b);
        // Selects Bullet's GJK convex cast for the ray in place of its default, the subsimplex
        // cast.
        cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        // Tests this one object directly, with no world and no broad phase involved. A miss leaves
        // the caller's fraction and normal untouched.
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), a), btTransform(btQuaternion::getIdentity(), b),
                                        &object, shape.get(), object.getWorldTransform(), cb);
        if (!cb.hasHit()) return false;
        if (fraction) *fraction = float(cb.m_closestHitFraction);
        if (normal) *normal = glm::normalize(glm::vec3(cb.m_hitNormalWorld.x(), cb.m_hitNormalWorld.y(), cb.m_hitNormalWorld.z()));
        return true;
    }
};

ColliderDesc Capsule(glm::vec3 pos, float radius, float height, int direction) {
    ColliderDesc d;
    d.shape.type = ShapeType::Capsule;
    d.shape.radius = radius;
    d.shape.height = height;
    d.shape.direction = direction;
    d.pose.position = pos;
    return d;
}

// The shapes cover separate paths: a box with plain axes, one with rotation, scale and offset
// together, a tile only 2 mm thick, a sphere, a capsule along each axis, and a capsule of height
// 1.0 whose two radii of 0.6 already exceed it, so that only a ball remains.
std::vector<ShapeCase> ShapeCases() {
    std::vector<ShapeCase> cases;
    cases.push_back({"box", Box({0.3f, -0.2f, 0.1f}, {2, 1, 4})});
    ColliderDesc turned = Box({0, 0, 0}, {1.5f, 0.4f, 3});
    turned.shape.scale = {1.2f, 2, 0.7f};
    turned.shape.center = {0.2f, 0.1f, -0.3f};
    // glm's constructor takes w first, so 0.9 is the real part. The values do not have unit
    // length, hence the normalize.
    turned.pose.rotation = glm::normalize(glm::quat(0.9f, 0.2f, 0.35f, -0.1f));
    cases.push_back({"turned, scaled and offset box", turned});
    cases.push_back({"thin tile", Box({0, -0.5f, 0}, {2, 0.002f, 10})});
    ColliderDesc ball = Sphere(0.8f);
    ball.pose.position = {0.1f, 0.4f, -0.2f};
    cases.push_back({"sphere", ball});
    cases.push_back({"upright capsule", Capsule({0, 0.2f, 0}, 0.4f, 1.8f, 1)});
    cases.push_back({"capsule along x", Capsule({0.5f, 0, 0}, 0.3f, 2.2f, 0)});
    ColliderDesc leaning = Capsule({0, 0, 0.4f}, 0.5f, 2.4f, 2);
    leaning.pose.rotation = glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 1, 0)));
    cases.push_back({"leaning capsule", leaning});
    cases.push_back({"capsule that is a ball", Capsule({0, 0, 0}, 0.6f, 1.0f, 1)});
    return cases;
}

// Rays from a shell round each shape at targets through, beside and along the edges of it. Where
// Bullet's answer is not exact (it stops within about a centimetre of the surface) the two may
// differ only for a ray that passes that close to it.
TEST(PhysicsQueries, RaysAgainstBoxesSpheresAndCapsulesAnswerAsBulletDoes) {
    for (const ShapeCase& sc : ShapeCases()) {
        PhysicsWorld w;
        ColliderId id = w.AddCollider(sc.desc);
        // The copies 2 cm larger and smaller enclose the surface. A ray that hits the larger and
        // misses the smaller only grazes the shape, and there either answer is accepted.
        Reference exact(sc.desc, 0), grown(sc.desc, 0.02f), shrunk(sc.desc, -0.02f);
        int hits = 0, misses = 0, rays = 0;
        for (int o = 0; o < 26; ++o) {
            // Reads o as three base-3 digits, each less 1, which walks the cells of a 3 by 3 by 3
            // grid. Cell 13 is the middle, {0, 0, 0}, and has no direction, so from 13 on the next
            // line uses o + 1; that is why 26 values cover the 27 cells.
            glm::vec3 dir(float(o % 3) - 1, float(o / 3 % 3) - 1, float(o / 9) - 1);
            if (o >= 13) dir = glm::vec3(float((o + 1) % 3) - 1, float((o + 1) / 3 % 3) - 1, float((o + 1) / 9) - 1);
            // The small offset tilts the directions off the axes. 7 m is outside even the 10 m
            // tile, whose corners are about 5.1 m from its centre, so no ray starts inside a
            // shape.
            const glm::vec3 origin = sc.desc.pose.position + glm::normalize(dir + glm::vec3(0.01f, 0.02f, 0.03f)) * 7.0f;
            for (float x = -1.6f; x <= 1.61f; x += 0.2f)
                for (float y = -1.6f; y <= 1.61f; y += 0.4f) {
                    // 17 values of x by 9 of y on a sloping plane through the shape's position,
                    // which makes 3978 rays per shape over the 26 origins.
                    const glm::vec3 target = sc.desc.pose.position + glm::vec3(x, y, x * 0.7f - y * 1.3f);
                    const glm::vec3 to = origin + glm::normalize(target - origin) * 12.0f;
                    ++rays;
                    RaycastHit h;
                    // The direction is passed without being normalized, while the length is in
                    // metres. The world's ray must therefore end where Bullet's does, at `to`, 12
                    // m from the origin.
                    bool ours = w.Raycast(origin, target - origin, 12.0f, &h);
                    float fraction = 0;
                    glm::vec3 normal;
                    bool bullet = exact.Hit(origin, to, &fraction, &normal);
                    if (ours != bullet) {
                        // Reached only when the two disagree. Such a ray is left out of both
                        // counts.
                        EXPECT_TRUE(grown.Hit(origin, to) && !shrunk.Hit(origin, to))
                            << sc.name << ": a ray far from the surface answered " << ours << " from " << origin.x << " "
                            << origin.y << " " << origin.z << " at " << target.x << " " << target.y << " " << target.z;
                        continue;
                    }
                    if (!ours) {
                        ++misses;
                        continue;
                    }
                    ++hits;
                    EXPECT_EQ(h.collider, id);
                    // The reported point must lie on the ray at the reported distance, which ties
                    // the two results together independently of Bullet.
                    EXPECT_NEAR(glm::length(h.point - (origin + (to - origin) * (h.distance / 12.0f))), 0, 1e-4f);
                    // Away from a box's edges, the same place and facing.
                    if (!exact.NearEdge(h.point)) {
                        // Bullet stops within about a centimetre of the surface: further along a slanting ray.
                        float slant = std::max(std::abs(glm::dot(glm::normalize(to - origin), h.normal)), 0.25f);
                        // Head on, slant is 1 and the tolerance 1.2 cm. At a shallow angle the
                        // same gap to the surface is longer along the ray; the floor of 0.25 stops
                        // the tolerance at 4.8 cm.
                        EXPECT_NEAR(h.distance, fraction * 12.0f, 0.012f / slant) << sc.name;
                        EXPECT_GT(glm::dot(h.normal, normal), 0.95f) << sc.name;
                    } else {
                        // Near an edge Bullet may report either face or a blend, so the normal is
                        // not compared and the distance gets a fixed 5 cm.
                        EXPECT_NEAR(h.distance, fraction * 12.0f, 0.05f) << sc.name;
                    }
                }
        }
        // At least a tenth of the rays must count as hits and a tenth as misses. This keeps the
        // test from passing when nearly everything falls into the tolerated band.
        EXPECT_GT(hits, rays / 10) << sc.name;
        EXPECT_GT(misses, rays / 10) << sc.name;
    }
}

// A ray that starts inside a shape or on its surface does not hit it (as Bullet's own test); one
// that starts a little outside does, at the exact distance.
TEST(PhysicsQueries, ARayFromInsideOrOnTheSurfaceMissesTheShape) {
    struct Row {
        const char* what;
        ColliderDesc desc;
        glm::vec3 origin, dir;
        float distance;  // 0: no hit
        // Left at zero, the normal is not checked, as in the row that strikes a box just under the
        // edge of its top.
        glm::vec3 normal{0};
    };
    // The distance is measured along the ray, not straight up: the tile's underside is 1.999 above
    // the origin, and the direction {0.1, 1, 0} has length 1.00499, which gives about 2.009. The
    // capsule with radius 0.4 and height 2 ends at y = 1, so from y = 3 its cap is 2 away, and
    // from x = -3 its side is 2.6.
    const Row rows[] = {
        {"box centre", Box({0, 0, 0}, {2, 1, 4}), {0, 0, 0}, {0, -1, 0}, 0},
        {"box, near its top, up", Box({0, 0, 0}, {2, 1, 4}), {0, 0.49f, 0}, {0, 1, 0}, 0},
        {"box top, down", Box({0, 0, 0}, {2, 1, 4}), {0, 0.5f, 0}, {0, -1, 0}, 0},
        {"box, 1 cm over its top", Box({0, 0, 0}, {2, 1, 4}), {0, 0.51f, 0}, {0, -1, 0}, 0.01f, {0, 1, 0}},
        {"thin tile, from under it", Box({0, 0, 0}, {2, 0.002f, 4}), {0.3f, -2, 0.2f}, {0.1f, 1, 0}, 1.9990f * 1.00499f, {0, -1, 0}},
        {"box, just under a face", Box({0, 0, 0}, {2, 1, 4}), {-3, 0.49f, 0}, {1, 0, 0}, 2},
        {"sphere centre", Sphere(0.5f), {0, 0, 0}, {1, 0, 0}, 0},
        {"sphere, from outside", Sphere(0.5f), {0, 3, 0}, {0, -1, 0}, 2.5f, {0, 1, 0}},
        {"capsule core", Capsule({0, 0, 0}, 0.4f, 2, 1), {0, 0.55f, 0.1f}, {0, 0, 1}, 0},
        {"capsule cap", Capsule({0, 0, 0}, 0.4f, 2, 1), {0, 0.9f, 0}, {0, 1, 0}, 0},
        {"capsule, onto its cap", Capsule({0, 0, 0}, 0.4f, 2, 1), {0, 3, 0}, {0, -1, 0}, 2, {0, 1, 0}},
        {"capsule, onto its side", Capsule({0, 0, 0}, 0.4f, 2, 1), {-3, 0.3f, 0}, {1, 0, 0}, 2.6f, {-1, 0, 0}},
    };
    for (const Row& r : rows) {
        PhysicsWorld w;
        ColliderId id = w.AddCollider(r.desc);
        RaycastHit h;
        bool hit = w.Raycast(r.origin, r.dir, 10, &h);
        // A positive distance doubles as the mark for an expected hit.
        EXPECT_EQ(hit, r.distance > 0) << r.what;
        if (hit) {
            EXPECT_EQ(h.collider, id);
            EXPECT_NEAR(h.distance, r.distance, 1e-5f) << r.what;
            if (r.normal != glm::vec3(0)) {
                EXPECT_GT(glm::dot(h.normal, r.normal), 0.9999f) << r.what;
            }
        }
        // The same ray goes through the single-collider and the batched query too, so the three
        // ways of asking cannot drift apart on the rule for starting points.
        EXPECT_EQ(w.RaycastCollider(id, r.origin, r.dir, 10, &h), r.distance > 0) << r.what;
        EXPECT_EQ(w.RaycastEach(std::vector<glm::vec3>{r.origin}, r.dir, 10)[0].collider != 0, r.distance > 0) << r.what;
    }
}

struct SweepHits : btCollisionWorld::ConvexResultCallback {
    std::vector<float> fractions;
    // The return value becomes the limit for later hits. m_closestHitFraction is never lowered
    // here, so an earlier hit does not hide one further along.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        fractions.push_back(float(r.m_hitFraction));
        return m_closestHitFraction;  // every crossing, as the trigger sweep collects them
    }
    // -1 lies outside the range of a fraction, so it cannot be mistaken for a hit at the start of
    // the path.
    float First() const { return fractions.empty() ? -1 : *std::min_element(fractions.begin(), fractions.end()); }
};

// A small sphere (a bullet) swept past each shape, through it, along its edges and from places
// touching it crosses what Bullet's sweep says it crosses, at the same fraction, except within
// Bullet's own millimetre or so of the surface.
TEST(PhysicsQueries, ASweptSphereCrossesWhatBulletsSweepCrosses) {
    btSphereShape bullet(0.2f);
    for (const ShapeCase& sc : ShapeCases()) {
        // The band is 1 cm either way here, half of what the ray test above allows.
        Reference exact(sc.desc, 0), grown(sc.desc, 0.01f), shrunk(sc.desc, -0.01f);
        int hits = 0, misses = 0;
        for (int o = 0; o < 26; ++o) {
            glm::vec3 dir(float(o % 3) - 1, float(o / 3 % 3) - 1, float(o / 9) - 1);
            if (o >= 13) dir = glm::vec3(float((o + 1) % 3) - 1, float((o + 1) / 3 % 3) - 1, float((o + 1) / 9) - 1);
            // 4 m is less than half the length of the 10 m tile, so some sweeps begin in contact.
            // From the +z side the start is about 4 m along the tile and 8 cm above its middle,
            // and the sphere's radius is 20 cm.
            const glm::vec3 start = sc.desc.pose.position + glm::normalize(dir + glm::vec3(0.01f, 0.02f, 0.03f)) * 4.0f;
            for (float x = -1.6f; x <= 1.61f; x += 0.2f)
                for (float y = -1.6f; y <= 1.61f; y += 0.4f)
                    for (float reach : {0.3f, 0.6f, 1.0f}) {
                        // A path that ends short of the shape, in it, or beyond it.
                        const glm::vec3 target = sc.desc.pose.position + glm::vec3(x, y, x * 0.7f - y * 1.3f);
                        // The target lies at 1 along the line, so the three values of reach give
                        // the stretches 0 to 0.75, 0.3 to 1.05 and 0.7 to 1.45.
                        const glm::vec3 from = start + (target - start) * (reach - 0.3f);
                        const glm::vec3 to = start + (target - start) * (reach + 0.45f);
                        btVector3 a(from.x, from.y, from.z), b(to.x, to.y, to.z);
                        SweepHits ours, theirs, wide, narrow;
                        SweepSphereObject(bullet, a, b, exact.object, ours);
                        // Runs Bullet's own sweep of the same sphere between the same ends, with
                        // no allowed penetration. The rotations are identity because turning a
                        // sphere changes nothing.
                        auto bulletSweep = [&](Reference& ref, SweepHits& out) {
                            btCollisionWorld::objectQuerySingle(&bullet, btTransform(btQuaternion::getIdentity(), a),
                                                                btTransform(btQuaternion::getIdentity(), b), &ref.object,
                                                                ref.shape.get(), ref.object.getWorldTransform(), out, 0);
                        };
                        bulletSweep(exact, theirs);
                        if (ours.fractions.empty() != theirs.fractions.empty()) {
                            // The larger and smaller copies are swept only on a disagreement,
                            // which must then be a graze: the sphere touches the larger shape and
                            // misses the smaller.
                            bulletSweep(grown, wide);
                            bulletSweep(shrunk, narrow);
                            EXPECT_TRUE(!wide.fractions.empty() && narrow.fractions.empty())
                                << sc.name << ": a sweep far from the surface answered " << !ours.fractions.empty() << " from "
                                << from.x << " " << from.y << " " << from.z << " to " << to.x << " " << to.y << " " << to.z;
                            continue;
                        }
                        if (ours.fractions.empty()) {
                            ++misses;
                            continue;
                        }
                        ++hits;
                        // One convex shape may be reported once per sweep; a second entry would
                        // count as a second crossing for whoever collects them.
                        EXPECT_EQ(ours.fractions.size(), 1u);
                        // Within two centimetres along the path, unless it only glances off the shape
                        // (then a millimetre across is many along).
                        if (std::abs(ours.First() - theirs.First()) > 0.02f / glm::length(to - from)) {
                            // The fractions differ by more than 2 cm of path, which is accepted
                            // only if the sphere misses the shape shrunk by 1 cm. `narrow` is
                            // still empty at this point, because the branch above that also fills
                            // it ends in continue.
                            bulletSweep(shrunk, narrow);
                            EXPECT_TRUE(narrow.fractions.empty()) << sc.name << ": " << ours.First() << " against " << theirs.First();
                        }
                    }
        }
        // Of the 11934 sweeps per shape, more than 100 must agree on a hit and more than 100 on a
        // miss, so neither kind goes untested.
        EXPECT_GT(hits, 100) << sc.name;
        EXPECT_GT(misses, 100) << sc.name;
    }
}

}  // namespace

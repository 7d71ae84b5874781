// Ray casts and sphere overlaps. Results are per collider (a compound body answers with the child
// that was hit) and come in a fixed order: by distance, then by collider id.
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/WorldImpl.h"

#include <algorithm>

namespace rs::phys {
namespace {

// Answers ray, bounds and sphere queries against the physics world without changing it. For a ray,
// RayArgs checks and normalizes the input, the broadphase names candidate objects, RayTestObject
// does the exact test and RayCallback turns what it reports into RaycastHit records. The
// callback's m_closestHitFraction is the state shared along the way: each accepted hit in nearest
// mode lowers it, and later tests are cut at that fraction. Accept is the common filter for
// colliders. The bounds and sphere queries use callbacks of their own and sort by collider id at
// the end, while RaycastCollider goes straight to one object. Arguments that fail the checks give
// an empty answer.
bool Accept(const ColliderRec* c, std::uint32_t mask, bool hitTriggers) {
    return c && c->enabled && ((mask >> c->desc.layer) & 1u) && (hitTriggers || !c->desc.isTrigger);
}

// The plain fields have no defaults and must be set before use. from and to must be the same ends
// that are given to RayTestObject, since hit points and distances are worked out from them.
struct RayCallback : btCollisionWorld::RayResultCallback {
    std::uint32_t mask;
    bool hitTriggers;
    bool all;
    btVector3 from, to;
    std::vector<RaycastHit> hits;

    // An object none of whose colliders the query would accept is skipped before the ray is
    // tested against its shape: that test is the costly part of a ray query.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* info = static_cast<const ObjInfo*>(o->getUserPointer());
        // addSingleResult dereferences this pointer without a check, so in a broadphase query an
        // object without ObjInfo has to be stopped here.
        if (!info) return false;
        return std::any_of(info->children.begin(), info->children.end(),
                           [&](const ColliderRec* c) { return Accept(c, mask, hitTriggers); });
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        auto* info = static_cast<const ObjInfo*>(r.m_collisionObject->getUserPointer());
        // For a box, sphere or capsule inside a compound this is the child number RayTestObject
        // filled in. Outside a compound those shapes come with no shape info and count as child 0.
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        ColliderRec* c = info->child(index);
        // needsCollision lets an object through when any one of its colliders is acceptable, so a
        // sibling such as an unwanted trigger can still be hit and is refused here. Returning the
        // fraction unchanged keeps the ray at its length, so the refused collider does not hide
        // what lies behind it.
        if (!Accept(c, mask, hitTriggers)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit h;
        h.collider = c->id;
        h.point = Gl(from.lerp(to, r.m_hitFraction));
        h.normal = glm::normalize(Gl(n));
        // The fraction runs over the whole ray: 0.25 on a ray 20 long is a distance of 5.
        h.distance = float((to - from).length() * r.m_hitFraction);
        m_collisionObject = r.m_collisionObject;
        // The fraction is left alone here, because lowering it would cut off the hits farther
        // along that this mode has to collect.
        if (all) {
            hits.push_back(h);
            return m_closestHitFraction;
        }
        // Equal distances: the lower collider id wins, whatever order Bullet visits them in.
        if (hits.empty() || h.distance < hits[0].distance ||
            (h.distance == hits[0].distance && h.collider < hits[0].collider)) {
            hits.assign(1, h);
        }
        // The closed-form shape tests refuse only entries past this limit, so one at exactly the
        // same fraction still arrives and the tie rule above can decide.
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

// d is written only when the result is true. A direction of (0, 0, 5) gives d = (0, 0, 1), so
// distances do not depend on the length the caller passed.
bool RayArgs(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, glm::vec3& d) {
    if (!CheckFinite(origin, "ray origin", 0) || !CheckFinite(dir, "ray direction", 0)) return false;
    // NaN needs its own test because NaN <= 0 is false. Infinity passes and is cut to a finite
    // length by the callers.
    if (std::isnan(maxDistance) || maxDistance <= 0) return false;
    float len = glm::length(dir);
    if (len < 1e-12f) return false;
    d = dir / len;
    return true;
}

// The hits of a ray along the unit direction d: the nearest one, or every one (unsorted) when all.
// An "infinite" ray is cut at a distance far beyond any level.
std::vector<RaycastHit> CastRay(btBroadphaseInterface& broadphase, const glm::vec3& origin, const glm::vec3& d,
                                float maxDistance, std::uint32_t mask, bool hitTriggers, bool all) {
    RayCallback cb;
    cb.mask = mask;
    cb.hitTriggers = hitTriggers;
    cb.all = all;
    cb.from = Bt(origin);
    // The cut also keeps the end point finite: infinity times a zero component of d would be NaN.
    cb.to = Bt(origin + d * std::min(maxDistance, 1e6f));
    // Bullet's own walk of the box tree, with each object it reaches tested here.
    struct Walk : btBroadphaseRayCallback {
        RayCallback& cb;
        explicit Walk(RayCallback& c) : cb(c) {
            // These are the inputs of the tree's box test. A zero component gets a huge inverse
            // instead of a division by zero, and a sign of 1 marks an axis the ray runs down. The
            // direction (0, -1, 0) gives inverses (large, -1, large) and signs (0, 1, 0).
            btVector3 dir = (cb.to - cb.from).normalized();
            for (int k = 0; k < 3; ++k) {
                m_rayDirectionInverse[k] = dir[k] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[k];
                m_signs[k] = m_rayDirectionInverse[k] < 0;
            }
            m_lambda_max = dir.dot(cb.to - cb.from);
        }
        bool process(const btBroadphaseProxy* proxy) override {
            // Nothing can be nearer than fraction 0, so the objects that follow are passed over
            // untested.
            if (cb.m_closestHitFraction == btScalar(0)) return false;
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (cb.needsCollision(object->getBroadphaseHandle())) RayTestObject(cb.from, cb.to, *object, cb);
            return true;
        }
    } walk(cb);
    broadphase.rayTest(cb.from, cb.to, walk);
    // A member of a local is not moved implicitly on return; without std::move the vector would be
    // copied.
    return std::move(cb.hits);
}

}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, RaycastHit* hit,
                           std::uint32_t mask, bool hitTriggers) const {
    glm::vec3 d;
    if (!RayArgs(origin, dir, maxDistance, d)) return false;
    std::vector<RaycastHit> hits = CastRay(_m->broadphase, origin, d, maxDistance, mask, hitTriggers, false);
    if (hits.empty()) return false;
    // hit may be null when the caller wants only a yes or no; on a miss it is left untouched.
    if (hit) *hit = hits[0];
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                                                 std::uint32_t mask, bool hitTriggers) const {
    glm::vec3 d;
    if (!RayArgs(origin, dir, maxDistance, d)) return {};
    std::vector<RaycastHit> hits = CastRay(_m->broadphase, origin, d, maxDistance, mask, hitTriggers, true);
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.collider < b.collider;
    });
    return hits;
}

// Parallel rays share one gathering of candidates instead of a tree walk each. Entry i of the
// result belongs to origins[i], and a ray that hits nothing leaves its entry as constructed.
std::vector<RaycastHit> PhysicsWorld::RaycastEach(std::span<const glm::vec3> origins, const glm::vec3& dir,
                                                  float maxDistance, std::uint32_t mask, bool hitTriggers) const {
    std::vector<RaycastHit> out(origins.size());
    glm::vec3 d;
    // Direction and distance are common to all rays, so one call checks them; the other origins
    // are checked in the loop below.
    if (origins.empty() || !RayArgs(origins[0], dir, maxDistance, d)) return out;
    const float length = std::min(maxDistance, 1e6f);
    glm::vec3 lo = origins[0], hi = origins[0];
    for (const glm::vec3& o : origins) {
        // No ray has been cast yet, so one bad origin leaves the whole batch without hits.
        if (!CheckFinite(o, "ray origin", 0)) return out;
        // The box holds both ends of every ray. Origins (0, 0, 0) and (4, 0, 0) cast along (0, -1,
        // 0) for 10 give lo = (0, -10, 0) and hi = (4, 0, 0).
        lo = glm::min(lo, glm::min(o, o + d * length));
        hi = glm::max(hi, glm::max(o, o + d * length));
    }
    // Every object whose tree box one of the rays could cross, a little wider to be sure.
    struct Gather : btBroadphaseAabbCallback {
        std::vector<const btDbvtProxy*> proxies;
        bool process(const btBroadphaseProxy* proxy) override {
            // The cast holds only while the broadphase is Bullet's dynamic tree; the loop below
            // reads the leaf boxes through it.
            proxies.push_back(static_cast<const btDbvtProxy*>(proxy));
            return true;
        }
    } gather;
    const btVector3 pad(btScalar(0.1), btScalar(0.1), btScalar(0.1));
    _m->broadphase.aabbTest(Bt(lo) - pad, Bt(hi) + pad, gather);
    for (std::size_t i = 0; i < origins.size(); ++i) {
        // Each ray needs a fresh callback: a fraction lowered by the previous ray would shorten
        // this one.
        RayCallback cb;
        cb.mask = mask;
        cb.hitTriggers = hitTriggers;
        cb.all = false;
        cb.from = Bt(origins[i]);
        cb.to = Bt(origins[i] + d * length);
        // What the tree walk of a single ray does: the same box test against each object's leaf,
        // the same filter, the same exact test.
        btVector3 rayDir = (cb.to - cb.from).normalized();
        btVector3 inverse(rayDir[0] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / rayDir[0],
                          rayDir[1] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / rayDir[1],
                          rayDir[2] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / rayDir[2]);
        unsigned signs[3] = {inverse[0] < 0, inverse[1] < 0, inverse[2] < 0};
        btScalar lambdaMax = rayDir.dot(cb.to - cb.from);
        for (const btDbvtProxy* proxy : gather.proxies) {
            if (cb.m_closestHitFraction == btScalar(0)) break;
            btVector3 bounds[2] = {proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs()};
            btScalar tmin = 1, lambdaMin = 0;
            if (!btRayAabb2(cb.from, inverse, signs, bounds, tmin, lambdaMin, lambdaMax)) continue;
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (!cb.needsCollision(object->getBroadphaseHandle())) continue;
            RayTestObject(cb.from, cb.to, *object, cb);
        }
        if (!cb.hits.empty()) out[i] = cb.hits[0];
    }
    return out;
}

std::vector<BoundsHit> PhysicsWorld::OverlapBounds(const glm::vec3& min, const glm::vec3& max, std::uint32_t mask,
                                                   bool hitTriggers) const {
    if (!CheckFinite(min, "bounds min", 0) || !CheckFinite(max, "bounds max", 0)) return {};
    struct Cb : btBroadphaseAabbCallback {
        btVector3 mn, mx;
        std::uint32_t mask;
        bool hitTriggers;
        std::vector<BoundsHit> out;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            auto* info = static_cast<const ObjInfo*>(o->getUserPointer());
            if (!info) return true;
            const btTransform& t = o->getWorldTransform();
            const btCollisionShape* shape = o->getCollisionShape();
            // Several colliders share an object only as the children of its compound, in order.
            const auto* compound = info->children.size() > 1 && shape->isCompound()
                                       ? static_cast<const btCompoundShape*>(shape)
                                       : nullptr;
            // The broadphase matched the box of the whole object, so each collider's own box is
            // tested again.
            for (std::size_t i = 0; i < info->children.size(); ++i) {
                ColliderRec* c = info->children[i];
                if (!Accept(c, mask, hitTriggers)) continue;
                btVector3 a, b;
                if (compound && int(i) < compound->getNumChildShapes())
                    compound->getChildShape(int(i))->getAabb(t * compound->getChildTransform(int(i)), a, b);
                else
                    shape->getAabb(t, a, b);
                // The comparisons are strict, so boxes that only touch count as overlapping.
                if (a.x() > mx.x() || a.y() > mx.y() || a.z() > mx.z() || b.x() < mn.x() || b.y() < mn.y() ||
                    b.z() < mn.z())
                    continue;
                out.push_back({c->id, Gl(a), Gl(b), Gl(t)});
            }
            return true;
        }
    } cb;
    // Corners may come swapped on any axis: (3, 0, 0) and (1, 2, 2) become (1, 0, 0) and (3, 2,
    // 2).
    cb.mn = Bt(glm::min(min, max));
    cb.mx = Bt(glm::max(min, max));
    cb.mask = mask;
    cb.hitTriggers = hitTriggers;
    _m->broadphase.aabbTest(cb.mn, cb.mx, cb);
    std::sort(cb.out.begin(), cb.out.end(), [](const BoundsHit& a, const BoundsHit& b) { return a.collider < b.collider; });
    return cb.out;
}

bool PhysicsWorld::RaycastCollider(ColliderId id, const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                                   RaycastHit* hit) const {
    glm::vec3 d;
    if (!RayArgs(origin, dir, maxDistance, d)) return false;
    ColliderRec* c = _m->collider(id);
    if (!c || !c->enabled) return false;
    // The Bullet object the collider is in: its own, or its body's.
    const btCollisionObject* object = c->object.get();
    if (!object)
        if (BodyRec* b = _m->body(c->desc.body); b && b->inWorld &&
                                                 std::find(b->info.children.begin(), b->info.children.end(), c) != b->info.children.end())
            object = b->rb.get();
    if (!object) return false;
    float dist = std::min(maxDistance, 1e6f);
    RayCallback cb;
    // The caller named the collider, so layers and the trigger flag do not matter here; only a
    // disabled one is refused, above.
    cb.mask = 0xFFFFFFFFu;
    cb.hitTriggers = true;
    // Nearest mode would let a sibling in the same compound hide the collider: with the sibling at
    // 2 and the collider at 5, only the hit at 2 would be kept. So all hits are collected and
    // filtered by id.
    cb.all = true;
    cb.from = Bt(origin);
    cb.to = Bt(origin + d * dist);
    RayTestObject(cb.from, cb.to, *object, cb);
    const RaycastHit* best = nullptr;
    for (const RaycastHit& h : cb.hits)
        if (h.collider == id && (!best || h.distance < best->distance)) best = &h;
    if (!best) return false;
    if (hit) *hit = *best;
    return true;
}

std::vector<ColliderId> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, std::uint32_t mask,
                                                    bool hitTriggers) const {
    if (!CheckFinite(center, "overlap centre", 0) || !CheckFinite(radius, "overlap radius", 0) || radius <= 0) return {};
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(center)));

    struct Cb : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe;
        std::uint32_t mask;
        bool hitTriggers;
        std::vector<ColliderId> out;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            return o != probe && o->getUserPointer() != nullptr;
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            // Bullet can also report points where the shapes are still slightly apart; only
            // touching or penetrating ones count.
            if (cp.getDistance() > 0) return 0;
            // The probe can be on either side of the pair, and the child index must come from the
            // other side.
            bool probeFirst = w0->getCollisionObject() == probe;
            const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
            auto* info = static_cast<const ObjInfo*>(other->getUserPointer());
            ColliderRec* c = info ? info->child(probeFirst ? index1 : index0) : nullptr;
            if (Accept(c, mask, hitTriggers)) out.push_back(c->id);
            return 0;
        }
    } cb;
    cb.probe = &probe;
    cb.mask = mask;
    cb.hitTriggers = hitTriggers;
    _m->world.contactTest(&probe, cb);
    // A collider is added once per contact point, and unique drops only neighbouring repeats, so
    // the sort must come first: 7, 3, 7 becomes 3, 7, 7 and then 3, 7.
    std::sort(cb.out.begin(), cb.out.end());
    cb.out.erase(std::unique(cb.out.begin(), cb.out.end()), cb.out.end());
    return cb.out;
}

}  // namespace rs::phys

// A ray against one collision object. Boxes, spheres and capsules are solved in closed form:
// Bullet's general ray test runs GJK on them (most of the cost of a ray query), converges only to
// about a centimetre and tilts normals near edges. Any other shape goes to Bullet as before.
// Like Bullet, a ray that starts inside or on a shape does not hit it.
#include "engine/physics/WorldImpl.h"

#include <cmath>

namespace rs::phys {
namespace {

struct Ray {
    btVector3 from, delta;  // in the shape's frame; the ray is from + t * delta, t in [0, 1]
};

// The fraction where the ray enters the shape and the outward normal there, both in the shape's
// frame; false when it misses, starts inside or enters only past `limit`.
using Entry = bool (*)(const btCollisionShape&, const Ray&, btScalar limit, btScalar& t, btVector3& n);

bool EnterBox(const btCollisionShape& shape, const Ray& r, btScalar limit, btScalar& t, btVector3& n) {
    const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int axis = -1;
    btScalar side = 0;
    for (int k = 0; k < 3; ++k) {
        const btScalar a = r.from[k], d = r.delta[k];
        if (d == btScalar(0)) {
            if (a < -h[k] || a > h[k]) return false;
            continue;
        }
        btScalar near = (-h[k] - a) / d, far = (h[k] - a) / d;
        btScalar s = -1;  // entering through the low face
        if (near > far) std::swap(near, far), s = 1;
        if (near > enter) enter = near, axis = k, side = s;
        leave = std::min(leave, far);
    }
    if (axis < 0 || enter > leave || enter <= 0 || enter > limit) return false;
    t = enter;
    n = btVector3(0, 0, 0);
    n[axis] = side;
    return true;
}

// The first t > 0 where the ray meets the sphere of radius `radius` round c (the ray starts outside).
bool EnterSphereAt(const Ray& r, const btVector3& c, btScalar radius, btScalar& t) {
    const btVector3 m = r.from - c;
    const btScalar a = r.delta.length2(), b = m.dot(r.delta), cc = m.length2() - radius * radius;
    const btScalar disc = b * b - a * cc;
    if (disc < 0 || b >= 0) return false;  // misses, or points away from it
    t = (-b - std::sqrt(disc)) / a;
    return t > 0;
}

bool EnterSphere(const btCollisionShape& shape, const Ray& r, btScalar limit, btScalar& t, btVector3& n) {
    const btScalar radius = static_cast<const btSphereShape&>(shape).getRadius();
    if (r.from.length2() <= radius * radius) return false;
    if (!EnterSphereAt(r, btVector3(0, 0, 0), radius, t) || t > limit) return false;
    n = (r.from + r.delta * t).normalized();
    return true;
}

bool EnterCapsule(const btCollisionShape& shape, const Ray& r, btScalar limit, btScalar& t, btVector3& n) {
    const auto& capsule = static_cast<const btCapsuleShape&>(shape);
    const int up = capsule.getUpAxis();
    const btScalar radius = capsule.getRadius(), half = capsule.getHalfHeight();
    btVector3 axis(0, 0, 0);
    axis[up] = 1;
    // Inside when the start is within the radius of the capsule's core segment.
    const btScalar along = btClamped(r.from[up], -half, half);
    if ((r.from - axis * along).length2() <= radius * radius) return false;
    btScalar best = BT_LARGE_FLOAT;
    btVector3 centre(0, 0, 0);  // the core point the normal leaves from
    // The round side: the ray seen across the axis meets a circle.
    btVector3 m = r.from, d = r.delta;
    m[up] = 0;
    d[up] = 0;
    const btScalar a = d.length2(), b = m.dot(d), c = m.length2() - radius * radius;
    if (a > 0 && b < 0 && b * b - a * c >= 0) {
        const btScalar s = (-b - std::sqrt(b * b - a * c)) / a;
        const btScalar y = r.from[up] + r.delta[up] * s;
        if (s > 0 && y >= -half && y <= half) best = s, centre = axis * y;
    }
    for (btScalar end : {-half, half}) {
        btScalar s;
        if (EnterSphereAt(r, axis * end, radius, s) && s < best) best = s, centre = axis * end;
    }
    if (best == BT_LARGE_FLOAT || best > limit) return false;
    t = best;
    n = (r.from + r.delta * t - centre).normalized();
    return true;
}

Entry EntryFor(int shapeType) {
    switch (shapeType) {
        case BOX_SHAPE_PROXYTYPE: return EnterBox;
        case SPHERE_SHAPE_PROXYTYPE: return EnterSphere;
        case CAPSULE_SHAPE_PROXYTYPE: return EnterCapsule;
        default: return nullptr;
    }
}

// Hands Bullet's hits on with the compound child they came from, as Bullet's own compound test
// does: the innermost compound names the child.
struct ChildIndex : btCollisionWorld::RayResultCallback {
    btCollisionWorld::RayResultCallback& user;
    int index;
    ChildIndex(btCollisionWorld::RayResultCallback& u, int i) : user(u), index(i) {
        m_closestHitFraction = u.m_closestHitFraction;
        m_flags = u.m_flags;
    }
    bool needsCollision(btBroadphaseProxy* p) const override { return user.needsCollision(p); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = -1;
        info.m_triangleIndex = index;
        if (!r.m_localShapeInfo) r.m_localShapeInfo = &info;
        btScalar result = user.addSingleResult(r, normalInWorldSpace);
        m_closestHitFraction = user.m_closestHitFraction;
        return result;
    }
};

void RayShape(const btVector3& from, const btVector3& to, const btCollisionObject& object, const btCollisionShape& shape,
              const btTransform& xf, int child, btCollisionWorld::RayResultCallback& cb) {
    if (shape.getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            if (cb.m_closestHitFraction == btScalar(0)) return;
            RayShape(from, to, object, *compound.getChildShape(i), xf * compound.getChildTransform(i), i, cb);
        }
        return;
    }
    if (Entry enter = EntryFor(shape.getShapeType())) {
        const Ray local{xf.invXform(from), xf.getBasis().transpose() * (to - from)};
        btScalar t;
        btVector3 n;
        if (!enter(shape, local, cb.m_closestHitFraction, t, n)) return;
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = -1;
        info.m_triangleIndex = child;
        btCollisionWorld::LocalRayResult hit(&object, child >= 0 ? &info : nullptr, xf.getBasis() * n, t);
        cb.addSingleResult(hit, true);
        return;
    }
    const btTransform rayFrom(btQuaternion::getIdentity(), from), rayTo(btQuaternion::getIdentity(), to);
    if (child < 0) {
        btCollisionWorld::rayTestSingle(rayFrom, rayTo, const_cast<btCollisionObject*>(&object), &shape, xf, cb);
        return;
    }
    ChildIndex named(cb, child);
    btCollisionWorld::rayTestSingle(rayFrom, rayTo, const_cast<btCollisionObject*>(&object), &shape, xf, named);
}

}  // namespace

void RayTestObject(const btVector3& from, const btVector3& to, const btCollisionObject& object,
                   btCollisionWorld::RayResultCallback& cb) {
    RayShape(from, to, object, *object.getCollisionShape(), object.getWorldTransform(), -1, cb);
}

}  // namespace rs::phys

// Rays and swept spheres against one collision object. Boxes, spheres and capsules are solved in
// closed form: Bullet's general tests run GJK on them (most of the cost of a query), and its ray
// test converges only to about a centimetre and tilts normals near edges. Any other shape goes to
// Bullet as before. Like Bullet, a ray that starts inside or on a shape does not hit it; a sphere
// that starts touching a shape is left to Bullet, whose answer then depends on which way it moves.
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

bool EnterBoxOf(const btVector3& h, const Ray& r, btScalar limit, btScalar& t, btVector3& n) {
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

bool EnterBox(const btCollisionShape& shape, const Ray& r, btScalar limit, btScalar& t, btVector3& n) {
    return EnterBoxOf(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), r, limit, t, n);
}

// The first t > 0 where the ray meets the segment from c - axis * half to c + axis * half grown by
// `radius` (the ray starts outside it); `centre` is the segment's point nearest the hit.
bool EnterRod(const Ray& r, const btVector3& c, int up, btScalar half, btScalar radius, btScalar& t, btVector3& centre);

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

bool EnterRod(const Ray& r, const btVector3& c, int up, btScalar half, btScalar radius, btScalar& t, btVector3& centre) {
    btVector3 axis(0, 0, 0);
    axis[up] = 1;
    btScalar best = BT_LARGE_FLOAT;
    // The round side: the ray seen across the axis meets a circle.
    btVector3 m = r.from - c, d = r.delta;
    m[up] = 0;
    d[up] = 0;
    const btScalar a = d.length2(), b = m.dot(d), cc = m.length2() - radius * radius;
    if (a > 0 && b < 0 && b * b - a * cc >= 0) {
        const btScalar s = (-b - std::sqrt(b * b - a * cc)) / a;
        const btScalar y = r.from[up] - c[up] + r.delta[up] * s;
        if (s > 0 && y >= -half && y <= half) best = s, centre = c + axis * y;
    }
    for (btScalar end : {-half, half}) {
        btScalar s;
        if (EnterSphereAt(r, c + axis * end, radius, s) && s < best) best = s, centre = c + axis * end;
    }
    if (best == BT_LARGE_FLOAT) return false;
    t = best;
    return true;
}

// Distance from p to the segment of half length `half` along axis `up` through the origin.
btScalar RodDistance2(const btVector3& p, int up, btScalar half) {
    btVector3 q = p;
    q[up] -= btClamped(p[up], -half, half);
    return q.length2();
}

bool EnterCapsule(const btCollisionShape& shape, const Ray& r, btScalar limit, btScalar& t, btVector3& n) {
    const auto& capsule = static_cast<const btCapsuleShape&>(shape);
    const int up = capsule.getUpAxis();
    const btScalar radius = capsule.getRadius(), half = capsule.getHalfHeight();
    if (RodDistance2(r.from, up, half) <= radius * radius) return false;
    btVector3 centre;  // the core point the normal leaves from
    if (!EnterRod(r, btVector3(0, 0, 0), up, half, radius, t, centre) || t > limit) return false;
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

// Hands Bullet's hits (of a ray or a sweep) on with the compound child they came from, as Bullet's
// own compound test does: the innermost compound names the child.
template <class Callback, class Result>
struct WithChildIndex : Callback {
    Callback& user;
    int index;
    WithChildIndex(Callback& u, int i) : user(u), index(i) {
        this->m_closestHitFraction = u.m_closestHitFraction;
        if constexpr (requires { u.m_flags; }) this->m_flags = u.m_flags;
    }
    bool needsCollision(btBroadphaseProxy* p) const override { return user.needsCollision(p); }
    btScalar addSingleResult(Result& r, bool normalInWorldSpace) override {
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = -1;
        info.m_triangleIndex = index;
        if (!r.m_localShapeInfo) r.m_localShapeInfo = &info;
        btScalar result = user.addSingleResult(r, normalInWorldSpace);
        this->m_closestHitFraction = user.m_closestHitFraction;
        return result;
    }
};
using ChildIndex = WithChildIndex<btCollisionWorld::RayResultCallback, btCollisionWorld::LocalRayResult>;
using SweepChildIndex = WithChildIndex<btCollisionWorld::ConvexResultCallback, btCollisionWorld::LocalConvexResult>;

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

// Distance from p to the box of half extents h round the origin (0 inside).
btScalar BoxDistance2(const btVector3& p, const btVector3& h) {
    btVector3 out(std::max(std::abs(p[0]) - h[0], btScalar(0)), std::max(std::abs(p[1]) - h[1], btScalar(0)),
                  std::max(std::abs(p[2]) - h[2], btScalar(0)));
    return out.length2();
}

// Where a sphere of radius `grow` moving along the ray first touches the box of half extents h
// (the box grown by `grow` with rounded edges); the sphere starts clear of it.
bool EnterRoundedBox(const Ray& r, const btVector3& h, btScalar grow, btScalar& t) {
    const btVector3 g = h + btVector3(grow, grow, grow);
    btVector3 n;
    // From outside the box grown square: it meets that box first, or misses it all.
    if (std::abs(r.from[0]) > g[0] || std::abs(r.from[1]) > g[1] || std::abs(r.from[2]) > g[2]) {
        if (!EnterBoxOf(g, r, BT_LARGE_FLOAT, t, n)) return false;
        // Met on a face away from the edges: that is where the sphere touches.
        const btVector3 p = r.from + r.delta * t;
        int outside = 0;
        for (int k = 0; k < 3; ++k) outside += std::abs(p[k]) > h[k];
        if (outside <= 1) return true;
    }
    // Near an edge or corner: the faces grown along one axis each, and a rod along every edge.
    btScalar best = BT_LARGE_FLOAT, s;
    for (int k = 0; k < 3; ++k) {
        btVector3 slab = h;
        slab[k] += grow;
        if (EnterBoxOf(slab, r, BT_LARGE_FLOAT, s, n)) best = std::min(best, s);
    }
    for (int k = 0; k < 3; ++k) {
        const int i = (k + 1) % 3, j = (k + 2) % 3;
        for (btScalar si : {-1, 1})
            for (btScalar sj : {-1, 1}) {
                btVector3 c(0, 0, 0), centre;
                c[i] = si * h[i];
                c[j] = sj * h[j];
                if (EnterRod(r, c, k, h[k], grow, s, centre)) best = std::min(best, s);
            }
    }
    if (best == BT_LARGE_FLOAT) return false;
    t = best;
    return true;
}

// Where a sphere of radius `grow` swept along the ray (in the shape's frame) first touches a box,
// sphere or capsule: false when it does not before the end, or when it starts touching it or too
// close to it for the closed form to stand in for Bullet's answer.
enum class Sweep { Miss, Hit, AskBullet };
Sweep SweepShape(const btCollisionShape& shape, const Ray& r, btScalar grow, btScalar& t) {
    // Bullet's own test stops within a millimetre; a start nearer than this is left to it.
    constexpr btScalar kClear = btScalar(0.005);
    bool hit = false;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            // Bullet's convex tests see a box as its core grown by its margin, edges rounded.
            const auto& box = static_cast<const btBoxShape&>(shape);
            const btVector3 h = box.getHalfExtentsWithoutMargin();
            const btScalar round = grow + box.getMargin();
            if (BoxDistance2(r.from, h) <= (round + kClear) * (round + kClear)) return Sweep::AskBullet;
            hit = EnterRoundedBox(r, h, round, t);
            break;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar radius = static_cast<const btSphereShape&>(shape).getRadius();
            if (r.from.length() <= radius + grow + kClear) return Sweep::AskBullet;
            hit = EnterSphereAt(r, btVector3(0, 0, 0), radius + grow, t);
            break;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const int up = capsule.getUpAxis();
            const btScalar radius = capsule.getRadius() + grow;
            if (RodDistance2(r.from, up, capsule.getHalfHeight()) <= (radius + kClear) * (radius + kClear)) return Sweep::AskBullet;
            btVector3 centre;
            hit = EnterRod(r, btVector3(0, 0, 0), up, capsule.getHalfHeight(), radius, t, centre);
            break;
        }
        default: return Sweep::AskBullet;
    }
    // A touch at the very end is no crossing, as in Bullet.
    return hit && t < 1 ? Sweep::Hit : Sweep::Miss;
}

void SweepSphereShape(const btSphereShape& sphere, const btVector3& from, const btVector3& to, const btCollisionObject& object,
                      const btCollisionShape& shape, const btTransform& xf, int child,
                      btCollisionWorld::ConvexResultCallback& cb) {
    if (shape.getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            if (cb.m_closestHitFraction == btScalar(0)) return;
            SweepSphereShape(sphere, from, to, object, *compound.getChildShape(i), xf * compound.getChildTransform(i), i, cb);
        }
        return;
    }
    const Ray local{xf.invXform(from), xf.getBasis().transpose() * (to - from)};
    btScalar t = 0;
    const Sweep answer = SweepShape(shape, local, sphere.getRadius(), t);
    if (answer == Sweep::Miss) return;
    if (answer == Sweep::Hit) {
        if (t >= cb.m_closestHitFraction) return;
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = -1;
        info.m_triangleIndex = child;
        const btVector3 at = from.lerp(to, t);
        btCollisionWorld::LocalConvexResult hit(&object, child >= 0 ? &info : nullptr, btVector3(0, 0, 0), at, t);
        cb.addSingleResult(hit, true);
        return;
    }
    const btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
    if (child < 0) {
        btCollisionWorld::objectQuerySingle(&sphere, a, b, const_cast<btCollisionObject*>(&object), &shape, xf, cb, 0);
        return;
    }
    SweepChildIndex named(cb, child);
    btCollisionWorld::objectQuerySingle(&sphere, a, b, const_cast<btCollisionObject*>(&object), &shape, xf, named, 0);
}

}  // namespace

void SweepSphereObject(const btSphereShape& sphere, const btVector3& from, const btVector3& to, const btCollisionObject& object,
                       btCollisionWorld::ConvexResultCallback& cb) {
    SweepSphereShape(sphere, from, to, object, *object.getCollisionShape(), object.getWorldTransform(), -1, cb);
}

void RayTestObject(const btVector3& from, const btVector3& to, const btCollisionObject& object,
                   btCollisionWorld::RayResultCallback& cb) {
    RayShape(from, to, object, *object.getCollisionShape(), object.getWorldTransform(), -1, cb);
}

}  // namespace rs::phys

/*
 * Keeps rigid bodies and colliders as id-keyed records and turns their settings into Bullet
 * objects, so callers never hold a Bullet pointer. Setters look up the record, check the input,
 * store it in the record's desc and push it to Bullet, either directly, through a small Apply
 * method, or through RebuildBody when shape, gravity or kinematic state changes. Step feeds
 * kinematic moves in as velocities, runs one Bullet step, then places followers, lists moved
 * bodies and builds contact events, in that order. The user pointer on a Bullet object leads to
 * its ObjInfo, which PairAllowed reads to decide who may touch. Damping and joint break limits
 * depend on the step length, so lastDt ties them to Step.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/WorldImpl.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <cmath>

namespace rs::phys {
namespace {

// Average rather than Bullet's product: a bouncy ball on a plain floor should still bounce.
btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b) {
    // Friction 0.4 against 0.8 gives 0.6; the product would give 0.32.
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    // A ball of 1 on a floor of 0 gives 0.5, where a product would give 0 and kill the bounce.
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

constexpr int kStaticFlags = btCollisionObject::CF_STATIC_OBJECT;
// Kinematic because code, not the solver, places a follower; no response because it stands for a
// trigger and must report overlaps without pushing.
constexpr int kFollowerFlags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;

}  // namespace

// Logs and returns false so that a setter can bail out in one condition. Callers test the body
// first, so an unknown id is ignored without a log line. An id of 0 is passed where there is no
// body to name.
bool CheckFinite(const glm::vec3& v, std::string_view what, std::uint32_t id) {
    if (Finite(v)) return true;
    Log::Warn("Physics: refused non-finite {} ({}, {}, {}) for #{}", what, v.x, v.y, v.z, id);
    return false;
}

bool CheckFinite(float v, std::string_view what, std::uint32_t id) {
    if (std::isfinite(v)) return true;
    Log::Warn("Physics: refused non-finite {} ({}) for #{}", what, v, id);
    return false;
}

// Also refuses a rotation too short to stand for a direction. The warning prints just the
// position, so a line with finite numbers in it points to the rotation.
bool CheckPose(const Pose& p, std::string_view what, std::uint32_t id) {
    const glm::quat& q = p.rotation;
    // dot(q, q) is the squared length, so 1e-12 refuses quaternions shorter than about 1e-6. A
    // longer one passes as it is, without being normalised.
    bool ok = Finite(p.position) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
              std::isfinite(q.w) && glm::dot(q, q) > 1e-12f;
    if (!ok)
        Log::Warn("Physics: refused non-finite {} (position {}, {}, {}) for #{}", what, p.position.x, p.position.y,
                  p.position.z, id);
    return ok;
}

// The single rule for pairs, used when Bullet finds a new overlap and again by RefilterPairs. The
// result doesn't depend on the order of a and b. Example: a kinematic body against a static wall
// is refused, but make either one a trigger and the layer matrix decides.
bool PairAllowed(const ObjInfo& a, const ObjInfo& b) {
    // Two things without a body never meet: neither moves on its own.
    if (a.body == 0 && b.body == 0) return false;
    // Parts of one body do not touch each other.
    if (a.body == b.body) return false;
    // A body with no collider on (a ragdoll bone before it falls) stands in Bullet as a small
    // sphere that must touch nothing: tested, it costs a full convex test every step.
    if (a.children.empty() || b.children.empty()) return false;
    // Solid pairs need a dynamic side to mean anything; a trigger reports any mover.
    if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
    return PhysicsLayers::Collide(a.layer, b.layer);
}

// Once a filter callback is set, Bullet's pair cache asks it instead of comparing group and mask.
// The masks given to the world elsewhere therefore do not decide which pairs form.
bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    auto* a = static_cast<const ObjInfo*>(o0->getUserPointer());
    auto* b = static_cast<const ObjInfo*>(o1->getUserPointer());
    if (!a || !b) return true;  // query objects
    return PairAllowed(*a, *b);
}

// The two combine callbacks are Bullet globals, so they apply to every Bullet world in the
// process, not just this one.
PhysicsWorld::Impl::Impl() {
    gCalculateCombinedFrictionCallback = &CombineFriction;
    gCalculateCombinedRestitutionCallback = &CombineRestitution;
    world.setGravity(btVector3(0, btScalar(-9.81), 0));
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Static objects keep their bounds; only moving ones are refreshed each step.
    world.setForceUpdateAllAabbs(false);
    // Step compares this with the current revision to learn that the layer matrix has changed.
    layerRevision = PhysicsLayers::Revision();
}

// Takes everything out of the Bullet world before the records that own it are freed. Joints go
// first because removing a constraint also touches the two bodies it links.
PhysicsWorld::Impl::~Impl() {
    for (ColliderRec* c : pendingStatics) c->pending = false;
    pendingStatics.clear();
    for (auto& [id, j] : joints) world.removeConstraint(j->c.get());
    for (auto& [id, b] : bodies)
        if (b->inWorld) world.removeRigidBody(b->rb.get());
    for (auto& [id, c] : colliders)
        if (c->object) world.removeCollisionObject(c->object.get());
}

// Returns null for an unknown or removed id; the public methods rely on that to ignore stale ids.
// The pointer is borrowed: `bodies` owns the record, while bodyById and bodyList just index it.
BodyRec* PhysicsWorld::Impl::body(BodyId id) const {
    auto it = bodyById.find(id);
    return it == bodyById.end() ? nullptr : it->second;
}

ColliderRec* PhysicsWorld::Impl::collider(ColliderId id) const {
    auto it = colliderById.find(id);
    return it == colliderById.end() ? nullptr : it->second;
}

// Builds the shape from the collider's desc and replaces the old one, which is freed here. A
// Bullet object or compound that still points at the old shape must be given the new one before
// the world is used again.
void PhysicsWorld::Impl::BuildShape(ColliderRec& c) {
    const ShapeDesc& s = c.desc.shape;
    // Box, sphere and capsule are symmetric, so a mirrored (negative) scale is taken by size
    // alone. Hull points and the centre offset below use the signed scale, because there mirroring
    // does move things.
    glm::vec3 sc = glm::abs(s.scale);
    std::unique_ptr<btCollisionShape> shape;
    switch (s.type) {
        case ShapeType::Box: {
            // Bullet wants half extents: size 2 at scale 3 gives 3. The floor of 0.001 keeps a
            // flat box from having no thickness.
            glm::vec3 h = glm::max(glm::abs(s.size) * sc * 0.5f, glm::vec3(0.001f));
            shape = std::make_unique<btBoxShape>(Bt(h));
            break;
        }
        case ShapeType::Sphere: {
            // A sphere can't be stretched, so the largest axis wins: radius 0.5 at scale (1, 2, 3)
            // gives 1.5.
            float r = std::max(std::abs(s.radius) * std::max({sc.x, sc.y, sc.z}), 0.001f);
            shape = std::make_unique<btSphereShape>(r);
            break;
        }
        case ShapeType::Capsule: {
            int axis = std::clamp(s.direction, 0, 2);
            // The radius scales with the larger of the two axes across the capsule; the axis along
            // it scales just the height.
            float across = 0;
            for (int i = 0; i < 3; ++i)
                if (i != axis) across = std::max(across, sc[i]);
            float r = std::max(std::abs(s.radius) * across, 0.001f);
            float full = std::abs(s.height) * sc[axis];
            // The desc's height includes both caps, while Bullet wants the distance between the
            // cap centres. Height 2 with radius 0.5 gives 1; height 0.8 with the same radius would
            // give -0.2, so it stops at 0 and the capsule becomes a sphere.
            float mid = std::max(full - 2 * r, 0.0f);
            if (axis == 0) shape = std::make_unique<btCapsuleShapeX>(r, mid);
            else if (axis == 1) shape = std::make_unique<btCapsuleShape>(r, mid);
            else shape = std::make_unique<btCapsuleShapeZ>(r, mid);
            break;
        }
        case ShapeType::ConvexMesh: {
            auto hull = std::make_unique<btConvexHullShape>();
            // Passing false puts off the bounds update, which would otherwise run for each point;
            // recalcLocalAabb below does it once. Non-finite points are dropped, since one would
            // spoil the bounds of the whole hull.
            for (const glm::vec3& p : s.points)
                if (Finite(p)) hull->addPoint(Bt(p * s.scale), false);
            // With no usable point left, a single vertex at the origin still gives the hull a
            // defined box.
            if (hull->getNumPoints() == 0) hull->addPoint(btVector3(0, 0, 0), false);
            hull->recalcLocalAabb();
            // Bullet grows hulls by their margin; keep it small so the hull matches the mesh.
            hull->setMargin(btScalar(0.005));
            shape = std::move(hull);
            break;
        }
    }
    // Kept apart from the shape because a Bullet primitive is centred on its own origin.
    // AddOwnObject and RebuildBody apply this offset through a compound.
    c.centre = btTransform(btQuaternion::getIdentity(), Bt(s.center * s.scale));
    c.shape = std::move(shape);
}

// Takes down the collider's own Bullet object, if it has one, and can be called again without
// effect. A pending object never entered the world, so leaving the queue is enough. The object is
// freed before the wrap because it points at the wrap as its shape.
void PhysicsWorld::Impl::RemoveOwnObject(ColliderRec& c) {
    if (c.pending) {
        std::erase(pendingStatics, &c);
        c.pending = false;
    } else if (c.object) {
        world.removeCollisionObject(c.object.get());
    }
    c.object.reset();
    c.wrap.reset();
}

void PhysicsWorld::Impl::AddPendingStatics() {
    // Bit-reversed order of arrival: objects that came one after another (usually neighbours in
    // space) go in far apart, so each insertion splits the tree near its top.
    std::vector<ColliderRec*> batch;
    // Empties the queue before anything is added; the records in the batch are then marked as no
    // longer pending one by one.
    batch.swap(pendingStatics);
    // Finds the smallest power of two that holds the batch. Sizes 0 and 1 both give 0 bits and one
    // pass of the loop, which the range check skips when the batch is empty.
    std::size_t bits = 0;
    while ((std::size_t(1) << bits) < batch.size()) ++bits;
    for (std::size_t i = 0; i < (std::size_t(1) << bits); ++i) {
        std::size_t j = 0;
        // Mirrors the low bits of i. With 5 objects there are 3 bits, so i = 0..7 gives j = 0, 4,
        // 2, 6, 1, 5, 3, 7. Dropping 5, 6 and 7 leaves the order 0, 4, 2, 1, 3, with each object
        // added once.
        for (std::size_t b = 0; b < bits; ++b) j |= ((i >> b) & 1u) << (bits - 1 - b);
        if (j >= batch.size()) continue;
        ColliderRec& c = *batch[j];
        c.pending = false;
        // One bit per layer, so layer 3 gives 8. The clamp keeps the shift in range, as shifting a
        // 32-bit value by 32 or more is undefined.
        int group = int(1u << std::clamp(c.desc.layer, 0, 31));
        world.addCollisionObject(c.object.get(), group, int(PhysicsLayers::Mask(c.desc.layer)));
    }
}

// Gives a collider a Bullet object of its own: static at its world pose when `follow` is null,
// otherwise a trigger that trails that body. The shape must be built already. An earlier object is
// removed first, so this also serves to re-create one after a change.
void PhysicsWorld::Impl::AddOwnObject(ColliderRec& c, BodyRec* follow, bool defer) {
    RemoveOwnObject(c);
    btCollisionShape* shape = c.shape.get();
    if (!c.centre.getOrigin().isZero()) {
        // A collision object has no local offset for its shape, so an off-centre shape goes into a
        // compound of one child. False leaves out the compound's own tree, which would not pay off
        // for a single child.
        c.wrap = std::make_unique<btCompoundShape>(false, 1);
        c.wrap->addChildShape(c.centre, c.shape.get());
        shape = c.wrap.get();
    }
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(shape);
    // Starts from defaults so that nothing stays from an earlier placement, such as the id of a
    // body the collider has since left.
    c.info = ObjInfo{};
    c.info.SetChildren({&c});
    c.info.layer = c.desc.layer;
    c.info.trigger = c.desc.isTrigger;
    c.object->setFriction(c.desc.material.friction);
    c.object->setRestitution(c.desc.material.bounciness);
    c.object->setUserPointer(&c.info);
    if (follow) {
        c.info.body = follow->id;
        c.info.rec = follow;
        c.object->setCollisionFlags(kFollowerFlags);
        // A follower has to stay active, because the world refreshes the bounds of active objects
        // alone and this one moves whenever its body does.
        c.object->setActivationState(DISABLE_DEACTIVATION);
        c.object->setWorldTransform(follow->rb->getWorldTransform() * Bt(c.desc.pose));
    } else {
        c.object->setCollisionFlags(kStaticFlags | (c.desc.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        // Marks the object inactive, which is what lets the per-step bounds refresh pass over it.
        c.object->setActivationState(ISLAND_SLEEPING);
        c.object->setWorldTransform(Bt(c.desc.pose));
    }
    c.object->setInterpolationWorldTransform(c.object->getWorldTransform());
    // A follower is never queued: it belongs to a moving body and enters the world at once. A
    // queued object is complete except for its place in the world.
    if (defer && !follow) {
        c.pending = true;
        pendingStatics.push_back(&c);
        return;
    }
    int group = int(1u << std::clamp(c.desc.layer, 0, 31));
    world.addCollisionObject(c.object.get(), group, int(PhysicsLayers::Mask(c.desc.layer)));
}

// Places the follower triggers at the body's current pose; call it after anything that moves the
// body. It writes transforms and leaves the broadphase boxes alone.
void PhysicsWorld::Impl::SyncFollowers(BodyRec& b) {
    if (b.followers.empty()) return;
    const btTransform& t = b.rb->getWorldTransform();
    for (ColliderRec* c : b.followers) {
        if (c->object) {
            c->object->setWorldTransform(t * Bt(c->desc.pose));
            c->object->setInterpolationWorldTransform(c->object->getWorldTransform());
        }
    }
}

// Pushes mass and kinematic state to Bullet. The body's shape must be set already, since the
// inertia is computed from it. The desc keeps its mass while the body is kinematic, so turning
// dynamic again restores it.
void PhysicsWorld::Impl::ApplyMass(BodyRec& b) {
    btRigidBody& rb = *b.rb;
    if (b.desc.isKinematic) {
        // Mass 0 makes the inverse mass 0, so no force or contact can move the body.
        rb.setMassProps(0, btVector3(0, 0, 0));
        rb.setCollisionFlags((rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT));
        rb.setActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        float m = std::max(b.desc.mass, 1e-4f);
        rb.getCollisionShape()->calculateLocalInertia(m, inertia);
        rb.setMassProps(m, inertia);
        rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // setActivationState refuses to leave DISABLE_DEACTIVATION, so a body that was kinematic
        // needs the forced version or it could never sleep again.
        if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
        rb.activate(true);
    }
    // Bullet caches the inverse inertia in world space, and AddTorque reads it, so it has to
    // follow the new mass at once.
    rb.updateInertiaTensor();
    // PairAllowed reads this. Pairs that exist already are not checked again here, which is why
    // SetKinematic goes through RebuildBody.
    b.info.dynamic = !b.desc.isKinematic;
}

void PhysicsWorld::Impl::ApplyDamping(BodyRec& b) {
    // Drag as "v *= 1 / (1 + drag * dt)" per step, expressed as Bullet's per-second damping.
    auto conv = [&](float drag) {
        drag = std::max(drag, 0.0f);
        double perStep = 1.0 / (1.0 + double(drag) * lastDt);
        // Bullet scales velocity by (1 - damping)^dt, so this solves for the damping that gives
        // perStep. Drag 1 at dt 0.02 gives perStep 1 / 1.02 = 0.980 and damping 1 - 0.980^50,
        // about 0.63. The result holds for one dt, so Step converts again when dt changes.
        return btScalar(std::clamp(1.0 - std::pow(perStep, 1.0 / lastDt), 0.0, 1.0));
    };
    b.rb->setDamping(conv(b.desc.drag), conv(b.desc.angularDrag));
}

// A factor of 0 stops forces and the solver from moving the body along or about that world axis:
// FreezePositionY alone gives a linear factor of (1, 0, 1). Setting a velocity directly bypasses
// the factors, so the velocity setters multiply by them.
void PhysicsWorld::Impl::ApplyFreeze(BodyRec& b) {
    unsigned f = b.freeze;
    b.rb->setLinearFactor(btVector3(f & FreezePositionX ? 0 : 1, f & FreezePositionY ? 0 : 1, f & FreezePositionZ ? 0 : 1));
    b.rb->setAngularFactor(btVector3(f & FreezeRotationX ? 0 : 1, f & FreezeRotationY ? 0 : 1, f & FreezeRotationZ ? 0 : 1));
}

// Reads triggerBody and minExtent, so RebuildBody calls it after working out both. A cube of side
// 1 has minExtent 0.5: it is swept once it moves more than 0.25 in a step, with a sphere of radius
// 0.4 that fits inside it.
void PhysicsWorld::Impl::ApplyContinuous(BodyRec& b) {
    // Bullet sweeps a sphere when a body moves more than the threshold in one step. Trigger
    // bodies get no help from Bullet here; SweepFastTriggers covers them.
    if (b.continuous && !b.triggerBody && !b.desc.isKinematic) {
        b.rb->setCcdMotionThreshold(b.minExtent * btScalar(0.5));
        b.rb->setCcdSweptSphereRadius(b.minExtent * btScalar(0.8));
    } else {
        // A threshold of 0 turns Bullet's sweep off.
        b.rb->setCcdMotionThreshold(0);
        b.rb->setCcdSweptSphereRadius(0);
    }
}

// Derives the whole Bullet state of a body from its record: shape, followers, mass, damping,
// freezes, layer and gravity. The body leaves the world first and is added again at the end, so
// its pairs form anew under the current rules. On the first call, from AddBody, it isn't in the
// world yet.
void PhysicsWorld::Impl::RebuildBody(BodyRec& b) {
    if (b.inWorld) world.removeRigidBody(b.rb.get());
    b.inWorld = false;

    std::vector<ColliderRec*> solids, triggers;
    for (ColliderId id : b.colliders) {
        ColliderRec* c = collider(id);
        if (!c || !c->enabled) continue;
        (c->desc.isTrigger ? triggers : solids).push_back(c);
    }
    // With no enabled solid collider, the triggers form the body's own shape and the body itself
    // acts as a trigger. A box plus a trigger sphere gives a solid box with the sphere as a
    // follower; the sphere alone gives a trigger body.
    b.triggerBody = solids.empty() && !triggers.empty();
    const std::vector<ColliderRec*>& inBody = solids.empty() ? triggers : solids;
    // Triggers on a solid body follow it in objects of their own: Bullet's no-response flag is per object.
    b.followers.clear();
    for (ColliderId id : b.colliders) {
        ColliderRec* c = collider(id);
        if (!c) continue;
        bool own = c->enabled && c->desc.isTrigger && !solids.empty();
        if (own) {
            AddOwnObject(*c, &b);
            b.followers.push_back(c);
        } else {
            // Also covers a collider that had an object of its own before, for example as a
            // follower until the body lost its last solid collider. It would otherwise stand in
            // the world twice.
            RemoveOwnObject(*c);
        }
    }

    // The rigid body still points at the old compound, so it is kept alive until setCollisionShape
    // has replaced it.
    auto oldCompound = std::move(b.compound);
    // Listed in the order in which the compound below gets its children, so index i means the same
    // collider in both. The body takes its layer, friction and bounciness from the first one.
    b.info.SetChildren(std::vector<ColliderRec*>(inBody.begin(), inBody.end()));
    b.info.body = b.id;
    b.info.rec = &b;
    b.info.trigger = b.triggerBody;
    b.info.layer = inBody.empty() ? 0 : inBody.front()->desc.layer;
    btCollisionShape* shape = nullptr;
    if (inBody.empty()) {
        // A rigid body needs a shape even without colliders, and ApplyMass computes the inertia
        // from it. It is made once and kept for later rebuilds.
        if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(btScalar(0.05));
        shape = b.placeholder.get();
    } else if (inBody.size() == 1 && inBody[0]->centre.getOrigin().isZero() &&
               glm::all(glm::equal(inBody[0]->desc.pose.position, glm::vec3(0))) &&
               inBody[0]->desc.pose.rotation == glm::quat(1, 0, 0, 0)) {
        shape = inBody[0]->shape.get();
    } else {
        b.compound = std::make_unique<btCompoundShape>(false, int(inBody.size()));
        // The compound stores the combined transform, so a later change to a collider's relative
        // pose shows after another rebuild.
        for (ColliderRec* c : inBody) b.compound->addChildShape(Bt(c->desc.pose) * c->centre, c->shape.get());
        shape = b.compound.get();
    }
    b.rb->setCollisionShape(shape);
    oldCompound.reset();

    btVector3 mn, mx;
    shape->getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 ext = (mx - mn) * btScalar(0.5);
    // Half of the thinnest side, measured in the body's own axes; ApplyContinuous scales its sweep
    // from it. The floor keeps that sweep from shrinking to nothing.
    b.minExtent = float(std::max(btScalar(0.01), std::min({ext.x(), ext.y(), ext.z()})));

    // Cleared first, so that a body which has just gained a solid collider pushes back again.
    int flags = b.rb->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (b.triggerBody || inBody.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.rb->setCollisionFlags(flags);
    if (!inBody.empty()) {
        b.rb->setFriction(inBody.front()->desc.material.friction);
        b.rb->setRestitution(inBody.front()->desc.material.bounciness);
    }
    // These run after the shape, triggerBody and minExtent are final, since ApplyMass and
    // ApplyContinuous read them.
    ApplyMass(b);
    ApplyDamping(b);
    ApplyFreeze(b);
    ApplyContinuous(b);

    int group = int(1u << std::clamp(b.info.layer, 0, 31));
    int mask = inBody.empty() ? 0 : int(PhysicsLayers::Mask(b.info.layer));
    // Must be set before addRigidBody, which gives the body the world's gravity unless this flag
    // is on.
    if (b.desc.useGravity) b.rb->setFlags(b.rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else b.rb->setFlags(b.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    world.addRigidBody(b.rb.get(), group, mask);
    // The flag stops new gravity but doesn't clear what the body had before, so that is zeroed
    // here.
    if (!b.desc.useGravity || b.desc.isKinematic) b.rb->setGravity(btVector3(0, 0, 0));
    b.inWorld = true;
    SyncFollowers(b);
}

// A constraint refers to both of its bodies, so it has to go before either is freed. It leaves the
// world before erase destroys it, and erase returns the next valid position for the loop.
void PhysicsWorld::Impl::RemoveBodyJoints(BodyId id) {
    for (auto it = joints.begin(); it != joints.end();) {
        if (it->second->desc.bodyA == id || it->second->desc.bodyB == id) {
            world.removeConstraint(it->second->c.get());
            it = joints.erase(it);
        } else {
            ++it;
        }
    }
}

void PhysicsWorld::Impl::RefilterPairs() {
    // Drop pairs the layer matrix now forbids; new pairs are filtered as they appear.
    struct Cb : btOverlapCallback {
        bool processOverlap(btBroadphasePair& pair) override {
            auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
            auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
            auto* a = static_cast<const ObjInfo*>(o0->getUserPointer());
            auto* b = static_cast<const ObjInfo*>(o1->getUserPointer());
            // Returning true makes the cache delete the pair. Objects without an ObjInfo are left
            // alone, as in LayerFilter.
            return a && b && !PairAllowed(*a, *b);
        }
    } cb;
    world.getPairCache()->processAllOverlappingPairs(&cb, &dispatcher);
    for (auto& [id, b] : bodies) {
        // The stored masks are a copy of the layer matrix taken when the object was added, so they
        // are refreshed too. A body without colliders keeps mask 0, as RebuildBody set it.
        if (b->inWorld && b->rb->getBroadphaseHandle()) {
            b->rb->getBroadphaseHandle()->m_collisionFilterMask =
                b->info.children.empty() ? 0 : int(PhysicsLayers::Mask(b->info.layer));
        }
    }
    for (auto& [id, c] : colliders)
        if (c->object && c->object->getBroadphaseHandle())
            c->object->getBroadphaseHandle()->m_collisionFilterMask = int(PhysicsLayers::Mask(c->desc.layer));
    layerRevision = PhysicsLayers::Revision();
}

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : _m{std::make_unique<Impl>()} {}
// Defined here because destroying the unique_ptr needs the complete Impl, which the header just
// declares.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    if (!CheckFinite(g, "gravity", 0)) return;
    _m->world.setGravity(Bt(g));
    // Keeps the rule of RebuildBody: bodies that opted out of gravity and kinematic ones stay at
    // zero whatever the world uses.
    for (auto& [id, b] : _m->bodies)
        if (!b->desc.useGravity || b->desc.isKinematic) b->rb->setGravity(btVector3(0, 0, 0));
}

glm::vec3 PhysicsWorld::gravity() const { return Gl(_m->world.getGravity()); }

// Advances by exactly dt, then fills the lists that events(), movedBodies() and brokenJoints()
// hand out. They are cleared before dt is checked, so a refused step leaves them empty and not
// showing the previous step.
void PhysicsWorld::Step(float dt) {
    Impl& m = *_m;
    m.events.clear();
    m.moved.clear();
    m.contactBuf.clear();
    m.broken.clear();
    if (!(std::isfinite(dt) && dt > 0)) {
        Log::Warn("Physics: refused step of {} s", dt);
        return;
    }
    if (dt != m.lastDt) {
        m.lastDt = dt;
        for (BodyRec* b : m.bodyList) m.ApplyDamping(*b);
        // Bullet breaks a joint on impulse, which is force times time: a limit of 100 at dt 0.02
        // becomes 2. A joint with an infinite limit is left as it is.
        for (auto& [id, j] : m.joints)
            if (std::isfinite(j->desc.breakForce)) j->c->setBreakingImpulseThreshold(j->desc.breakForce * dt);
    }
    if (m.layerRevision != PhysicsLayers::Revision()) m.RefilterPairs();

    for (BodyRec* b : m.bodyList) {
        btRigidBody& rb = *b->rb;
        if (b->desc.isKinematic) {
            // A code move becomes a velocity for this step, so the solver pushes what is in the way.
            const btTransform& now = rb.getWorldTransform();
            // A body that code moved by 0.1 since the last step gets 5 units per second at dt
            // 0.02. If it wasn't moved, this gives zero and the body stops pushing.
            btVector3 lin = (now.getOrigin() - b->prevPose.getOrigin()) / dt;
            btQuaternion dq = now.getRotation() * b->prevPose.getRotation().inverse();
            // q and -q are the same rotation, but a negative w reads as more than half a turn.
            // Flipping it turns 350 degrees one way into 10 degrees the other.
            if (dq.w() < 0) dq = -dq;
            btVector3 ang(0, 0, 0);
            btScalar angle = dq.getAngle();
            // Close to no rotation the axis is undefined, so the angular velocity stays zero.
            if (angle > btScalar(1e-6)) ang = dq.getAxis() * (angle / dt);
            rb.setLinearVelocity(lin);
            rb.setAngularVelocity(ang);
            // Bullet works out a kinematic body's velocity itself, from this transform to the
            // current one, so it has to hold the pose of the last step.
            rb.setInterpolationWorldTransform(b->prevPose);
            b->preStepOrigin = b->prevPose.getOrigin();  // a kinematic trigger sweeps over the code move
            b->prevPose = now;
        } else {
            b->preStepOrigin = rb.getWorldTransform().getOrigin();
        }
        // Shifts the history by one: earlierVel is the velocity before the previous step and
        // preVel the one before this step. It comes after the kinematic branch, so preVel includes
        // the velocity just derived from a code move.
        b->earlierVel = b->preVel;
        b->preVel = rb.getLinearVelocity();
    }

    // With 0 substeps Bullet takes dt as one step and does not cut or accumulate time, so the
    // contacts read below belong to this step.
    m.world.stepSimulation(dt, 0, dt);

    m.moved.clear();
    for (BodyRec* b : m.bodyList) {
        // Comes before the contact and trigger passes, so that they find the followers at the
        // body's new pose.
        m.SyncFollowers(*b);
        if (!b->desc.isKinematic && b->rb->getActivationState() != ISLAND_SLEEPING)
            m.moved.push_back({b->id, b->desc.user, Gl(b->rb->getWorldTransform())});
    }
    m.CollectContacts();
    m.SweepFastTriggers();
    m.BuildEvents();

    for (auto& [id, j] : m.joints) {
        // Bullet disables a constraint whose impulse goes over its limit, and that is how a break
        // is noticed. The broken flag makes sure a joint is listed in one step, not in each one
        // after it.
        if (!j->broken && !j->c->isEnabled()) {
            j->broken = true;
            m.broken.push_back(id);
        }
    }
}

const std::vector<ContactEvent>& PhysicsWorld::events() const { return _m->events; }

std::span<const ContactPoint> PhysicsWorld::contacts(const ContactEvent& e) const {
    // The sum is done in size_t so that it can't wrap. A range that doesn't fit gives an empty
    // span. Read the points before the next Step, which refills the buffer.
    if (std::size_t(e.firstContact) + e.contactCount > _m->contactBuf.size()) return {};
    return {_m->contactBuf.data() + e.firstContact, e.contactCount};
}

const std::vector<MovedBody>& PhysicsWorld::movedBodies() const { return _m->moved; }

const std::vector<JointId>& PhysicsWorld::brokenJoints() const { return _m->broken; }

// Registers the body and returns its id. Bad input doesn't make it fail: a refused pose becomes
// the default pose, and a mass that is non-finite, zero or negative becomes 1.
BodyId PhysicsWorld::AddBody(const BodyDesc& desc) {
    BodyDesc d = desc;
    if (!CheckPose(d.pose, "body pose", 0)) d.pose = Pose{};
    if (!std::isfinite(d.mass) || d.mass <= 0) d.mass = 1;
    auto b = std::make_unique<BodyRec>();
    b->id = _m->nextBody++;
    b->desc = d;
    // No motion state, as poses are read from the body directly, and no shape yet: RebuildBody
    // sets one before the body enters the world.
    btRigidBody::btRigidBodyConstructionInfo ci(d.mass, nullptr, nullptr);
    b->rb = std::make_unique<btRigidBody>(ci);
    b->rb->setWorldTransform(Bt(d.pose));
    b->rb->setInterpolationWorldTransform(b->rb->getWorldTransform());
    // The record lives on the heap and does not move when the maps grow, so this address holds as
    // long as the body does.
    b->rb->setUserPointer(&b->info);
    b->prevPose = b->rb->getWorldTransform();
    // Taken before the unique_ptr is moved into the map, because `b` is empty after that.
    BodyRec& ref = *b;
    _m->bodyById[b->id] = b.get();
    _m->bodyList.push_back(b.get());  // ids only grow, so this keeps id order
    _m->bodies.emplace(b->id, std::move(b));
    _m->RebuildBody(ref);
    return ref.id;
}

// Order matters here: joints go first, contacts are ended while the colliders still belong to the
// body, then the body leaves the world, and its record is freed last. An unknown id returns an
// empty list.
std::vector<ContactEvent> PhysicsWorld::RemoveBody(BodyId id) {
    BodyRec* b = _m->body(id);
    if (!b) return {};
    std::vector<ContactEvent> ended;
    btTransform pose = b->rb->getWorldTransform();
    _m->RemoveBodyJoints(id);
    for (ColliderId cid : b->colliders) {
        auto e = _m->EndContactsOf(cid);
        ended.insert(ended.end(), e.begin(), e.end());
    }
    std::vector<ColliderId> cols = b->colliders;
    if (b->inWorld) _m->world.removeRigidBody(b->rb.get());
    b->inWorld = false;
    for (ColliderId cid : cols) {
        ColliderRec* c = _m->collider(cid);
        if (!c) continue;
        _m->RemoveOwnObject(*c);
        c->desc.body = 0;
        // The pose was relative to the body and is now a world pose. With the body at (10, 0, 0)
        // and the collider at (0, 1, 0) on it, an unrotated body leaves the collider at (10, 1,
        // 0).
        c->desc.pose = Gl(pose * Bt(c->desc.pose));
        if (c->enabled) _m->AddOwnObject(*c, nullptr);
    }
    _m->bodyById.erase(id);
    // The binary search works because AddBody appends growing ids, which keeps the list sorted.
    auto at = std::lower_bound(_m->bodyList.begin(), _m->bodyList.end(), id,
                               [](const BodyRec* r, BodyId i) { return r->id < i; });
    if (at != _m->bodyList.end() && (*at)->id == id) _m->bodyList.erase(at);
    // The list may name the body being removed, so it is dropped as a whole.
    _m->moved.clear();
    _m->bodies.erase(id);
    return ended;
}

bool PhysicsWorld::HasBody(BodyId id) const { return _m->body(id) != nullptr; }

Pose PhysicsWorld::BodyPose(BodyId id) const {
    BodyRec* b = _m->body(id);
    return b ? Gl(b->rb->getWorldTransform()) : Pose{};
}

// A dynamic body jumps there, keeps its velocity and wakes. For a kinematic one prevPose is left
// alone, so the next Step sees the distance and turns it into a velocity.
void PhysicsWorld::SetBodyPose(BodyId id, const Pose& p) {
    BodyRec* b = _m->body(id);
    if (!b || !CheckPose(p, "body pose", id)) return;
    b->rb->setWorldTransform(Bt(p));
    if (!b->desc.isKinematic) {
        b->rb->setInterpolationWorldTransform(b->rb->getWorldTransform());
        b->rb->activate(true);
    }
    // Refreshes the body's box now, so that a query made before the next Step looks for it in the
    // new place.
    if (b->inWorld) _m->world.updateSingleAabb(b->rb.get());
    _m->SyncFollowers(*b);
}

glm::vec3 PhysicsWorld::Velocity(BodyId id) const {
    BodyRec* b = _m->body(id);
    return b ? Gl(b->rb->getLinearVelocity()) : glm::vec3(0);
}

void PhysicsWorld::SetVelocity(BodyId id, const glm::vec3& v) {
    BodyRec* b = _m->body(id);
    if (!b || !CheckFinite(v, "velocity", id) || b->desc.isKinematic) return;
    // Drops the frozen axes: with FreezePositionY, (3, 5, 0) becomes (3, 0, 0).
    b->rb->setLinearVelocity(Bt(v) * b->rb->getLinearFactor());
    b->rb->activate(true);
}

glm::vec3 PhysicsWorld::AngularVelocity(BodyId id) const {
    BodyRec* b = _m->body(id);
    return b ? Gl(b->rb->getAngularVelocity()) : glm::vec3(0);
}

void PhysicsWorld::SetAngularVelocity(BodyId id, const glm::vec3& w) {
    BodyRec* b = _m->body(id);
    if (!b || !CheckFinite(w, "angular velocity", id) || b->desc.isKinematic) return;
    b->rb->setAngularVelocity(Bt(w) * b->rb->getAngularFactor());
    b->rb->activate(true);
}

// Force and Acceleration add up until the next Step applies and clears them; Impulse and
// VelocityChange alter the velocity at once. For mass 2 and an input of 10 at dt 0.02, Force adds
// 10 / 2 * 0.02 = 0.1 to the speed, while VelocityChange adds 10.
void PhysicsWorld::AddForce(BodyId id, const glm::vec3& f, ForceMode mode) {
    BodyRec* b = _m->body(id);
    if (!b || !CheckFinite(f, "force", id) || b->desc.isKinematic) return;
    btRigidBody& rb = *b->rb;
    btVector3 v = Bt(f);
    // The same floor as in ApplyMass, so that the mass cancels exactly in the two modes that
    // should not depend on it.
    float mass = std::max(b->desc.mass, 1e-4f);
    switch (mode) {
        case ForceMode::Force: rb.applyCentralForce(v); break;
        case ForceMode::Acceleration: rb.applyCentralForce(v * mass); break;
        case ForceMode::Impulse: rb.applyCentralImpulse(v); break;
        case ForceMode::VelocityChange: rb.applyCentralImpulse(v * mass); break;
    }
    rb.activate(true);
}

void PhysicsWorld::AddTorque(BodyId id, const glm::vec3& t, ForceMode mode) {
    BodyRec* b = _m->body(id);
    if (!b || !CheckFinite(t, "torque", id) || b->desc.isKinematic) return;
    btRigidBody& rb = *b->rb;
    btVector3 v = Bt(t);
    // Acceleration and velocity-change modes ignore the inertia, as the names promise.
    btMatrix3x3 inertia = rb.getInvInertiaTensorWorld().inverse();
    switch (mode) {
        case ForceMode::Force: rb.applyTorque(v); break;
        case ForceMode::Acceleration: rb.applyTorque(inertia * v); break;
        case ForceMode::Impulse: rb.applyTorqueImpulse(v); break;
        case ForceMode::VelocityChange: rb.applyTorqueImpulse(inertia * v); break;
    }
    rb.activate(true);
}

void PhysicsWorld::AddForceAtPosition(BodyId id, const glm::vec3& f, const glm::vec3& point, ForceMode mode) {
    BodyRec* b = _m->body(id);
    if (!b || !CheckFinite(f, "force", id) || !CheckFinite(point, "force position", id) || b->desc.isKinematic) return;
    btRigidBody& rb = *b->rb;
    // Bullet wants the lever arm from the centre of mass, not a world point. A point at the centre
    // gives a push without spin.
    btVector3 rel = Bt(point) - rb.getCenterOfMassPosition();
    float mass = std::max(b->desc.mass, 1e-4f);
    btVector3 v = Bt(f);
    switch (mode) {
        case ForceMode::Force: rb.applyForce(v, rel); break;
        // Scaling by mass makes the push independent of it; the spin still depends on how the
        // inertia relates to the mass.
        case ForceMode::Acceleration: rb.applyForce(v * mass, rel); break;
        case ForceMode::Impulse: rb.applyImpulse(v, rel); break;
        case ForceMode::VelocityChange: rb.applyImpulse(v * mass, rel); break;
    }
    rb.activate(true);
}

// Turns the blast into one central push through AddForce, which also skips kinematic bodies. The
// body counts as a point at its centre of mass, so its size plays no part and it gains no spin.
void PhysicsWorld::AddExplosionForce(BodyId id, float force, const glm::vec3& pos, float radius, float up,
                                     ForceMode mode) {
    BodyRec* b = _m->body(id);
    if (!b || !CheckFinite(force, "explosion force", id) || !CheckFinite(pos, "explosion position", id) ||
        !CheckFinite(radius, "explosion radius", id) || !CheckFinite(up, "explosion upwards modifier", id))
        return;
    glm::vec3 com = Gl(b->rb->getCenterOfMassPosition());
    float dist = glm::length(com - pos);
    if (radius > 0 && dist >= radius) return;
    // Radius 10 and distance 4 give 0.6, so a force of 100 pushes with 60. The distance is
    // measured from pos itself; `up` changes the direction alone.
    float scale = radius > 0 ? 1.0f - dist / radius : 1.0f;
    glm::vec3 from = pos - glm::vec3(0, up, 0);
    glm::vec3 dir = com - from;
    float len = glm::length(dir);
    // A body right at the starting point has no direction to go, so it is thrown straight up.
    dir = len > 1e-6f ? dir / len : glm::vec3(0, 1, 0);
    AddForce(id, dir * (force * scale), mode);
}

float PhysicsWorld::Mass(BodyId id) const {
    BodyRec* b = _m->body(id);
    return b ? b->desc.mass : 0;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    BodyRec* b = _m->body(id);
    if (!b || !CheckFinite(mass, "mass", id)) return;
    // Zero and negative masses become the smallest allowed one, since mass 0 would make the body
    // immovable in Bullet.
    b->desc.mass = std::max(mass, 1e-4f);
    _m->ApplyMass(*b);
}

void PhysicsWorld::SetDrag(BodyId id, float drag) {
    BodyRec* b = _m->body(id);
    if (!b || !CheckFinite(drag, "drag", id)) return;
    // Stored as given; the conversion in ApplyDamping treats a negative drag as 0.
    b->desc.drag = drag;
    _m->ApplyDamping(*b);
}

void PhysicsWorld::SetAngularDrag(BodyId id, float drag) {
    BodyRec* b = _m->body(id);
    if (!b || !CheckFinite(drag, "angular drag", id)) return;
    b->desc.angularDrag = drag;
    _m->ApplyDamping(*b);
}

void PhysicsWorld::SetUseGravity(BodyId id, bool on) {
    BodyRec* b = _m->body(id);
    if (!b || b->desc.useGravity == on) return;
    b->desc.useGravity = on;
    // The gravity flag and the gravity itself are set around addRigidBody, so the whole rebuild is
    // used to change them together.
    _m->RebuildBody(*b);
}

bool PhysicsWorld::IsKinematic(BodyId id) const {
    BodyRec* b = _m->body(id);
    return b && b->desc.isKinematic;
}

void PhysicsWorld::SetKinematic(BodyId id, bool on) {
    BodyRec* b = _m->body(id);
    if (!b || b->desc.isKinematic == on) return;
    b->desc.isKinematic = on;
    // Step doesn't update prevPose while a body is dynamic. Without this, the first kinematic step
    // would take all the travel since then for one code move and give a huge velocity.
    b->prevPose = b->rb->getWorldTransform();
    if (on) {
        b->rb->setLinearVelocity(btVector3(0, 0, 0));
        b->rb->setAngularVelocity(btVector3(0, 0, 0));
    }
    // Dynamic pairs may now be allowed or forbidden: rebuild re-enters the broadphase.
    _m->RebuildBody(*b);
}

unsigned PhysicsWorld::Constraints(BodyId id) const {
    BodyRec* b = _m->body(id);
    return b ? b->freeze : 0;
}

// Replaces the whole set of freeze bits. Waking the body lets it react when an axis is released,
// for example when it was held up by the freeze.
void PhysicsWorld::SetConstraints(BodyId id, unsigned freeze) {
    BodyRec* b = _m->body(id);
    if (!b) return;
    b->freeze = freeze;
    _m->ApplyFreeze(*b);
    b->rb->activate(true);
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
    BodyRec* b = _m->body(id);
    return b && !b->desc.isKinematic && b->rb->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::Sleep(BodyId id) {
    BodyRec* b = _m->body(id);
    if (!b || b->desc.isKinematic) return;
    // Cleared so that the body doesn't carry on with its old motion when something wakes it.
    b->rb->setLinearVelocity(btVector3(0, 0, 0));
    b->rb->setAngularVelocity(btVector3(0, 0, 0));
    b->rb->setActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::WakeUp(BodyId id) {
    BodyRec* b = _m->body(id);
    if (b && !b->desc.isKinematic) b->rb->activate(true);
}

void PhysicsWorld::SetContinuous(BodyId id, bool on) {
    BodyRec* b = _m->body(id);
    if (!b) return;
    // The wish is kept in the record and survives rebuilds; ApplyContinuous decides whether it has
    // an effect, which it doesn't for trigger bodies and kinematic ones.
    b->continuous = on;
    _m->ApplyContinuous(*b);
}

std::size_t PhysicsWorld::bodyCount() const { return _m->bodies.size(); }
std::size_t PhysicsWorld::colliderCount() const { return _m->colliders.size(); }
std::size_t PhysicsWorld::pairCount() const { return std::size_t(_m->world.getPairCache()->getNumOverlappingPairs()); }

}  // namespace rs::phys

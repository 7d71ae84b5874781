// Joints between two bodies, or a body and the world. Anchor and axis are given in body A's
// frame; body B's frame is taken from the poses at creation, so a joint holds the bodies where
// they are. Bullet breaks a joint when one step's impulse passes a threshold: breakForce × dt.
#include "engine/core/Log.h"
#include "engine/physics/WorldImpl.h"

#include <cmath>

namespace rs::phys {

JointId PhysicsWorld::AddJoint(const JointDesc& d) {
    BodyRec* a = _m->body(d.bodyA);
    BodyRec* b = _m->body(d.bodyB);
    if (!a || (d.bodyB != 0 && !b) || d.bodyA == d.bodyB) {
        Log::Warn("Physics: joint needs a body and a different second body or the world");
        return 0;
    }
    if (!CheckFinite(d.anchor, "joint anchor", d.bodyA) || !CheckFinite(d.axis, "joint axis", d.bodyA)) return 0;
    btRigidBody& ra = *a->rb;
    btRigidBody& rbB = b ? *b->rb : btTypedConstraint::getFixedBody();
    btTransform wa = ra.getWorldTransform();
    btTransform wb = b ? rbB.getWorldTransform() : btTransform::getIdentity();

    btVector3 axis = Bt(d.axis);
    if (axis.length2() < 1e-12) axis = btVector3(1, 0, 0);
    axis.normalize();
    // A frame at the anchor whose x axis is the joint axis.
    btVector3 y, z;
    btPlaneSpace1(axis, y, z);
    btMatrix3x3 basis(axis.x(), y.x(), z.x(), axis.y(), y.y(), z.y(), axis.z(), y.z(), z.z());
    btTransform frameA(basis, Bt(d.anchor));
    btTransform frameB = wb.inverse() * wa * frameA;

    auto j = std::make_unique<JointRec>();
    j->id = _m->nextJoint++;
    j->desc = d;
    switch (d.type) {
        case JointType::Hinge: {
            btVector3 axisB = frameB.getBasis() * btVector3(1, 0, 0);
            auto h = std::make_unique<btHingeConstraint>(ra, rbB, frameA.getOrigin(), frameB.getOrigin(), axis, axisB);
            if (d.limits.use) h->setLimit(glm::radians(d.limits.min), glm::radians(d.limits.max));
            j->c = std::move(h);
            break;
        }
        case JointType::ConeTwist: {
            auto c = std::make_unique<btConeTwistConstraint>(ra, rbB, frameA, frameB);
            c->setLimit(glm::radians(d.swing1), glm::radians(d.swing2), glm::radians(d.twist));
            j->c = std::move(c);
            break;
        }
        case JointType::Fixed: j->c = std::make_unique<btFixedConstraint>(ra, rbB, frameA, frameB); break;
    }
    if (std::isfinite(d.breakForce)) j->c->setBreakingImpulseThreshold(std::max(d.breakForce, 0.0f) * _m->lastDt);
    _m->world.addConstraint(j->c.get(), true);
    ra.activate(true);
    JointId id = j->id;
    _m->joints.emplace(id, std::move(j));
    return id;
}

void PhysicsWorld::RemoveJoint(JointId id) {
    auto it = _m->joints.find(id);
    if (it == _m->joints.end()) return;
    _m->world.removeConstraint(it->second->c.get());
    _m->joints.erase(it);
}

bool PhysicsWorld::JointBroken(JointId id) const {
    auto it = _m->joints.find(id);
    return it != _m->joints.end() && it->second->broken;
}

}  // namespace rs::phys

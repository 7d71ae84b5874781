// Small builders for physics world tests: colliders, bodies and the fixed step.
#pragma once

#include "engine/physics/PhysicsWorld.h"

namespace rs::phys::test {

// Builds collider and body descriptions from a few arguments, so that a test states just what
// matters to it. Box and Sphere fill a ColliderDesc, which has no effect until it goes to
// AddCollider; Body adds its body at once and returns the id those two take as their body
// argument.
inline constexpr float kDt = 0.02f;

inline ColliderDesc Box(glm::vec3 pos, glm::vec3 size, bool trigger = false, BodyId body = 0, int layer = 0) {
    ColliderDesc d;
    d.shape.type = ShapeType::Box;
    d.shape.size = size;
    d.pose.position = pos;
    d.isTrigger = trigger;
    d.body = body;
    d.layer = layer;
    return d;
}

inline ColliderDesc Sphere(float radius, bool trigger = false, BodyId body = 0, int layer = 0) {
    ColliderDesc d;
    d.shape.type = ShapeType::Sphere;
    d.shape.radius = radius;
    d.isTrigger = trigger;
    d.body = body;
    d.layer = layer;
    return d;
}

inline BodyId Body(PhysicsWorld& w, glm::vec3 pos, bool gravity = true, bool kinematic = false, float mass = 1) {
    BodyDesc b;
    b.pose.position = pos;
    b.useGravity = gravity;
    b.isKinematic = kinematic;
    b.mass = mass;
    b.angularDrag = 0;
    return w.AddBody(b);
}

}  // namespace rs::phys::test

/*
 * Describes a capsule to the physics world; a setter stores its value first and then calls
 * ShapeChanged, so that Shape already returns the new dimensions.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>

namespace rs {

void CapsuleCollider::setRadius(float r) {
    if (!std::isfinite(r)) return;
    _radius = r;
    ShapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    if (!std::isfinite(h)) return;
    _height = h;
    ShapeChanged();
}

void CapsuleCollider::setDirection(int d) {
    _direction = d;
    ShapeChanged();
}

phys::ShapeDesc CapsuleCollider::Shape() const {
    phys::ShapeDesc d;
    d.type = phys::ShapeType::Capsule;
    d.radius = _radius;
    d.height = _height;
    d.direction = _direction;
    return d;
}

}  // namespace rs

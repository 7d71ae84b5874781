/*
 * Stores a finite radius, calls ShapeChanged after storing it, and fills in a sphere description
 * on request.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace rs {

void SphereCollider::setRadius(float r) {
    if (!std::isfinite(r)) return;
    _radius = r;
    ShapeChanged();
}

phys::ShapeDesc SphereCollider::Shape() const {
    phys::ShapeDesc d;
    d.type = phys::ShapeType::Sphere;
    d.radius = _radius;
    return d;
}

}  // namespace rs

/*
 * Describes a box to the physics world and reports size changes through ShapeChanged, ignoring
 * non-finite sizes.
 */
#include "engine/physics/BoxCollider.h"

namespace rs {

void BoxCollider::setSize(const glm::vec3& s) {
    if (!IsFinite(s)) return;
    _size = s;
    ShapeChanged();
}

phys::ShapeDesc BoxCollider::Shape() const {
    phys::ShapeDesc d;
    d.type = phys::ShapeType::Box;
    d.size = _size;
    return d;
}

}  // namespace rs

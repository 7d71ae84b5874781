/*
 * Takes over a point set, reports the shape change and describes the points as a convex mesh.
 */
#include "engine/physics/MeshCollider.h"

namespace rs {

void MeshCollider::setPoints(std::vector<glm::vec3> pts) {
    _points = std::move(pts);
    ShapeChanged();
}

phys::ShapeDesc MeshCollider::Shape() const {
    phys::ShapeDesc d;
    d.type = phys::ShapeType::ConvexMesh;
    d.points = _points;
    return d;
}

}  // namespace rs

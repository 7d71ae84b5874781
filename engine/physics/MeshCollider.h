#pragma once
// MeshCollider: the convex hull of a set of points (the mesh's vertices). Concave meshes are not
// supported: the hull is always used, which is what moving bodies need anyway.
#include "engine/physics/Collider.h"

#include <vector>

namespace rs {

class MeshCollider : public Collider {
    RS_COMPONENT(MeshCollider)
public:
    const std::vector<glm::vec3>& points() const { return _points; }
    void setPoints(std::vector<glm::vec3> pts);
    static void Reflect(TypeBuilder<MeshCollider>& t) { t.Base<Collider>().Field("points", &MeshCollider::_points); }

protected:
    phys::ShapeDesc Shape() const override;

private:
    std::vector<glm::vec3> _points;
};

}  // namespace rs

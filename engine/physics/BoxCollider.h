/*
 * Declares the box shape of a collider, whose size is kept unscaled and reaches the physics world
 * through Shape.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace rs {

class BoxCollider : public Collider {
    RS_COMPONENT(BoxCollider)
public:
    const glm::vec3& size() const { return _size; }  // full extents
    void setSize(const glm::vec3& s);
    static void Reflect(TypeBuilder<BoxCollider>& t) { t.Base<Collider>().Field("size", &BoxCollider::_size); }

protected:
    phys::ShapeDesc Shape() const override;

private:
    glm::vec3 _size{1};
};

}  // namespace rs

/*
 * Adds one reflected radius, 0.5 by default, to what Collider provides, and supplies the sphere's
 * description through the protected Shape override.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace rs {

class SphereCollider : public Collider {
    RS_COMPONENT(SphereCollider)
public:
    float radius() const { return _radius; }
    void setRadius(float r);
    static void Reflect(TypeBuilder<SphereCollider>& t) { t.Base<Collider>().Field("radius", &SphereCollider::_radius); }

protected:
    phys::ShapeDesc Shape() const override;

private:
    float _radius = 0.5f;
};

}  // namespace rs

/*
 * Declares the capsule shape of a collider, given by a radius, a full height and the axis it lies
 * along.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace rs {

class CapsuleCollider : public Collider {
    RS_COMPONENT(CapsuleCollider)
public:
    float radius() const { return _radius; }
    void setRadius(float r);
    float height() const { return _height; }  // end to end, caps included
    void setHeight(float h);
    int direction() const { return _direction; }  // 0 x, 1 y, 2 z
    void setDirection(int d);
    static void Reflect(TypeBuilder<CapsuleCollider>& t) {
        t.Base<Collider>()
            .Field("radius", &CapsuleCollider::_radius)
            .Field("height", &CapsuleCollider::_height)
            .Field("direction", &CapsuleCollider::_direction);
    }

protected:
    phys::ShapeDesc Shape() const override;

private:
    // With these defaults the capsule stands along y, and its straight part is 2.0 - 2 * 0.5 = 1
    // long between the caps.
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

}  // namespace rs

#pragma once
// ObjectMover: swings an object back and forth along its own x axis (checked against its world x)
// or its own y axis (checked against its local y), turning at ±_diapazon.
#include "engine/reflect/Reflect.h"

namespace rs {

class ObjectMover : public Component {
    RS_COMPONENT(ObjectMover)
public:
    float _speedMove = 1;
    float _diapazon = 2.5f;
    int _axist = 0;  // 0: along x, 1: along y

    static void Reflect(TypeBuilder<ObjectMover>& t) {
        t.Field(RS_FIELD(_speedMove))
            .Field(RS_FIELD(_diapazon))
            .Field(RS_FIELD(_axist));
    }

    bool MovingForward() const { return _to; }

    void FixedUpdate() override;

private:
    bool _to = true;
};

}  // namespace rs

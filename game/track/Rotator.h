#pragma once
// Rotator: spins an object by _speed degrees every physics step about its own y (0), x (1) or
// z (2) axis.
#include "engine/reflect/Reflect.h"

namespace rs {

class Rotator : public Component {
    RS_COMPONENT(Rotator)
public:
    float _speed = 2;
    int _axis = 0;

    static void Reflect(TypeBuilder<Rotator>& t) { t.Field(RS_FIELD(_speed)).Field(RS_FIELD(_axis)); }

    void FixedUpdate() override;
};

}  // namespace rs

#pragma once
// PhysicMover: bobs an object up by _distance and back down, each half taking _timeMove seconds,
// for as long as it exists. The first move goes up.
#include "engine/reflect/Reflect.h"

namespace rs {

class PhysicMover : public Component {
    RS_COMPONENT(PhysicMover)
public:
    float _distance = 1;
    float _timeMove = 1;

    static void Reflect(TypeBuilder<PhysicMover>& t) {
        t.Field(RS_FIELD(_distance)).Field(RS_FIELD(_timeMove));
    }

    bool MoveUp() const { return _moveUp; }
    bool IsAnimated() const { return _isAnimated; }

    void Update() override;

private:
    Routine Move();

    bool _moveUp = true;
    bool _isAnimated = false;
};

}  // namespace rs

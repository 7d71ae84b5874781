#pragma once
// Teleport: a trigger that moves whatever enters it to its end point, with a sound.
#include "engine/reflect/Reflect.h"

namespace rs {

class Teleport : public Component {
    RS_COMPONENT(Teleport)
public:
    Ref<GameObject> _endPoint;
    static void Reflect(TypeBuilder<Teleport>& t);
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace rs

#pragma once
// FallRelease: a trigger on the track that lets heavy objects drop when the hero runs into it —
// the bodies are held kinematic above the track until then.
#include "engine/reflect/Reflect.h"

#include <vector>

namespace rs {

class Rigidbody;

class FallRelease : public Component {
    RS_COMPONENT(FallRelease)
public:
    std::vector<Ref<Rigidbody>> _bodies;
    glm::vec3 _push{0, -4, 0};  // velocity given at the release, so the drop reads at once

    static void Reflect(TypeBuilder<FallRelease>& t);

    bool Released() const { return _released; }
    void Release();

    void OnTriggerEnter(Collider& other) override;

private:
    bool _released = false;
};

}  // namespace rs

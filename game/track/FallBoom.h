#pragma once
// FallBoom: a dust burst and a thud when a heavy falling object lands — once per fall, and only
// when it came down fast (7 units per second or more).
#include "engine/reflect/Needed.h"
#include "engine/reflect/Reflect.h"

namespace rs {

class AudioSource;
class Rigidbody;

class FallBoom : public Component {
    RS_COMPONENT(FallBoom)
public:
    static constexpr float MIN_FALL_SPEED = 7.0f;
    static constexpr float EFFECT_LIFETIME = 4.0f;

    Ref<GameObject> _fallParticlesEffect;
    Ref<AudioSource> _audio;
    glm::vec3 _delta{0};

    static void Reflect(TypeBuilder<FallBoom>& t);

    bool CanAnimated() const { return _canAnimated; }
    int Bursts() const { return _bursts; }

    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    Needed<Rigidbody> _rigidbody{this};
    bool _canAnimated = false;
    int _bursts = 0;
};

}  // namespace rs

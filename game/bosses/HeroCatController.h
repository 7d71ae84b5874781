#pragma once
// HeroCatController: a hero actor of a cut-scene. While it runs it keeps its forward speed and
// the run animation; a shot (a contact with an enemy bullet) stops it for good, and its dust
// trail with it. A stopped body keeps its last velocity until physics slows it.
#include "engine/reflect/Reflect.h"

namespace rs {

class ManagerAnimation;
class ParticleSystem;
class Rigidbody;

class HeroCatController : public Component {
    RS_COMPONENT(HeroCatController)
public:
    float _speed = 10;
    Ref<ManagerAnimation> _managerAnimation;
    bool _run = false;
    Ref<ParticleSystem> _runEffect;

    static void Reflect(TypeBuilder<HeroCatController>& t);

    bool Running() const { return _run; }

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

private:
    Ref<Rigidbody> _rigidbody;
};

}  // namespace rs

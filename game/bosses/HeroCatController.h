#pragma once
// HeroCatController: a hero actor of a cut-scene. While it runs it keeps its forward speed and
// the run animation; a shot (a contact with an enemy bullet) stops it for good, and its dust
// trail with it. A stopped body keeps its last velocity until physics slows it.
#include "game/bosses/CutSceneRunner.h"

namespace rs {

class ParticleSystem;

class HeroCatController : public CutSceneRunner {
    RS_COMPONENT(HeroCatController)
public:
    Ref<ParticleSystem> _runEffect;

    static void Reflect(TypeBuilder<HeroCatController>& t);

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace rs

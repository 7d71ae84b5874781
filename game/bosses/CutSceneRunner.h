#pragma once
// CutSceneRunner: what the hero and boss actors of a cut-scene share. While it runs it keeps its
// forward speed and the run animation; what stops it is each actor's own.
#include "engine/reflect/Needed.h"
#include "engine/reflect/Reflect.h"

namespace rs {

class ManagerAnimation;
class Rigidbody;

class CutSceneRunner : public Component {
public:
    float _speed = 10;
    Ref<ManagerAnimation> _managerAnimation;
    bool _run = false;

    // The actors list these fields first, through t.Base<CutSceneRunner>().
    static void Reflect(TypeBuilder<CutSceneRunner>& t);

    bool Running() const { return _run; }

    void Update() override;

protected:
    Needed<Rigidbody> _rigidbody{this};
};

}  // namespace rs

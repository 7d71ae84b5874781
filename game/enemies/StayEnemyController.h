#pragma once
// StayEnemyController: a grenade thrower. When the hero comes into its zone the enemy turns
// towards it and, half a second later, throws one grenade at a point 3 units beyond where the
// hero is at that moment — unless it died meanwhile.
#include "engine/reflect/Reflect.h"

namespace rs {

class EnemyAnimator;
class EnemyDestroyer;

class StayEnemyController : public Component {
    RS_COMPONENT(StayEnemyController)
public:
    static constexpr float TURN_TIME = 0.3f;
    static constexpr float THROW_DELAY = 0.5f;
    static constexpr float THROW_IMPULSE = 10.0f;
    static constexpr float AIM_AHEAD_Z = 3.0f;
    static constexpr float TURN_GAIN = 1.6f;

    Ref<GameObject> _enemy;
    Ref<EnemyAnimator> _animation;
    Ref<GameObject> _throwTemplate;
    Ref<GameObject> _erisePosition;
    Ref<EnemyDestroyer> _destroyer;

    static void Reflect(TypeBuilder<StayEnemyController>& t);

    bool WasThrowed() const { return _wasThrowed; }
    bool IsDie() const { return _isDie; }
    // The grenade of the last throw (empty before one).
    GameObject* Thrown() const { return _thrown.get(); }
    // Heading change towards a target offset, in degrees; 0 when the target is level along z.
    static float TurnAngle(const glm::vec3& delta);

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

private:
    Routine Throw(Ref<GameObject> target);

    bool _wasThrowed = false;
    bool _isDie = false;
    Ref<GameObject> _thrown;
};

}  // namespace rs

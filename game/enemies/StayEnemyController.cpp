/*
 * A solid Player collider entering the trigger starts the Throw routine, which turns the enemy,
 * waits, then spawns and pushes the grenade. _wasThrowed is set before the routine starts and is
 * not reset here, so later contacts are ignored even if no grenade came out. _isDie, set through
 * the destroyer's ActionDie, blocks a contact or stops a routine still waiting.
 */
#include "game/enemies/StayEnemyController.h"

#include "engine/anim/Tween.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyAnimator.h"
#include "game/enemies/EnemyDestroyer.h"
#include "game/level/Tag.h"

#include <cmath>

namespace rs {
RS_REGISTER(StayEnemyController)

void StayEnemyController::Reflect(TypeBuilder<StayEnemyController>& t) {
    t.Field(RS_FIELD(_enemy))
        .Required(RS_FIELD(_animation))
        .Field(RS_FIELD(_throwTemplate))
        .Field(RS_FIELD(_erisePosition))
        .Required(RS_FIELD(_destroyer));
}

// The ratio is the same for a target ahead or behind, so this is an offset from a heading along z.
// For d = (2, 0, -10) the arctangent is about -11.3 degrees, and the gain makes it -18.1.
float StayEnemyController::TurnAngle(const glm::vec3& d) {
    if (d.z == 0) return 0;
    return std::atan(d.x / d.z) * 180.0f / 3.1415927f * TURN_GAIN;
}

void StayEnemyController::Start() {
    Ref<StayEnemyController> self(this);
    _destroyer->ActionDie += [self] {
        if (StayEnemyController* s = self.get()) s->_isDie = true;
    };
}

void StayEnemyController::OnTriggerEnter(Collider& other) {
    if (_isDie || _wasThrowed) return;
    if (!other.gameObject().CompareTag(Tag::Player) || other.isTrigger()) return;
    _wasThrowed = true;
    StartRoutine(Throw(Ref<GameObject>(&other.gameObject())));
}

Routine StayEnemyController::Throw(Ref<GameObject> target) {
    _animation->PlayAnimation(AnimationType::Throw);
    if (GameObject* enemy = _enemy.get(); enemy && target) {
        Transform& t = enemy->transform();
        float turn = TurnAngle(target->transform().position() - t.position());
        // The heading read from the facing: Euler angles of a half turn may come back as (180, 0, 180).
        glm::vec3 f = t.forward();
        // Facing -z gives 180, so a turn of -18.1 ends at yaw 161.9.
        float heading = std::atan2(f.x, f.z) * 180.0f / 3.1415927f;
        Tween::Rotate(t, {0, turn + heading, 0}, TURN_TIME);
    }
    co_await WaitSeconds{THROW_DELAY};
    // Death may come during the wait, so the flag is read again before spawning.
    if (_isDie) co_return;
    GameObject* tpl = _throwTemplate.get();
    GameObject* from = _erisePosition.get();
    if (!tpl || !from) co_return;
    GameObject* grenade = Instantiate(*tpl, from->transform().position(), glm::quat(1, 0, 0, 0));
    if (!grenade->activeSelf()) grenade->SetActive(true);
    _thrown = grenade;
    // Aimed where the hero is now, not where it was at the contact; the hero runs into it.
    glm::vec3 aim = target ? target->transform().position() : from->transform().position() + glm::vec3(0, 0, -10);
    glm::vec3 d = aim - grenade->transform().position();
    // Height is dropped to keep the push level: d = (2, -1, -10) becomes (2, 0, -7).
    glm::vec3 dir(d.x, 0, d.z + AIM_AHEAD_Z);
    if (glm::length(dir) > 0) dir = glm::normalize(dir);
    if (auto* rb = grenade->GetComponent<Rigidbody>()) rb->AddForce(dir * THROW_IMPULSE, ForceMode::Impulse);
}

}  // namespace rs

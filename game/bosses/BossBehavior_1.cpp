/*
 * Turns the hero's trigger entries into delayed jumps: OnTrigger starts a Jump routine that plays
 * the animation, waits and pushes the body, and a later ground contact asks for the standing pose.
 */
#include "game/bosses/BossBehavior_1.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyAnimator.h"
#include "game/level/Tag.h"

namespace rs {
RS_REGISTER(BossBehavior_1)

void BossBehavior_1::Reflect(TypeBuilder<BossBehavior_1>& t) {
    t.Needs<Rigidbody>().Required(RS_FIELD(_enamyAnimator)).Field(RS_FIELD(_jumpForce));
}

void BossBehavior_1::OnTrigger(Collider& inputCollider, int) {
    if (inputCollider.gameObject().CompareTag(Tag::Player)) StartRoutine(Jump());
}

Routine BossBehavior_1::Jump() {
    _enamyAnimator->PlayAnimation(AnimationType::Jump);
    co_await WaitSeconds{JUMP_DELAY};
    // A boss that died meanwhile is being pushed away; a jump on top would fling the wreck.
    if (_enamyAnimator->IsDie()) co_return;
    // Counted after the death check, so Jumps() tells how many impulses were given, not how many
    // times a zone was entered.
    ++_jumps;
    _rigidbody->AddForce(_jumpForce, ForceMode::Impulse);
}

void BossBehavior_1::OnCollisionEnter(const Collision& collision) {
    if (!collision.collider || collision.collider->isTrigger()) return;
    if (!collision.collider->gameObject().CompareTag(Tag::Untagged)) return;
    _enamyAnimator->PlayAnimation(AnimationType::Stay);
}

}  // namespace rs

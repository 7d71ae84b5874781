/*
 * Starts the flight when the player enters the trigger: the joystick appears, the timeline plays
 * and the aircraft takes off.
 */
#include "game/track/PlaneMode.h"

#include "engine/anim/TimelinePlayer.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Joystick.h"
#include "game/level/Tag.h"
#include "game/track/PlaneMover.h"

namespace rs {
RS_REGISTER(PlaneMode)

void PlaneMode::Reflect(TypeBuilder<PlaneMode>& t) {
    t.Required(RS_FIELD(_joystick))
        .Required(RS_FIELD(_startCamera))
        .Required(RS_FIELD(_planeCamera))
        .Required(RS_FIELD(_timeLine))
        .Required(RS_FIELD(_planeMover));
}

void PlaneMode::Start() {
    // Both cameras are set here, so the level begins on the start camera whatever active states
    // the scene was saved with.
    _startCamera->SetActive(true);
    _planeCamera->SetActive(false);
}

void PlaneMode::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag(Tag::Player)) return;
    _joystick->gameObject().SetActive(true);
    _timeLine->Play();
    _planeMover->StartFly();
}

}  // namespace rs

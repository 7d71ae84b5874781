#include "game/track/PlaneMode.h"

#include "engine/anim/TimelinePlayer.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Joystick.h"
#include "game/level/Tag.h"
#include "game/track/PlaneMover.h"

namespace rs {
RS_REGISTER(PlaneMode)

void PlaneMode::Reflect(TypeBuilder<PlaneMode>& t) {
    t.Field(RS_FIELD(_joystick))
        .Field(RS_FIELD(_startCamera))
        .Field(RS_FIELD(_planeCamera))
        .Field(RS_FIELD(_timeLine))
        .Field(RS_FIELD(_planeMover));
}

void PlaneMode::Start() {
    if (GameObject* c = _startCamera.get()) c->SetActive(true);
    if (GameObject* c = _planeCamera.get()) c->SetActive(false);
}

void PlaneMode::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag(Tag::Player)) return;
    if (Joystick* j = _joystick.get()) j->gameObject().SetActive(true);
    if (TimelinePlayer* t = _timeLine.get()) t->Play();
    if (PlaneMover* m = _planeMover.get()) m->StartFly();
}

}  // namespace rs

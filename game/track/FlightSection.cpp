#include "game/track/FlightSection.h"

#include "engine/anim/TimelinePlayer.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/HeroMover.h"
#include "game/level/Level.h"
#include "game/track/PlaneMover.h"

#include <algorithm>

namespace rs {
RS_REGISTER(FlightSection)

void FlightSection::Reflect(TypeBuilder<FlightSection>& t) {
    t.Required(RS_FIELD(_timeLine))
        .Required(RS_FIELD(_planeMover))
        .Required(RS_FIELD(_seat))
        .Field(RS_FIELD(_landHeight));
}

void FlightSection::Start() {
    Ref<FlightSection> self(this);
    _signalToken = _timeLine->SignalAction += [self](const std::string& name) {
        FlightSection* s = self.get();
        if (!s) return;
        if (name == BOARD_SIGNAL) s->Board();
        else if (name == LAND_SIGNAL) s->Land();
    };
    if (Level* level = Level::CurrentLevel.get())
        _continueToken = level->ContiuneAction += [self] {
            if (FlightSection* s = self.get()) s->EndAtOnce();
        };
}

void FlightSection::OnDestroy() {
    if (TimelinePlayer* t = _timeLine.get()) t->SignalAction -= _signalToken;  // may go first at unload
    if (Level* level = Level::CurrentLevel.get()) level->ContiuneAction -= _continueToken;
}

void FlightSection::Board() {
    Level* level = Level::CurrentLevel.get();
    GameObject* hero = level ? level->Hero() : nullptr;
    if (!hero || _landed) return;
    _rider = hero;
    if (auto* m = hero->GetComponent<HeroMover>()) m->setEnabled(false);
    if (auto* rb = hero->GetComponent<Rigidbody>()) {
        rb->setVelocity(glm::vec3(0));
        rb->setIsKinematic(true);
    }
    hero->transform().SetParent(&_seat->transform(), false);
    hero->transform().setLocalPosition(glm::vec3(0));
    hero->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
}

void FlightSection::Land() {
    if (_landed) return;
    _landed = true;
    _planeMover->StopFly();
    GameObject* hero = _rider.get();
    _rider.reset();
    if (!hero) return;
    glm::vec3 p = hero->transform().position();
    hero->transform().SetParent(nullptr, true);
    auto* rb = hero->GetComponent<Rigidbody>();
    // Dynamic again first, then placed upright: the body takes the pose from the transform, and a
    // frozen rotation would otherwise keep the aircraft's last bank and pitch.
    if (rb) rb->setIsKinematic(false);
    float x = std::clamp(p.x, -HeroMover::_moveXRestriction, HeroMover::_moveXRestriction);
    hero->transform().SetPositionAndRotation({x, _landHeight, p.z}, glm::quat(1, 0, 0, 0));
    if (rb) {
        rb->setVelocity(glm::vec3(0));
        rb->setAngularVelocity(glm::vec3(0));
    }
    if (auto* m = hero->GetComponent<HeroMover>()) m->setEnabled(true);
}

void FlightSection::EndAtOnce() {
    // Before the section started there is nothing to end; after the landing, nothing left.
    if (_landed || (!_timeLine->isPlaying() && _timeLine->time() == 0)) return;
    // The rider died in the air: the new hero is on the road already.
    _rider.reset();
    Land();
    _timeLine->SetTime(_timeLine->duration());
}

}  // namespace rs

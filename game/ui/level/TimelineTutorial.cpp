#include "game/ui/level/TimelineTutorial.h"

#include "engine/anim/Animator.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/level/AnimationType.h"
#include "game/level/AudioSourses.h"
#include "game/level/ManagerAnimation.h"
#include "game/level/Tag.h"

namespace rs {
RS_REGISTER(TimelineTutorial)

void TimelineTutorial::Reflect(TypeBuilder<TimelineTutorial>& t) {
    t.Field(RS_FIELD(_playble))
        .Field(RS_FIELD(_sourses))
        .Field(RS_FIELD(_animator));
}

namespace {
bool IsHeroBody(const Collider& c) { return !c.isTrigger() && c.gameObject().CompareTag(Tag::Player); }
}  // namespace

void TimelineTutorial::Start() {
    if (TimelinePlayer* p = _playble.get()) {
        p->Pause();
        p->SignalAction += [this](const std::string&) { Signal(); };
    }
}

void TimelineTutorial::Signal() {
    if (Animator* a = _animator.get()) a->SetInteger(ManagerAnimation::MAIN_LAYER_NAME, int(AnimationType::Stay));
}

void TimelineTutorial::OnTriggerEnter(Collider& other) {
    if (!IsHeroBody(other)) return;
    _inside = true;
    Time::timeScale = SLOW_TIME_SCALE;
    if (TimelinePlayer* p = _playble.get()) p->Play();
    SetPitch(SLOW_PITCH);
}

void TimelineTutorial::OnTriggerExit(Collider& other) {
    if (!IsHeroBody(other)) return;
    _inside = false;
    Time::timeScale = 1;
    SetPitch(1);
}

void TimelineTutorial::SetPitch(float pitch) const {
    if (AudioSourses* s = _sourses.get())
        for (const Ref<AudioSource>& r : s->AllSources())
            if (AudioSource* a = r.get()) a->setPitch(pitch);
}

void TimelineTutorial::OnDestroy() {
    // The scene may go while the hero is still inside: the slow motion must not outlive it.
    if (_inside) Time::timeScale = 1;
}

}  // namespace rs

#pragma once
// TimelineTutorial: a scripted sequence seen in slow motion. It sits on a trigger zone; the
// sequence waits paused until the hero first enters, then plays. While the hero is inside, the game
// runs at SLOW_TIME_SCALE and every sound of the level at SLOW_PITCH; leaving the zone brings both
// back, and the sequence plays on. A signal in the sequence stops `_animator` (MainLayer = Stay).
#include "engine/reflect/Reflect.h"

#include <string>

namespace rs {

class TimelinePlayer;
class AudioSourses;
class Animator;

class TimelineTutorial : public Component {
    RS_COMPONENT(TimelineTutorial)
public:
    static constexpr float SLOW_TIME_SCALE = 0.6f;
    static constexpr float SLOW_PITCH = 0.7f;

    static void Reflect(TypeBuilder<TimelineTutorial>& t);

    void Signal();

    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void SetPitch(float pitch) const;

    Ref<TimelinePlayer> _playble;
    Ref<AudioSourses> _sourses;
    Ref<Animator> _animator;
    bool _inside = false;
};

}  // namespace rs

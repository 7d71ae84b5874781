#pragma once
// TimelinePlayer: plays a timeline (assets/anims/<timeline>.timeline.json) against the scene:
// activation and transform/camera tracks are applied every step, audio cues play on the target's
// AudioSource (or this object's), signals raise SignalAction with their name. Runs in game time,
// or in real time with "unscaledTime" (so it keeps going while the game is slowed or paused).
#include "engine/anim/PoseBinding.h"
#include "engine/anim/Timeline.h"
#include "engine/core/Action.h"
#include "engine/reflect/Reflect.h"

#include <optional>
#include <string>
#include <vector>

namespace rs {

class TimelinePlayer : public Component {
    RS_COMPONENT(TimelinePlayer)
public:
    static void Reflect(TypeBuilder<TimelinePlayer>& t) {
        t.Field("timeline", &TimelinePlayer::_timelineName)
            .Field("playOnAwake", &TimelinePlayer::_playOnAwake)
            .Field("unscaledTime", &TimelinePlayer::_unscaledTime);
    }

    void SetTimeline(TimelineAssetPtr t);
    void Play();
    void Pause();
    void Stop();
    bool isPlaying() const { return _play && _play->playing(); }
    double time() const { return _play ? _play->time() : 0.0; }
    void SetTime(double t);  // jumps and applies the pose there; skipped signals do not fire
    double duration() const { return _play ? _play->duration() : 0.0; }
    bool unscaledTime() const { return _unscaledTime; }
    void setUnscaledTime(bool u) { _unscaledTime = u; }

    Action<const std::string&> SignalAction;
    Action<> FinishedAction;

    const std::vector<std::string>& bindErrors() const { return _errors; }

    void Step(float dt, float unscaledDt);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Evaluate();

    std::string _timelineName;
    bool _playOnAwake = true;
    bool _unscaledTime = false;
    std::optional<TimelinePlayback> _play;
    PoseBinding _binding;
    std::vector<AnimSlot> _slots;
    std::vector<std::pair<const AnimCurve*, int>> _curves;  // curve, slot
    std::vector<glm::vec4> _pose;
    std::vector<Ref<GameObject>> _activation;  // by track; empty for other tracks
    std::vector<int> _activeState;             // -1 unknown, 0/1 last applied
    std::vector<std::string> _errors;
};

}  // namespace rs

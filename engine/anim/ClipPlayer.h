#pragma once
// ClipPlayer: plays one named clip (assets/anims/<clip>.clip.json) on its object, looped or
// once — spinning pickups, blinking lamps, a result window's stars. Events go to
// AnimationEventReceiver components like an Animator's.
#include "engine/anim/AnimatorPlayback.h"
#include "engine/anim/PoseBinding.h"
#include "engine/reflect/Reflect.h"

#include <optional>
#include <string>

namespace rs {

class ClipPlayer : public Component {
    RS_COMPONENT(ClipPlayer)
public:
    static void Reflect(TypeBuilder<ClipPlayer>& t) {
        t.Field("clip", &ClipPlayer::_clipName)
            .Field("loop", &ClipPlayer::_loop)
            .Field("playOnAwake", &ClipPlayer::_playOnAwake)
            .Field("speed", &ClipPlayer::_speed);
    }

    void SetClip(AnimationClipPtr clip, bool loop);
    void Play();  // from the start
    void Stop();  // holds the current pose
    bool isPlaying() const;
    float time() const;
    const std::vector<std::string>& bindErrors() const { return _errors; }

    void Step(float dt);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string _clipName;
    bool _loop = true;
    bool _playOnAwake = true;
    float _speed = 1;
    bool _playing = false;
    AnimationClipPtr _clip;
    std::optional<AnimatorPlayback> _play;
    PoseBinding _binding;
    std::vector<glm::vec4> _pose;
    std::vector<std::string> _errors;
};

}  // namespace rs

#pragma once
// CatSceneController: runs a level's opening cut-scene. The sequence plays on its own; 1.8 s in,
// the cut-scene camera glides to its second viewpoint over 3 s. The hero's own sounds (on its
// seventh and eighth children) stay muted until the sequence's signal or the skip button, which
// jumps the sequence to _skipTime; both may come, unmuting twice changes nothing.
#include "engine/reflect/Reflect.h"

#include <cstddef>

namespace rs {

class TimelinePlayer;
class Button;

class CatSceneController : public Component {
    RS_COMPONENT(CatSceneController)
public:
    static constexpr float CAMERA_WAIT = 1.8f;
    static constexpr float CAMERA_MOVE_TIME = 3.0f;
    static constexpr std::size_t HERO_SOUND_CHILDREN[2] = {6, 7};

    Ref<TimelinePlayer> _timeLine;
    Ref<GameObject> _firstCamera;
    Ref<GameObject> _moveTo_1;
    Ref<Button> _skipButton;
    float _skipTime = 0;

    static void Reflect(TypeBuilder<CatSceneController>& t);

    // The sequence's end signal.
    void Signal();
    void Skip();

    void Start() override;

private:
    Routine MoveCamera();
    void MuteSoundHero(bool mute);
};

}  // namespace rs

#pragma once
// GuideFinger: how the bots get through the tutorial. When a guide step of the scene waits, it
// looks at it for LOOK_SECONDS of real time, then taps the highlighted button with a finger of its
// own through the event system, as a player would: so the overlay and the double-tap control are
// what they are for a person. A button under which a double-tap control takes the taps gets two
// quick taps. Call Update once a frame; it answers whether a step is waiting.
#include "engine/core/Ref.h"

#include <vector>

namespace rs {

class Scene;
class GuideUI;

class GuideFinger {
public:
    static constexpr float LOOK_SECONDS = 0.8f;

    explicit GuideFinger(int fingerId) : _finger(fingerId) {}

    bool Update(Scene& scene, float unscaledDeltaTime);

private:
    GuideUI* Waiting(Scene& scene);

    int _finger;
    bool _scanned = false;
    std::vector<Ref<GuideUI>> _guides;
    Ref<GuideUI> _current;
    float _looked = 0;
    int _tapsLeft = -1;  // -1: not tapping yet
    bool _down = false;
};

}  // namespace rs

#pragma once
// AnimatorPlayback: one running instance of a controller — parameter values, each layer's state,
// time and cross-fade — and the pose it produces. Knows nothing of scene objects: Step reports
// clip events, Evaluate writes one value per controller slot; the Animator component binds the
// slots to transforms and fields.
//
// A step, per layer: take the first transition whose conditions hold (any-state ones first),
// then advance the state's time by dt × state speed × speed parameter × animator speed and fire
// the clip events passed, once per pass however long the step. Events of a layer whose weight
// is 0 are not fired, nor those of a state being faded out.
#include "engine/anim/AnimatorController.h"

#include <functional>
#include <string>
#include <vector>

namespace rs {

class AnimatorPlayback {
public:
    explicit AnimatorPlayback(AnimatorControllerPtr controller);

    const AnimatorController& controller() const { return *_c; }

    // Parameters; an unknown name or a wrong type is ignored and returns false.
    bool SetInteger(const std::string& name, int v);
    bool SetFloat(const std::string& name, float v);
    bool SetBool(const std::string& name, bool v);
    int GetInteger(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    bool GetBool(const std::string& name) const;
    void SetParam(int index, float v) { _params[std::size_t(index)] = v; }
    float Param(int index) const { return _params[std::size_t(index)]; }

    void SetLayerWeight(int layer, float w);
    float GetLayerWeight(int layer) const;

    int CurrentState(int layer) const { return _layers[std::size_t(layer)].state; }
    const std::string& CurrentStateName(int layer) const;
    float StateTime(int layer) const { return float(_layers[std::size_t(layer)].time); }
    float NormalizedTime(int layer) const;  // unwrapped: 2.5 is halfway through the third pass
    bool InTransition(int layer) const { return _layers[std::size_t(layer)].prev >= 0; }
    // Jumps to a state at once (no fade); false when the layer has no such state.
    bool Play(int layer, const std::string& state, float normalizedTime = 0);

    float speed = 1;  // multiplies every layer's time

    using EventSink = std::function<void(const ClipEvent&, int layer)>;
    void Step(float dt, const EventSink& onEvent);

    // Writes the blended pose into `out` (one value per controller slot), starting from `rest`.
    void Evaluate(const std::vector<glm::vec4>& rest, std::vector<glm::vec4>& out);

private:
    struct LayerRun {
        int state = 0;
        double time = 0;
        int prev = -1;  // state being faded out, -1: none
        double prevTime = 0;
        float fade = 0, fadeLength = 0;
        float weight = 1;
    };
    bool Holds(const AnimTransition& t) const;
    float StateSpeed(const AnimState& s) const;
    void Sample(const AnimState& s, double time, float w, std::uint32_t stamp, std::vector<std::uint32_t>& marks);

    AnimatorControllerPtr _c;
    std::vector<float> _params;
    std::vector<LayerRun> _layers;
    // Evaluate's scratch space, kept to avoid allocating every frame.
    std::vector<glm::vec4> _tmp;
    std::vector<std::uint32_t> _touched, _curTouched;
    std::vector<int> _list;
    std::uint32_t _stamp = 0;
    const std::vector<glm::vec4>* _base = nullptr;
};

}  // namespace rs

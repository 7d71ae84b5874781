#pragma once
// Animator: runs a controller (assets/anims/<controller>.controller.json) on its object. Set
// parameters from game code; each frame, in the engine's animator phase, the state machine steps,
// clip events go by name to AnimationEventReceiver components on this object and its children
// (then to EventAction), and the blended pose is written to the bound transforms and fields.
#include "engine/anim/AnimatorPlayback.h"
#include "engine/anim/PoseBinding.h"
#include "engine/core/Action.h"
#include "engine/reflect/Reflect.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rs {

class Engine;

class Animator : public Component {
    RS_COMPONENT(Animator)
public:
    static void Reflect(TypeBuilder<Animator>& t) {
        t.Field("controller", &Animator::_controllerName).Field("speed", &Animator::_speed);
    }

    // Replaces the controller (and restarts every layer at its default state).
    void SetController(AnimatorControllerPtr c);
    const std::string& controllerName() const { return _controllerName; }
    bool hasController() const { return _play.has_value(); }

    void SetInteger(const std::string& name, int v);
    void SetFloat(const std::string& name, float v);
    void SetBool(const std::string& name, bool v);
    int GetInteger(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    bool GetBool(const std::string& name) const;

    int GetLayerIndex(const std::string& layer) const;  // -1 when absent
    void SetLayerWeight(int layer, float w);
    float GetLayerWeight(int layer) const;
    void Play(const std::string& state, int layer = 0, float normalizedTime = 0);
    std::string CurrentStateName(int layer = 0) const;
    bool IsInState(const std::string& state, int layer = 0) const { return CurrentStateName(layer) == state; }

    float speed() const { return _speed; }
    void setSpeed(float s) { _speed = s; }

    Action<const std::string&, float> EventAction;  // every clip event, after the receivers

    // Binding problems found when the controller was attached ("file:line: ...").
    const std::vector<std::string>& bindErrors() const { return _errors; }
    AnimatorPlayback* playback() { return _play ? &*_play : nullptr; }

    // One animator step: called by the animation system each frame with game time.
    void Step(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Rebind();

    std::string _controllerName;
    float _speed = 1;
    std::optional<AnimatorPlayback> _play;
    PoseBinding _binding;
    std::vector<glm::vec4> _pose;
    std::vector<std::string> _errors;
};

namespace AnimationSystem {
// Adds the animator phase to the engine: every enabled Animator, ClipPlayer and TimelinePlayer
// steps once a frame, in the order they were enabled.
void Install(Engine& engine);
void StepAll();  // what the hook runs; tests call it directly
void Register(Component* c);
void Unregister(Component* c);
std::size_t Count();
}  // namespace AnimationSystem

}  // namespace rs

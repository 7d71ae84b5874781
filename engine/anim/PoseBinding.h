#pragma once
// PoseBinding: connects animation slots (path + property) to a live object hierarchy.
// Paths are below the root object ("" the root itself, "Arm/Hand"), or from the scene's top
// when they start with "/". Properties: position, rotation, scale (local), active, or a
// reflected field "Type.field" of a component on the target. A slot that cannot be bound is
// reported with the file and line of the curve that named it and then left alone.
// Values are written only when they change, so an idle pose does not touch transforms.
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"

#include <functional>
#include <string>
#include <vector>

namespace rs {

class PoseBinding {
public:
    // Returns the errors ("file:line: ..."); bound slots work even when others failed.
    std::vector<std::string> Bind(GameObject& root, const std::vector<AnimSlot>& slots);
    void Apply(const std::vector<glm::vec4>& values);

    const std::vector<glm::vec4>& rest() const { return _rest; }  // values found when bound
    bool bound(std::size_t slot) const { return slot < _props.size() && bool(_props[slot].set); }

    // The target object of a path, or nullptr.
    static GameObject* Resolve(GameObject& root, const std::string& path);

private:
    struct Prop {
        std::function<glm::vec4()> get;
        std::function<void(const glm::vec4&)> set;
    };
    std::vector<Prop> _props;
    std::vector<glm::vec4> _rest;
    std::vector<glm::vec4> _last;
    std::vector<bool> _written;
};

// Delivers clip events by name: implemented by components on the animated object or below it.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const std::string& name, float arg) = 0;
};

// Calls every receiver on `go` and its active children; safe if a receiver destroys objects.
void DeliverAnimationEvent(GameObject& go, const std::string& name, float arg);

}  // namespace rs

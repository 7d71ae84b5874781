#pragma once
// AnimatorController: the state machine an Animator runs, loaded from assets/anims/*.controller.json.
//
// Parameters (int, float, bool) drive it. Each layer has a weight (the first always counts fully),
// states with a clip and a speed (optionally multiplied by a float parameter), and transitions
// between them: on conditions over parameters ("MainLayer == 3", "Speed > 0.5"), after an exit
// time, with an optional cross-fade. Transitions from "*" (any state) are checked first and never
// re-enter the state already playing unless marked "self". Everything a controller names must
// exist, or it fails to load with the file and line.
#include "engine/anim/AnimationClip.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rs {

enum class ParamType { Int, Float, Bool };
enum class CmpOp { Eq, Ne, Gt, Lt, Ge, Le };

struct AnimParam {
    std::string name;
    ParamType type = ParamType::Int;
    float initial = 0;
};

struct AnimCondition {
    int param = 0;
    CmpOp op = CmpOp::Eq;
    float value = 0;
};

struct AnimTransition {
    int from = -1;  // -1: any state
    int to = 0;
    std::vector<AnimCondition> when;
    float exitTime = -1;  // normalized; < 0: none
    float duration = 0;   // cross-fade seconds
    bool self = false;    // an any-state transition may restart the state it leads to
};

struct AnimState {
    std::string name;
    AnimationClipPtr clip;  // may be empty: the layer then animates nothing
    float speed = 1;
    int speedParam = -1;
    bool loop = true;
    std::vector<int> slots;  // slot of each curve of the clip
};

struct AnimLayer {
    std::string name;
    float weight = 1;
    int defaultState = 0;
    std::vector<AnimState> states;
    std::vector<AnimTransition> anyTransitions;
    std::vector<std::vector<AnimTransition>> transitions;  // by source state
};

// One animated property of the controller, across all its clips.
struct AnimSlot {
    std::string path;
    std::string property;
    ValueKind kind = ValueKind::Float;
    std::string where;  // "file:line" of the first curve naming it
};

using ClipLoader = std::function<AnimationClipPtr(const std::string& name)>;

struct AnimatorController {
    std::string name;
    std::string file;
    std::vector<AnimParam> params;
    std::vector<AnimLayer> layers;
    std::vector<AnimSlot> slots;

    int FindParam(const std::string& n) const;
    int FindLayer(const std::string& n) const;
    int FindState(int layer, const std::string& n) const;

    // Throws AssetFileError naming the file and line of what is missing or wrong.
    static AnimatorController Parse(const JsonLineDoc& doc, std::string name, const ClipLoader& clips);
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

// Builds the slot table for a set of clips (used by controllers and the clip player).
int AddSlot(std::vector<AnimSlot>& slots, const AnimCurve& c, const std::string& clipFile);

}  // namespace rs

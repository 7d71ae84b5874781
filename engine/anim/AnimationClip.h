#pragma once
// AnimationClip: keyed curves over time plus named events.
//
// A curve animates one property of one object, named by a path from the animated object
// ("" is the object itself, "Arm/Hand" a descendant) and a property: "position", "rotation"
// (keyed as Euler degrees, stored and blended as quaternions), "scale", "active", or a reflected
// field "Type.field" (float, bool, vec3 or a colour). Keys interpolate "linear", "step" or
// "smooth" (Catmull-Rom). Events fire once per pass over their time, however long the step.
#include "engine/io/JsonLineDoc.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rs {

enum class Interp { Linear, Step, Smooth };

// What a property holds; every value travels as a vec4.
enum class ValueKind { Float, Bool, Vec2, Vec3, Vec4, Quat };

struct AnimCurve {
    std::string path;
    std::string property;
    ValueKind kind = ValueKind::Float;
    Interp interp = Interp::Linear;
    std::vector<float> times;
    std::vector<glm::vec4> values;
    int line = 0;  // in the clip's file, for binding errors

    glm::vec4 Sample(float t) const;
};

struct ClipEvent {
    float time = 0;
    std::string name;
    float arg = 0;
};

struct AnimationClip {
    std::string name;
    std::string file;
    float length = 1.f;
    bool loop = true;
    std::vector<AnimCurve> curves;
    std::vector<ClipEvent> events;  // sorted by time

    // Calls `fire` for every event passed when the clip's unwrapped time goes from `from` to `to`
    // (from <= to): [from, to), once per pass for a looping clip; a clip that does not loop fires
    // its events up to and including its end once.
    void CollectEvents(double from, double to, bool looping, const std::function<void(const ClipEvent&)>& fire) const;

    // Parses a clip file; throws AssetFileError naming file and line.
    static AnimationClip Parse(const JsonLineDoc& doc, std::string name);
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

// Blends two values of a kind by weight w (0: a, 1: b).
glm::vec4 BlendValue(ValueKind kind, const glm::vec4& a, const glm::vec4& b, float w);

// Reads one keyed value of a property from JSON; shared with timelines.
glm::vec4 ReadKeyValue(const JsonLineDoc& doc, const nlohmann::json& v, const std::string& property, ValueKind& kind);
Interp ReadInterp(const JsonLineDoc& doc, const nlohmann::json& obj);

}  // namespace rs

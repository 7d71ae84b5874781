/*
 * Turns clip files into checked curves and events, samples a curve at a time, and reports the
 * events that a step of time passes. Parse sends each key through ReadKeyValue, which packs the
 * JSON value into a vec4 and names its kind; Sample and BlendValue then choose their arithmetic by
 * that kind. Sampling does no checking of its own: it relies on Parse for keys in time order, one
 * value per time and a single kind per curve.
 */
#include "engine/anim/AnimationClip.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace rs {
namespace {

using json = nlohmann::json;

constexpr int kMaxPassesPerStep = 1000;  // a step that long is a stall; do not spin on it

glm::vec4 QuatToVec(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
// The glm constructor takes w first while the vec4 keeps it last, so these two conversions must
// stay a matching pair.
glm::quat VecToQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }

glm::vec4 ParseColor(const JsonLineDoc& d, const json& v) {
    std::string s = v.get<std::string>();
    auto hex = [&](std::size_t i) { return float(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.f; };
    bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
              s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    // Fail throws, so the hex conversions below see only checked digits. "#FF8000" becomes 1,
    // 0.502, 0 with alpha 1.
    if (!ok) d.Fail(v, fmt::format("\"{}\" is not a colour (\"#RRGGBB\" or \"#RRGGBBAA\")", s));
    return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.f};
}

}  // namespace

glm::vec4 BlendValue(ValueKind kind, const glm::vec4& a, const glm::vec4& b, float w) {
    // Weights outside 0..1 are clamped, and the ends return their input exactly. Between them a
    // bool flips at one half and a quaternion is slerped.
    if (w >= 1.f) return b;
    if (w <= 0.f) return a;
    switch (kind) {
        case ValueKind::Bool: return w >= 0.5f ? b : a;
        case ValueKind::Quat: return QuatToVec(glm::slerp(VecToQuat(a), VecToQuat(b), w));
        default: return a + (b - a) * w;
    }
}

// The JSON shape picks a kind first, then the property name may convert or refuse it. The caller's
// kind is written only on success.
glm::vec4 ReadKeyValue(const JsonLineDoc& d, const json& v, const std::string& property, ValueKind& kind) {
    ValueKind k;
    glm::vec4 out{0};
    if (v.is_boolean()) {
        k = ValueKind::Bool;
        out.x = v.get<bool>() ? 1.f : 0.f;
    } else if (v.is_number()) {
        k = ValueKind::Float;
        out.x = v.get<float>();
    } else if (v.is_string()) {
        k = ValueKind::Vec4;
        out = ParseColor(d, v);
    } else if (v.is_array() && v.size() >= 2 && v.size() <= 4) {
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) d.Fail(v[i], "expected a number");
            out[int(i)] = v[i].get<float>();
        }
        k = v.size() == 2 ? ValueKind::Vec2 : v.size() == 3 ? ValueKind::Vec3 : ValueKind::Vec4;
        if (v.size() == 4 && property != "rotation") {
            // A colour; alpha as given.
        }
    } else {
        d.Fail(v, "a key value is a number, true/false, [x, y], [x, y, z], [r, g, b, a] or \"#RRGGBB\"");
    }
    // Matches a component field ending in ".rotation" too. The degrees [0, 90, 0] are stored as
    // the quaternion x 0, y 0.707, z 0, w 0.707.
    if (property == "rotation" || property.ends_with(".rotation")) {
        if (k != ValueKind::Vec3) d.Fail(v, "a rotation is keyed as Euler degrees [x, y, z]");
        k = ValueKind::Quat;
        out = QuatToVec(glm::quat(glm::radians(glm::vec3(out))));
    } else if ((property == "position" || property == "scale") && k != ValueKind::Vec3) {
        d.Fail(v, fmt::format("\"{}\" is keyed as [x, y, z]", property));
    } else if (property == "active" && k != ValueKind::Bool) {
        d.Fail(v, "\"active\" is keyed as true or false");
    }
    kind = k;
    return out;
}

Interp ReadInterp(const JsonLineDoc& d, const json& obj) {
    std::string s = d.String(obj, "interp", "linear");
    if (s == "linear") return Interp::Linear;
    if (s == "step") return Interp::Step;
    if (s == "smooth") return Interp::Smooth;
    // Require can find the key here, because a missing one reads as "linear" and has already
    // returned; it supplies the node whose line the error names.
    d.Fail(d.Require(obj, "interp"), "\"interp\" should be \"linear\", \"step\" or \"smooth\"");
}

// Before the first key and after the last, the end value holds; an empty curve gives zero.
glm::vec4 AnimCurve::Sample(float t) const {
    if (times.empty()) return glm::vec4(0);
    if (t <= times.front()) return values.front();
    if (t >= times.back()) return values.back();
    // The two returns above keep i between 1 and the last index. Where keys share a time, the
    // later one wins: with times 0, 1, 1, 2 and t = 1, i is 3 and the segment starts at the second
    // key at 1, which makes a clean jump.
    std::size_t i = std::size_t(std::upper_bound(times.begin(), times.end(), t) - times.begin());  // times[i-1] <= t < times[i]
    const glm::vec4& a = values[i - 1];
    const glm::vec4& b = values[i];
    float span = times[i] - times[i - 1];
    float u = span > 0 ? (t - times[i - 1]) / span : 1.f;
    // Bools hold their value until the next key whatever the interpolation says.
    if (interp == Interp::Step || kind == ValueKind::Bool) return a;
    if (kind == ValueKind::Quat) {
        // Smooth rotations ease within each pair of keys instead of using the spline: u = 0.25
        // becomes 0.156, and the turn slows to rest at every key.
        if (interp == Interp::Smooth) u = u * u * (3.f - 2.f * u);
        return BlendValue(kind, a, b, u);
    }
    if (interp == Interp::Linear) return a + (b - a) * u;
    // Catmull-Rom through the neighbouring keys (the ends repeat).
    const glm::vec4& p0 = i >= 2 ? values[i - 2] : a;
    const glm::vec4& p3 = i + 1 < values.size() ? values[i + 1] : b;
    float u2 = u * u, u3 = u2 * u;
    // Gives a at u = 0 and b at u = 1, but can overshoot between them: keys 1, 0, 0, 1 dip to
    // -0.125 halfway along the middle segment. Uneven key spacing isn't weighed.
    return 0.5f * ((2.f * a) + (-p0 + b) * u + (2.f * p0 - 5.f * a + 4.f * b - p3) * u2 + (-p0 + 3.f * a - 3.f * b + p3) * u3);
}

// The range is half open, so steps that each start where the last one ended don't fire an event
// twice. A zero or backward step fires nothing.
void AnimationClip::CollectEvents(double from, double to, bool looping,
                                  const std::function<void(const ClipEvent&)>& fire) const {
    if (events.empty() || to <= from || length <= 0) return;
    if (!looping) {
        // The step that reaches the end also fires events lying exactly on it, so a later step
        // must stop here. With length 1, the step 0.9 to 1.0 fires an event at 1.0.
        if (from >= length) return;  // finished on an earlier step
        for (const ClipEvent& e : events)
            if (e.time >= from && (e.time < to || to >= length)) fire(e);
        return;
    }
    double L = length;
    // An event at the very end of a looping clip belongs to the pass that ends there.
    long long first = (long long)std::floor(from / L) - 1;
    // Hence the pass before the current one is searched too: with length 2 and an event at 2, a
    // step from 4.0 to 4.1 finds it in pass 1, as 1 * 2 + 2 = 4.
    long long last = (long long)std::floor(to / L);
    // Events in passes beyond this cap are dropped, not deferred.
    last = std::min(last, first + kMaxPassesPerStep);
    // Passes run on the outside and the events are sorted by time, so they fire in time order.
    for (long long k = first; k <= last; ++k)
        for (const ClipEvent& e : events) {
            double t = double(k) * L + e.time;
            if (t >= from && t < to) fire(e);
        }
}

AnimationClip AnimationClip::Parse(const JsonLineDoc& d, std::string name) {
    const json& r = d.RootObject("a clip");
    AnimationClip c;
    c.name = std::move(name);
    c.file = d.file();
    // Read before the curves and events because their times are checked against it.
    c.length = d.Seconds(r, "length");
    c.loop = d.Bool(r, "loop", true);
    for (const json& cj : d.Array(r, "curves")) {
        AnimCurve cv;
        cv.line = d.Line(cj);
        cv.path = d.String(cj, "path", "");
        cv.property = d.String(cj, "property");
        // A view into cv.property, valid only until cv is moved into the clip below.
        const std::string_view prop = cv.property;
        // Only the form is checked for other names: "Light.color" passes while ".color" and
        // "Light." fail. Whether the field exists isn't tested here; cv.line is kept for that
        // error.
        bool builtin = prop == "position" || prop == "rotation" || prop == "scale" || prop == "active";
        auto dot = prop.find('.');
        if (!builtin && (dot == std::string_view::npos || dot == 0 || dot + 1 == prop.size()))
            d.Fail(d.Require(cj, "property"),
                   fmt::format("unknown property \"{}\": use position, rotation, scale, active or Component.field",
                               cv.property));
        cv.interp = ReadInterp(d, cj);
        const json& keys = d.Array(cj, "keys");
        if (keys.empty()) d.Fail(cj, "a curve needs at least one key");
        for (const json& k : keys) {
            if (!k.is_array() || k.size() != 2 || !k[0].is_number()) d.Fail(k, "a key is [time, value]");
            float t = k[0].get<float>();
            if (t < 0 || t > c.length) d.Fail(k, fmt::format("key time {} is outside the clip (0..{})", t, c.length));
            // Equal times are allowed, and are how a curve jumps from one value to another.
            if (!cv.times.empty() && t < cv.times.back()) d.Fail(k, "keys should be in time order");
            ValueKind kind;
            glm::vec4 v = ReadKeyValue(d, k[1], cv.property, kind);
            // The first key sets the kind. A colour string and a four-number array may mix, since
            // both read as Vec4.
            if (!cv.values.empty() && kind != cv.kind) d.Fail(k, "every key of a curve should hold the same kind of value");
            cv.kind = kind;
            cv.times.push_back(t);
            cv.values.push_back(v);
        }
        c.curves.push_back(std::move(cv));
    }
    for (const json& ej : d.Array(r, "events")) {
        ClipEvent e;
        e.time = d.Float(ej, "t");
        e.name = d.String(ej, "name");
        e.arg = d.Float(ej, "arg", 0.f);
        if (e.time < 0 || e.time > c.length) d.Fail(ej, fmt::format("event time {} is outside the clip (0..{})", e.time, c.length));
        if (e.name.empty()) d.Fail(ej, "an event needs a name");
        c.events.push_back(std::move(e));
    }
    // Stable, so events at the same time fire in the order the file lists them.
    std::stable_sort(c.events.begin(), c.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
    return c;
}

}  // namespace rs

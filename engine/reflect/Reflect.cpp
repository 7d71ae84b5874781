/*
 * Keeps the name-to-type registry and converts component fields to and from JSON. Types enter the
 * registry through Register, which RS_REGISTER calls during static initialisation; Find and
 * AddByName then look them up by name. The FieldOps readers and writers are reached through the
 * closures TypeBuilder stores in each FieldInfo. A reader checks the JSON first and throws
 * FieldError on a mismatch, so a rejected value leaves the field as it was.
 */
#include "engine/reflect/Reflect.h"

#include <algorithm>
#include <cmath>

namespace rs {
namespace reflect {
namespace {
std::map<std::string, TypeInfo*, std::less<>>& Registry() {
    static std::map<std::string, TypeInfo*, std::less<>> r;
    return r;
}
}  // namespace

// Stores the pointer, not a copy, so the TypeInfo must outlive the registry's use. A second type
// with the same name replaces the first.
void Register(TypeInfo* t) { Registry()[t->name] = t; }

const TypeInfo* Find(std::string_view name) {
    auto& r = Registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second;
}

// Map order makes the result sorted by type name, whatever order the types registered in.
std::vector<const TypeInfo*> All() {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : Registry()) out.push_back(t);
    return out;
}

Component* AddByName(GameObject& go, std::string_view type) {
    const TypeInfo* t = Find(type);
    // BuildTypeInfo leaves create empty for an abstract class, so such a type can be found by name
    // but not added.
    if (!t || !t->create) return nullptr;
    return go.AddComponent(t->create(), false);
}

}  // namespace reflect

namespace detail {

const char* KindName(FieldKind k) {
    switch (k) {
    case FieldKind::Bool: return "a boolean";
    case FieldKind::Int: return "an integer";
    case FieldKind::Float:
    case FieldKind::Double: return "a number";
    case FieldKind::String: return "a string";
    case FieldKind::Vec2: return "[x, y]";
    case FieldKind::Vec3: return "[x, y, z]";
    case FieldKind::Vec4: return "[x, y, z, w] or a colour \"#RRGGBB\"";
    case FieldKind::Quat: return "Euler degrees [x, y, z] or a quaternion [x, y, z, w]";
    case FieldKind::Enum: return "an enum name or number";
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: return "an object path or null";
    case FieldKind::List: return "a list";
    }
    return "?";
}

namespace {
float Num(const Json& j) {
    // Integers pass too, so a file may write 15 for 15.0.
    if (!j.is_number()) throw FieldError("expected a number");
    double d = j.get<double>();
    if (!std::isfinite(d)) throw FieldError("expected a finite number");
    return float(d);
}
template <int N>
glm::vec<N, float> Vec(const Json& j) {
    if (!j.is_array() || j.size() != size_t(N))
        throw FieldError("expected a list of " + std::to_string(N) + " numbers");
    glm::vec<N, float> v;
    for (int i = 0; i < N; ++i) v[i] = Num(j[size_t(i)]);
    return v;
}
// Returns -1 for a character that is not a hex digit; the caller must test for it before combining
// digits.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

void FieldOps<bool>::Read(bool& v, const Json& j, RefResolver&) {
    if (!j.is_boolean()) throw FieldError("expected true or false");
    v = j.get<bool>();
}
Json FieldOps<bool>::Write(const bool& v, RefResolver&) { return v; }

void FieldOps<int>::Read(int& v, const Json& j, RefResolver&) {
    if (!j.is_number_integer()) throw FieldError("expected an integer");
    // Read as 64 bits so the range test sees the full value: 3000000000 is rejected here instead
    // of wrapping when narrowed to int.
    auto x = j.get<long long>();
    if (x < INT32_MIN || x > INT32_MAX) throw FieldError("integer out of range");
    v = int(x);
}
Json FieldOps<int>::Write(const int& v, RefResolver&) { return v; }

void FieldOps<float>::Read(float& v, const Json& j, RefResolver&) { v = Num(j); }
Json FieldOps<float>::Write(const float& v, RefResolver&) { return v; }
void FieldOps<double>::Read(double& v, const Json& j, RefResolver&) { v = Num(j); }
Json FieldOps<double>::Write(const double& v, RefResolver&) { return v; }

void FieldOps<std::string>::Read(std::string& v, const Json& j, RefResolver&) {
    if (!j.is_string()) throw FieldError("expected a string");
    v = j.get<std::string>();
}
Json FieldOps<std::string>::Write(const std::string& v, RefResolver&) { return v; }

void FieldOps<glm::vec2>::Read(glm::vec2& v, const Json& j, RefResolver&) { v = Vec<2>(j); }
Json FieldOps<glm::vec2>::Write(const glm::vec2& v, RefResolver&) { return Json::array({v.x, v.y}); }
void FieldOps<glm::vec3>::Read(glm::vec3& v, const Json& j, RefResolver&) { v = Vec<3>(j); }
Json FieldOps<glm::vec3>::Write(const glm::vec3& v, RefResolver&) { return Json::array({v.x, v.y, v.z}); }

// Colours are vec4 too: "#RRGGBB" or "#RRGGBBAA" as well as [r, g, b, a] or [r, g, b].
void FieldOps<glm::vec4>::Read(glm::vec4& v, const Json& j, RefResolver&) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') throw FieldError("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        // Alpha starts at 1 and is overwritten only by the nine-character form. "#FF8000" runs the
        // loop three times and gives 1, 128/255 (about 0.502), 0 and alpha 1.
        float c[4] = {0, 0, 0, 1};
        for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            int hi = Hex(s[1 + i * 2]), lo = Hex(s[2 + i * 2]);
            if (hi < 0 || lo < 0) throw FieldError("bad hex digit in colour '" + s + "'");
            c[i] = float(hi * 16 + lo) / 255.0f;
        }
        v = {c[0], c[1], c[2], c[3]};
        return;
    }
    if (j.is_array() && j.size() == 3) {
        v = glm::vec4(Vec<3>(j), 1);
        return;
    }
    v = Vec<4>(j);
}
Json FieldOps<glm::vec4>::Write(const glm::vec4& v, RefResolver&) { return Json::array({v.x, v.y, v.z, v.w}); }

void FieldOps<glm::quat>::Read(glm::quat& v, const Json& j, RefResolver&) {
    // The element count picks the meaning: three numbers are Euler angles in degrees, four are a
    // quaternion.
    if (j.is_array() && j.size() == 3) {
        v = glm::quat(glm::radians(Vec<3>(j)));
        return;
    }
    glm::vec4 q = Vec<4>(j);
    // Files and Write use x, y, z, w, while this glm constructor takes w first. Normalising lets a
    // file hold rounded components and still give a unit rotation.
    v = glm::normalize(glm::quat(q.w, q.x, q.y, q.z));
}
Json FieldOps<glm::quat>::Write(const glm::quat& v, RefResolver&) { return Json::array({v.x, v.y, v.z, v.w}); }

// Returns the position in names as the enum value, so names must be listed in value order from 0.
// With {"Local", "World"}, both "World" and 1 give 1, while 2 throws. Matching is case-sensitive.
int ReadEnum(const Json& j, const std::vector<std::string>& names) {
    if (j.is_number_integer()) {
        int v = j.get<int>();
        if (v < 0 || v >= int(names.size())) throw FieldError("enum value " + std::to_string(v) + " out of range");
        return v;
    }
    if (j.is_string()) {
        auto s = j.get<std::string>();
        auto it = std::find(names.begin(), names.end(), s);
        if (it != names.end()) return int(it - names.begin());
        std::string all;
        for (auto& n : names) all += (all.empty() ? "" : ", ") + n;
        throw FieldError("unknown value '" + s + "' (expected one of: " + all + ")");
    }
    throw FieldError("expected an enum name or number");
}

}  // namespace detail
}  // namespace rs

/*
 * Turns animation slots into getter and setter closures on live objects and pushes sampled values
 * through them. Bind resolves each slot's path and property once and records the value found
 * there; Apply then takes one vec4 per slot, in the same order as the slots given to Bind, and
 * writes those that changed. Every value travels as a vec4, whatever the property's real type, so
 * the closures convert at both ends. DeliverAnimationEvent stands apart and hands named events to
 * receiver components.
 */
#include "engine/anim/PoseBinding.h"

#include "engine/core/Scene.h"
#include "engine/reflect/Reflect.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

namespace rs {
namespace {

// The vec4 form keeps w last, while the glm::quat constructor takes w first, hence the reordering
// in V2Q. V2Q also normalizes, because component-wise blended keys are generally not of unit
// length.
glm::vec4 Q2V(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::quat V2Q(const glm::vec4& v) { return glm::normalize(glm::quat(v.w, v.x, v.y, v.z)); }

// Scalar keys may drive float, int and double fields; the other kinds need an exact match. A kind
// outside the switch fits nothing.
bool KindFits(ValueKind k, FieldKind f) {
    switch (k) {
        case ValueKind::Float: return f == FieldKind::Float || f == FieldKind::Int || f == FieldKind::Double;
        case ValueKind::Bool: return f == FieldKind::Bool;
        case ValueKind::Vec2: return f == FieldKind::Vec2;
        case ValueKind::Vec3: return f == FieldKind::Vec3;
        case ValueKind::Vec4: return f == FieldKind::Vec4;
        case ValueKind::Quat: return f == FieldKind::Quat;
    }
    return false;
}

}  // namespace

// The leading '/' is stripped before the scene-wide search, so "/Root/Child" is looked up as
// "Root/Child". Other paths are searched from the root's transform and give nullptr when nothing
// matches.
GameObject* PoseBinding::Resolve(GameObject& root, const std::string& path) {
    if (path.empty()) return &root;
    if (path.front() == '/') return GameObject::Find(path.substr(1));
    Transform* t = root.transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

// Rebinds from scratch. A slot that fails adds one message and is skipped by continue, which
// leaves its Prop empty, and that empty setter is what Apply and bound() test.
std::vector<std::string> PoseBinding::Bind(GameObject& root, const std::vector<AnimSlot>& slots) {
    std::vector<std::string> errors;
    // These four arrays run parallel to the slots, so they are sized up front and a failed slot
    // still holds its index. Its rest value stays zero.
    _props.assign(slots.size(), {});
    _rest.assign(slots.size(), glm::vec4(0));
    _last.assign(slots.size(), glm::vec4(0));
    _written.assign(slots.size(), false);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const AnimSlot& s = slots[i];
        GameObject* target = Resolve(root, s.path);
        if (!target) {
            errors.push_back(fmt::format("{}: no object \"{}\" below \"{}\"", s.where, s.path, root.name()));
            continue;
        }
        // The closures hold a Ref and test it on each call, so a target that has gone turns the
        // setter into a no-op and the getter into a default.
        Ref<GameObject> ref(target);
        Prop p;
        if (s.property == "position") {
            p.get = [ref] { return ref ? glm::vec4(ref->transform().localPosition(), 0) : glm::vec4(0); };
            p.set = [ref](const glm::vec4& v) { if (ref) ref->transform().setLocalPosition(glm::vec3(v)); };
        } else if (s.property == "scale") {
            p.get = [ref] { return ref ? glm::vec4(ref->transform().localScale(), 0) : glm::vec4(1); };
            p.set = [ref](const glm::vec4& v) { if (ref) ref->transform().setLocalScale(glm::vec3(v)); };
        } else if (s.property == "rotation") {
            p.get = [ref] { return ref ? Q2V(ref->transform().localRotation()) : glm::vec4(0, 0, 0, 1); };
            p.set = [ref](const glm::vec4& v) { if (ref) ref->transform().setLocalRotation(V2Q(v)); };
        } else if (s.property == "active") {
            p.get = [ref] { return glm::vec4(ref && ref->activeSelf() ? 1.f : 0.f); };
            // Activity is a number here, with 0.5 as the threshold: 0.5 itself gives inactive and
            // 0.6 gives active.
            p.set = [ref](const glm::vec4& v) { if (ref) ref->SetActive(v.x > 0.5f); };
        } else {
            auto dot = s.property.find('.');
            // "Camera.fieldOfView" splits into "Camera" and "fieldOfView". Without a dot, find
            // returns npos, and npos + 1 wraps to 0, so both names become the whole string and the
            // lookups below report it.
            std::string typeName = s.property.substr(0, dot), fieldName = s.property.substr(dot + 1);
            const TypeInfo* type = reflect::Find(typeName);
            if (!type) {
                errors.push_back(fmt::format("{}: no component type \"{}\"", s.where, typeName));
                continue;
            }
            const FieldInfo* field = type->FindField(fieldName);
            if (!field) {
                errors.push_back(fmt::format("{}: {} has no field \"{}\"", s.where, typeName, fieldName));
                continue;
            }
            // The closures cast the field's raw address according to its kind, so a mismatch has
            // to be refused before they are built.
            if (!KindFits(s.kind, field->kind)) {
                errors.push_back(fmt::format("{}: {}.{} is a {} field; the keys do not fit it", s.where, typeName,
                                             fieldName, detail::KindName(field->kind)));
                continue;
            }
            Component* comp = nullptr;
            // The first component that is an instance of the type wins; further ones on the same
            // object are not animated by this slot.
            for (auto& c : target->components())
                if (type->isInstance(*c)) {
                    comp = c.get();
                    break;
                }
            if (!comp) {
                errors.push_back(fmt::format("{}: object \"{}\" has no {}", s.where, target->name(), typeName));
                continue;
            }
            Ref<Component> cref(comp);
            // Copied out of the FieldInfo so that the closures capture plain values. The address
            // is recomputed from the live component on each call.
            auto address = field->address;
            FieldKind fk = field->kind;
            p.get = [cref, address, fk]() -> glm::vec4 {
                Component* c = cref.get();
                if (!c) return glm::vec4(0);
                void* a = address(*c);
                switch (fk) {
                    case FieldKind::Float: return glm::vec4(*static_cast<float*>(a));
                    case FieldKind::Int: return glm::vec4(float(*static_cast<int*>(a)));
                    case FieldKind::Double: return glm::vec4(float(*static_cast<double*>(a)));
                    case FieldKind::Bool: return glm::vec4(*static_cast<bool*>(a) ? 1.f : 0.f);
                    case FieldKind::Vec2: return glm::vec4(*static_cast<glm::vec2*>(a), 0, 0);
                    case FieldKind::Vec3: return glm::vec4(*static_cast<glm::vec3*>(a), 0);
                    case FieldKind::Vec4: return *static_cast<glm::vec4*>(a);
                    case FieldKind::Quat: return Q2V(*static_cast<glm::quat*>(a));
                    default: return glm::vec4(0);
                }
            };
            p.set = [cref, address, fk](const glm::vec4& v) {
                Component* c = cref.get();
                if (!c) return;
                void* a = address(*c);
                switch (fk) {
                    case FieldKind::Float: *static_cast<float*>(a) = v.x; break;
                    // Rounds to nearest instead of truncating, so a blended 2.6 is stored as 3.
                    case FieldKind::Int: *static_cast<int*>(a) = int(std::lround(v.x)); break;
                    case FieldKind::Double: *static_cast<double*>(a) = v.x; break;
                    case FieldKind::Bool: *static_cast<bool*>(a) = v.x > 0.5f; break;
                    case FieldKind::Vec2: *static_cast<glm::vec2*>(a) = glm::vec2(v); break;
                    case FieldKind::Vec3: *static_cast<glm::vec3*>(a) = glm::vec3(v); break;
                    case FieldKind::Vec4: *static_cast<glm::vec4*>(a) = v; break;
                    case FieldKind::Quat: *static_cast<glm::quat*>(a) = V2Q(v); break;
                    default: break;
                }
            };
        }
        // Read before anything is written through this binding, so the rest value is the object's
        // own state at bind time. TimelinePlayer starts its pose from these values.
        _rest[i] = p.get();
        _last[i] = _rest[i];
        _props[i] = std::move(p);
    }
    return errors;
}

// Extra values or extra slots are ignored. Changes are judged against the last value written here,
// not against the live property: with rest 5, incoming values 5, 7, 7, 5 cause writes only for the
// first 7 and the final 5.
void PoseBinding::Apply(const std::vector<glm::vec4>& values) {
    std::size_t n = std::min(values.size(), _props.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (!_props[i].set) continue;
        if (_written[i] && values[i] == _last[i]) continue;
        // Until the first write, _rest stands for what the property holds. Once _written is set
        // this test no longer applies, so a later return to the rest value is written.
        if (!_written[i] && values[i] == _rest[i]) continue;  // already so
        _props[i].set(values[i]);
        _last[i] = values[i];
        _written[i] = true;
    }
}

void DeliverAnimationEvent(GameObject& go, const std::string& name, float arg) {
    // Collect first: a receiver may create or destroy objects while it runs.
    std::vector<Ref<Component>> targets;
    // AnimationEventReceiver is not a Component subclass, so receivers are found by a cross-cast.
    // Whether a component is active and enabled is decided here, before the first receiver runs.
    for (Component* c : go.GetComponentsInChildren<Component>())
        if (dynamic_cast<AnimationEventReceiver*>(c) && c->isActiveAndEnabled()) targets.emplace_back(c);
    // An earlier receiver may have destroyed a later one, so the Ref and the destroying flag are
    // checked just before each call.
    for (auto& r : targets)
        if (Component* c = r.get(); c && !c->isDestroying())
            dynamic_cast<AnimationEventReceiver*>(c)->OnAnimationEvent(name, arg);
}

}  // namespace rs

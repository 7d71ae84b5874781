#pragma once
// Reflection: each component type describes its tunable fields once. Scene loading, Instantiate
// (copy with remapped references), animation clips and debug dumps all use that description.
//
//   class HeroMover : public rs::Component {
//       RS_COMPONENT(HeroMover)
//   public:
//       float _speed = 15;
//       rs::Ref<rs::GameObject> _camera;
//       static void Reflect(rs::TypeBuilder<HeroMover>& t) {
//           t.Field(RS_FIELD(_speed)).Required(RS_FIELD(_camera));
//       }
//   };
//   RS_REGISTER(HeroMover)   // in HeroMover.cpp
//
// RS_FIELD(member) gives the member's name and address, so a field's name is written once; a field
// whose file name differs from the member passes both: t.Field("speed", &HeroMover::_speed).
// Required marks a reference the component cannot work without: a scene or prefab that leaves it
// empty fails to load ("file:line:col: HeroMover._camera is required"), so the code may use it
// without a check. Optional references stay Field and are checked where used.
// Needs<T>() marks a component the type cannot work without on its own object: a file whose
// object lacks one fails to load ("file:line:col: HeroMover needs a Rigidbody on its object");
// the code reaches it through Needed<T> (engine/reflect/Needed.h).
// Reflect is optional; a derived type lists its base's fields with t.Base<BaseType>().
// Field types: bool, int, float, double, std::string, glm::vec2/3/4, glm::quat, enums (Enum(...)),
// Ref<GameObject>, Ref<AnyComponent>, and std::vector of any of these.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace rs {

using Color = glm::vec4;
using Json = nlohmann::json;

enum class FieldKind { Bool, Int, Float, Double, String, Vec2, Vec3, Vec4, Quat, Enum, ObjectRef, ComponentRef, List };

// Thrown by field readers; the scene loader adds file and line.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Turns a reference text from a file into an object; supplied by the scene loader.
struct RefResolver {
    virtual ~RefResolver() = default;
    // Returns the object, or throws FieldError saying what was not found.
    virtual GameObject* Resolve(const std::string& ref) = 0;
    // Describes an object the way Resolve accepts it back (for dumps).
    virtual std::string Describe(const GameObject* go) { return go ? go->name() : ""; }
};

// Maps an object of the copied hierarchy to its copy; unknown objects map to themselves.
using RemapFn = std::function<Object*(Object*)>;

struct TypeInfo;

struct FieldInfo {
    std::string name;
    FieldKind kind;
    FieldKind elementKind = FieldKind::Bool;  // for lists
    std::vector<std::string> enumNames;       // for enums (value i has name enumNames[i])
    std::function<void*(Component&)> address; // the field itself, for animation bindings
    std::function<void(Component&, const Json&, RefResolver&)> read;
    std::function<Json(const Component&, RefResolver&)> write;
    std::function<void(Component& dst, const Component& src, const RemapFn&)> copy;
    bool required = false;
    std::function<bool(const Component&)> empty;  // for a required field: true when it is not set
};

struct TypeInfo {
    std::string name;
    std::string header;  // the file whose class body holds RS_COMPONENT
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(const Component&)> isInstance;
    std::vector<FieldInfo> fields;
    std::vector<const TypeInfo*> needs;  // component types the object must carry too
    const FieldInfo* FindField(std::string_view n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

namespace reflect {
void Register(TypeInfo* t);
const TypeInfo* Find(std::string_view name);
std::vector<const TypeInfo*> All();
// Adds a component of a type known by name to `go` without waking it (loaders wake the hierarchy).
Component* AddByName(GameObject& go, std::string_view type);
}  // namespace reflect

// ---- value conversions ------------------------------------------------------------------

namespace detail {

const char* KindName(FieldKind k);

template <typename V>
struct FieldOps;

#define RS_SIMPLE_OPS(T, K)                                                                                \
    template <>                                                                                            \
    struct FieldOps<T> {                                                                                   \
        static constexpr FieldKind kind = K;                                                               \
        static void Read(T& v, const Json& j, RefResolver&);                                               \
        static Json Write(const T& v, RefResolver&);                                                       \
        static void Copy(T& d, const T& s, const RemapFn&) { d = s; }                                      \
    };
RS_SIMPLE_OPS(bool, FieldKind::Bool)
RS_SIMPLE_OPS(int, FieldKind::Int)
RS_SIMPLE_OPS(float, FieldKind::Float)
RS_SIMPLE_OPS(double, FieldKind::Double)
RS_SIMPLE_OPS(std::string, FieldKind::String)
RS_SIMPLE_OPS(glm::vec2, FieldKind::Vec2)
RS_SIMPLE_OPS(glm::vec3, FieldKind::Vec3)
RS_SIMPLE_OPS(glm::vec4, FieldKind::Vec4)
RS_SIMPLE_OPS(glm::quat, FieldKind::Quat)
#undef RS_SIMPLE_OPS

template <>
struct FieldOps<Ref<GameObject>> {
    static constexpr FieldKind kind = FieldKind::ObjectRef;
    static void Read(Ref<GameObject>& v, const Json& j, RefResolver& r) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) throw FieldError("expected an object path (string) or null");
        v = Ref<GameObject>(r.Resolve(j.get<std::string>()));
    }
    static Json Write(const Ref<GameObject>& v, RefResolver& r) {
        return v.get() ? Json(r.Describe(v.get())) : Json(nullptr);
    }
    static void Copy(Ref<GameObject>& d, const Ref<GameObject>& s, const RemapFn& m) {
        d = Ref<GameObject>(static_cast<GameObject*>(s.get() ? m(s.get()) : nullptr));
    }
};

template <typename C>
    requires std::is_base_of_v<Component, C>
struct FieldOps<Ref<C>> {
    static constexpr FieldKind kind = FieldKind::ComponentRef;
    static void Read(Ref<C>& v, const Json& j, RefResolver& r) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) throw FieldError("expected an object path (string) or null");
        GameObject* go = r.Resolve(j.get<std::string>());
        C* c = go ? go->GetComponent<C>() : nullptr;
        if (go && !c) throw FieldError("object '" + j.get<std::string>() + "' has no component of the field's type");
        v = Ref<C>(c);
    }
    static Json Write(const Ref<C>& v, RefResolver& r) {
        return v.get() ? Json(r.Describe(&v.get()->gameObject())) : Json(nullptr);
    }
    static void Copy(Ref<C>& d, const Ref<C>& s, const RemapFn& m) {
        d = Ref<C>(s.get() ? static_cast<C*>(static_cast<Component*>(m(s.get()))) : nullptr);
    }
};

template <typename E>
    requires std::is_enum_v<E>
struct FieldOps<E> {
    static constexpr FieldKind kind = FieldKind::Enum;
    static void Copy(E& d, const E& s, const RemapFn&) { d = s; }
};

template <typename V>
struct FieldOps<std::vector<V>> {
    static constexpr FieldKind kind = FieldKind::List;
    static void Read(std::vector<V>& v, const Json& j, RefResolver& r) {
        if (!j.is_array()) throw FieldError("expected a list");
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                FieldOps<V>::Read(v[i], j[i], r);
            } catch (const FieldError& e) {
                throw FieldError("item " + std::to_string(i) + ": " + e.what());
            }
        }
    }
    static Json Write(const std::vector<V>& v, RefResolver& r) {
        Json a = Json::array();
        for (auto& x : v) a.push_back(FieldOps<V>::Write(x, r));
        return a;
    }
    static void Copy(std::vector<V>& d, const std::vector<V>& s, const RemapFn& m) {
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) FieldOps<V>::Copy(d[i], s[i], m);
    }
};

int ReadEnum(const Json& j, const std::vector<std::string>& names);

// What a required field may be: a reference, or a list of references that must all be set.
template <typename V>
struct RefEmpty {
    static constexpr bool valid = false;
};
template <typename T>
struct RefEmpty<Ref<T>> {
    static constexpr bool valid = true;
    static bool Empty(const Ref<T>& r) { return !r.get(); }
};
template <typename T>
struct RefEmpty<std::vector<Ref<T>>> {
    static constexpr bool valid = true;
    static bool Empty(const std::vector<Ref<T>>& list) {
        if (list.empty()) return true;
        for (const Ref<T>& r : list)
            if (!r.get()) return true;
        return false;
    }
};

}  // namespace detail

template <typename C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& t) : _t(t) {}

    template <typename V>
    TypeBuilder& Field(const char* name, V C::*member) {
        FieldInfo f;
        f.name = name;
        f.kind = detail::FieldOps<V>::kind;
        if constexpr (detail::FieldOps<V>::kind == FieldKind::List)
            f.elementKind = detail::FieldOps<typename V::value_type>::kind;
        f.address = [member](Component& c) -> void* { return &(static_cast<C&>(c).*member); };
        if constexpr (std::is_enum_v<V>) {
            static_assert(sizeof(V) == 0, "use Enum() for enum fields");
        } else {
            f.read = [member](Component& c, const Json& j, RefResolver& r) {
                detail::FieldOps<V>::Read(static_cast<C&>(c).*member, j, r);
            };
            f.write = [member](const Component& c, RefResolver& r) {
                return detail::FieldOps<V>::Write(static_cast<const C&>(c).*member, r);
            };
        }
        f.copy = [member](Component& d, const Component& s, const RemapFn& m) {
            detail::FieldOps<V>::Copy(static_cast<C&>(d).*member, static_cast<const C&>(s).*member, m);
        };
        _t.fields.push_back(std::move(f));
        return *this;
    }

    // A reference (or list of references) that every file must set; see the top of this header.
    template <typename V>
    TypeBuilder& Required(const char* name, V C::*member) {
        static_assert(detail::RefEmpty<V>::valid, "only references and lists of references can be required");
        Field(name, member);
        FieldInfo& f = _t.fields.back();
        f.required = true;
        f.empty = [member](const Component& c) { return detail::RefEmpty<V>::Empty(static_cast<const C&>(c).*member); };
        return *this;
    }

    // An enum stored as its underlying integer; files may give the name or the number.
    template <typename E>
        requires std::is_enum_v<E>
    TypeBuilder& Enum(const char* name, E C::*member, std::vector<std::string> names) {
        FieldInfo f;
        f.name = name;
        f.kind = FieldKind::Enum;
        f.enumNames = names;
        f.address = [member](Component& c) -> void* { return &(static_cast<C&>(c).*member); };
        f.read = [member, names](Component& c, const Json& j, RefResolver&) {
            static_cast<C&>(c).*member = E(detail::ReadEnum(j, names));
        };
        f.write = [member, names](const Component& c, RefResolver&) {
            int v = int(static_cast<const C&>(c).*member);
            return v >= 0 && v < int(names.size()) ? Json(names[size_t(v)]) : Json(v);
        };
        f.copy = [member](Component& d, const Component& s, const RemapFn&) {
            static_cast<C&>(d).*member = static_cast<const C&>(s).*member;
        };
        _t.fields.push_back(std::move(f));
        return *this;
    }

    // A component of type T (or derived from it) must sit on the same object; see the top of this header.
    template <typename T>
        requires std::is_base_of_v<Component, T>
    TypeBuilder& Needs() {
        _t.needs.push_back(&T::StaticType());
        return *this;
    }

    // Fields of a base class are described by the base's Reflect; call it from the derived one.
    template <typename B>
    TypeBuilder& Base() {
        TypeBuilder<B> b(_t);
        B::Reflect(b);
        return *this;
    }

private:
    TypeInfo& _t;
};

template <typename C>
const TypeInfo& BuildTypeInfo(const char* name, const char* header) {
    static TypeInfo t = [name, header] {
        TypeInfo info;
        info.name = name;
        info.header = header;
        if constexpr (!std::is_abstract_v<C>) info.create = [] { return std::unique_ptr<Component>(std::make_unique<C>()); };
        info.isInstance = [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; };
        TypeBuilder<C> b(info);
        if constexpr (requires { C::Reflect(b); }) C::Reflect(b);
        return info;
    }();
    return t;
}

}  // namespace rs

// In the class body. Leaves the access at private.
#define RS_COMPONENT(Type)                                                                     \
public:                                                                                        \
    using Self [[maybe_unused]] = Type;                                                        \
    static const ::rs::TypeInfo& StaticType() { return ::rs::BuildTypeInfo<Type>(#Type, __FILE__); } \
    const ::rs::TypeInfo& GetType() const override { return StaticType(); }                    \
                                                                                               \
private:

// In Reflect of a type with RS_COMPONENT: a member's name and address, t.Field(RS_FIELD(_speed)).
#define RS_FIELD(member) #member, &Self::member

// In one .cpp per type: makes the type known by name to scene files.
#define RS_REGISTER(Type)                                                                      \
    namespace {                                                                                \
    [[maybe_unused]] const bool rs_registered_##Type =                                         \
        (::rs::reflect::Register(const_cast<::rs::TypeInfo*>(&Type::StaticType())), true);    \
    }

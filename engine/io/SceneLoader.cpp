// Loading runs in two passes: first every object and component is created (prefab instances are
// copied whole), so that the second pass, which reads field values, can resolve references to
// any object of the file regardless of order.
#include "engine/io/SceneLoader.h"

#include "engine/io/Assets.h"
#include "engine/reflect/Reflect.h"

#include <fmt/format.h>

#include <algorithm>
#include <deque>
#include <string_view>
#include <unordered_map>

namespace rs::SceneLoader {
namespace {

// Far deeper than any level; a loader that walks objects recursively must not run out of stack.
constexpr int kMaxObjectDepth = 48;

// A generated file names its generator at the top; the key means nothing to the game.
bool IsMarker(const std::string& key, const Json& value) { return key == "generated_by" && value.is_string(); }

// Where a value sits in the file. Its JSON pointer is spelled out only when an error needs it:
// most loads never ask, and a pointer for every object, component and field was a fifth of the work.
struct Loc {
    const Loc* parent = nullptr;  // none: the file's root
    std::string_view key;         // a member's key (it lives in the parsed JSON), or
    std::size_t index = 0;        // an element's index, when `element`
    bool element = false;
    std::string Pointer() const {
        if (!parent) return "";
        return element ? PtrIndex(parent->Pointer(), index) : PtrKey(parent->Pointer(), std::string(key));
    }
    std::string Pointer(std::string_view child) const { return PtrKey(Pointer(), std::string(child)); }
};

// The keys of an object, found in one pass over its members.
enum Key { kName, kTag, kLayer, kActive, kPosition, kRotation, kScale, kComponents, kChildren, kPrefab, kKeyCount };
constexpr std::string_view kKeyNames[kKeyCount] = {"name",     "tag",   "layer",      "active",   "position",
                                                   "rotation", "scale", "components", "children", "prefab"};
int KeyOf(std::string_view k) {
    for (int i = 0; i < kKeyCount; ++i)
        if (kKeyNames[i] == k) return i;
    return -1;
}

struct PendingFields {
    Component* comp;
    const Json* json;
    const Loc* loc;
    GameObject* owner;
};

class Loader : public RefResolver {
public:
    Loader(Scene& scene, const JsonDoc& doc) : _scene(scene), _doc(doc) {}

    // The place of element `i` of the list at `list`, or of a member of the value at `at`.
    const Loc* Element(const Loc* list, std::size_t i) { return &_locs.emplace_back(Loc{list, {}, i, true}); }
    const Loc* Member(const Loc* at, std::string_view key) { return &_locs.emplace_back(Loc{at, key, 0, false}); }
    const Loc* Root() { return &_locs.emplace_back(); }

    GameObject& BuildObject(const Json& j, const Loc* at, Transform* parent) {
        if (!j.is_object()) _doc.Fail(at->Pointer(), "expected an object ({...})");
        int depth = 1;
        for (Transform* t = parent; t; t = t->parent()) ++depth;
        if (depth > kMaxObjectDepth)
            _doc.Fail(at->Pointer(), fmt::format("objects nested deeper than {} levels", kMaxObjectDepth));
        const Json* v[kKeyCount] = {};
        for (auto it = j.begin(); it != j.end(); ++it) {
            int key = KeyOf(it.key());
            if (key >= 0) v[key] = &*it;
            else if (at->parent || !IsMarker(it.key(), *it))
                _doc.Fail(at->Pointer(it.key()), fmt::format("unknown key '{}' on an object (expected one of: name, tag, "
                                                             "layer, active, position, rotation, scale, components, "
                                                             "children, prefab)",
                                                             it.key()));
        }
        GameObject* go;
        if (const Json* p = v[kPrefab]) {
            if (!p->is_string()) _doc.Fail(at->Pointer("prefab"), "expected a prefab path (string)");
            GameObject* prefab;
            try {
                prefab = &Assets::Prefab(p->get_ref<const std::string&>());
            } catch (const AssetError& e) {
                _doc.Fail(at->Pointer("prefab"), e.what());
            }
            go = CloneInto(*prefab, _scene, parent);
        } else {
            go = GameObject::Create(_scene, "GameObject", parent);
        }
        _created.push_back(go);
        if (v[kName]) go->setName(String(*v[kName], at, "name"));
        if (v[kTag]) go->setTag(String(*v[kTag], at, "tag"));
        if (const Json* l = v[kLayer]) {
            if (!l->is_number_integer() || l->get<int>() < 0 || l->get<int>() > 31)
                _doc.Fail(at->Pointer("layer"), "expected a layer number 0-31");
            go->setLayer(l->get<int>());
        }
        if (const Json* a = v[kActive]) {
            if (!a->is_boolean()) _doc.Fail(at->Pointer("active"), "expected true or false");
            go->SetActive(a->get<bool>());
        }
        Transform& t = go->transform();
        if (v[kPosition]) t.setLocalPosition(Read<glm::vec3>(*v[kPosition], at, "position"));
        if (v[kRotation]) t.setLocalRotation(Read<glm::quat>(*v[kRotation], at, "rotation"));
        if (const Json* s = v[kScale])
            t.setLocalScale(s->is_number() ? glm::vec3(s->get<float>()) : Read<glm::vec3>(*s, at, "scale"));

        if (const Json* cs = v[kComponents]) {
            // An entry overrides a component of the prefab with its type, each at most once;
            // any other entry adds a component, so one object may carry two of a type.
            std::vector<Component*> fromPrefab;
            fromPrefab.reserve(go->components().size());
            for (auto& existing : go->components()) fromPrefab.push_back(existing.get());
            const Loc* list = Member(at, "components");
            if (!cs->is_array()) _doc.Fail(list->Pointer(), "expected a list of components");
            for (size_t i = 0; i < cs->size(); ++i) {
                const Loc* ip = Element(list, i);
                const Json& c = (*cs)[i];
                const Json* typeJson = nullptr;
                if (c.is_object())
                    if (auto it = c.find("type"); it != c.end() && it->is_string()) typeJson = &*it;
                if (!typeJson) _doc.Fail(ip->Pointer(), "expected a component {\"type\": \"Name\", ...}");
                const std::string& type = typeJson->get_ref<const std::string&>();
                const TypeInfo* info = reflect::Find(type);
                if (!info) _doc.Fail(ip->Pointer("type"), fmt::format("unknown component '{}'", type));
                Component* comp = nullptr;
                for (auto it = fromPrefab.begin(); it != fromPrefab.end(); ++it)
                    if (&(*it)->GetType() == info) {
                        comp = *it;
                        fromPrefab.erase(it);
                        break;
                    }
                if (!comp) {
                    if (!info->create) _doc.Fail(ip->Pointer("type"), fmt::format("component '{}' is abstract", type));
                    comp = go->AddComponent(info->create(), false);
                }
                _pending.push_back({comp, &c, ip, go});
            }
        }
        if (const Json* ch = v[kChildren]) {
            const Loc* list = Member(at, "children");
            if (!ch->is_array()) _doc.Fail(list->Pointer(), "expected a list of objects");
            for (size_t i = 0; i < ch->size(); ++i) BuildObject((*ch)[i], Element(list, i), &t);
        }
        return *go;
    }

    void ReadFields() {
        for (auto& p : _pending) {
            _self = p.owner;
            const TypeInfo& info = p.comp->GetType();
            for (auto it = p.json->begin(); it != p.json->end(); ++it) {
                const std::string& k = it.key();
                const Json& v = *it;
                if (k == "type") continue;
                if (k == "enabled") {
                    if (!v.is_boolean()) _doc.Fail(p.loc->Pointer(k), "expected true or false");
                    p.comp->setEnabled(v.get<bool>());
                    continue;
                }
                const FieldInfo* f = info.FindField(k);
                if (!f) {
                    std::string names;
                    for (auto& x : info.fields) names += (names.empty() ? "" : ", ") + x.name;
                    _doc.Fail(p.loc->Pointer(k), fmt::format("unknown field '{}' on {} (fields: {})", k, info.name,
                                                             names.empty() ? "none" : names));
                }
                try {
                    f->read(*p.comp, v, *this);
                } catch (const FieldError& e) {
                    _doc.Fail(p.loc->Pointer(k), fmt::format("field '{}' of {}: {}", k, info.name, e.what()));
                }
            }
        }
    }

    // After every field is read: a required reference left empty, or a needed component missing
    // from the object, stops the load, so the code can trust them. Each one is named (one line
    // each) at the field when the file names it, else at the component; a component a prefab
    // instance does not list was checked with its prefab (an instance only adds components).
    void CheckRequired() {
        std::string lines;
        auto add = [&](const std::string& where, const std::string& what) {
            if (!lines.empty()) lines += '\n';
            lines += fmt::format("{}: {}", _doc.Where(where), what);
        };
        for (auto& p : _pending) {
            const TypeInfo& info = p.comp->GetType();
            for (const FieldInfo& f : info.fields) {
                if (!f.required || !f.empty(*p.comp)) continue;
                add(p.json->contains(f.name) ? p.loc->Pointer(f.name) : p.loc->Pointer(),
                    fmt::format("{}.{} is required", info.name, f.name));
            }
            for (const TypeInfo* need : info.needs) {
                const auto& on = p.owner->components();
                if (std::none_of(on.begin(), on.end(), [need](const auto& c) { return need->isInstance(*c); }))
                    add(p.loc->Pointer(), fmt::format("{} needs a {} on its object '{}'", info.name, need->name,
                                                      p.owner->name()));
            }
        }
        if (!lines.empty()) throw AssetError(lines);
    }

    GameObject* Resolve(const std::string& ref) override {
        if (ref.empty() || ref == ".") return _self;
        if (ref[0] == '@') {
            try {
                return &Assets::Prefab(ref.substr(1));
            } catch (const AssetError& e) {
                throw FieldError(fmt::format("prefab '{}' did not load: {}", ref.substr(1), e.what()));
            }
        }
        if (GameObject* go = FindPath(ref)) return go;
        throw FieldError(fmt::format("no object at path '{}' in this file", ref));
    }

    void Abort() {
        for (auto it = _created.rbegin(); it != _created.rend(); ++it)
            if (Ref<GameObject>(*it) && !(*it)->transform().parent()) DestroyImmediate(*it);
    }

    std::vector<GameObject*> Roots() const {
        std::vector<GameObject*> r;
        for (GameObject* g : _created)
            if (!g->transform().parent()) r.push_back(g);
        return r;
    }

private:
    // "root/child/...": of the objects of this file at that path, the first in file order (each
    // object before its children, children in order). Nothing is indexed while objects are built:
    // the first reference makes a table of the file's roots by name, and each step below a root
    // looks at that object's children. Where the first candidate at some step leads nowhere, or
    // some name holds a '/', the path is searched for in full.
    GameObject* FindPath(std::string_view path) {
        if (!_rootsIndexed) {
            _rootsIndexed = true;
            for (GameObject* g : _created)
                if (!g->transform().parent()) {
                    _roots.emplace(g->name(), g);  // the first of a name stays
                    _slashInNames = _slashInNames || SlashInNames(g->transform());
                }
        }
        if (!_slashInNames) {
            std::size_t slash = path.find('/');
            auto it = _roots.find(path.substr(0, slash));
            if (it == _roots.end()) return nullptr;
            Transform* t = &it->second->transform();
            while (t && slash != std::string_view::npos) {
                std::size_t next = path.find('/', slash + 1);
                std::string_view part = path.substr(slash + 1, next == std::string_view::npos ? next : next - slash - 1);
                t = FirstChildNamed(*t, part);
                slash = next;
            }
            if (t) return &t->gameObject();
        }
        for (GameObject* g : _created)
            if (!g->transform().parent())
                if (Transform* found = SearchPath(g->transform(), path)) return &found->gameObject();
        return nullptr;
    }
    static Transform* FirstChildNamed(const Transform& t, std::string_view name) {
        for (Transform* c : t.children())
            if (c->gameObject().name() == name) return c;
        return nullptr;
    }
    static bool SlashInNames(const Transform& t) {
        if (t.gameObject().name().find('/') != std::string::npos) return true;
        for (const Transform* c : t.children())
            if (SlashInNames(*c)) return true;
        return false;
    }
    // The first object in file order whose names from its root, joined by '/', are `path`.
    static Transform* SearchPath(Transform& t, std::string_view path) {
        std::string_view name = t.gameObject().name();
        if (path.substr(0, name.size()) != name) return nullptr;
        if (path.size() == name.size()) return &t;
        if (path[name.size()] != '/') return nullptr;
        for (Transform* c : t.children())
            if (Transform* found = SearchPath(*c, path.substr(name.size() + 1))) return found;
        return nullptr;
    }
    const std::string& String(const Json& j, const Loc* at, std::string_view key) {
        if (!j.is_string()) _doc.Fail(at->Pointer(key), "expected a string");
        return j.get_ref<const std::string&>();
    }
    template <typename V>
    V Read(const Json& j, const Loc* at, std::string_view key) {
        V v{};
        try {
            detail::FieldOps<V>::Read(v, j, *this);
        } catch (const FieldError& e) {
            _doc.Fail(at->Pointer(key), e.what());
        }
        return v;
    }

    Scene& _scene;
    const JsonDoc& _doc;
    std::vector<GameObject*> _created;
    std::vector<PendingFields> _pending;
    std::deque<Loc> _locs;  // stable: pending fields point into it
    // The file's roots by name (views of their names, which do not change while it loads).
    std::unordered_map<std::string_view, GameObject*> _roots;
    bool _rootsIndexed = false;
    bool _slashInNames = false;
    GameObject* _self = nullptr;
};

}  // namespace

void LoadInto(Scene& scene, const JsonDoc& doc) {
    const Json& root = doc.root();
    if (!root.is_object()) doc.Fail("", "expected a scene {\"objects\": [...]}");
    for (auto& [k, v] : root.items())
        if (k != "objects" && k != "name" && !IsMarker(k, v)) doc.Fail(PtrKey("", k), fmt::format("unknown key '{}' in a scene (expected objects)", k));
    Loader loader(scene, doc);
    try {
        if (root.contains("objects")) {
            const Json& objs = root["objects"];
            if (!objs.is_array()) doc.Fail("/objects", "expected a list of objects");
            const Loc* list = loader.Member(loader.Root(), "objects");
            for (size_t i = 0; i < objs.size(); ++i) loader.BuildObject(objs[i], loader.Element(list, i), nullptr);
        }
        loader.ReadFields();
        loader.CheckRequired();
    } catch (...) {
        loader.Abort();
        throw;
    }
    Scene::FileLoad batch(scene);
    for (GameObject* r : loader.Roots()) scene.Wake(*r);
}

GameObject& BuildPrefab(Scene& scene, const JsonDoc& doc) {
    Loader loader(scene, doc);
    try {
        GameObject& go = loader.BuildObject(doc.root(), loader.Root(), nullptr);
        loader.ReadFields();
        loader.CheckRequired();
        return go;
    } catch (...) {
        loader.Abort();
        throw;
    }
}

}  // namespace rs::SceneLoader

// Loading runs in two passes: first every object and component is created (prefab instances are
// copied whole), so that the second pass, which reads field values, can resolve references to
// any object of the file regardless of order.
#include "engine/io/SceneLoader.h"

#include "engine/io/Assets.h"
#include "engine/reflect/Reflect.h"

#include <fmt/format.h>

#include <set>
#include <unordered_map>

namespace rs::SceneLoader {
namespace {

const std::set<std::string> kObjectKeys = {"name", "tag", "layer", "active", "position", "rotation",
                                           "scale", "components", "children", "prefab"};

// Far deeper than any level; a loader that walks objects recursively must not run out of stack.
constexpr int kMaxObjectDepth = 48;

// A generated file names its generator at the top; the key means nothing to the game.
bool IsMarker(const std::string& key, const Json& value) { return key == "generated_by" && value.is_string(); }

struct PendingFields {
    Component* comp;
    const Json* json;
    std::string ptr;
    GameObject* owner;
};

class Loader : public RefResolver {
public:
    Loader(Scene& scene, const JsonDoc& doc) : _scene(scene), _doc(doc) {}

    GameObject& BuildObject(const Json& j, const std::string& ptr, Transform* parent) {
        if (!j.is_object()) _doc.Fail(ptr, "expected an object ({...})");
        int depth = 1;
        for (Transform* t = parent; t; t = t->parent()) ++depth;
        if (depth > kMaxObjectDepth)
            _doc.Fail(ptr, fmt::format("objects nested deeper than {} levels", kMaxObjectDepth));
        for (auto& [k, v] : j.items())
            if (!kObjectKeys.count(k) && !(ptr.empty() && IsMarker(k, v)))
                _doc.Fail(PtrKey(ptr, k), fmt::format("unknown key '{}' on an object (expected one of: name, tag, "
                                                      "layer, active, position, rotation, scale, components, "
                                                      "children, prefab)",
                                                      k));
        GameObject* go;
        if (j.contains("prefab")) {
            const Json& p = j["prefab"];
            if (!p.is_string()) _doc.Fail(PtrKey(ptr, "prefab"), "expected a prefab path (string)");
            GameObject* prefab;
            try {
                prefab = &Assets::Prefab(p.get<std::string>());
            } catch (const AssetError& e) {
                _doc.Fail(PtrKey(ptr, "prefab"), e.what());
            }
            go = CloneInto(*prefab, _scene, parent);
        } else {
            go = GameObject::Create(_scene, "GameObject", parent);
        }
        _created.push_back(go);
        if (j.contains("name")) go->setName(String(j["name"], PtrKey(ptr, "name")));
        if (j.contains("tag")) go->setTag(String(j["tag"], PtrKey(ptr, "tag")));
        if (j.contains("layer")) {
            const Json& l = j["layer"];
            if (!l.is_number_integer() || l.get<int>() < 0 || l.get<int>() > 31)
                _doc.Fail(PtrKey(ptr, "layer"), "expected a layer number 0-31");
            go->setLayer(l.get<int>());
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) _doc.Fail(PtrKey(ptr, "active"), "expected true or false");
            go->SetActive(j["active"].get<bool>());
        }
        Transform& t = go->transform();
        if (j.contains("position")) t.setLocalPosition(Read<glm::vec3>(j["position"], PtrKey(ptr, "position")));
        if (j.contains("rotation")) t.setLocalRotation(Read<glm::quat>(j["rotation"], PtrKey(ptr, "rotation")));
        if (j.contains("scale")) {
            const Json& s = j["scale"];
            t.setLocalScale(s.is_number() ? glm::vec3(s.get<float>()) : Read<glm::vec3>(s, PtrKey(ptr, "scale")));
        }

        if (j.contains("components")) {
            // An entry overrides a component of the prefab with its type, each at most once;
            // any other entry adds a component, so one object may carry two of a type.
            std::vector<Component*> fromPrefab;
            for (auto& existing : go->components()) fromPrefab.push_back(existing.get());
            const Json& cs = j["components"];
            std::string cptr = PtrKey(ptr, "components");
            if (!cs.is_array()) _doc.Fail(cptr, "expected a list of components");
            for (size_t i = 0; i < cs.size(); ++i) {
                std::string ip = PtrIndex(cptr, i);
                const Json& c = cs[i];
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    _doc.Fail(ip, "expected a component {\"type\": \"Name\", ...}");
                std::string type = c["type"].get<std::string>();
                const TypeInfo* info = reflect::Find(type);
                if (!info) _doc.Fail(PtrKey(ip, "type"), fmt::format("unknown component '{}'", type));
                Component* comp = nullptr;
                for (auto it = fromPrefab.begin(); it != fromPrefab.end(); ++it)
                    if (&(*it)->GetType() == info) {
                        comp = *it;
                        fromPrefab.erase(it);
                        break;
                    }
                if (!comp) {
                    if (!info->create) _doc.Fail(PtrKey(ip, "type"), fmt::format("component '{}' is abstract", type));
                    comp = go->AddComponent(info->create(), false);
                }
                _pending.push_back({comp, &c, ip, go});
            }
        }
        if (j.contains("children")) {
            const Json& ch = j["children"];
            std::string chp = PtrKey(ptr, "children");
            if (!ch.is_array()) _doc.Fail(chp, "expected a list of objects");
            for (size_t i = 0; i < ch.size(); ++i) BuildObject(ch[i], PtrIndex(chp, i), &t);
        }
        return *go;
    }

    void ReadFields() {
        for (auto& p : _pending) {
            _self = p.owner;
            const TypeInfo& info = p.comp->GetType();
            for (auto& [k, v] : p.json->items()) {
                if (k == "type") continue;
                std::string fp = PtrKey(p.ptr, k);
                if (k == "enabled") {
                    if (!v.is_boolean()) _doc.Fail(fp, "expected true or false");
                    p.comp->setEnabled(v.get<bool>());
                    continue;
                }
                const FieldInfo* f = info.FindField(k);
                if (!f) {
                    std::string names;
                    for (auto& x : info.fields) names += (names.empty() ? "" : ", ") + x.name;
                    _doc.Fail(fp, fmt::format("unknown field '{}' on {} (fields: {})", k, info.name,
                                              names.empty() ? "none" : names));
                }
                try {
                    f->read(*p.comp, v, *this);
                } catch (const FieldError& e) {
                    _doc.Fail(fp, fmt::format("field '{}' of {}: {}", k, info.name, e.what()));
                }
            }
        }
    }

    // After every field is read: a required reference left empty stops the load, so the code can
    // trust the reference. Each one is named (one line each) at the field when the file names it,
    // else at the component; a component a prefab instance does not list was checked with its prefab.
    void CheckRequired() {
        std::string lines;
        for (auto& p : _pending) {
            const TypeInfo& info = p.comp->GetType();
            for (const FieldInfo& f : info.fields) {
                if (!f.required || !f.empty(*p.comp)) continue;
                std::string where = p.json->contains(f.name) ? PtrKey(p.ptr, f.name) : p.ptr;
                if (!lines.empty()) lines += '\n';
                lines += fmt::format("{}: {}.{} is required", _doc.Where(where), info.name, f.name);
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
    std::string String(const Json& j, const std::string& ptr) {
        if (!j.is_string()) _doc.Fail(ptr, "expected a string");
        return j.get<std::string>();
    }
    template <typename V>
    V Read(const Json& j, const std::string& ptr) {
        V v{};
        try {
            detail::FieldOps<V>::Read(v, j, *this);
        } catch (const FieldError& e) {
            _doc.Fail(ptr, e.what());
        }
        return v;
    }

    Scene& _scene;
    const JsonDoc& _doc;
    std::vector<GameObject*> _created;
    std::vector<PendingFields> _pending;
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
            for (size_t i = 0; i < objs.size(); ++i) loader.BuildObject(objs[i], PtrIndex("/objects", i), nullptr);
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
        GameObject& go = loader.BuildObject(doc.root(), "", nullptr);
        loader.ReadFields();
        loader.CheckRequired();
        return go;
    } catch (...) {
        loader.Abort();
        throw;
    }
}

}  // namespace rs::SceneLoader

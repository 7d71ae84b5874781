#pragma once
// Scene: owns its GameObjects and drives their components.
//
// Order guarantees (game code relies on them; tests pin them):
// - Components are called in creation order. A component gets Awake, then OnEnable, as soon as
//   it exists on an active object (for a copied or loaded hierarchy: after the whole hierarchy
//   exists), or when its object first becomes active.
// - Start runs once, before the component's first FixedUpdate or Update, at the start of a frame;
//   components created during Start get theirs in the same pass.
// - Components created during a frame's updates are not updated until the next frame.
// - Destroy marks objects; they receive OnDisable and OnDestroy and are removed in Cleanup at the
//   end of the frame, and their Refs empty then. Marked objects are no longer updated.
// - A non-live scene (the prefab store) never calls any lifecycle function.
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rs {

class Scene {
public:
    explicit Scene(std::string name = "Scene", bool live = true);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _name; }
    void setName(std::string n) { _name = std::move(n); }
    int buildIndex() const { return _buildIndex; }
    void setBuildIndex(int i) { _buildIndex = i; }
    bool live() const { return _live; }

    std::vector<GameObject*> rootObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return _objects; }
    std::size_t componentCount() const { return _components.size(); }

    // The active, live object at a name or a "root/child/..." path (GameObject::Find). Answers are
    // remembered until something Find can see changes: an object made or going, a name, a
    // parent, whether an object is active.
    GameObject* Find(std::string_view nameOrPath);
    void HierarchyChanged() { ++_hierarchy; }

    // Loop phases, called by Engine::Frame in this order.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunRoutines(WaitKind phase);
    void RunLateUpdate();
    void Cleanup();

    // Destroys every object not kept across loads (DontDestroyOnLoad), with their callbacks.
    void Unload();

    // True while a scene file's objects wake: systems may set up what they enable in one batch.
    bool loadingFile() const { return _loadingFile > 0; }
    struct FileLoad {
        explicit FileLoad(Scene& s) : scene(s) { ++scene._loadingFile; }
        ~FileLoad() { --scene._loadingFile; }
        FileLoad(const FileLoad&) = delete;
        FileLoad& operator=(const FileLoad&) = delete;
        Scene& scene;
    };

    // Lifecycle plumbing used by GameObject, Component and Instantiate.
    GameObject* NewObject(std::string name, Transform* parent);
    void Register(Component* c);
    void Wake(GameObject& root);  // Awake + OnEnable down a fresh hierarchy, in creation order
    void MarkDestroy(GameObject& go);
    void MarkDestroy(Component& c);
    void DestroyLater(Object* obj, bool isComponent, float delay);
    void DestroyNow(GameObject& go);
    RoutineId AddRoutine(Component& owner, Routine r);
    void StopRoutine(RoutineId id);
    void StopRoutines(const Component& owner);
    std::size_t routineCount() const { return _routines.size(); }

    static void CallEnable(Component& c);
    static void CallDisable(Component& c);

private:
    struct RoutineEntry {
        RoutineId id;
        Component* owner;
        Ref<Component> ownerRef;
        Routine::Handle h;
    };
    struct Delayed {
        double due;
        Ref<GameObject> go;
        Ref<Component> comp;
    };
    void DisableAndDestroyCallbacks(GameObject& go);
    void RemoveMarked();

    std::string _name;
    int _buildIndex = -1;
    bool _live;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Component*> _components;
    std::vector<RoutineEntry> _routines;
    std::vector<Delayed> _delayed;
    RoutineId _nextRoutine = 0;
    bool _anyMarked = false;
    bool _startsPending = false;
    bool _tearingDown = false;
    int _loadingFile = 0;
    struct PathHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::uint64_t _hierarchy = 0, _foundAt = ~std::uint64_t(0);
    std::unordered_map<std::string, GameObject*, PathHash, std::equal_to<>> _found;
};

}  // namespace rs

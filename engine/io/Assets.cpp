/*
 * Turns asset-relative names into paths and keeps a process-wide cache of built prefab roots, each
 * entry tied to the engine that built it. On a cache miss, Prefab takes the parsed document from a
 * running prefetch, or else reads the file, then builds and caches the object. A PrefetchScope
 * puts its prefetch on a per-engine list that prefab and animation lookups search oldest first,
 * and takes it off again when it ends.
 */
#include "engine/io/Assets.h"

#include "engine/core/AssetRoot.h"
#include "engine/core/Engine.h"
#include "engine/io/AssetPrefetch.h"
#include "engine/io/SceneLoader.h"

#include <fmt/format.h>

#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <thread>

namespace rs::Assets {
namespace {
std::string& RootRef() {
    static std::string r = AssetRoot();
    return r;
}
// An entry counts only while `engine` is the one asking and `root` still yields an object;
// otherwise Prefab builds the file again and overwrites it.
struct Cached {
    Ref<GameObject> root;
    const Engine* engine;
};
std::map<std::string, Cached>& Cache() {
    static std::map<std::string, Cached> c;
    return c;
}
// Prefabs being built right now. If building A asks for B and B asks for A, the second request
// finds A here and throws instead of recursing without end.
std::set<std::string>& Loading() {
    static std::set<std::string> s;
    return s;
}
// Parsing is what the workers take over; beyond a few, they only queue for the disk and memory.
unsigned DefaultPrefetchThreads() {
    unsigned cores = std::thread::hardware_concurrency();
    // 8 cores give 4 workers, 2 give 1; a count of 1, or 0 for unknown, gives none and keeps the
    // subtraction from wrapping.
    return cores > 1 ? std::min(cores - 1, 4u) : 0u;
}
// The prefetches of the loads running in this engine, newest last.
struct Prefetches {
    std::vector<AssetPrefetch*> active;
    unsigned threads = DefaultPrefetchThreads();
    // Animation files handed out before: the animation store keeps them, so they are not parsed again.
    std::set<std::string> animsTaken;
    AnimMaker animMaker;
    // Ends the last load's workers and frees the files it parsed; the first frame needs neither.
    std::jthread release;
};

JsonDoc LoadDoc(Engine& engine, const std::string& rel) {
    // A prefetch that never queued the file, or has already handed it out, gives nullopt and the
    // next is asked; a load error is rethrown from here.
    for (AssetPrefetch* p : engine.service<Prefetches>().active)
        if (std::optional<JsonDoc> doc = p->Take(rel)) return std::move(*doc);
    return JsonDoc::Load(Path(rel), rel);
}
}  // namespace

const std::string& Root() { return RootRef(); }
void SetRoot(std::string dir) {
    RootRef() = std::move(dir);
    // The cache is keyed by relative path, so old entries would answer for files under the new
    // root.
    ClearPrefabs();
}
std::string Path(const std::string& rel) { return (std::filesystem::path(Root()) / rel).string(); }
bool Exists(const std::string& rel) { return IsSafeRelative(rel) && std::filesystem::is_regular_file(Path(rel)); }

bool IsSafeRelative(const std::string& rel) {
    std::filesystem::path p(rel);
    if (rel.empty() || p.is_absolute()) return false;
    // Compared part by part: "a..b.json" passes, while "x/../y.json" is refused even though it
    // stays inside.
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}

GameObject& Prefab(const std::string& rel) {
    Engine& engine = Engine::Get();
    auto& cache = Cache();
    if (auto it = cache.find(rel); it != cache.end() && it->second.engine == &engine)
        if (GameObject* g = it->second.root.get()) return *g;
    if (!IsSafeRelative(rel)) throw AssetError(fmt::format("{}: prefab path must stay inside the asset folder", rel));
    if (Loading().count(rel)) throw AssetError(fmt::format("{}: prefab includes itself", rel));
    Loading().insert(rel);
    try {
        JsonDoc doc = LoadDoc(engine, rel);
        GameObject& go = SceneLoader::BuildPrefab(engine.prefabStore(), doc);
        Loading().erase(rel);
        cache[rel] = {Ref<GameObject>(&go), &engine};
        if (auto& active = engine.service<Prefetches>().active; !active.empty()) active.back()->Keep(std::move(doc));
        return go;
    } catch (...) {
        // Left in the set, the name would make later requests fail as self-inclusion.
        Loading().erase(rel);
        throw;
    }
}

void ClearPrefabs() { Cache().clear(); }

std::optional<PrefetchedAnim> TakePrefetchedAnim(const std::string& path) {
    Engine* engine = Engine::Current();
    Prefetches* prefetches = engine ? engine->findService<Prefetches>() : nullptr;
    if (!prefetches) return std::nullopt;
    for (AssetPrefetch* p : prefetches->active)
        if (std::optional<PrefetchedAnim> anim = p->TakeAnim(path)) {
            // Later scopes get this set as already known; a call that throws adds nothing.
            prefetches->animsTaken.insert(path);
            return anim;
        }
    return std::nullopt;
}

void SetAnimMaker(Engine& engine, AnimMaker maker) { engine.service<Prefetches>().animMaker = std::move(maker); }

void SetPrefetchThreads(unsigned threads) { Engine::Get().service<Prefetches>().threads = threads; }

PrefetchScope::PrefetchScope() {
    Engine& engine = Engine::Get();
    std::set<std::string> known;
    for (auto& [rel, cached] : Cache())
        if (cached.engine == &engine && cached.root) known.insert(rel);
    Prefetches& prefetches = engine.service<Prefetches>();
    _prefetch = std::make_unique<AssetPrefetch>(Root(), std::move(known), prefetches.threads, prefetches.animsTaken,
                                                prefetches.animMaker);
    prefetches.active.push_back(_prefetch.get());
}

PrefetchScope::~PrefetchScope() {
    Engine* engine = Engine::Current();
    Prefetches* p = engine ? engine->findService<Prefetches>() : nullptr;
    if (!p) return;
    // Must come before the move below, which empties `_prefetch` and would leave a dangling
    // pointer in the list.
    std::erase(p->active, _prefetch.get());
    if (_prefetch->threads() == 0) return;  // no workers: nothing leaves this thread
    if (p->release.joinable()) p->release.join();
    try {
        p->release = std::jthread([prefetch = std::move(_prefetch)]() mutable { prefetch.reset(); });
    } catch (const std::system_error&) {
        // No thread: the prefetch went with the failed call's arguments, ended here.
    }
}

void PrefetchScope::Keep(JsonDoc doc) { _prefetch->Keep(std::move(doc)); }

void PrefetchScope::Scan(std::string_view text) { _prefetch->Scan(text); }

JsonDoc PrefetchScope::ParseScene(std::string text, const std::string& file) {
    AssetPrefetch& p = *_prefetch;
    // The calling thread parses too, hence one piece more than workers; with none, the text is
    // parsed whole.
    return JsonDoc::ParseInPieces(std::move(text), file, [&p](std::vector<std::function<void()>>& tasks) { p.Run(tasks); },
                                  p.threads() + 1);
}

}  // namespace rs::Assets

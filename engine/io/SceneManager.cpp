/*
 * Turns the build list into scene changes: the list is checked while it is read, requests look up
 * an entry in it, and the change itself waits for the end of a frame. Requests with and without an
 * AsyncOperation meet in Request, where one pending flag lets a single load wait at a time, and
 * both paths finish in Activate. LoadNow by itself skips the flag and the wait. The state lives in
 * the running Engine, so LoadBuildList has to run there before lookups find anything.
 */
#include "engine/io/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/Assets.h"
#include "engine/io/SceneLoader.h"

#include <fmt/format.h>

#include <set>

namespace rs {
namespace {
// The running engine's build list, its load listeners and whether a load is waiting.
struct State {
    std::vector<SceneEntry> list;
    Action<const SceneEntry&> loaded;
    bool pending = false;
};
State& S() { return Engine::Get().service<State>(); }
std::vector<SceneEntry>& List() { return S().list; }
}  // namespace

Action<const SceneEntry&>& SceneManager::sceneLoaded() { return S().loaded; }
bool SceneManager::LoadPending() { return S().pending; }

void SceneManager::LoadBuildList(const std::string& rel) {
    JsonDoc doc = JsonDoc::Load(Assets::Path(rel), rel);
    const Json& root = doc.root();
    if (!root.is_object() || !root.contains("scenes") || !root["scenes"].is_array())
        doc.Fail("", "expected {\"scenes\": [...], \"named\": [...]}");
    std::vector<SceneEntry> out;
    std::set<int> indices;
    std::set<std::string> names;
    // Checks one entry and appends it; out.size() is the next index. After story scenes 0 and 1,
    // the first named scene gets 2. In second place, a story index of 0 is reported as a duplicate
    // and 5 as out of order.
    auto entry = [&](const Json& e, const std::string& ptr, bool story) {
        if (!e.is_object()) doc.Fail(ptr, "expected {\"name\": ..., \"file\": ...}");
        if (!e.contains("name") || !e["name"].is_string()) doc.Fail(ptr, "expected a \"name\" string");
        if (!e.contains("file") || !e["file"].is_string()) doc.Fail(ptr, "expected a \"file\" string");
        SceneEntry s{int(out.size()), e["name"].get<std::string>(), e["file"].get<std::string>(), story};
        if (story) {
            if (!e.contains("index") || !e["index"].is_number_integer()) doc.Fail(ptr, "expected an \"index\" number");
            s.index = e["index"].get<int>();
            if (s.index != int(out.size()))
                doc.Fail(PtrKey(ptr, "index"), indices.count(s.index)
                                                   ? fmt::format("duplicate index {}", s.index)
                                                   : fmt::format("index {} out of order (expected {})", s.index, out.size()));
        }
        if (!names.insert(s.name).second) doc.Fail(PtrKey(ptr, "name"), fmt::format("duplicate scene name '{}'", s.name));
        if (!Assets::Exists(s.file)) doc.Fail(PtrKey(ptr, "file"), fmt::format("scene file '{}' not found", s.file));
        indices.insert(s.index);
        out.push_back(s);
    };
    for (size_t i = 0; i < root["scenes"].size(); ++i) entry(root["scenes"][i], PtrIndex("/scenes", i), true);
    if (root.contains("named")) {
        if (!root["named"].is_array()) doc.Fail("/named", "expected a list");
        for (size_t i = 0; i < root["named"].size(); ++i) entry(root["named"][i], PtrIndex("/named", i), false);
    }
    if (out.empty()) doc.Fail("/scenes", "the build list is empty");
    // Replaced only once the checks have passed, so a failed read keeps the former list. Pointers
    // that Find gave out earlier are invalid from here on.
    List() = std::move(out);
}

const std::vector<SceneEntry>& SceneManager::Build() { return List(); }

// Named scenes carry indices too, so they also match here.
const SceneEntry* SceneManager::Find(int index) {
    for (auto& e : List())
        if (e.index == index) return &e;
    return nullptr;
}
const SceneEntry* SceneManager::Find(const std::string& name) {
    for (auto& e : List())
        if (e.name == name) return &e;
    return nullptr;
}
const SceneEntry* SceneManager::FindByText(const std::string& t) {
    // At most eight digits, so stoi gets 99999999 at the most and cannot overflow an int. "007"
    // finds index 7, while "-1" is looked up as a name.
    if (!t.empty() && t.find_first_not_of("0123456789") == std::string::npos && t.size() < 9) return Find(std::stoi(t));
    return Find(t);
}
int SceneManager::StoryCount() {
    int n = 0;
    for (auto& e : List()) n += e.story;
    // The menu counts as a story entry: four entries give 3, and an empty list gives 0 instead of
    // -1.
    return n > 0 ? n - 1 : 0;
}

void SceneManager::LoadNow(const SceneEntry& e) {
    // Workers parse the prefabs the scene names while they and this thread parse the scene.
    Assets::PrefetchScope prefetch;
    std::string text = JsonDoc::ReadFile(Assets::Path(e.file), e.file);
    // Has to come before the text is moved into ParseScene.
    prefetch.Scan(text);
    JsonDoc doc = prefetch.ParseScene(std::move(text), e.file);
    Activate(e, doc);
    prefetch.Keep(std::move(doc));
}

// Name, index and level time are set before LoadInto wakes the objects, so their code sees the new
// scene's values. Listeners run last; if LoadInto throws, the previous scene is already unloaded
// and they are not called.
void SceneManager::Activate(const SceneEntry& e, const JsonDoc& doc) {
    Scene& s = Engine::Get().scene();
    s.Unload();
    s.setName(e.name);
    s.setBuildIndex(e.index);
    Time::timeSinceLevelLoad = 0;
    SceneLoader::LoadInto(s, doc);
    Log::Info("Scene loaded: {} ({})", e.name, e.index);
    S().loaded.Invoke(e);
}

void SceneManager::Request(const SceneEntry* e, std::shared_ptr<AsyncOperation> op) {
    if (!e) {
        Log::Warn("LoadScene: no such scene in the build list");
        // Ends the wait of a caller that polls isDone; progress stays 0.
        if (op) op->isDone = true;
        return;
    }
    if (S().pending) return;  // the first request of a frame wins
    S().pending = true;
    // Copied, because e points into the build list, which may be replaced before the callback
    // runs.
    SceneEntry entry = *e;
    if (!op) {
        Engine::Get().AtEndOfFrame([entry] {
            // Cleared before the load, so a LoadScene call from a waking object or a listener is
            // queued, not dropped.
            S().pending = false;
            LoadNow(entry);
        });
        return;
    }
    // Asynchronous: read and parse on the next frame, activate when allowed.
    auto job = std::make_shared<AsyncJob>(AsyncJob{entry, op, nullptr, nullptr});
    op->progress = 0.1f;
    // Start on the next frame so the loading view is drawn once first.
    Engine::Get().AtEndOfFrame([job] { Engine::Get().AtEndOfFrame([job] { AsyncStep(job); }); });
}

// Queues itself again until activation: the first call parses, later ones test
// allowSceneActivation. Activation therefore comes at least one call after the parse.
void SceneManager::AsyncStep(std::shared_ptr<AsyncJob> job) {
    if (!job->doc) {
        // The prefabs are parsed on workers from here on, over the frames until activation.
        job->prefetch = std::make_shared<Assets::PrefetchScope>();
        std::string text = JsonDoc::ReadFile(Assets::Path(job->entry.file), job->entry.file);
        job->prefetch->Scan(text);
        job->doc = std::make_shared<JsonDoc>(job->prefetch->ParseScene(std::move(text), job->entry.file));
        job->op->progress = 0.9f;
    } else if (job->op->allowSceneActivation) {
        S().pending = false;
        job->op->progress = 1;
        job->op->isDone = true;
        Activate(job->entry, *job->doc);
        job->prefetch.reset();
        return;
    }
    Engine::Get().AtEndOfFrame([job] { AsyncStep(job); });
}

void SceneManager::LoadScene(int index) { Request(Find(index), nullptr); }
void SceneManager::LoadScene(const std::string& name) { Request(Find(name), nullptr); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index) {
    auto op = std::make_shared<AsyncOperation>();
    Request(Find(index), op);
    return op;
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    Request(Find(name), op);
    return op;
}

int SceneManager::ActiveBuildIndex() { return Engine::Get().scene().buildIndex(); }
std::string SceneManager::ActiveName() { return Engine::Get().scene().name(); }

}  // namespace rs

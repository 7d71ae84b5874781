#pragma once
// Asset files: where they are, and the prefab cache. Asset paths are relative to the asset root
// ("prefabs/Crystal.json"); the root is the source tree's assets/ unless set otherwise.
#include "engine/core/GameObject.h"
#include "engine/io/JsonDoc.h"
#include "engine/io/JsonLineDoc.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rs {
class AssetPrefetch;
class Engine;

// Makes an animation file's finished asset from its parsed JSON, on the worker that parsed it;
// `kind` is "clip", "controller" or "timeline", `name` what the file was named by. Null: only the
// JSON is kept. It must touch nothing but its arguments; what it throws is handed to the taker.
using AnimMaker = std::function<std::shared_ptr<const void>(std::string_view kind, const std::string& name, const JsonLineDoc& doc)>;
struct PrefetchedAnim {
    JsonLineDoc doc;
    std::shared_ptr<const void> made;  // what the maker made, if it made anything
    std::exception_ptr madeError;      // what it threw instead
};
}  // namespace rs

namespace rs::Assets {

const std::string& Root();
void SetRoot(std::string dir);
std::string Path(const std::string& rel);  // absolute path of an asset
bool Exists(const std::string& rel);
// Rejects paths that climb out of the asset root ("../x") or are absolute.
bool IsSafeRelative(const std::string& rel);

// The root object of a prefab file, loaded once into the prefab store (never live).
// Throws AssetError.
GameObject& Prefab(const std::string& rel);
void ClearPrefabs();

// While one lives, the prefabs named in the texts it is shown are read and parsed on worker
// threads, and Prefab takes its documents from there (see AssetPrefetch.h). A load makes one for
// its own duration. The workers are one fewer than the cores, at most 4; SetPrefetchThreads
// changes that for this engine (0: every prefab is parsed when it is asked for). The prefabs'
// parsed files are kept by the newest scope until it ends.
void SetPrefetchThreads(unsigned threads);
// An animation file (by its full path) a running load's workers parsed: what JsonLineDoc::Load
// would give, errors rethrown, and what this engine's maker made of it. Nullopt when none has it:
// load it the ordinary way.
std::optional<PrefetchedAnim> TakePrefetchedAnim(const std::string& path);
// What this engine's loads make of the animation files they parse (see AnimMaker).
void SetAnimMaker(Engine& engine, AnimMaker maker);
class PrefetchScope {
public:
    PrefetchScope();
    ~PrefetchScope();
    PrefetchScope(const PrefetchScope&) = delete;
    PrefetchScope& operator=(const PrefetchScope&) = delete;
    void Scan(std::string_view text);
    // Parses a scene's text, its list of objects in pieces on the workers.
    JsonDoc ParseScene(std::string text, const std::string& file);
    // A parsed file the load is done with. When the scope ends, its workers are ended and such
    // files freed on a thread of their own (the next load, or the engine's end, waits for it);
    // without workers, here.
    void Keep(JsonDoc doc);

private:
    std::unique_ptr<AssetPrefetch> _prefetch;
};

}  // namespace rs::Assets

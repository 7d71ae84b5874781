#pragma once
// SceneManager: the build list (assets/build.json) and scene changes.
//
// build.json: {"scenes": [{"index": 0, "name": "Menu", "file": "scenes/Menu.json"}, ...],
//              "named":  [{"name": "Tutorial Scene", "file": "scenes/Tutorial.json"}, ...]}
// "scenes" are the menu (0) and the story levels (1..n) in build order; "named" scenes get the
// indices after them but are reached only by name, never by counting up from a story level.
// A load requested during a frame happens at the end of that frame; objects kept with
// DontDestroyOnLoad survive it. The build list, the listeners and a waiting load belong to the
// running Engine: a fresh engine has none.
#include "engine/core/Action.h"
#include "engine/io/JsonDoc.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rs {
namespace Assets {
class PrefetchScope;
}

struct SceneEntry {
    int index;
    std::string name;
    std::string file;
    bool story;  // menu or story level: reachable by index
};

// Progress of an asynchronous load, for the loading view.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
};

class SceneManager {
public:
    // Reads the build list; throws AssetError (bad file, duplicate index or name, missing file).
    static void LoadBuildList(const std::string& rel = "build.json");
    static const std::vector<SceneEntry>& Build();
    static const SceneEntry* Find(int index);
    static const SceneEntry* Find(const std::string& name);
    // Accepts a build index or a scene name.
    static const SceneEntry* FindByText(const std::string& indexOrName);
    static int StoryCount();  // story levels (entries 1..n), not counting the menu

    // Loads at the end of the current frame. Unknown scenes are logged and ignored.
    static void LoadScene(int index);
    static void LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Loads now, outside the frame (program start, tests). Throws AssetError.
    static void LoadNow(const SceneEntry& e);

    static int ActiveBuildIndex();
    static std::string ActiveName();
    static bool LoadPending();

    // Runs after every scene load, in the order handlers were added.
    static Action<const SceneEntry&>& sceneLoaded();

private:
    struct AsyncJob {
        SceneEntry entry;
        std::shared_ptr<AsyncOperation> op;
        std::shared_ptr<JsonDoc> doc;
        std::shared_ptr<Assets::PrefetchScope> prefetch;  // from the read until the scene is built
    };
    static void Request(const SceneEntry* e, std::shared_ptr<AsyncOperation> op);
    static void AsyncStep(std::shared_ptr<AsyncJob> job);
    static void Activate(const SceneEntry& e, const JsonDoc& doc);
};

}  // namespace rs

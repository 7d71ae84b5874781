/*
 * Finds, parses and caches clips, controllers and timelines by name in one process-wide store. A
 * request looks in the map of its kind first; on a miss it checks the name, takes a document
 * already parsed by a load's workers or reads the file, then parses and keeps the shared result.
 * Parsing a controller calls back for its clips, so those land in the same store. The store has no
 * lock, so the calls that touch it must not overlap; MakeOnWorker stays clear of it.
 */
#include "engine/anim/AnimAssets.h"
#include "engine/core/AssetRoot.h"

#include "engine/anim/Timeline.h"
#include "engine/io/Assets.h"

#include <algorithm>
#include <map>

namespace rs {
namespace {

// The directory is set by its initializer, so assigning a fresh Store both empties the maps and
// restores the default folder.
struct Store {
    std::filesystem::path dir = std::filesystem::path(AssetRoot()) / "anims";
    std::map<std::string, AnimationClipPtr> clips;
    std::map<std::string, AnimatorControllerPtr> controllers;
    std::map<std::string, TimelineAssetPtr> timelines;
};

// Built on first use, so AssetRoot() is not called during static initialization.
Store& S() {
    static Store s;
    return s;
}

std::filesystem::path FileOf(const std::string& name, const char* kind) {
    // Names come from content files: keep them inside the anims folder.
    bool bad = name.empty() || name.front() == '/' || name.find('\\') != std::string::npos;
    // Checks each part between slashes. "Enemy/Walk" yields "Enemy" and then "Walk"; "Enemy//Walk"
    // and "Enemy/" yield an empty part and are refused, as is "..".
    for (std::size_t p = 0; !bad && p != std::string::npos;) {
        std::size_t q = name.find('/', p);
        std::string part = name.substr(p, q == std::string::npos ? std::string::npos : q - p);
        bad = part.empty() || part == "..";
        p = q == std::string::npos ? q : q + 1;
    }
    if (bad) throw AssetFileError("\"" + name + "\" is not an animation asset name");
    std::filesystem::path f = S().dir / (name + "." + kind + ".json");
    if (!std::filesystem::exists(f)) throw AssetFileError(f.string() + ":0: no such " + kind + " file");
    return f;
}

// A load's workers may have parsed it already.
JsonLineDoc LoadDoc(const std::filesystem::path& f) {
    if (std::optional<PrefetchedAnim> anim = Assets::TakePrefetchedAnim(f.string())) return std::move(anim->doc);
    return JsonLineDoc::Load(f);
}

}  // namespace

// The map is written only after a successful parse, so a failure leaves nothing cached and the
// next call tries again.
AnimationClipPtr AnimAssets::Clip(const std::string& name) {
    auto& s = S();
    if (auto it = s.clips.find(name); it != s.clips.end()) return it->second;
    const std::filesystem::path f = FileOf(name, "clip");
    AnimationClipPtr clip;
    // A load's workers may have made the clip too, or found what is wrong with it.
    if (std::optional<PrefetchedAnim> anim = Assets::TakePrefetchedAnim(f.string())) {
        // An error caught on a worker surfaces here, in the caller that asked for the clip.
        if (anim->madeError) std::rethrow_exception(anim->madeError);
        // The cast from void relies on MakeOnWorker producing nothing but an AnimationClip for the
        // "clip" kind.
        clip = anim->made ? std::static_pointer_cast<const AnimationClip>(anim->made)
                          : std::make_shared<const AnimationClip>(AnimationClip::Parse(anim->doc, name));
    } else {
        clip = std::make_shared<const AnimationClip>(AnimationClip::Parse(JsonLineDoc::Load(f), name));
    }
    s.clips[name] = clip;
    return clip;
}

AnimatorControllerPtr AnimAssets::Controller(const std::string& name) {
    auto& s = S();
    if (auto it = s.controllers.find(name); it != s.controllers.end()) return it->second;
    JsonLineDoc doc = LoadDoc(FileOf(name, "controller"));
    auto c = std::make_shared<const AnimatorController>(AnimatorController::Parse(doc, name, &AnimAssets::Clip));
    s.controllers[name] = c;
    return c;
}

// A null result means the parsed document still has to be turned into an asset by the caller on
// the store's side.
std::shared_ptr<const void> AnimAssets::MakeOnWorker(std::string_view kind, const std::string& name, const JsonLineDoc& doc) {
    // Controllers load their clips through the store, and timelines their sounds: those stay here.
    if (kind != "clip") return nullptr;
    return std::make_shared<const AnimationClip>(AnimationClip::Parse(doc, name));
}

TimelineAssetPtr AnimAssets::Timeline(const std::string& name) {
    auto& s = S();
    if (auto it = s.timelines.find(name); it != s.timelines.end()) return it->second;
    JsonLineDoc doc = LoadDoc(FileOf(name, "timeline"));
    auto t = std::make_shared<const TimelineAsset>(TimelineAsset::Parse(doc, name));
    s.timelines[name] = t;
    return t;
}

std::vector<std::string> AnimAssets::Names(const std::string& kind) {
    std::vector<std::string> out;
    std::string suffix = "." + kind + ".json";
    std::error_code ec;
    // If the folder can't be opened, the error code form gives the end iterator and the list comes
    // back empty.
    for (auto it = std::filesystem::recursive_directory_iterator(S().dir, ec);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
        std::string rel = std::filesystem::relative(it->path(), S().dir).generic_string();
        // Cuts "Enemy/Walk.clip.json" to "Enemy/Walk", the form that FileOf accepts; a file called
        // just ".clip.json" has no name left and is skipped.
        if (rel.size() > suffix.size() && rel.ends_with(suffix)) out.push_back(rel.substr(0, rel.size() - suffix.size()));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Drops the caches along with the old folder, or names already loaded would keep answering from
// it. Assets that callers still hold stay alive through their shared pointers.
void AnimAssets::SetDirectory(const std::filesystem::path& dir) {
    S() = Store{};
    S().dir = dir;
}

std::filesystem::path AnimAssets::Directory() { return S().dir; }

void AnimAssets::Clear() { S() = Store{}; }

}  // namespace rs

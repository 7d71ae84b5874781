/*
 * Finds clips by name, synthesizing each from its JSON recipe on the first request and returning
 * the same shared clip afterwards. Load does the work and throws on a bad name or missing recipe;
 * Get wraps it for callers that prefer a logged error and a null clip. The folder and the cached
 * clips live together in one static Cache.
 */
#include "engine/audio/AudioClips.h"
#include "engine/core/AssetRoot.h"

#include "engine/io/JsonLineDoc.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <map>
#include <memory>

namespace rs {
namespace {

struct Cache {
    std::filesystem::path dir = std::filesystem::path(AssetRoot()) / "sounds";
    std::map<std::string, AudioClipPtr> clips;
};

Cache& C() {
    static Cache c;
    return c;
}

}  // namespace

AudioClipPtr AudioClips::Load(const std::string& name) {
    auto& c = C();
    if (auto it = c.clips.find(name); it != c.clips.end()) return it->second;
    // Names come from content files: keep them to plain file names inside the sounds folder.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos)
        throw AssetFileError("sound \"" + name + "\": not a clip name");
    std::filesystem::path file = c.dir / (name + ".json");
    if (!std::filesystem::exists(file)) throw AssetFileError(file.string() + ":0: no such sound recipe");
    JsonLineDoc doc = JsonLineDoc::Load(file);
    auto clip = std::make_shared<const AudioClip>(SynthesizeClip(doc, name));
    // Stored once synthesis has succeeded, so a name that failed is tried again on the next call.
    c.clips[name] = clip;
    return clip;
}

AudioClipPtr AudioClips::Get(const std::string& name) {
    try {
        return Load(name);
    } catch (const AssetFileError& e) {
        Log::Error("{}", e.what());
        return nullptr;
    }
}

std::vector<std::string> AudioClips::Names() {
    std::vector<std::string> out;
    // With an error code, opening a missing folder yields an empty list instead of an exception.
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(C().dir, ec))
        if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

void AudioClips::SetDirectory(const std::filesystem::path& dir) {
    C().dir = dir;
    // The same name may mean another recipe in the new folder. Clips already handed out live on
    // through their shared_ptr.
    C().clips.clear();
}

std::filesystem::path AudioClips::Directory() { return C().dir; }

void AudioClips::Clear() { C() = Cache{}; }

}  // namespace rs

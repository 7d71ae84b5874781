#pragma once
// Animation files under assets/anims/: <name>.clip.json, <name>.controller.json and
// <name>.timeline.json, each loaded once and shared. Names may use folders ("Enemy/Walk").
#include "engine/anim/AnimatorController.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rs {

struct TimelineAsset;
using TimelineAssetPtr = std::shared_ptr<const TimelineAsset>;

namespace AnimAssets {

// Each throws AssetFileError naming the file and line.
AnimationClipPtr Clip(const std::string& name);
AnimatorControllerPtr Controller(const std::string& name);
TimelineAssetPtr Timeline(const std::string& name);

// What a load's worker makes of an animation file it parsed (an AnimMaker): the clip of a clip
// file; nothing of the others, which need the stores.
std::shared_ptr<const void> MakeOnWorker(std::string_view kind, const std::string& name, const JsonLineDoc& doc);

// Every asset name of a kind ("clip", "controller", "timeline") found on disk, sorted.
std::vector<std::string> Names(const std::string& kind);

void SetDirectory(const std::filesystem::path& dir);  // default: the asset dir's anims/
std::filesystem::path Directory();
void Clear();  // drop the caches and restore the default directory

}  // namespace AnimAssets
}  // namespace rs

#pragma once
// Named clips, synthesized on first use from assets/sounds/<name>.json and kept for the run.
#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <string>
#include <vector>

namespace rs::AudioClips {

AudioClipPtr Load(const std::string& name);  // throws AssetFileError (file, line, what)
AudioClipPtr Get(const std::string& name);   // logs the error and returns nullptr instead
std::vector<std::string> Names();            // every recipe in the directory, sorted

void SetDirectory(const std::filesystem::path& dir);  // default: the asset dir's sounds/
std::filesystem::path Directory();
void Clear();  // forget cached clips (and restore the default directory)

}  // namespace rs::AudioClips

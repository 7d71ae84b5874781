#pragma once
// AudioClip: mono 16-bit samples, synthesized at load from a recipe under assets/sounds/.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rs {

struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    std::vector<std::int16_t> samples;
    bool loop = false;   // the recipe is meant to loop (music); sources may still play it once
    std::uint64_t id = 0;  // unique per clip, so a backend can cache its buffer

    float length() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.f; }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// A fresh clip id; ids are never reused within a process.
std::uint64_t NextAudioClipId();

}  // namespace rs

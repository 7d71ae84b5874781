#pragma once
// AudioClip: mono 16-bit samples, synthesized from a recipe under assets/sounds/.
//
// A clip knows its length as soon as its recipe is read, but renders its samples only when
// something first asks for them (a sound device uploading it), so a silent run never pays for
// synthesis. Rendering happens once per clip, on whichever thread asks first.
#include <cstddef>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace rs {

struct AudioClip {
    using Renderer = std::function<std::vector<std::int16_t>()>;

    std::string name;
    int sampleRate = 22050;
    bool loop = false;   // the recipe is meant to loop (music); sources may still play it once
    std::uint64_t id = 0;  // unique per clip, so a backend can cache its buffer

    float length() const { return sampleRate > 0 ? float(frames()) / float(sampleRate) : 0.f; }
    std::size_t frames() const { return _frames; }

    const std::vector<std::int16_t>& samples() const;  // renders them on the first call
    bool rendered() const;

    void setSamples(std::vector<std::int16_t> s);
    // `frames` must be the size `render` returns; it is the clip's length until then.
    void setRenderer(std::size_t frames, Renderer render);

private:
    struct Lazy {
        std::once_flag once;
        Renderer render;
        std::vector<std::int16_t> samples;
        std::atomic<bool> done{false};
    };
    std::size_t _frames = 0;
    std::shared_ptr<Lazy> _lazy = std::make_shared<Lazy>();
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// A fresh clip id; ids are never reused within a process.
std::uint64_t NextAudioClipId();

}  // namespace rs

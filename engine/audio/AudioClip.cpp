/*
 * Keeps a clip's samples, given outright or rendered once on demand, in a block shared with copies
 * of the clip.
 */
#include "engine/audio/AudioClip.h"

namespace rs {

const std::vector<std::int16_t>& AudioClip::samples() const {
    Lazy& l = *_lazy;
    std::call_once(l.once, [&l] {
        if (l.render) l.samples = l.render();
        l.render = nullptr;  // the recipe's notes are not needed again
        l.done = true;
    });
    return l.samples;
}

bool AudioClip::rendered() const { return _lazy->done; }

void AudioClip::setSamples(std::vector<std::int16_t> s) {
    _lazy = std::make_shared<Lazy>();
    _frames = s.size();
    _lazy->samples = std::move(s);
    std::call_once(_lazy->once, [] {});
    _lazy->done = true;
}

void AudioClip::setRenderer(std::size_t frames, Renderer render) {
    // A fresh block brings an unused once_flag, so the new renderer can run, and leaves earlier
    // copies their own samples.
    _lazy = std::make_shared<Lazy>();
    _frames = frames;
    _lazy->render = std::move(render);
}

}  // namespace rs

#include "game/level/AudioSourses.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace rs {
RS_REGISTER(AudioSourses)

void AudioSourses::Reflect(TypeBuilder<AudioSourses>& t) {
    t.Field(RS_FIELD(SourceCrystal))
        .Field(RS_FIELD(SourseMine))
        .Field(RS_FIELD(SourseBullet))
        .Field(RS_FIELD(SourceShield))
        .Required(RS_FIELD(SourceLevel));
}

void AudioSourses::RegisterSource(AudioSource* source) { _allSources.emplace_back(source); }

void AudioSourses::Collect() {
    if (_collected) return;
    _collected = true;
    for (auto& go : gameObject().scene().objects()) {
        if (!go->activeInHierarchy() || go->isDestroying()) continue;
        for (AudioSource* s : go->GetComponents<AudioSource>())
            if (s->enabled()) _allSources.emplace_back(s);
    }
    AudioSource* music = SourceLevel.get();
    std::erase_if(_allSources, [music](const Ref<AudioSource>& r) { return r.get() == music; });
    for (auto& go : gameObject().scene().objects()) _seenUpTo = std::max(_seenUpTo, go->instanceId());
}

void AudioSourses::LateUpdate() {
    if (_laterFactor < 0) return;
    std::uint64_t newest = _seenUpTo;
    AudioSource* music = SourceLevel.get();
    for (auto& go : gameObject().scene().objects()) {
        if (go->instanceId() <= _seenUpTo) continue;
        newest = std::max(newest, go->instanceId());
        if (go->isDestroying()) continue;
        for (AudioSource* s : go->GetComponents<AudioSource>()) {
            if (s == music) continue;
            s->setVolume(s->volume() * _laterFactor);
            _allSources.emplace_back(s);
        }
    }
    _seenUpTo = newest;
    // On the endless road sources come and go for ever: forget the gone ones now and then, so the
    // list holds what is alive (a sweep each time it doubles costs next to nothing per source).
    if (_allSources.size() >= 2 * _sweptSize + 64) {
        std::erase_if(_allSources, [](const Ref<AudioSource>& r) { return !r.get(); });
        _sweptSize = _allSources.size();
    }
}

}  // namespace rs

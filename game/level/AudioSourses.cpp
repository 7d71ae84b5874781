#include "game/level/AudioSourses.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"

namespace rs {
RS_REGISTER(AudioSourses)

void AudioSourses::Reflect(TypeBuilder<AudioSourses>& t) {
    t.Field("SourceCrystal", &AudioSourses::SourceCrystal)
        .Field("SourseMine", &AudioSourses::SourseMine)
        .Field("SourseBullet", &AudioSourses::SourseBullet)
        .Field("SourceShield", &AudioSourses::SourceShield)
        .Field("SourceLevel", &AudioSourses::SourceLevel);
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
}

}  // namespace rs

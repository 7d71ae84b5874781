#pragma once
// AudioSourses: the scene's audio sources. The five named ones are set in the scene; AllSources
// holds every active source of the scene except the music, so the sound-volume setting never
// touches the music.
#include "engine/reflect/Reflect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rs {

class AudioSource;

class AudioSourses : public Component {
    RS_COMPONENT(AudioSourses)
public:
    Ref<AudioSource> SourceCrystal;
    Ref<AudioSource> SourseMine;
    Ref<AudioSource> SourseBullet;
    Ref<AudioSource> SourceShield;
    Ref<AudioSource> SourceLevel;

    static void Reflect(TypeBuilder<AudioSourses>& t);

    const std::vector<Ref<AudioSource>>& AllSources() const { return _allSources; }
    void RegisterSource(AudioSource* source);
    // Fills AllSources once; the level calls it before its volume pass, whichever starts first.
    void Collect();

    // Sources created after the volume pass (a continued hero, spawned enemies) get the same
    // sound-volume factor as the first ones, and join AllSources, from the frame they appear.
    void ScaleLaterSources(float factor) { _laterFactor = factor; }

    void Start() override { Collect(); }
    void LateUpdate() override;

private:
    std::vector<Ref<AudioSource>> _allSources;
    bool _collected = false;
    float _laterFactor = -1;  // below 0: no volume pass yet
    std::uint64_t _seenUpTo = 0;  // objects up to this instance id have been looked at
    std::size_t _sweptSize = 0;   // how many were left at the last sweep for gone sources
};

}  // namespace rs

#pragma once
// AudioBackend: where voices play. OpenAlBackend drives OpenAL Soft; SilentBackend plays nothing
// but keeps time and records every play, so headless runs and tests see what would be heard.
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rs {

using VoiceId = std::uint32_t;  // 0: none

enum class VoiceState { Stopped, Playing, Paused };

struct VoiceParams {
    float volume = 1.f;  // 0..1, already including mute
    float pitch = 1.f;
    bool loop = false;
};

// One play as a test would want to see it.
struct PlayRecord {
    VoiceId voice = 0;     // for a one-shot: the voice it was played through
    std::string clip;
    float volume = 1.f;    // the source's volume (0 when muted)
    float pitch = 1.f;
    bool loop = false;
    bool oneShot = false;
    double time = 0;       // backend clock (unscaled seconds) at the play
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual bool silent() const = 0;

    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId v) = 0;
    // Starts `clip` from the beginning on the voice.
    virtual void Play(VoiceId v, const AudioClipPtr& clip, const VoiceParams& p) = 0;
    // Plays over whatever the voice is doing, with its own lifetime.
    virtual void PlayOneShot(VoiceId v, const AudioClipPtr& clip, const VoiceParams& p) = 0;
    virtual void SetParams(VoiceId v, const VoiceParams& p) = 0;
    virtual void Stop(VoiceId v) = 0;
    virtual void Pause(VoiceId v) = 0;
    virtual void Resume(VoiceId v) = 0;
    virtual VoiceState State(VoiceId v) const = 0;
    virtual float PlaybackTime(VoiceId v) const = 0;  // seconds into the clip

    virtual void SetListenerVolume(float v) = 0;
    virtual void Update(float unscaledDt) = 0;  // housekeeping once a frame (frees finished one-shots)
};

}  // namespace rs

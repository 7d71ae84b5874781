#pragma once
// OpenAlBackend: voices are OpenAL sources; clips become buffers on first play and are kept
// until the backend closes. One-shots play on a small pool of extra sources, oldest stolen first.
#include "engine/audio/AudioBackend.h"

#include <memory>

namespace rs {

class OpenAlBackend final : public AudioBackend {
public:
    // Opens the default device; nullptr when there is none (the caller falls back to silence).
    static std::unique_ptr<OpenAlBackend> Open();
    ~OpenAlBackend() override;

    bool silent() const override { return false; }
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId v) override;
    void Play(VoiceId v, const AudioClipPtr& clip, const VoiceParams& p) override;
    void PlayOneShot(VoiceId v, const AudioClipPtr& clip, const VoiceParams& p) override;
    void SetParams(VoiceId v, const VoiceParams& p) override;
    void Stop(VoiceId v) override;
    void Pause(VoiceId v) override;
    void Resume(VoiceId v) override;
    VoiceState State(VoiceId v) const override;
    float PlaybackTime(VoiceId v) const override;
    void SetListenerVolume(float v) override;
    void Update(float unscaledDt) override;

    struct Impl;

private:
    explicit OpenAlBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace rs

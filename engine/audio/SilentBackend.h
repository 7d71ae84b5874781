#pragma once
// SilentBackend: plays nothing, keeps each voice's clock (so "is it still playing?" has the real
// answer) and records the latest plays with their volume and pitch (kMaxPlays of them, so a
// long headless run does not grow; tests read the plays of the last few frames).
#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <deque>
#include <unordered_map>

namespace rs {

class SilentBackend final : public AudioBackend {
public:
    bool silent() const override { return true; }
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
    void SetListenerVolume(float v) override { _listener = v; }
    void Update(float unscaledDt) override;

    static constexpr std::size_t kMaxPlays = 1024;
    const std::deque<PlayRecord>& plays() const { return _plays; }  // oldest first
    std::uint64_t playCount() const { return _playCount; }         // every play since the start
    void ClearPlays() { _plays.clear(); }
    float listenerVolume() const { return _listener; }
    VoiceParams Params(VoiceId v) const;
    std::size_t voiceCount() const { return _voices.size(); }
    std::size_t oneShotsPlaying() const { return _oneShots.size(); }

private:
    struct Voice {
        AudioClipPtr clip;
        VoiceParams params;
        VoiceState state = VoiceState::Stopped;
        float time = 0;
    };
    struct OneShot {
        float left;  // seconds of the clip still to play
        float pitch;
    };
    VoiceId _next = 0;
    std::unordered_map<VoiceId, Voice> _voices;
    std::vector<OneShot> _oneShots;
    void Record(PlayRecord r);
    std::deque<PlayRecord> _plays;
    std::uint64_t _playCount = 0;
    float _listener = 1.f;
    double _clock = 0;
};

}  // namespace rs

/*
 * Imitates playback without sound, holding each voice's clip, settings, state and position in a
 * map. Play and PlayOneShot start a sound and log it through Record, stamped with _clock. Time
 * moves forward only in Update, so without calls to it a playing voice never ends by itself. Calls
 * with an unknown voice id are ignored or return defaults.
 */
#include "engine/audio/SilentBackend.h"

#include <algorithm>

namespace rs {

void SilentBackend::Record(PlayRecord r) {
    ++_playCount;
    // Drops the oldest record once full: after 1025 plays with no clear, _plays holds 1024 while
    // _playCount reads 1025.
    if (_plays.size() == kMaxPlays) _plays.pop_front();
    _plays.push_back(std::move(r));
}

VoiceId SilentBackend::CreateVoice() {
    VoiceId id = ++_next;
    _voices[id] = Voice{};
    return id;
}

void SilentBackend::DestroyVoice(VoiceId v) { _voices.erase(v); }

void SilentBackend::Play(VoiceId v, const AudioClipPtr& clip, const VoiceParams& p) {
    auto it = _voices.find(v);
    if (it == _voices.end() || !clip) return;
    it->second = Voice{clip, p, VoiceState::Playing, 0.f};
    Record({v, clip->name, p.volume, p.pitch, p.loop, false, _clock});
}

void SilentBackend::PlayOneShot(VoiceId v, const AudioClipPtr& clip, const VoiceParams& p) {
    if (!_voices.count(v) || !clip) return;
    // Keeps its own pitch, so later SetParams calls on the voice do not change when it ends.
    _oneShots.push_back({clip->length(), p.pitch});
    Record({v, clip->name, p.volume, p.pitch, false, true, _clock});
}

void SilentBackend::SetParams(VoiceId v, const VoiceParams& p) {
    if (auto it = _voices.find(v); it != _voices.end()) it->second.params = p;
}

void SilentBackend::Stop(VoiceId v) {
    if (auto it = _voices.find(v); it != _voices.end()) it->second.state = VoiceState::Stopped, it->second.time = 0;
}

void SilentBackend::Pause(VoiceId v) {
    if (auto it = _voices.find(v); it != _voices.end() && it->second.state == VoiceState::Playing)
        it->second.state = VoiceState::Paused;
}

void SilentBackend::Resume(VoiceId v) {
    if (auto it = _voices.find(v); it != _voices.end() && it->second.state == VoiceState::Paused)
        it->second.state = VoiceState::Playing;
}

VoiceState SilentBackend::State(VoiceId v) const {
    auto it = _voices.find(v);
    return it == _voices.end() ? VoiceState::Stopped : it->second.state;
}

float SilentBackend::PlaybackTime(VoiceId v) const {
    auto it = _voices.find(v);
    return it == _voices.end() ? 0.f : it->second.time;
}

VoiceParams SilentBackend::Params(VoiceId v) const {
    auto it = _voices.find(v);
    return it == _voices.end() ? VoiceParams{} : it->second.params;
}

void SilentBackend::Update(float dt) {
    _clock += dt;
    for (auto& [id, voice] : _voices) {
        if (voice.state != VoiceState::Playing || !voice.clip) continue;
        float len = voice.clip->length();
        voice.time += dt * std::max(voice.params.pitch, 0.f);
        if (voice.time < len) continue;
        // Keeps the overshoot so a loop stays in time: a 2 s clip reaching 2.4 s goes on from 0.4
        // s, and a step over several lengths drops them all. A zero-length loop stops instead,
        // which avoids dividing by 0.
        if (voice.params.loop && len > 0) voice.time -= len * float(int(voice.time / len));
        else voice.state = VoiceState::Stopped, voice.time = 0;
    }
    // At pitch 2 a one-shot with 1 s left ends after 0.5 s.
    for (auto& s : _oneShots) s.left -= dt * std::max(s.pitch, 0.f);
    std::erase_if(_oneShots, [](const OneShot& s) { return s.left <= 0; });
}

}  // namespace rs

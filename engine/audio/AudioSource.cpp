/*
 * Drives one backend voice from a component's settings. Awake resolves the clip, OnEnable may play
 * it, and the volume, pitch, loop and mute setters store their value, then send the whole set
 * through Push. Play and PlayOneShot take the voice from _voice.id(), while the other calls ask
 * _voice.current() and leave the backend alone while that is 0.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioListener.h"

#include <algorithm>

namespace rs {

RS_REGISTER(AudioSource)
// The listener has no code of its own; it is registered beside the source every sound needs.
RS_REGISTER(AudioListener)

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::_clipName)
        .Field("volume", &AudioSource::_volume)
        .Field("pitch", &AudioSource::_pitch)
        .Field("loop", &AudioSource::_loop)
        .Field("mute", &AudioSource::_mute)
        .Field("playOnAwake", &AudioSource::_playOnAwake);
}

void AudioSource::Awake() {
    if (!_clipName.empty() && !_clip) _clip = AudioClips::Get(_clipName);
    // Reflect binds the field itself, so a loaded value has not passed setVolume's clamp.
    _volume = std::clamp(_volume, 0.f, 1.f);
}

void AudioSource::OnEnable() {
    if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

VoiceParams AudioSource::Params() const { return {_mute ? 0.f : _volume, _pitch, _loop}; }

// Before the first play there is nothing to update, and Play passes fresh Params() anyway, so
// early setter calls are not lost.
void AudioSource::Push() {
    if (VoiceId v = _voice.current()) Audio::Backend().SetParams(v, Params());
}

void AudioSource::setClip(AudioClipPtr c) {
    Stop();
    _clip = std::move(c);
    // Keeps the reflected name in step with the clip; a null clip empties both.
    _clipName = _clip ? _clip->name : "";
}

void AudioSource::setVolume(float v) {
    _volume = std::clamp(v, 0.f, 1.f);
    Push();
}

void AudioSource::setPitch(float p) {
    _pitch = p;
    Push();
}

void AudioSource::setLoop(bool l) {
    _loop = l;
    Push();
}

void AudioSource::setMute(bool m) {
    _mute = m;
    Push();
}

void AudioSource::Play() {
    if (!_clip) return;
    Audio::Backend().Play(_voice.id(), _clip, Params());
}

void AudioSource::Stop() {
    if (VoiceId v = _voice.current()) Audio::Backend().Stop(v);
}

void AudioSource::Pause() {
    if (VoiceId v = _voice.current()) Audio::Backend().Pause(v);
}

void AudioSource::UnPause() {
    if (VoiceId v = _voice.current()) Audio::Backend().Resume(v);
}

void AudioSource::PlayOneShot(const AudioClipPtr& c, float volumeScale) {
    if (!c) return;
    VoiceParams p = Params();
    // At volume 0.5 a scale of 1.5 gives 0.75; a negative scale counts as 0, and a muted source
    // stays at 0.
    p.volume *= std::max(volumeScale, 0.f);
    p.loop = false;
    Audio::Backend().PlayOneShot(_voice.id(), c, p);
}

bool AudioSource::isPlaying() const {
    VoiceId v = _voice.current();
    return v && Audio::Backend().State(v) == VoiceState::Playing;
}

float AudioSource::time() const {
    VoiceId v = _voice.current();
    return v ? Audio::Backend().PlaybackTime(v) : 0.f;
}

}  // namespace rs

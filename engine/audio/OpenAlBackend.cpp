/*
 * Plays clips through OpenAL, mapping each voice id to a source and each clip id to a buffer. Open
 * sets up the device, context and one-shot pool, and the destructor releases them. Calls on a
 * voice look its source up first, and an unknown id does nothing or reads as stopped at time 0.
 * One-shots run on the shared pool, so stopping or changing the voice that started them does not
 * touch them.
 */
#include "engine/audio/OpenAlBackend.h"

#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace rs {

namespace {
constexpr int kOneShotSources = 24;
// OpenAL rejects a pitch of 0; a nearly stopped sound is what a caller asking for 0 means.
float AlPitch(float p) { return std::clamp(p, 0.01f, 4.f); }
}  // namespace

struct OpenAlBackend::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::unordered_map<VoiceId, ALuint> voices;
    std::unordered_map<std::uint64_t, ALuint> buffers;  // by clip id
    std::vector<ALuint> oneShots;
    std::size_t nextOneShot = 0;
    // Counted up before use, so ids start at 1 and 0 can mean no voice.
    VoiceId next = 0;

    // Uploads a clip once and reuses the buffer for later plays of the same clip id. OpenAL takes
    // the size in bytes: 22050 mono samples are 44100 bytes.
    ALuint Buffer(const AudioClip& clip) {
        if (auto it = buffers.find(clip.id); it != buffers.end()) return it->second;
        ALuint b = 0;
        alGenBuffers(1, &b);
        const auto& samples = clip.samples();
        alBufferData(b, AL_FORMAT_MONO16, samples.data(), ALsizei(samples.size() * sizeof(std::int16_t)),
                     clip.sampleRate);
        buffers[clip.id] = b;
        return b;
    }
    ALuint Source(VoiceId v) const {
        auto it = voices.find(v);
        return it == voices.end() ? 0 : it->second;
    }
    static void Apply(ALuint s, const VoiceParams& p) {
        alSourcef(s, AL_GAIN, std::max(p.volume, 0.f));
        alSourcef(s, AL_PITCH, AlPitch(p.pitch));
        alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    }
};

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open() {
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (!dev) return nullptr;
    ALCcontext* ctx = alcCreateContext(dev, nullptr);
    // A context that exists but cannot be made current still has to be destroyed, and before its
    // device is closed.
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->device = dev;
    impl->context = ctx;
    impl->oneShots.resize(kOneShotSources);
    alGenSources(kOneShotSources, impl->oneShots.data());
    // 2D game sound: sources play at the listener, unattenuated.
    for (ALuint s : impl->oneShots) alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    Log::Info("audio: OpenAL device \"{}\"", alcGetString(dev, ALC_DEVICE_SPECIFIER));
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
}

OpenAlBackend::OpenAlBackend(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

OpenAlBackend::~OpenAlBackend() {
    // Sources go before buffers, because OpenAL will not delete a buffer still attached to a
    // source; both need the context current, so it is released only afterwards.
    for (auto& [id, s] : _impl->voices) alDeleteSources(1, &s);
    alDeleteSources(ALsizei(_impl->oneShots.size()), _impl->oneShots.data());
    for (auto& [id, b] : _impl->buffers) alDeleteBuffers(1, &b);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(_impl->context);
    alcCloseDevice(_impl->device);
}

VoiceId OpenAlBackend::CreateVoice() {
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) return 0;  // out of sources: the voice stays mute
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    VoiceId id = ++_impl->next;
    _impl->voices[id] = s;
    return id;
}

void OpenAlBackend::DestroyVoice(VoiceId v) {
    auto it = _impl->voices.find(v);
    if (it == _impl->voices.end()) return;
    alSourceStop(it->second);
    alDeleteSources(1, &it->second);
    _impl->voices.erase(it);
}

void OpenAlBackend::Play(VoiceId v, const AudioClipPtr& clip, const VoiceParams& p) {
    ALuint s = _impl->Source(v);
    if (!s || !clip) return;
    // OpenAL refuses a new buffer on a playing or paused source, so it is stopped first; playing
    // again therefore restarts the sound.
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, ALint(_impl->Buffer(*clip)));
    Impl::Apply(s, p);
    alSourcePlay(s);
}

void OpenAlBackend::PlayOneShot(VoiceId v, const AudioClipPtr& clip, const VoiceParams& p) {
    if (!_impl->Source(v) || !clip || _impl->oneShots.empty()) return;
    // Prefer a free source; else steal round-robin (the oldest play).
    ALuint s = 0;
    for (ALuint c : _impl->oneShots) {
        ALint st = 0;
        alGetSourcei(c, AL_SOURCE_STATE, &st);
        if (st != AL_PLAYING) {
            s = c;
            break;
        }
    }
    // With all 24 sources busy, the counter walks the pool: steals 0 to 23 take each source in
    // turn and steal 24 wraps to the first.
    if (!s) s = _impl->oneShots[_impl->nextOneShot++ % _impl->oneShots.size()];
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, ALint(_impl->Buffer(*clip)));
    // Looping is forced off, or the one-shot would hold its pool source until stolen.
    Impl::Apply(s, VoiceParams{p.volume, p.pitch, false});
    alSourcePlay(s);
}

void OpenAlBackend::SetParams(VoiceId v, const VoiceParams& p) {
    if (ALuint s = _impl->Source(v)) Impl::Apply(s, p);
}

void OpenAlBackend::Stop(VoiceId v) {
    if (ALuint s = _impl->Source(v)) alSourceStop(s);
}

void OpenAlBackend::Pause(VoiceId v) {
    if (ALuint s = _impl->Source(v); s && State(v) == VoiceState::Playing) alSourcePause(s);
}

void OpenAlBackend::Resume(VoiceId v) {
    // alSourcePlay restarts a source that already plays and starts a stopped one, so just a paused
    // voice may pass.
    if (ALuint s = _impl->Source(v); s && State(v) == VoiceState::Paused) alSourcePlay(s);
}

VoiceState OpenAlBackend::State(VoiceId v) const {
    ALuint s = _impl->Source(v);
    if (!s) return VoiceState::Stopped;
    ALint st = 0;
    alGetSourcei(s, AL_SOURCE_STATE, &st);
    return st == AL_PLAYING ? VoiceState::Playing : st == AL_PAUSED ? VoiceState::Paused : VoiceState::Stopped;
}

float OpenAlBackend::PlaybackTime(VoiceId v) const {
    ALuint s = _impl->Source(v);
    float t = 0;
    if (s) alGetSourcef(s, AL_SEC_OFFSET, &t);
    return t;
}

void OpenAlBackend::SetListenerVolume(float v) { alListenerf(AL_GAIN, std::max(v, 0.f)); }

// OpenAL advances its sources by itself, so there is nothing to step.
void OpenAlBackend::Update(float) {}

}  // namespace rs

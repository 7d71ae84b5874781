/*
 * Holds the engine's current audio backend and swaps it when a device is opened or closed. Every
 * swap goes through Replace, which raises the generation; an AudioVoice remembers the generation
 * its id came from, so an id from an earlier backend is dropped rather than passed to the new one.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/OpenAlBackend.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace rs {
namespace {

struct Service {
    std::unique_ptr<AudioBackend> backend = std::make_unique<SilentBackend>();
    std::uint32_t generation = 1;
    float listener = 1.f;
};

Service& S() { return Engine::Get().service<Service>(); }

// The running engine's service if it has one: a voice freed as its engine goes, or after, finds
// nothing to free.
Service* Existing() {
    Engine* e = Engine::Current();
    return e ? e->findService<Service>() : nullptr;
}

void Replace(std::unique_ptr<AudioBackend> b) {
    Service& s = S();
    s.backend.reset();  // close the old device before a new one opens
    s.backend = std::move(b);
    ++s.generation;
    // The new backend has not heard the stored volume yet; sending it keeps a level set before
    // Init.
    s.backend->SetListenerVolume(s.listener);
}

}  // namespace

void Audio::Init(Mode mode) {
    if (mode == Mode::Auto) {
        const char* drivers = std::getenv("ALSOFT_DRIVERS");
        bool nullDriver = drivers && std::strcmp(drivers, "null") == 0;
        // A null driver is a request for silence, so it skips the warning that a failed open
        // gives.
        if (!nullDriver) {
            if (auto al = OpenAlBackend::Open()) {
                Replace(std::move(al));
                return;
            }
            Log::Warn("audio: no sound device opened; running silent");
        }
    }
    Replace(std::make_unique<SilentBackend>());
}

void Audio::Shutdown() {
    // Reset before Replace, which hands this value to the new backend.
    S().listener = 1.f;
    Replace(std::make_unique<SilentBackend>());
}

AudioBackend& Audio::Backend() { return *S().backend; }

SilentBackend* Audio::Silent() { return dynamic_cast<SilentBackend*>(S().backend.get()); }

std::uint32_t Audio::Generation() { return S().generation; }

void Audio::SetListenerVolume(float volume) {
    S().listener = std::clamp(volume, 0.f, 1.f);
    S().backend->SetListenerVolume(S().listener);
}

float Audio::ListenerVolume() { return S().listener; }

void Audio::Update(float unscaledDt) { S().backend->Update(unscaledDt); }

VoiceId AudioVoice::id() {
    // An id from an older generation is replaced without being destroyed, since its backend is
    // already gone.
    if (_id && _gen == Audio::Generation()) return _id;
    _id = Audio::Backend().CreateVoice();
    _gen = Audio::Generation();
    return _id;
}

VoiceId AudioVoice::current() const {
    Service* s = Existing();
    return s && _gen == s->generation ? _id : 0;
}

void AudioVoice::Release() {
    // An older id could match another object's voice in the current backend, so it is forgotten
    // without a destroy call.
    if (Service* s = Existing(); s && _id && _gen == s->generation) s->backend->DestroyVoice(_id);
    _id = 0;
}

void Audio::Install(Engine& engine) {
    engine.AddHook(Hook::Animators, [] { Audio::Update(Time::unscaledDeltaTime); });
}

}  // namespace rs

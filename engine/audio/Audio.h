#pragma once
// The audio service: one backend per engine. Until Init picks a device, and whenever none opens
// (no sound card, headless runs, ALSOFT_DRIVERS=null, tests), the silent backend is in use; a
// fresh Engine starts silent, at full listener volume, and closes its device when it goes.
#include "engine/audio/AudioBackend.h"

#include <cstdint>

namespace rs {

class Engine;
class SilentBackend;

namespace Audio {

enum class Mode { Auto, Silent };

void Init(Mode mode);  // Auto: OpenAL Soft's default device when one opens
void Shutdown();       // back to a fresh silent backend; voices made before go quiet
AudioBackend& Backend();
SilentBackend* Silent();  // the active backend when it is the silent one, else nullptr
std::uint32_t Generation();  // changes on every Init/Shutdown, so stale voices know

void SetListenerVolume(float volume);  // the listener's global volume, 0..1
float ListenerVolume();
void Update(float unscaledDt);  // once a frame, in real time

// Keeps the backend's clock and housekeeping running once a frame (an Animators hook).
void Install(Engine& engine);
}  // namespace Audio

// A voice owned by one object: created on first use, freed on destruction. Copies start
// without a voice (a cloned source must not share the original's).
class AudioVoice {
public:
    AudioVoice() = default;
    AudioVoice(const AudioVoice&) {}
    AudioVoice& operator=(const AudioVoice&) {
        Release();
        return *this;
    }
    ~AudioVoice() { Release(); }

    VoiceId id();  // the voice in the current backend, made if needed
    VoiceId current() const;  // 0 when there is none (yet)
    void Release();

private:
    VoiceId _id = 0;
    std::uint32_t _gen = 0;
};

}  // namespace rs

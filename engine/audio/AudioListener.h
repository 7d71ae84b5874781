#pragma once
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace rs {

// The listener: its volume scales everything heard (the game's global sound volume).
class AudioListener : public Component {
    RS_COMPONENT(AudioListener)
public:
    static float volume() { return Audio::ListenerVolume(); }
    static void setVolume(float v) { Audio::SetListenerVolume(v); }
};

}  // namespace rs

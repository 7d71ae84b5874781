#pragma once
// AudioSource: plays clips on one voice. The clip is named in scene files ("clip": "HeroRun")
// and synthesized on first use. PlayOneShot layers a clip over whatever plays, at the source's
// volume times `volumeScale`. A disabled source stops.
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/reflect/Reflect.h"

#include <string>

namespace rs {

class AudioSource : public Component {
    RS_COMPONENT(AudioSource)
public:
    static void Reflect(TypeBuilder<AudioSource>& t);

    const AudioClipPtr& clip() const { return _clip; }
    void setClip(AudioClipPtr c);  // stops what plays, as a clip change does
    float volume() const { return _volume; }
    void setVolume(float v);       // clamped to 0..1
    float pitch() const { return _pitch; }
    void setPitch(float p);
    bool loop() const { return _loop; }
    void setLoop(bool l);
    bool mute() const { return _mute; }
    void setMute(bool m);
    bool playOnAwake() const { return _playOnAwake; }

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(const AudioClipPtr& c, float volumeScale = 1.f);
    bool isPlaying() const;
    float time() const;
    VoiceId voice() const { return _voice.current(); }  // 0 before the first play

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    VoiceParams Params() const;
    void Push();

    std::string _clipName;
    AudioClipPtr _clip;
    float _volume = 1.f;
    float _pitch = 1.f;
    bool _loop = false;
    bool _mute = false;
    bool _playOnAwake = true;
    AudioVoice _voice;
};

}  // namespace rs

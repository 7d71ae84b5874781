/*
 * Tests the audio service on the backend that plays nothing but records plays and keeps time.
 * Engine owns the service, so each test starts with a new one, and voices advance when Update is
 * called with a delta. AudioVoice::id() makes a voice in the present backend if there is none,
 * while current() reports 0 in that case.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace rs;

namespace {

// Silent samples will do, since the tests use only name and length. At a rate of 1000, 0.2 s
// becomes 200 samples.
AudioClipPtr Clip(const char* name, float seconds) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->sampleRate = 1000;
    c->setSamples(std::vector<std::int16_t>(std::size_t(seconds * 1000), 0));
    c->id = NextAudioClipId();
    return c;
}

struct SilentFixture : ::testing::Test {
    Engine engine;  // the audio service's owner: each test starts silent
    // Dereferences the result directly, so it may be used only while the silent backend is the
    // active one.
    SilentBackend& silent() { return *Audio::Silent(); }
};

}  // namespace

TEST_F(SilentFixture, RecordsPlaysWithVolumeAndPitch) {
    AudioVoice a, b;
    auto shot = Clip("HeroShoot", 0.2f), run = Clip("HeroRun", 1.f);
    Audio::Backend().Play(a.id(), run, {0.5f, 0.7f, true});
    Audio::Backend().PlayOneShot(b.id(), shot, {0.25f, 1.2f, false});
    ASSERT_EQ(silent().plays().size(), 2u);
    const PlayRecord& p0 = silent().plays()[0];
    EXPECT_EQ(p0.clip, "HeroRun");
    EXPECT_EQ(p0.volume, 0.5f);
    EXPECT_EQ(p0.pitch, 0.7f);
    EXPECT_TRUE(p0.loop);
    EXPECT_FALSE(p0.oneShot);
    const PlayRecord& p1 = silent().plays()[1];
    EXPECT_EQ(p1.clip, "HeroShoot");
    EXPECT_EQ(p1.volume, 0.25f);
    EXPECT_EQ(p1.pitch, 1.2f);
    EXPECT_TRUE(p1.oneShot);
    EXPECT_EQ(p1.voice, b.current());
}

TEST_F(SilentFixture, RecordingKeepsOnlyTheLatestPlays) {
    AudioVoice a;
    auto shot = Clip("HeroShoot", 0.01f);
    const std::size_t total = SilentBackend::kMaxPlays * 3 + 5;
    for (std::size_t i = 0; i < total; ++i) {
        // The volume doubles as a serial number, which lets the checks below tell which plays were
        // kept: the last is total - 1, the oldest total - kMaxPlays.
        Audio::Backend().PlayOneShot(a.id(), shot, {float(i), 1.f, false});
        // 0.02 s outlasts the 0.01 s clip, so one-shots do not pile up and none is left playing at
        // the end.
        Audio::Backend().Update(0.02f);  // the one-shot ends
    }
    EXPECT_EQ(silent().plays().size(), SilentBackend::kMaxPlays);
    EXPECT_EQ(silent().playCount(), total);
    EXPECT_EQ(silent().plays().back().volume, float(total - 1));
    EXPECT_EQ(silent().plays().front().volume, float(total - SilentBackend::kMaxPlays));
    EXPECT_EQ(silent().oneShotsPlaying(), 0u);
}

TEST_F(SilentFixture, VoicesKeepTimeAtTheirPitch) {
    AudioVoice v;
    auto clip = Clip("c", 1.f);
    Audio::Backend().Play(v.id(), clip, {1.f, 2.f, false});
    // Playback time is clip time: 0.3 s at pitch 2 is 0.6 s. The 5 s spent paused must add
    // nothing, or the voice would have run out.
    Audio::Update(0.3f);
    EXPECT_EQ(Audio::Backend().State(v.id()), VoiceState::Playing);
    EXPECT_NEAR(Audio::Backend().PlaybackTime(v.id()), 0.6f, 1e-5f);
    Audio::Backend().Pause(v.id());
    Audio::Update(5.f);
    EXPECT_EQ(Audio::Backend().State(v.id()), VoiceState::Paused);
    Audio::Backend().Resume(v.id());
    Audio::Update(0.25f);  // 0.6 + 0.5 passes the end of a one-second clip
    EXPECT_EQ(Audio::Backend().State(v.id()), VoiceState::Stopped);

    Audio::Backend().Play(v.id(), clip, {1.f, 1.f, true});
    // A looping voice wraps its time: 2.5 s into a one-second clip reads 0.5.
    Audio::Update(2.5f);
    EXPECT_EQ(Audio::Backend().State(v.id()), VoiceState::Playing);
    EXPECT_NEAR(Audio::Backend().PlaybackTime(v.id()), 0.5f, 1e-4f);
}

TEST_F(SilentFixture, ListenerVolumeIsClampedAndSurvivesInit) {
    Audio::SetListenerVolume(1.5f);
    EXPECT_EQ(Audio::ListenerVolume(), 1.f);
    Audio::SetListenerVolume(0.3f);
    // The volume belongs to the service and not to one backend, so a new Init has to hand it on to
    // the backend it sets up.
    Audio::Init(Audio::Mode::Silent);
    EXPECT_EQ(Audio::ListenerVolume(), 0.3f);
    EXPECT_EQ(silent().listenerVolume(), 0.3f);
}

TEST_F(SilentFixture, NullDriverMeansSilent) {
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    Audio::Init(Audio::Mode::Auto);
    EXPECT_NE(Audio::Silent(), nullptr);
    EXPECT_TRUE(Audio::Backend().silent());
}

TEST_F(SilentFixture, VoicesFromAnOldBackendGoQuiet) {
    AudioVoice v;
    VoiceId first = v.id();
    EXPECT_NE(first, 0u);
    // The voice number held by v came from the backend that is now gone, so it must read as 0 and
    // not be taken for a voice of the next one.
    Audio::Shutdown();
    EXPECT_EQ(v.current(), 0u);
    EXPECT_NE(v.id(), 0u);  // a fresh voice in the new backend
    EXPECT_EQ(silent().voiceCount(), 1u);
    AudioVoice copy = v;
    EXPECT_EQ(copy.current(), 0u);  // copies do not share the voice
    // Brings the count to 0 because the copy never made a voice of its own.
    v.Release();
    EXPECT_EQ(silent().voiceCount(), 0u);
}

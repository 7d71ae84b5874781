#include "engine/audio/OpenAlBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace rs;

// Runs against OpenAL Soft's null device (the test environment sets ALSOFT_DRIVERS=null).
TEST(OpenAlBackend, PlaysStopsAndPausesOnTheNullDevice) {
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    auto al = OpenAlBackend::Open();
    if (!al) GTEST_SKIP() << "no OpenAL device, not even the null one";
    auto clip = std::make_shared<AudioClip>();
    clip->name = "tone";
    clip->setSamples(std::vector<std::int16_t>(22050, 1000));
    clip->id = NextAudioClipId();
    VoiceId v = al->CreateVoice();
    ASSERT_NE(v, 0u);
    al->Play(v, clip, {0.5f, 0.f, true});  // pitch 0 is clamped, not an OpenAL error
    EXPECT_EQ(al->State(v), VoiceState::Playing);
    al->Pause(v);
    EXPECT_EQ(al->State(v), VoiceState::Paused);
    al->Resume(v);
    EXPECT_EQ(al->State(v), VoiceState::Playing);
    for (int i = 0; i < 40; ++i) al->PlayOneShot(v, clip, {1.f, 1.f, false});  // more than the pool
    al->Stop(v);
    EXPECT_EQ(al->State(v), VoiceState::Stopped);
    al->DestroyVoice(v);
    EXPECT_EQ(al->State(v), VoiceState::Stopped);
}

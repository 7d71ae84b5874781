/*
 * Checks interstitial adverts from request to close, along with fill rate, offline failure and the
 * settings read from platform.json. Most tests set Adverts::Settings(), hook counters to an
 * InterstitialAd, call LoadAd and step Adverts::Update through Run, so latency and show time pass
 * without real waiting. An advert must have loaded before Show succeeds, and its callbacks come in
 * a later tick, so a Run has to follow Show or CloseOverlay before the counters are read. The last
 * test lets engine frames do the stepping instead.
 */
#include "engine/core/Engine.h"
#include "engine/services/Adverts.h"

#include "TempDataDir.h"

#include <fstream>

namespace rs {
namespace {

class AdvertsTest : public test::TempDataDir {
protected:
    // Runs the service for `seconds` in 1/60 s ticks.
    static void Run(float seconds) {
        // Adding 0.5 rounds to the nearest tick: 0.4 s gives 24 ticks and 1/60 s gives one. Plain
        // truncation could lose a tick to float error.
        for (int i = 0; i < int(seconds * 60.0f + 0.5f); ++i) Adverts::Update(1.0f / 60.0f);
    }
    void WriteSettings(const std::string& text) { std::ofstream(dir + "/platform.json") << text; }
};

TEST_F(AdvertsTest, LoadsAfterLatencyShowsForItsTimeThenCloses) {
    Adverts::Settings().latency = 0.5f;
    Adverts::Settings().showSeconds = 2.0f;
    InterstitialAd ad("unit");
    int loaded = 0, opened = 0, closed = 0;
    ad.OnAdLoaded += [&] { ++loaded; };
    ad.OnAdOpening += [&] { ++opened; };
    ad.OnAdClosed += [&] { ++closed; };
    ad.LoadAd();
    // 24 ticks make 0.4 s, short of the 0.5 s latency; the 12 after them bring it to 0.6 s.
    Run(0.4f);
    EXPECT_FALSE(ad.IsLoaded());
    Run(0.2f);
    ASSERT_TRUE(ad.IsLoaded());
    EXPECT_EQ(loaded, 1);
    ASSERT_TRUE(ad.Show());
    EXPECT_EQ(opened, 0) << "notifications come from the loop, not from inside Show";
    Run(0.1f);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(Adverts::CurrentOverlay().visible);
    EXPECT_EQ(Adverts::CurrentOverlay().adUnitId, "unit");
    // With the 0.1 s already run the overlay has been up about 1.9 s of its 2 s; the next 0.2 s
    // carries it past the end.
    Run(1.8f);
    EXPECT_EQ(closed, 0);
    Run(0.2f);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Adverts::CurrentOverlay().visible);
    EXPECT_FALSE(ad.IsLoaded()) << "a shown advert is spent";
    EXPECT_FALSE(ad.Show());
}

TEST_F(AdvertsTest, CloseButtonEndsTheOverlayEarly) {
    Adverts::Settings().latency = 0;
    InterstitialAd ad("unit");
    int closed = 0;
    ad.OnAdClosed += [&] { ++closed; };
    ad.LoadAd();
    Run(1.0f / 60.0f);
    ASSERT_TRUE(ad.Show());
    Run(0.1f);
    Adverts::CloseOverlay();
    // One tick is enough to deliver the close that CloseOverlay asked for.
    Run(1.0f / 60.0f);
    EXPECT_EQ(closed, 1);
}

TEST_F(AdvertsTest, FillRateIsAnExactRepeatablePattern) {
    struct Row {
        float fill;
        int filledOfTen;
    };
    for (Row r : {Row{1.0f, 10}, Row{0.0f, 0}, Row{0.5f, 5}, Row{0.3f, 3}}) {
        // A fresh run for each row, so the fill pattern starts from its beginning and not where
        // the last row left it.
        Relaunch();
        Adverts::Settings().fill = r.fill;
        Adverts::Settings().latency = 0;
        int filled = 0, failed = 0;
        // The count must be exact: a fill of 0.3 gives 3 loads and 7 failures in ten requests,
        // which a random draw could not promise.
        for (int i = 0; i < 10; ++i) {
            InterstitialAd ad("u");
            ad.OnAdFailedToLoad += [&](const std::string& why) {
                EXPECT_EQ(why, "no fill");
                ++failed;
            };
            ad.LoadAd();
            Run(1.0f / 60.0f);
            filled += ad.IsLoaded();
        }
        EXPECT_EQ(filled, r.filledOfTen) << "fill " << r.fill;
        EXPECT_EQ(failed, 10 - r.filledOfTen);
    }
}

TEST_F(AdvertsTest, OfflineFailsEveryRequestAndShowDoesNothing) {
    Adverts::Settings().offline = true;
    Adverts::Settings().latency = 0.1f;
    InterstitialAd ad("u");
    std::string reason;
    ad.OnAdFailedToLoad += [&](const std::string& why) { reason = why; };
    ad.LoadAd();
    Run(0.2f);
    EXPECT_EQ(reason, "offline");
    EXPECT_FALSE(ad.Show());
    EXPECT_FALSE(Adverts::CurrentOverlay().visible);
}

TEST_F(AdvertsTest, DestroyedAdvertDeliversNothingAndDropsItsOverlay) {
    Adverts::Settings().latency = 0;
    int closed = 0;
    {
        // The advert goes out of scope while its overlay is up, and the overlay must be gone
        // before another tick runs. The counter sits outside the block because the handler holds a
        // reference to it.
        InterstitialAd ad("u");
        ad.OnAdClosed += [&] { ++closed; };
        ad.LoadAd();
        Run(1.0f / 60.0f);
        ASSERT_TRUE(ad.Show());
    }
    EXPECT_FALSE(Adverts::CurrentOverlay().visible);
    Run(3.0f);
    EXPECT_EQ(closed, 0);
}

TEST_F(AdvertsTest, SettingsFileGivesUnitsAndRates) {
    WriteSettings(R"({"adverts": {"fill": 0.25, "latency": 1.5, "offline": true, "show_seconds": 3,
                     "units": {"level": "L-1", "start": "S-1"}}})");
    Adverts::Initialize();
    EXPECT_FLOAT_EQ(Adverts::Settings().fill, 0.25f);
    EXPECT_FLOAT_EQ(Adverts::Settings().latency, 1.5f);
    EXPECT_TRUE(Adverts::Settings().offline);
    EXPECT_FLOAT_EQ(Adverts::Settings().showSeconds, 3.0f);
    EXPECT_EQ(Adverts::Settings().levelUnitId, "L-1");
    EXPECT_EQ(Adverts::Settings().startUnitId, "S-1");
    WriteSettings(R"({"adverts": {"fill": 0.5}})");
    Adverts::Initialize();
    EXPECT_FLOAT_EQ(Adverts::Settings().fill, 0.25f) << "read once a run";
}

TEST_F(AdvertsTest, MalformedSettingsFallBackToDefaults) {
    for (const char* text : {"{\"adverts\": {\"fill\": }", R"({"adverts": {"fill": "lots"}})"}) {
        Relaunch();
        WriteSettings(text);
        // A value that is neither in the file nor the default, so reading 1.0 afterwards proves
        // that Initialize put the default back. The first text is broken JSON, the second is valid
        // JSON with a string where a number belongs.
        Adverts::Settings().fill = 0.1f;
        Adverts::Initialize();
        EXPECT_FLOAT_EQ(Adverts::Settings().fill, 1.0f) << text;
        EXPECT_EQ(Adverts::Settings().levelUnitId, AdvertSettings{}.levelUnitId);
    }
}

TEST_F(AdvertsTest, RunningEngineDrivesTheServiceOnItsMainLoop) {
    Adverts::Settings().latency = 0.1f;
    InterstitialAd ad("u");
    ad.LoadAd();
    for (int i = 0; i < 12; ++i) engine->Frame(1.0f / 60.0f);
    EXPECT_TRUE(ad.IsLoaded());
    // A second advert must not add a second hook: the latency would halve.
    InterstitialAd other("v");
    // Three frames are 0.05 s, half the latency. Ticked twice a frame they would come to about 0.1
    // s and the advert could already be loaded.
    other.LoadAd();
    for (int i = 0; i < 3; ++i) engine->Frame(1.0f / 60.0f);
    EXPECT_FALSE(other.IsLoaded());
}

}  // namespace
}  // namespace rs

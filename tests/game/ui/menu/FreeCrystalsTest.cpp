// The start screen's free crystals: an advert at most once every two minutes, on the local clock.
#include "MenuFixture.h"

namespace rs::test {
namespace {

const std::string BUTTON = "Canvas/StartUI/FreeCrystals";
const std::string LABEL = "Canvas/StartUI/FreeCrystals/Label";
const std::string GLOW = "Canvas/StartUI/FreeCrystals/Glow";

class FreeCrystals : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // A fixed start keeps the labels predictable. The LL suffix makes the multiplication run
        // in 64 bits, as the product is far too large for 32.
        now = DateTime{DateTime::UnixEpochTicks + 1'800'000'000LL * DateTime::TicksPerSecond, DateTime::Kind::Local};
        // Needs the menu that the base SetUp builds.
        UseClock();
    }
    // The screen's clock is ours: it reads `now`.
    void UseClock() {
        // The function reads the member on each call, so Advance works without installing the
        // clock again.
        Get<StartUI>("Canvas/StartUI")->Clock = [this] { return now; };
    }
    // The cast comes after the multiplication, so half seconds such as 89.5 are kept.
    void Advance(double seconds) { now.ticks += std::int64_t(seconds * DateTime::TicksPerSecond); }
    // A relaunch with our clock in place before the screen starts.
    void RelaunchWithClock() {
        // The new screen does not inherit the replaced clock, and one put in after the start would
        // come too late for its first reading.
        Relaunch([this] { UseClock(); });
    }
    // Frames pass while the advert shows, but `now` stands still, so the wait starts with its full
    // two minutes.
    void TakeOffer() {
        Click(BUTTON);  // the advert is loaded (no latency) and shows for a second
        Seconds(1.2f);
    }
    DateTime now;
};

TEST_F(FreeCrystals, FirstStartOffersThemAtOnce) {
    EXPECT_EQ(TextOf(LABEL), "Get 100");
    EXPECT_TRUE(Shown(GLOW));
}

TEST_F(FreeCrystals, TheAdvertCoversTheMenuAndTakesItsTapsUntilItCloses) {
    // Read before the advert opens, so the same point can be tested while it is covered and again
    // when it is free.
    glm::vec2 button = Get<RectLayout>(BUTTON)->screenRect().center();
    Click(BUTTON);
    Frame();
    ASSERT_TRUE(Adverts::CurrentOverlay().visible);
    EXPECT_TRUE(Shown("Advert/Screen"));
    EXPECT_EQ(TextOf("Advert/Screen/Time"), "Closes in 1 s");
    GameObject* hit = EventSystem::RaycastUi(button);
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit->transform().IsChildOf(Object("Advert")->transform())) << hit->name() << " takes the tap";
    EXPECT_EQ(Player().CountUsualCrystals(), 1000) << "paid when the advert closes, not before";
    Seconds(1.2f);
    EXPECT_FALSE(Shown("Advert/Screen"));
    EXPECT_EQ(Player().CountUsualCrystals(), 1100);
    EXPECT_NE(EventSystem::RaycastUi(button), nullptr);
    EXPECT_FALSE(EventSystem::RaycastUi(button)->transform().IsChildOf(Object("Advert")->transform()));
}

TEST_F(FreeCrystals, RewardPaysOnceThenWaitsTwoMinutes) {
    TakeOffer();
    EXPECT_EQ(Player().CountUsualCrystals(), 1100);
    EXPECT_EQ(Serializator::DeSerializeData(DataName::CountCrystals), 1100);
    EXPECT_EQ(TextOf(LABEL), "2 m : 0 s");
    // During the wait the button has no handler at all, so a press cannot reach the reward.
    EXPECT_EQ(Get<Button>(BUTTON)->onClick.Count(), 0u);

    // Pressing during the wait does nothing.
    Click(BUTTON);
    Seconds(1.2f);
    EXPECT_EQ(Player().CountUsualCrystals(), 1100);

    Advance(30);
    // Runs a little over a second of frames, enough for the label to pick up the moved clock. This
    // does not move `now` itself.
    Seconds(1.05f);
    // 120 - 30 = 90 s are left.
    EXPECT_EQ(TextOf(LABEL), "1 m : 30 s");
    EXPECT_FALSE(Shown(GLOW));
    Advance(89.5);  // 119.5 s after the reward
    Seconds(1.05f);
    // Half a second is left and is rounded down, so the label shows zero while the offer is still
    // closed.
    EXPECT_EQ(TextOf(LABEL), "0 m : 0 s");
    // Brings the total to exactly 120 s, which already counts as the end of the wait.
    Advance(0.5);
    Seconds(1.05f);
    EXPECT_EQ(TextOf(LABEL), "Get 100");
    EXPECT_TRUE(Shown(GLOW));
    TakeOffer();
    EXPECT_EQ(Player().CountUsualCrystals(), 1200);
}

TEST_F(FreeCrystals, TheWaitSurvivesClosingTheApplication) {
    TakeOffer();
    Advance(60);
    RelaunchWithClock();
    // 120 - 60 = 60 s are left, so the time of the reward must have been saved.
    EXPECT_EQ(TextOf(LABEL), "1 m : 0 s");
    EXPECT_FALSE(Shown(GLOW));
    Click(BUTTON);
    Seconds(1.2f);
    EXPECT_EQ(Player().CountUsualCrystals(), 1100);
    Advance(60);
    RelaunchWithClock();
    EXPECT_EQ(TextOf(LABEL), "Get 100");
}

TEST_F(FreeCrystals, AClockSetBackDoesNotStretchTheWait) {
    TakeOffer();
    Advance(-3600);  // daylight saving ended
    Seconds(1.05f);
    // The elapsed time is negative here. Taken as it is, it would make the wait 120 + 3600 = 3720
    // s, so a reward in the future opens the offer.
    EXPECT_EQ(TextOf(LABEL), "Get 100");
}

TEST_F(FreeCrystals, NoAdvertLoadedTellsThePlayerAndPaysNothing) {
    WritePlatform(R"({"adverts": {"latency": 0, "offline": true}})");
    // The new settings take effect with the relaunch.
    RelaunchWithClock();
    Frames(2);
    Click(BUTTON);
    EXPECT_EQ(Notification(), "The ad is not loaded. Connect to the internet and retry");
    Seconds(2);
    EXPECT_EQ(Player().CountUsualCrystals(), 1000);
    // The offer stays open with a fresh request, so a later press can still pay.
    EXPECT_EQ(TextOf(LABEL), "Get 100");
    // Exactly one handler: none would close the offer, and a second one would handle each press
    // twice.
    EXPECT_EQ(Get<Button>(BUTTON)->onClick.Count(), 1u);
}

TEST_F(FreeCrystals, TheAdvertUnitIsASetting) {
    // Two different names, so that a mix-up of the units would show.
    WritePlatform(R"({"adverts": {"latency": 0, "units": {"level": "unit/level", "start": "unit/start"}}})");
    RelaunchWithClock();
    auto* screen = Get<StartUI>("Canvas/StartUI");
    ASSERT_TRUE(screen->_add);
    EXPECT_EQ(screen->_add->adUnitId(), "unit/start");
}

// ---- the crystal counter -----------------------------------------------------------------------

TEST_F(FreeCrystals, CounterStepsToTheNewTotalUpAndDown) {
    const std::string value = "Canvas/StartUI/Crystals/Value";
    EXPECT_EQ(TextOf(value), "1000");
    Player().AddUsualCrystals(100);
    std::vector<std::string> seen;
    // Collects each new value once. In steps of ten from 1010 to 1100 that makes ten values, the
    // least the check below accepts.
    for (int i = 0; i < 40; ++i) {
        Frame();
        if (seen.empty() || seen.back() != TextOf(value)) seen.push_back(TextOf(value));
    }
    ASSERT_GE(seen.size(), 10u);
    EXPECT_EQ(seen.front(), "1010");
    EXPECT_EQ(seen.back(), "1100");
    // 1100 - 1095 leaves 5, so the counter has to land exactly on a total that is no multiple of
    // ten.
    ASSERT_TRUE(Player().SpendUsualCrystals(1095));
    Seconds(1);
    EXPECT_EQ(TextOf(value), "5");
    // A change smaller than ten still arrives.
    Player().AddUsualCrystals(3);
    Seconds(0.5f);
    EXPECT_EQ(TextOf(value), "8");
}

TEST_F(FreeCrystals, ARewardWhileCountingEndsOnTheNewTotal) {
    const std::string value = "Canvas/StartUI/Crystals/Value";
    Player().AddUsualCrystals(500);
    // The second reward has to arrive while the count towards 1500 is still running, or the test
    // would show nothing new.
    Frames(5);  // part way
    Player().AddUsualCrystals(100);
    Seconds(1.5f);
    EXPECT_EQ(TextOf(value), "1600");
    // The number behind the label is checked too, since the next count starts from it.
    EXPECT_EQ(Get<StartUI>("Canvas/StartUI")->_counter, 1600);
}

}  // namespace
}  // namespace rs::test

// The HUD of a run: lives, purse totals, shield control and countdowns, banners, double taps.
#include "LevelUiFixture.h"

#include "game/level/Shield.h"
#include "game/ui/level/DoubleClickController.h"

namespace rs::test {
namespace {

// Runs a mini level and checks what the HUD shows after each change. Changes arrive by three
// routes: contacts that hurt the hero, the player record's purse and achievement events, and
// direct calls on the interface. StartLevel has to come first, since it builds the level and sets
// the interface pointer the checks use. Time moves only as frames are run, sixty to the second, so
// timed checks sit just before and just after the expected moment. The countdown text and the
// double tap controller are tested without a level.
TEST_F(LevelUiFixture, LivesStartAsTheHerosCountAndFollowDamageAndHearts) {
    StartLevel();
    EXPECT_EQ(TextOf("HUD/Lifes/Count"), "3") << "START is replaced before the first frame";
    auto* bar = Find("HUD/Lifes/Bar")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(bar->value, 1);
    Touch("EnemyBullet");
    EXPECT_EQ(TextOf("HUD/Lifes/Count"), "2");
    EXPECT_TRUE(ui->FlashRunning());
    EXPECT_TRUE(Shown("DamageEffect"));
    Seconds(1);
    EXPECT_FALSE(ui->FlashRunning()) << "four steps up, ten down";
    Touch("EnemyBullet");
    EXPECT_EQ(TextOf("HUD/Lifes/Count"), "1");
    // Three lives are a full bar, so one life left is a third of it.
    EXPECT_NEAR(bar->value, 1.0f / 3, 1e-5);
    Seconds(1);
    EXPECT_TRUE(Shown("DamageEffect")) << "one life left: the warning stays on";
    float reported = -1;
    // Listens to the same report the bar is fed from, so the bar is compared with the fraction
    // actually sent and not with one worked out here.
    level().HeroDestroyer()->AddHealthAction += [&](int, float fraction) { reported = fraction; };
    level().HeroDestroyer()->AddLifes(1);
    EXPECT_EQ(TextOf("HUD/Lifes/Count"), "2");
    EXPECT_FLOAT_EQ(bar->value, reported) << "the bar shows the fraction the hero reports";
    EXPECT_FALSE(Shown("DamageEffect")) << "a heart stops the warning";
}

TEST_F(LevelUiFixture, DeathShowsZeroLivesNotANegativeCount) {
    StartLevel();
    // This contact costs fifty lives against the three the hero has, so a plain subtraction would
    // show -47.
    Touch("Dead");
    EXPECT_EQ(TextOf("HUD/Lifes/Count"), "0");
}

TEST_F(LevelUiFixture, PurseTotalsFollowPickupsAndSpending) {
    StartLevel();
    PlayerData& p = PlayerData::GetPlayerData();
    // Labels are compared with the purse itself and not with fixed numbers, so the test doesn't
    // depend on what the record holds at the start.
    EXPECT_EQ(TextOf("HUD/Crystals/Count"), std::to_string(p.CountUsualCrystals()));
    p.AddUsualCrystals(7);
    EXPECT_EQ(TextOf("HUD/Crystals/Count"), std::to_string(p.CountUsualCrystals()));
    p.AddElectroCrystal(2);
    EXPECT_EQ(TextOf("HUD/Electro/Count"), std::to_string(p.CountElectroCrystals()));
    ASSERT_TRUE(p.SpendElectroCrystals(1));
    EXPECT_EQ(TextOf("HUD/Electro/Count"), std::to_string(p.CountElectroCrystals()));
    ASSERT_TRUE(p.SpendUsualCrystals(3));
    EXPECT_EQ(TextOf("HUD/Crystals/Count"), std::to_string(p.CountUsualCrystals()));
    // A pickup on the road goes into the purse and the label follows.
    int before = p.CountUsualCrystals();
    // Placed four units ahead of the hero and half a unit up, in the path of the run; two seconds
    // is the limit for reaching it, not the expected time.
    Put("Crystal", hero().transform().position() + glm::vec3(0, 0.5f, 4));
    ASSERT_TRUE(RunUntil([&] { return p.CountUsualCrystals() == before + 1; }, 2));
    EXPECT_EQ(TextOf("HUD/Crystals/Count"), std::to_string(before + 1));
}

TEST_F(LevelUiFixture, ALeftSceneLeavesNothingSubscribedToThePlayerRecord) {
    StartLevel();
    PlayerData& p = PlayerData::GetPlayerData();
    // The frame after this lets the destruction finish, so the events below are raised when the
    // interface is really gone.
    Destroy(&ui->gameObject());
    Frames(1);
    // Under the address sanitizer a stale handler would be a use after free; here it must simply run.
    p.AddUsualCrystals(5);
    p.AddElectroCrystal(1);
    p.AchieveDoneAction.Invoke("Killer", 10);
    SUCCEED();
}

// ---- the shield control --------------------------------------------------------------------

struct ShieldRow {
    int answer;            // what the level's shield request returns
    const char* banner;    // "" for none
    // Also tells whether the shield effect is expected, as the two are checked to go together.
    bool countdown;
};

class ShieldControl : public LevelUiFixture, public ::testing::WithParamInterface<ShieldRow> {};

TEST_P(ShieldControl, DoubleTapActsOnTheAnswer) {
    StartLevel();
    // Replaces the level's shield request with a stub that returns the row's answer, so no
    // crystals or real shield are involved.
    ui->SetShieldModeEvent([answer = GetParam().answer] { return answer; }, 4);
    auto* control = Find("HUD/Shield/Control")->GetComponent<DoubleClickController>();
    control->Tap(10.0);
    // 0.2 seconds after the first tap, inside the 0.3 allowed, so the two make one double tap and
    // the request runs.
    control->Tap(10.2);
    // Looks at the first character of the banner: an empty string starts with the terminator,
    // which means no notification may be out.
    EXPECT_EQ(ui->NotificationOut(), *GetParam().banner != 0);
    if (*GetParam().banner) {
        EXPECT_EQ(TextOf("Notification/Text"), GetParam().banner);
    }
    EXPECT_EQ(ui->ShieldCountdownShowing(), GetParam().countdown);
    EXPECT_EQ(ui->ShieldEffectInUse(), GetParam().countdown);
}

// Answers 0 and 1 only raise a banner and -1 starts the countdown and the effect. The 7 is an
// answer with no meaning of its own, which must do nothing at all.
INSTANTIATE_TEST_SUITE_P(Answers, ShieldControl,
                         ::testing::Values(ShieldRow{0, "Shield is using", false}, ShieldRow{1, "No enought crystals", false},
                                           ShieldRow{-1, "", true}, ShieldRow{7, "", false}),
                         [](const auto& info) {
                             // Test names can't hold a minus sign, so -1 becomes AnswerMinus1.
                             int a = info.param.answer;
                             return "Answer" + std::string(a < 0 ? "Minus" : "") + std::to_string(a < 0 ? -a : a);
                         });

TEST_F(LevelUiFixture, DoubleTapOnTheRealControlSpendsAnElectroCrystal) {
    StartLevel();
    PlayerData& p = PlayerData::GetPlayerData();
    p.AddElectroCrystal(1);
    // Read after the crystal is added, so the double tap must take exactly one from this number.
    int electro = p.CountElectroCrystals();
    auto* control = Find("HUD/Shield/Control")->GetComponent<DoubleClickController>();
    control->Tap(20.0);
    control->Tap(20.1);
    EXPECT_TRUE(level().HeroShield()->ShieldIsActive());
    EXPECT_EQ(p.CountElectroCrystals(), electro - 1);
    EXPECT_EQ(TextOf("HUD/Electro/Count"), std::to_string(electro - 1));
    EXPECT_TRUE(Shown("HUD/Shield/Ring"));
}

TEST_F(LevelUiFixture, ShieldCountdownCountsDownInTenthsAndAPickupRefillsIt) {
    StartLevel();
    ui->ShowShieldTime(5);
    EXPECT_EQ(TextOf("HUD/Shield/Time"), "5");
    std::vector<std::string> seen{"5"};
    // Collects each new text once, however many frames it stays. From 5 down to 3.9 is eleven
    // ticks of a tenth, about 1.1 seconds, so twelve texts fit well within the 120 frames allowed.
    for (int i = 0; i < 120 && seen.size() < 12; ++i) {
        Frames(1);
        std::string t = TextOf("HUD/Shield/Time");
        if (seen.empty() || seen.back() != t) seen.push_back(t);
    }
    ASSERT_GE(seen.size(), 12u);
    EXPECT_EQ(seen[1], "4.9");
    // Ten ticks below 5. The opening text is a bare 5, but ticks keep their decimal even on whole
    // numbers.
    EXPECT_EQ(seen[10], "4.0") << "never a bare 4";
    float fill = ui->ShieldFill();
    EXPECT_LT(fill, 0.9f);
    // The ring is measured against the new time, so it's full at 4 seconds although the countdown
    // began at 5.
    ui->ShowShieldTime(4);
    EXPECT_FLOAT_EQ(ui->ShieldFill(), 1) << "a second pickup fills the ring at once";
    EXPECT_NE(TextOf("HUD/Shield/Time"), "4") << "the text changes at the next tick";
    ASSERT_TRUE(RunUntil([&] { return !ui->ShieldCountdownShowing(); }, 10));
    EXPECT_FALSE(Shown("HUD/Shield/Ring"));
    EXPECT_FALSE(Shown("HUD/Shield/Time"));
}

TEST(CountdownText, RoundsToOneDecimalAndNeverGoesNegative) {
    // The rows cover rounding both ways (4.04 down and 3.96 up, both to 4.0), the half step at
    // 0.05, and a time just past the end, where -0.1 is held at 0.0.
    struct Row {
        float in;
        const char* out;
    } rows[] = {{4.9f, "4.9"}, {4.0f, "4.0"}, {4.04f, "4.0"}, {3.96f, "4.0"}, {0.05f, "0.1"}, {0.0f, "0.0"},
                {-0.1f, "0.0"}, {12.0f, "12.0"}};
    for (const Row& r : rows) EXPECT_EQ(CountdownText(r.in), r.out) << r.in;
    // The other formatter drops the decimals of a whole number, unlike the countdown's.
    EXPECT_EQ(DefaultNumberText(5), "5");
    EXPECT_EQ(DefaultNumberText(4.5f), "4.5");
}

TEST_F(LevelUiFixture, SecondRate2XPickupRefillsTheRingThatThenEmptiesAtTheNormalRate) {
    StartLevel();
    ui->Show2XTime(5);
    Seconds(2);
    // Kept as the yardstick for the second run. At least a tenth of the ring has drained by now,
    // so a second tick chain draining twice as fast would miss this value by more than the 0.05
    // allowed.
    float mid = ui->X2Fill();
    EXPECT_LT(mid, 0.9f);
    ui->Show2XTime(5);
    EXPECT_FLOAT_EQ(ui->X2Fill(), 1);
    EXPECT_TRUE(Shown("HUD/Rate2X"));
    Seconds(2);
    EXPECT_NEAR(ui->X2Fill(), mid, 0.05f) << "one tick chain, not two";
    ASSERT_TRUE(RunUntil([&] { return !ui->X2CountdownShowing(); }, 10));
    EXPECT_FALSE(Shown("HUD/Rate2X"));
}

TEST_F(LevelUiFixture, ASecondShieldEffectKeepsTheImageUntilItsOwnEnd) {
    StartLevel();
    ui->ShowShieldEffect(1);
    Seconds(0.5f);
    ui->ShowShieldEffect(1);
    // Now 1.3 seconds in: the first effect's end at 1.0 has passed and must not have hidden the
    // image, which belongs to the second until 1.5. The next check is at 1.7.
    Seconds(0.8f);
    EXPECT_TRUE(Shown("ShieldEffect"));
    Seconds(0.4f);
    EXPECT_FALSE(Shown("ShieldEffect"));
}

TEST_F(LevelUiFixture, FrameRateLabelFollowsTheSettingAndShowsEvenRates) {
    StartLevel();
    ui->ShowFps(true);
    Frames(2);
    EXPECT_TRUE(Shown("HUD/Fps"));
    EXPECT_EQ(TextOf("HUD/Fps"), "FPS:60");
    ui->ShowFps(false);
    EXPECT_FALSE(Shown("HUD/Fps"));
}

TEST_F(LevelUiFixture, UpgradeHintShowsAndLeadsToTheUpgradeScreen) {
    StartLevel();
    EXPECT_FALSE(Shown("HUD/Upgrade"));
    ui->ShowUpgradeAbility();
    ui->ShowUpgradeAbility();  // a second offer adds no second listener
    ASSERT_TRUE(Shown("HUD/Upgrade/UpgradeButton"));
    ASSERT_TRUE(EventSystem::ClickPath("UI/HUD/Upgrade/UpgradeButton"));
    // The click only records the wish and queues the scene load, so both are checked without
    // running another frame.
    EXPECT_TRUE(Level::NeedUpgrade());
    EXPECT_TRUE(SceneManager::LoadPending());
}

// ---- banners -------------------------------------------------------------------------------

struct BannerRow {
    const char* name;
    std::vector<std::pair<float, float>> calls;  // (at seconds, time)
    // Counted in seconds from the start of the test, like the call times, and not from the last
    // call.
    float stillOutAt;
    float freeAt;
    const char* text;  // shown at the end
};

class Banners : public LevelUiFixture, public ::testing::WithParamInterface<BannerRow> {};

TEST_P(Banners, ReplaceTheTextAndLeaveOnTheFirstSchedule) {
    StartLevel();
    const BannerRow& row = GetParam();
    float t = 0;
    // Turns a time counted from the start into the frames still to run, so the times within a row
    // must never go down.
    auto advanceTo = [&](float at) {
        Seconds(at - t);
        t = at;
    };
    int n = 0;
    for (auto [at, time] : row.calls) {
        advanceTo(at);
        ui->ShowNotification("message " + std::to_string(++n), time);
    }
    EXPECT_EQ(TextOf("Notification/Text"), row.text);
    advanceTo(row.stillOutAt);
    EXPECT_TRUE(ui->NotificationOut());
    EXPECT_TRUE(Shown("Notification"));
    advanceTo(row.freeAt);
    EXPECT_FALSE(ui->NotificationOut());
    EXPECT_FALSE(Shown("Notification"));
}

// In the first row the calls come at 0 for 3 seconds and at 1 for 5. The banner is still out at
// 3.4 and gone by 3.6, so it leaves about half a second after the first call's 3 seconds; the
// second call changes the text but not the leaving time. A zero time still keeps the banner out
// for that last half second.
INSTANTIATE_TEST_SUITE_P(Notification, Banners, ::testing::Values(
    BannerRow{"second replaces first", {{0, 3}, {1, 5}}, 3.4f, 3.6f, "message 2"},
    BannerRow{"zero time", {{0, 0}}, 0.3f, 0.6f, "message 1"},
    BannerRow{"one", {{0, 2}}, 2.4f, 2.6f, "message 1"}),
    [](const auto& info) {
        // Test names allow letters, digits and underscores only, so "second replaces first"
        // becomes second_replaces_first. The cast matters because isalnum is undefined for
        // negative char values.
        std::string s = info.param.name;
        for (char& c : s) if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return s;
    });

TEST_F(LevelUiFixture, NotificationBannerSlidesToItsShownPlaceAndBack) {
    StartLevel();
    // Read before the banner is called, as this is the place it must return to exactly.
    glm::vec2 rest = PlaceOf("Notification");
    ui->ShowNotification("hi", 1);
    Seconds(0.6f);
    EXPECT_EQ(PlaceOf("Notification"), PlaceOf("NotificationShown"));
    // 1.6 seconds in all: one second of showing and the slide back are both over.
    Seconds(1.0f);
    EXPECT_EQ(PlaceOf("Notification"), rest);
}

TEST_F(LevelUiFixture, TwoAchievementsKeepTheFirstRewardAndLeaveAfterTwoSeconds) {
    StartLevel();
    PlayerData::GetPlayerData().AchieveDoneAction.Invoke("Kill 10 enemies", 50);
    PlayerData::GetPlayerData().AchieveDoneAction.Invoke("Use the shield 3 times", 80);
    EXPECT_EQ(TextOf("Achieve/Text"), "Use the shield 3 times");
    EXPECT_EQ(TextOf("Achieve/Price/Value"), "50");
    // The banner is still out at 2.4 seconds and gone at 2.6: two seconds of showing plus about
    // half a second to leave.
    Seconds(2.4f);
    EXPECT_TRUE(ui->AchieveOut());
    Seconds(0.2f);
    EXPECT_FALSE(ui->AchieveOut());
    EXPECT_FALSE(Shown("Achieve"));
}

TEST_F(LevelUiFixture, AContinueDoesNotDoubleTheAchievementBanner) {
    StartLevel();
    Seconds(1);
    Touch("Dead");
    Frames(1);
    // Kept only to be compared with the level's current hero, which tells when the continue has
    // put a new one in place; it's never dereferenced.
    GameObject* first = level().Hero();
    ASSERT_TRUE(EventSystem::ClickPath("UI/Death/Continue"));
    ASSERT_TRUE(RunUntil([&] { return level().Hero() != first; }, 5));
    // One subscription: the banner takes the first text, and a second call replaces it.
    PlayerData::GetPlayerData().AchieveDoneAction.Invoke("A", 1);
    EXPECT_EQ(TextOf("Achieve/Text"), "A");
    EXPECT_EQ(TextOf("Achieve/Price/Value"), "1");
}

// ---- double taps ---------------------------------------------------------------------------

TEST(DoubleClick, TwoTapsWithinThreeTenthsMakeOneDoubleTap) {
    // The first row sits on the limit: in double arithmetic 1.3 - 1.0 comes out a hair above 0.3
    // and must still count, while 0.301 must not. Four quick taps make two separate pairs, not
    // three overlapping ones.
    struct Row {
        std::vector<double> taps;
        int doubles;
    } rows[] = {
        {{1.0, 1.3}, 1},
        {{1.0, 1.301}, 0},
        {{1.0, 1.1, 1.2}, 1},  // the third tap cannot pair with the used-up second
        {{1.0, 1.1, 1.2, 1.3}, 2},
        {{1.0}, 0},
    };
    for (const Row& r : rows) {
        // A new engine and controller for each row, so a tap left unpaired in one row can't pair
        // with the first tap of the next.
        Engine engine;
        GameObject* go = GameObject::Create("Control");
        auto* c = go->AddComponent<DoubleClickController>();
        int doubles = 0;
        c->DoubleClickAction += [&] { ++doubles; };
        for (double t : r.taps) c->Tap(t);
        EXPECT_EQ(doubles, r.doubles) << r.taps.size() << " taps";
    }
}

}  // namespace
}  // namespace rs::test

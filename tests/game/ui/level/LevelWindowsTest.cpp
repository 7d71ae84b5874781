// The level's windows as a state machine: pause, death board, continue, result, loading.
#include "LevelUiFixture.h"

#include "engine/anim/ClipPlayer.h"
#include "game/level/Shield.h"

namespace rs::test {
namespace {

// ---- the pause menu, as a table of inputs and the state they lead to -----------------------

struct Step {
    // The rows fill this struct by position, so a field that a kind does not use still gets a
    // filler such as "" or 0. Press and Key read arg, Wait reads seconds.
    enum Kind { Press, Key, Wait, FocusLost } kind;
    std::string arg;     // button path below the interface, or key name
    float seconds = 0;   // for Wait
    // An empty string means that no window is open.
    std::string window;  // expected afterwards
    float timeScale;     // expected afterwards
};
struct PauseRow {
    const char* name;
    std::vector<Step> steps;
    // Compared once, after the last step. The press that leaves therefore has to come last in its
    // row, because frames run after it would carry out the load and clear the request.
    bool leaves;  // ends with a scene change requested
};

class PauseTable : public LevelUiFixture, public ::testing::WithParamInterface<PauseRow> {};

// Each step is judged before the next one runs, so every row also proves the state its next step
// starts from.
TEST_P(PauseTable, StepsLeadToTheExpectedWindowAndTimeScale) {
    StartLevel();
    ASSERT_EQ(ui->OpenWindow(), "");
    int n = 0;
    for (const Step& s : GetParam().steps) {
        // The trace lives for one pass of the loop, so a failure names just its own step, counted
        // from 1. The second step of "resume" is a Wait with an empty arg and reads "step 2 ".
        SCOPED_TRACE("step " + std::to_string(++n) + " " + s.arg);
        switch (s.kind) {
            // ClickPath wants the path from the root, hence the "UI/" prefix, while Find, Shown
            // and TextOf start below it. A missed press ends the test at once, since the later
            // expectations build on it.
            case Step::Press: ASSERT_TRUE(EventSystem::ClickPath("UI/" + s.arg)); break;
            case Step::Key: Key(s.arg.c_str()); break;
            case Step::Wait: Seconds(s.seconds); break;
            case Step::FocusLost: LoseFocus(); break;
        }
        EXPECT_EQ(ui->OpenWindow(), s.window);
        EXPECT_FLOAT_EQ(Time::timeScale, s.timeScale);
    }
    // No frame runs between the last step and this check, so a request made by a press is still
    // pending here.
    EXPECT_EQ(SceneManager::LoadPending(), GetParam().leaves);
}

// The window counts as open from the press on, while the time scale is still 1. The stop follows
// later, as kStopped checks.
const Step kPause{Step::Press, "HUD/PauseButton", 0, "pause", 1};
const Step kStopped{Step::Wait, "", 0.4f, "pause", 0};  // the board has slid in, then the game stops

// Trace of "resume": the press opens the window at scale 1, 0.4 s later the scale is 0, Resume
// closes the window and puts the scale back to 1 at once, and another 0.3 s changes neither. The
// rows that leave also expect 1, because the static time scale is not tied to a scene and would
// carry over into the next one.
INSTANTIATE_TEST_SUITE_P(Windows, PauseTable, ::testing::Values(
    PauseRow{"resume", {kPause, kStopped, {Step::Press, "Pause/Resume", 0, "", 1}, {Step::Wait, "", 0.3f, "", 1}}, false},
    PauseRow{"escape pauses and goes back", {{Step::Key, "Escape", 0, "pause", 1}, kStopped, {Step::Key, "Escape", 0, "", 1}}, false},
    PauseRow{"restart", {kPause, kStopped, {Step::Press, "Pause/Restart", 0, "loading", 1}}, true},
    PauseRow{"exit leaves with the time scale at 1", {kPause, kStopped, {Step::Press, "Pause/Exit", 0, "loading", 1}}, true},
    // Resumed before the slide ended: the pending stop must not freeze the running game.
    PauseRow{"resume during the slide", {kPause, {Step::Wait, "", 0.1f, "pause", 1}, {Step::Press, "Pause/Resume", 0, "", 1},
                                         {Step::Wait, "", 0.5f, "", 1}}, false},
    // Switching away from the window pauses, like a phone game; losing it again while paused changes nothing.
    PauseRow{"losing focus pauses", {{Step::FocusLost, "", 0, "pause", 1}, kStopped, {Step::FocusLost, "", 0, "pause", 0},
                                     {Step::Press, "Pause/Resume", 0, "", 1}}, false},
    // Enter presses the window's default button.
    PauseRow{"enter resumes", {kPause, kStopped, {Step::Key, "Return", 0, "", 1}}, false}),
    [](const auto& info) {
        // Test names may hold letters, digits and underscores, so "resume during the slide"
        // becomes "resume_during_the_slide". Row names must still differ after this replacement.
        std::string s = info.param.name;
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can have.
        for (char& c : s) if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return s;
    });

// Goes through queued pointer events instead of ClickPath, so the buttons must really lie where
// their layout says and take input while the time scale is 0.
TEST_F(LevelUiFixture, FingerTapsPauseAndResumeWhileTheGameStands) {
    StartLevel();
    auto tap = [&](const std::string& rel) {
        // The rectangle is read at each tap, because the pause board slides and its buttons move
        // with it.
        glm::vec2 at = Find(rel)->GetComponent<RectLayout>()->screenRect().center();
        Input::QueuePointer(PointerPhase::Down, 1, at);
        Frames(1);
        Input::QueuePointer(PointerPhase::Up, 1, at);
        Frames(1);
    };
    tap("HUD/PauseButton");
    EXPECT_EQ(ui->OpenWindow(), "pause");
    Seconds(0.5f);
    // Without this guard the second tap could pass in a game that had never stopped, and would
    // prove nothing about input at scale 0.
    ASSERT_EQ(Time::timeScale, 0);
    tap("Pause/Resume");
    EXPECT_EQ(ui->OpenWindow(), "");
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
}

TEST_F(LevelUiFixture, PauseFreezesGameTimeBannersAndMutesTheRun) {
    StartLevel();
    ui->ShowNotification("hello", 1);
    ASSERT_TRUE(EventSystem::ClickPath("UI/HUD/PauseButton"));
    Seconds(0.4f);
    ASSERT_EQ(Time::timeScale, 0);
    // Read only after the stop, since the hero still runs on while the board slides in.
    float z = hero().transform().position().z;
    Seconds(3);
    EXPECT_TRUE(ui->NotificationOut()) << "a banner shown at pause freezes until the game goes on";
    EXPECT_FLOAT_EQ(hero().transform().position().z, z);
    EXPECT_TRUE(Shown("Pause/Resume")) << "the board stays reachable in a stopped game";
    EXPECT_TRUE(level().AudioSourses->SourceLevel->mute());
    ASSERT_TRUE(EventSystem::ClickPath("UI/Pause/Resume"));
    // No frame has run since the press, so Resume has to unmute within the click itself.
    EXPECT_FALSE(level().AudioSourses->SourceLevel->mute());
    // The frozen banner needs game time to run out, and the board needs time to slide away before
    // its objects are checked as hidden.
    Seconds(2);
    EXPECT_FALSE(ui->NotificationOut());
    EXPECT_FALSE(Shown("Pause"));
    EXPECT_FALSE(Shown("BackgroundLock"));
}

// ---- the death board and the continue -------------------------------------------------------

TEST_F(LevelUiFixture, FirstDeathOffersTheContinueAndTheAdvertBringsTheHeroBack) {
    StartLevel();
    Seconds(1);  // the continue advert has loaded
    // A single touch of "Dead" opens the death board whatever lives are left, unlike
    // "EnemyBullet", which takes one life in the result tests.
    Touch("Dead");
    Frames(1);
    EXPECT_EQ(ui->OpenWindow(), "death");
    EXPECT_TRUE(ui->ContinueOffered());
    EXPECT_EQ(TextOf("Death/Lost"), "-0");
    EXPECT_FLOAT_EQ(Time::timeScale, 1) << "death does not pause";
    EXPECT_TRUE(Shown("Panel"));
    // Kept for comparison alone. The continue builds a new hero object, so this pointer must not
    // be dereferenced afterwards.
    GameObject* first = level().Hero();
    // Switched on just before the press, because the log is compared as a whole further down and
    // must hold the continue's single event and nothing from before.
    Analytics::SetAnalyticsCollectionEnabled(true);
    ASSERT_TRUE(EventSystem::ClickPath("UI/Death/Continue"));
    EXPECT_TRUE(Adverts::CurrentOverlay().visible);
    // A changed hero pointer is the sign that the continue is complete. The limit of 5 s turns an
    // advert that never closes into a failure instead of an endless loop.
    ASSERT_TRUE(RunUntil([&] { return level().Hero() != first; }, 5)) << "the advert closes and the hero is rebuilt";
    EXPECT_EQ(level().HeroDestroyer()->GetCountLifes(), 1);
    EXPECT_TRUE(level().HeroShield()->ShieldIsActive());
    EXPECT_TRUE(ui->ShieldEffectInUse()) << "the two free seconds show the shield effect";
    EXPECT_EQ(TextOf("HUD/Lifes/Count"), "1") << "the HUD follows the new hero";
    Seconds(0.4f);
    EXPECT_EQ(ui->OpenWindow(), "");
    EXPECT_FALSE(Shown("Panel"));
    EXPECT_EQ(AnalyticsEvents(), std::vector<std::string>{"contiune"});

    // The second death of the scene: no continue, the restart button takes its place and pulses.
    Seconds(2.5f);
    // The hero has been back for at least 0.4 + 2.5 = 2.9 s, longer than the two free seconds, so
    // the shield is not what decides this touch.
    Touch("Dead");
    Frames(1);
    EXPECT_EQ(ui->OpenWindow(), "death");
    EXPECT_FALSE(ui->ContinueOffered());
    EXPECT_FALSE(Shown("Death/Continue"));
    EXPECT_FALSE(Shown("Death/Backing"));
    // The board closes up round the restart button and says why there is no continue.
    EXPECT_EQ(TextOf("Death/Subtitle"), UI::NO_CONTINUE_TEXT);
    // The button moves by half of what the board loses in height. With a shrink of 200, for
    // example, y would be -90 - 100 = -190 and the height 1100 - 200 = 900. The -90 and 1100
    // repeat the scene's layout and have to follow it when it changes.
    EXPECT_FLOAT_EQ(PlaceOf("Death/Restart").y, -90 - UI::LOOSE_BOARD_SHRINK / 2);
    EXPECT_FLOAT_EQ(Find("Death")->GetComponent<RectLayout>()->sizeDelta.y, 1100 - UI::LOOSE_BOARD_SHRINK);
    EXPECT_TRUE(Find("Death/Restart")->GetComponent<ClipPlayer>()->isPlaying());
    ASSERT_TRUE(EventSystem::ClickPath("UI/Death/Restart"));
    EXPECT_EQ(ui->OpenWindow(), "loading");
    EXPECT_TRUE(SceneManager::LoadPending());

    // The restart reloads the scene (here the story level of the same index), and with it the offer.
    Frames(2);
    // The reload destroyed the old interface, so the fixture's pointer has to be looked up again
    // before any further use.
    ui = GameObject::Find("UI")->GetComponent<UI>();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->OpenWindow(), "");
    // The new scene requests its own advert, which needs the same second to load as at the start
    // of the test.
    Seconds(1);
    Touch("Dead");
    Frames(1);
    EXPECT_TRUE(ui->ContinueOffered());
}

TEST_F(LevelUiFixture, ContinueWithoutALoadedAdvertSaysSoAndTriesAgain) {
    // Set before the level starts, so that the request made at the start already fails.
    Adverts::Settings().offline = true;
    StartLevel();
    Seconds(1);
    Touch("Dead");
    Frames(1);
    Analytics::SetAnalyticsCollectionEnabled(true);
    ASSERT_TRUE(EventSystem::ClickPath("UI/Death/Continue"));
    EXPECT_FALSE(Adverts::CurrentOverlay().visible);
    EXPECT_EQ(TextOf("Notification/Text"), "No internet connection :(");
    EXPECT_EQ(ui->OpenWindow(), "death") << "the board stays";
    Seconds(1);
    ASSERT_TRUE(EventSystem::ClickPath("UI/Death/Continue"));
    EXPECT_EQ(TextOf("Notification/Text"), "No internet connection :(") << "each press";
    // The text alone could be left over from the first press. Two logged events prove that the
    // second press was handled as well.
    EXPECT_EQ(AnalyticsEvents(), (std::vector<std::string>{"ad_no_load", "ad_no_load"}));

    // The network comes back: the advert requested by the last press loads, the next press shows it.
    Adverts::Settings().offline = false;
    // This press still finds no advert, because the last request was made offline. Its use is the
    // new request, which the following half second lets finish.
    ASSERT_TRUE(EventSystem::ClickPath("UI/Death/Continue"));  // requests a loadable advert
    Seconds(0.5f);
    GameObject* first = level().Hero();
    ASSERT_TRUE(EventSystem::ClickPath("UI/Death/Continue"));
    EXPECT_TRUE(Adverts::CurrentOverlay().visible);
    ASSERT_TRUE(RunUntil([&] { return level().Hero() != first; }, 5));
    EXPECT_EQ(level().HeroDestroyer()->GetCountLifes(), 1);
}

TEST_F(LevelUiFixture, EnterPressesTheDefaultButtonOfTheDeathBoardAndTheResult) {
    // The second argument is larger than the 25 of the result tests, because the hero has to die
    // and come back before the level ends.
    StartLevel(2, 60);
    Seconds(1);
    Touch("Dead");
    Frames(1);
    Key("Return");
    EXPECT_TRUE(Adverts::CurrentOverlay().visible) << "continue is the death board's default";
    // Reading the hero after the key press is early enough, since he is replaced only when the
    // advert closes.
    GameObject* first = level().Hero();
    ASSERT_TRUE(RunUntil([&] { return level().Hero() != first; }, 5));
    // Looks at the window on each pass, as the continued run needs some seconds to reach the end
    // of the level.
    ASSERT_TRUE(RunUntil([&] { return ui->OpenWindow() == "result"; }, 8));
    Key("Return");
    EXPECT_EQ(ui->OpenWindow(), "loading") << "next is the result's default";
}

TEST_F(LevelUiFixture, ArrowsOrTheStickWalkTheWindowsButtonsAndShowAFocusRing) {
    StartLevel();
    Key("Escape");
    Seconds(0.4f);
    EXPECT_FALSE(Shown("Pause/Resume/Focus")) << "no ring until keys or a gamepad move the selection";
    // The selection cannot move further up, yet the press still has to bring out the ring.
    Key("Up");
    EXPECT_EQ(EventSystem::selected(), Find("Pause/Resume")) << "the first button is as far up as it goes";
    EXPECT_TRUE(Shown("Pause/Resume/Focus"));
    // Two steps down from Resume: first Restart, then Exit. The ring has to leave the old button
    // as it appears on the new one.
    Key("Down");
    Key("Down");
    EXPECT_EQ(EventSystem::selected(), Find("Pause/Exit"));
    EXPECT_FALSE(Shown("Pause/Resume/Focus"));
    EXPECT_TRUE(Shown("Pause/Exit/Focus"));
    // From Exit one step up is Restart. If each of the three frames counted as a move, the
    // selection would end on Resume, and the check below would fail.
    Input::SetGamepadStick({0, 1});  // the stick up, held over several frames, moves once
    Frames(3);
    Input::SetGamepadStick({0, 0});
    Frames(1);
    EXPECT_EQ(EventSystem::selected(), Find("Pause/Restart"));
    Key("Return");  // restart: the story level of this index loads in place of the small one
    // The scene is already the new one here, so the frames run inside Key have carried out the
    // load.
    EXPECT_EQ(SceneManager::ActiveName(), "Level 2");
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
}

TEST_F(LevelUiFixture, EscapeDoesNotPauseOverTheDeathBoard) {
    StartLevel();
    Touch("Dead");
    Frames(1);
    // The pause table shows both inputs opening the pause window during a run. Here they must do
    // nothing.
    Key("Escape");
    LoseFocus();
    // Longer than the 0.4 s after which a pause stops the game, so a stop scheduled by mistake
    // would show in the time scale.
    Seconds(0.5f);
    EXPECT_EQ(ui->OpenWindow(), "death");
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(ui->Paused());
}

// ---- the result window ------------------------------------------------------------------

struct ResultRow {
    // Has to stay below 3, since a hero without lives gets the death board and never reaches the
    // result.
    int damage;  // lives taken (hero 0 has 3; no counted enemies, so kills always count as all)
    // Stars fill from the left: 2 means that Star1 and Star2 show and Star3 does not.
    int stars;
    const char* header;
};

class ResultTable : public LevelUiFixture, public ::testing::WithParamInterface<ResultRow> {};

TEST_P(ResultTable, HeaderStarsAndNextButton) {
    const ResultRow& row = GetParam();
    StartLevel(2, 25);
    // Taken before the result opens, as the reference for whether the button has moved.
    glm::vec2 nextPlace = PlaceOf("Result/Next");
    for (int i = 0; i < row.damage; ++i) Touch("EnemyBullet");
    ASSERT_TRUE(RunUntil([&] { return ui->OpenWindow() == "result"; }, 5));
    EXPECT_EQ(TextOf("Result/Header"), row.header);
    // One hit leaves 3 - 1 = 2 lives, shown as "2/3".
    EXPECT_EQ(TextOf("Result/Lifes/Value"), std::to_string(3 - row.damage) + "/3");
    EXPECT_EQ(TextOf("Result/Kills/Value"), "0/0");
    EXPECT_FALSE(Shown("Result/Star1")) << "the stars wait 0.4 s";
    // Just past the 0.4 s delay, so all earned stars have to be out by then.
    Seconds(0.45f);
    EXPECT_TRUE(Shown("Result/Star1"));
    EXPECT_EQ(Shown("Result/Star2"), row.stars >= 2);
    EXPECT_EQ(Shown("Result/Star3"), row.stars >= 3);
    glm::vec2 now = PlaceOf("Result/Next");
    // With three stars the button moves to the middle, x = 0. With fewer it keeps its place, and
    // its height stays the same in both cases.
    EXPECT_FLOAT_EQ(now.x, row.stars == 3 ? 0 : nextPlace.x);
    EXPECT_FLOAT_EQ(now.y, nextPlace.y);
}

// With no counted enemy the second star is always earned; one star is the next test.
INSTANTIATE_TEST_SUITE_P(Stars, ResultTable, ::testing::Values(ResultRow{0, 3, "GREAT"}, ResultRow{1, 2, "GOOD"}),
                         [](const auto& info) { return std::string(info.param.header); });

TEST_F(LevelUiFixture, OneStarReadsNotBad) {
    // The target goes in through the callback that StartLevel takes. Left alive it costs one star
    // and the hit below costs another: 3 - 2 = 1.
    StartLevel(2, 25, [this] { Put("Target", {-5, 0, 80}); });  // counted, never killed
    Touch("EnemyBullet");
    ASSERT_TRUE(RunUntil([&] { return ui->OpenWindow() == "result"; }, 5));
    EXPECT_EQ(TextOf("Result/Header"), "NOT BAD");
}

TEST_F(LevelUiFixture, RewardAdvertAddsCrystalsAndTheResultShowsTheRunPlusTheReward) {
    StartLevel(2, 25);
    ASSERT_TRUE(RunUntil([&] { return ui->OpenWindow() == "result"; }, 5));
    PlayerData& p = PlayerData::GetPlayerData();
    // Read before the press, so the reward can be checked as an exact difference of 100.
    int purse = p.CountUsualCrystals();
    EXPECT_EQ(TextOf("Result/Crystals/Value"), std::to_string(level().CatchedCrystals()))
        << "subscribing to the purse shows no reward yet";
    ASSERT_TRUE(EventSystem::ClickPath("UI/Result/Add100Crystals"));
    EXPECT_FALSE(Shown("Result/Add100Crystals"));
    EXPECT_FALSE(Shown("Result/AddECrystal")) << "both reward buttons go for the rest of the scene";
    ASSERT_TRUE(RunUntil([&] { return p.CountUsualCrystals() == purse + 100; }, 5));
    // The result counts this run's crystals while the HUD counts the purse. With 7 caught and a
    // purse of 1000, they would read "107" and "1100".
    EXPECT_EQ(TextOf("Result/Crystals/Value"), std::to_string(level().CatchedCrystals() + 100));
    EXPECT_EQ(TextOf("HUD/Crystals/Count"), std::to_string(purse + 100));
    EXPECT_EQ(ui->OpenWindow(), "result") << "a reward advert stays in the result";
}

TEST_F(LevelUiFixture, NextShowsTheLoadingViewAndTheLevelMovesOn) {
    StartLevel(1, 25);
    ASSERT_TRUE(RunUntil([&] { return ui->OpenWindow() == "result"; }, 5));
    ASSERT_TRUE(EventSystem::ClickPath("UI/Result/Next"));
    EXPECT_EQ(ui->OpenWindow(), "loading");
    EXPECT_TRUE(ui->ContinueAdvert() != nullptr);
    // The load waits until the interstitial has closed, so the test watches for the new scene
    // rather than for a pending load right after the press.
    ASSERT_TRUE(RunUntil([] { return SceneManager::ActiveBuildIndex() == 2; }, 15)) << "the interstitial closes, level 2 loads";
}

TEST_F(LevelUiFixture, ReplayFromTheResultRestartsTheLevel) {
    StartLevel(2, 25);
    ASSERT_TRUE(RunUntil([&] { return ui->OpenWindow() == "result"; }, 5));
    ASSERT_TRUE(EventSystem::ClickPath("UI/Result/Restart"));
    EXPECT_EQ(ui->OpenWindow(), "loading");
    // Unlike Next, a restart shows no advert first, so the load is requested within the press.
    EXPECT_TRUE(SceneManager::LoadPending());
}

}  // namespace
}  // namespace rs::test

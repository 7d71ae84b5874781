// The loop a player goes round: menu -> level -> next level -> menu, and a restart of the program,
// keeping purse, records, roster and settings. Also the bot's press of Play.
#include "MenuFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Slider.h"

namespace rs::test {
namespace {

using MenuLoop = MenuFixture;

TEST_F(MenuLoop, AutoplayPressesPlayLikeAPlayer) {
    Relaunch([this] { engine->options().autoplay = true; });
    Seconds(0.5f);
    EXPECT_EQ(SceneManager::ActiveName(), "Menu");
    // Still in the menu at 0.5 s and in the tutorial at 1.5 s, so the automatic press must fall
    // between the two checks.
    Seconds(1);
    EXPECT_EQ(SceneManager::ActiveName(), "Tutorial Scene");
}

TEST_F(MenuLoop, PurseRecordsRosterAndSettingsSurviveLevelsAndARestart) {
    FinishTutorial();
    // The later check expects exactly the 37 crystals added in the level, so the purchase has to
    // use up this whole purse.
    Player().AddUsualCrystals(9000);
    Click("Canvas/StartUI/Heroes");
    // One step on makes index 1 the hero that is bought and selected, as the roster checks expect.
    Click("Canvas/BuyUI/Next");
    Click("Canvas/BuyUI/Buy");
    Click("Canvas/BuyUI/Select");
    Click("Canvas/BuyUI/Back");
    Click("Canvas/StartUI/SettingsButton");
    Get<Slider>("Overlay/Settings/Panel/Sound/Slider")->SetValue(0.5f);
    Click("Overlay/Settings/Panel/Close");

    Click("Canvas/StartUI/Play");
    ASSERT_EQ(SceneManager::ActiveName(), "Level 1");
    Frames(10);
    Level* level = Level::CurrentLevel.get();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->HeroData(), Serializator::DeSerializeHeroes()[1]) << "the level runs the selected hero";

    // What a finished run leaves behind: a record, crystals in the purse; then Next.
    Serializator::SaveLevelData(LevelData(0, 1, false, 0, 3, 1));
    Player().AddUsualCrystals(37);
    level->LoadNextScene();
    Seconds(2);
    ASSERT_EQ(SceneManager::ActiveName(), "Level 2");
    Frames(10);
    ASSERT_TRUE(Level::CurrentLevel.get());
    Level::CurrentLevel->LoadMainMenu();
    Frames(3);
    ASSERT_EQ(SceneManager::ActiveName(), "Menu");

    // Runs twice with the same expectations, first in the live menu and then after Relaunch, where
    // the values must come back from storage. The ASSERT inside leaves only this lambda, so the
    // test itself carries on if it fails.
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(Player().CountUsualCrystals(), 37);
        EXPECT_EQ(TextOf("Canvas/StartUI/Crystals/Value"), "37");
        EXPECT_EQ(Logic().SelectedHeroIndex(), 1);
        EXPECT_TRUE(Logic().Heroes()[1].IsBuy);
        EXPECT_EQ(Level::HeroIndex(), 1);
        EXPECT_FLOAT_EQ(Get<Slider>("Overlay/Settings/Panel/Sound/Slider")->value, 0.5f);
        // 0.45 is 0.9 of the slider's 0.5: the click source does not take the slider value
        // unchanged.
        EXPECT_FLOAT_EQ(Get<AudioSource>("Audio/Click")->volume(), 0.45f);
        auto rows = Get<StartUI_2>("Canvas/StartUI_2")->LevelRows();
        ASSERT_FALSE(rows.empty());
        EXPECT_FALSE(rows[0]->_noData->activeSelf());
        EXPECT_EQ(rows[0]->_lifes->text, "3/1");
        // The test saves a record for the first level only, so the display stands on the second.
        EXPECT_EQ(TextOf("Canvas/StartUI_2/LevelDisplay/Current"), "LV-2");
    };
    check("back in the menu");
    Relaunch();
    check("after a restart");
}

TEST_F(MenuLoop, AnUpgradeAskedForInALevelOpensTheUpgradeScreenOnce) {
    FinishTutorial();
    Click("Canvas/StartUI/Play");
    Frames(10);
    ASSERT_TRUE(Level::CurrentLevel.get());
    Level::CurrentLevel->Upgrade();
    Frames(2);
    ASSERT_EQ(SceneManager::ActiveName(), "Menu");
    // The menu is loaded after two frames, but the upgrade screen appears only later, within the
    // next 1.2 seconds.
    EXPECT_FALSE(Shown("Canvas/UpgradeUI/Root"));
    Seconds(1.2f);
    EXPECT_TRUE(Shown("Canvas/UpgradeUI/Root/Panel"));
    EXPECT_FALSE(Shown("Canvas/StartUI/Play"));
    EXPECT_FALSE(Shown("Canvas/BuyUI/Buy"));
    EXPECT_EQ(TextOf("Canvas/UpgradeUI/Root/Panel/Info"), "Upgrade lifes count from 3 to 4");
    // Shown once: the next menu start opens the start screen.
    SceneManager::LoadScene(0);
    Frames(2);
    // The same wait as before, so a request that was still pending would have had time to open the
    // screen.
    Seconds(1.2f);
    EXPECT_FALSE(Shown("Canvas/UpgradeUI/Root/Panel"));
    EXPECT_TRUE(Shown("Canvas/StartUI/Play"));
}

}  // namespace
}  // namespace rs::test

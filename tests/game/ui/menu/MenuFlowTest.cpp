// The menu scene's flows as a player meets them: routing of Play, buying, upgrading, selecting,
// settings, reset and the mode control.
#include "MenuFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderService.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/track/FonChanger.h"

#include <algorithm>
#include <tuple>

namespace rs::test {
namespace {

// These paths are read by the fixture's Object, which takes the part before the first slash as a
// root object and finds the rest below it. They are std::string so that a test can append a child
// with +, as in SHOP + "/Back".
const std::string PLAY = "Canvas/StartUI/Play";
const std::string HEROES = "Canvas/StartUI/Heroes";
const std::string SHOP = "Canvas/BuyUI";
// The same label carries three kinds of text: the cost of a hero not yet bought, "Available" once
// it is bought and "Selected" when it is the chosen one.
const std::string PRICE = "Canvas/BuyUI/PricePlace/Price/Value";
const std::string UP = "Canvas/UpgradeUI/Root";
const std::string SET = "Overlay/Settings/Panel";

// ---- Play routing ------------------------------------------------------------------------------

struct Route {
    // The progress saved before Play is pressed; scene is the name expected to be active one frame
    // later.
    int guide, mode, level;
    const char* scene;
};

// Each Route runs as its own test with its own SetUp, so a row starts from a fresh data dir and
// sees nothing saved by the row before it.
class PlayRouting : public MenuFixture, public ::testing::WithParamInterface<Route> {};

// The three values are saved after the menu has already run its first frame, so the press has to
// follow what the store holds at that moment, not what the menu found at start.
TEST_P(PlayRouting, LoadsTheSceneThePlayerIsAt) {
    const Route& r = GetParam();
    Serializator::Serialize(DataName::CurrentGuideIndex, r.guide);
    Serializator::Serialize(DataName::GameMode, r.mode);
    Serializator::Serialize(DataName::CurrentLevel, r.level);
    Click(PLAY);
    EXPECT_EQ(SceneManager::ActiveName(), r.scene);
}

// Guide 0, 5 and 8 go to the tutorial whatever the mode and level; 9 is the first value that lets
// the other two count. Then mode 1 ignores the level, mode 0 turns level 3 into "Level 3", and
// mode 2, which has no scene, leaves the player in the menu.
INSTANTIATE_TEST_SUITE_P(Menu, PlayRouting,
                         ::testing::Values(Route{0, 0, 1, "Tutorial Scene"}, Route{5, 1, 3, "Tutorial Scene"},
                                           Route{8, 0, 2, "Tutorial Scene"}, Route{9, 1, 3, "Survival"},
                                           Route{9, 0, 1, "Level 1"}, Route{9, 0, 3, "Level 3"},
                                           Route{9, 2, 3, "Menu"}),
                         [](const auto& info) {
                             // gtest needs unique names made of letters, digits and underscores,
                             // giving for example Guide9Mode0Level3. Two rows with the same three
                             // numbers would clash, and a negative number would put a minus sign
                             // in the name.
                             return "Guide" + std::to_string(info.param.guide) + "Mode" + std::to_string(info.param.mode) +
                                    "Level" + std::to_string(info.param.level);
                         });

using MenuFlow = MenuFixture;

// The progress is that of a fresh install, where Play alone would open the tutorial, so reaching
// "Level 2" shows that the typed number is looked at before the saved progress.
TEST_F(MenuFlow, DeveloperLevelFieldWinsOverTheRouting) {
    Get<Text>("Canvas/StartUI/Cheat/Level/Text")->text = "2";
    Click(PLAY);
    EXPECT_EQ(SceneManager::ActiveName(), "Level 2");
}

// ---- the shop ----------------------------------------------------------------------------------

TEST_F(MenuFlow, ShopStaysClosedUntilTheTutorialReachesStepTwo) {
    // FinishTutorial is left out on purpose here: the press may give a message and nothing else,
    // so the shop's Back button stays hidden and Play stays on the screen.
    Click(HEROES);
    EXPECT_EQ(Notification(), "Awaliable after tutorial");
    EXPECT_FALSE(Shown(SHOP + "/Back"));
    EXPECT_TRUE(Shown(PLAY));
}

TEST_F(MenuFlow, BuyingWithTooFewCrystalsReportsTheShortfallAndChangesNothing) {
    FinishTutorial();
    Click(HEROES);
    Click(SHOP + "/Next");  // hero 1 costs 10000; a fresh purse holds 1000
    // Taken after browsing and just before the press, so a difference later can come from Buy
    // alone. The shortfall is the price less the purse: 10000 - 1000 = 9000.
    auto saved = Serializator::DeSerializeHeroes();
    Click(SHOP + "/Buy");
    EXPECT_EQ(Notification(), "You need 9000 money");
    EXPECT_EQ(Player().CountUsualCrystals(), 1000);
    // A refused purchase has to leave the roster in memory, the saved roster and the buttons in
    // agreement, so the test looks at all three.
    EXPECT_FALSE(Logic().Heroes()[1].IsBuy);
    EXPECT_EQ(Serializator::DeSerializeHeroes(), saved);
    EXPECT_EQ(TextOf(PRICE), "10000");
    EXPECT_TRUE(Shown(SHOP + "/Buy"));
    EXPECT_FALSE(Shown(SHOP + "/Select"));
}

TEST_F(MenuFlow, BuyingWithEnoughCrystalsPaysMarksAndSaves) {
    FinishTutorial();
    // The purse becomes 1000 + 9500 = 10500, and the price of 10000 leaves the 500 expected below.
    Player().AddUsualCrystals(9500);
    Click(HEROES);
    Click(SHOP + "/Next");
    Click(SHOP + "/Buy");
    EXPECT_EQ(Player().CountUsualCrystals(), 500);
    EXPECT_EQ(TextOf(PRICE), "Available");
    EXPECT_TRUE(Shown(SHOP + "/Select"));
    EXPECT_TRUE(Shown(SHOP + "/Upgrade"));
    EXPECT_FALSE(Shown(SHOP + "/Buy"));
    // Up to here the checks could pass on values held in memory. After the restart the bought mark
    // and the purse can come from the files alone.
    Relaunch();
    EXPECT_TRUE(Logic().Heroes()[1].IsBuy);
    EXPECT_EQ(Player().CountUsualCrystals(), 500);
}

TEST_F(MenuFlow, SelectingAHeroMakesItTheLevelsHeroAcrossARestart) {
    FinishTutorial();
    // 1000 + 9000 is exactly the price, so this also covers the edge where the purse equals the
    // cost and ends at 0.
    Player().AddUsualCrystals(9000);
    Click(HEROES);
    Click(SHOP + "/Next");
    Click(SHOP + "/Buy");
    Click(SHOP + "/Select");
    EXPECT_EQ(Level::HeroIndex(), 1);
    EXPECT_EQ(Logic().SelectedHeroIndex(), 1);
    EXPECT_EQ(TextOf(PRICE), "Selected");
    EXPECT_FALSE(Shown(SHOP + "/Select"));
    auto saved = Serializator::DeSerializeHeroes();
    // Selecting moves the mark: the old hero must lose it in the saved roster too, or a restart
    // would find two selected heroes.
    EXPECT_FALSE(saved[0].IsSelect);
    EXPECT_TRUE(saved[1].IsSelect);
    Relaunch();
    // The restart resets the statics, so the index has to be set again from the saved roster while
    // the menu starts, before any level asks for it.
    EXPECT_EQ(Level::HeroIndex(), 1);
    EXPECT_EQ(Logic().CurrentHeroIndex(), 1);
}

TEST_F(MenuFlow, BrowsingWrapsAndLeavingTheShopShowsTheSelectedHero) {
    FinishTutorial();
    Click(HEROES);
    // There are four heroes, 0 to 3: Previous from 0 gives 3, and Next from 3 gives 0.
    Click(SHOP + "/Previous");
    EXPECT_EQ(Logic().CurrentHeroIndex(), 3);
    Click(SHOP + "/Next");
    EXPECT_EQ(Logic().CurrentHeroIndex(), 0);
    // Hero 1 is now shown but was not selected, so Back has to drop the browsed index and return
    // to hero 0.
    Click(SHOP + "/Next");
    Click(SHOP + "/Back");
    EXPECT_EQ(Logic().CurrentHeroIndex(), 0);
    EXPECT_TRUE(Shown(PLAY));
    EXPECT_FALSE(Shown(SHOP + "/Back"));
    // 0.6 s is 36 frames at 60 a second, time for the camera's move to end; measured earlier, the
    // position could still be on its way.
    Seconds(0.6f);
    auto* camera = Get<CameraBuy>("Main Camera");
    EXPECT_EQ(camera->_target.get(), Object("Stage/Hero0/Model"));
    glm::vec3 want = Object("Stage/Hero0/Model")->transform().position() + camera->_delta;
    EXPECT_LT(glm::length(camera->transform().position() - want), 1e-3f);
}

TEST_F(MenuFlow, SkinButtonsRetintTheWholeShownHeroAndSkinZeroGivesItsOwnColoursBack) {
    FinishTutorial();
    Click(HEROES);
    // Every part of the model, down to the head's eyes and the gun in the hand.
    std::vector<std::pair<MeshRenderer*, std::string>> parts;
    // The walk keeps its own stack of open transforms and starts at the model's root, so a
    // renderer at any depth is found. The materials are noted before the first skin press, as they
    // serve below as the hero's own colours.
    std::vector<Transform*> open{&Object("Stage/Hero0/Model")->transform()};
    while (!open.empty()) {
        Transform* t = open.back();
        open.pop_back();
        if (auto* r = t->gameObject().GetComponent<MeshRenderer>()) parts.emplace_back(r, r->material);
        for (Transform* c : t->children()) open.push_back(c);
    }
    // Guards the loops below, which would pass without checking anything if the walk found no
    // renderers.
    ASSERT_GT(parts.size(), 8u);
    std::size_t white = 0;
    for (auto& [r, own] : parts) white += own == "#FFFFFF";
    // If each part were plain white, a reset that simply paints white would look the same as one
    // that gives the own colours back.
    ASSERT_LT(white, parts.size()) << "the hero has colours of its own";
    auto saved = Serializator::DeSerializeHeroes();
    Log::StartCapture();
    Click(SHOP + "/PricePlace/Skins/Skin1");
    for (auto& [r, own] : parts) EXPECT_EQ(r->material, "#FFD54A") << r->gameObject().name();
    Click(SHOP + "/PricePlace/Skins/Skin2");
    for (auto& [r, own] : parts) EXPECT_EQ(r->material, "#FFD54A");
    // Two tints came before this press, so the own colours must have been kept from before the
    // first one; noting them at each press would bring back the tint of Skin1.
    Click(SHOP + "/PricePlace/Skins/Skin0");
    for (auto& [r, own] : parts) EXPECT_EQ(r->material, own) << r->gameObject().name();
    Click(SHOP + "/PricePlace/Skins/Skin0");  // twice changes nothing
    for (auto& [r, own] : parts) EXPECT_EQ(r->material, own) << r->gameObject().name();
    EXPECT_TRUE(Log::ContainsCaptured("i = 1"));
    EXPECT_TRUE(Log::ContainsCaptured(" i = 0"));
    Log::StopCapture();
    // Trying on skins is for show: the saved roster is the same as before the presses.
    EXPECT_EQ(Serializator::DeSerializeHeroes(), saved);
}

TEST_F(MenuFlow, BackFromTheShopShowsTheSelectedHerosStats) {
    FinishTutorial();
    auto* stats = Get<StartUI_2>("Canvas/StartUI_2");
    // Joins the four stat labels into one string to compare. The bars keep neighbours apart, so
    // that "1" and "12" do not read the same as "11" and "2".
    auto shown = [&] {
        return stats->_textCountLifes->text + "|" + stats->_textDamage->text + "|" + stats->_textShieldTime->text + "|" +
               stats->_textRate->text;
    };
    std::string selected = shown();
    Click(HEROES);
    Click(SHOP + "/Next");
    Click(SHOP + "/Next");
    Click(SHOP + "/Next");
    // Three presses of Next lead from hero 0 to hero 3. Were the stats alike, the comparison after
    // Back would prove nothing, so the test stops here in that case.
    ASSERT_NE(shown(), selected) << "the browsed hero has other stats";
    Click(SHOP + "/Back");
    EXPECT_EQ(shown(), selected);
}

TEST_F(MenuFlow, TheLevelDisplayShowsOnlyLevelsThatExist) {
    const std::string D = "Canvas/StartUI_2/LevelDisplay/";
    struct Row {
        int current;
        bool previous, next;
    };
    // The first level, one with neighbours on both sides, and the last. The middle row counts on
    // at least three story levels, as with two levels Row{2} would be the last one and have no
    // next.
    for (Row r : {Row{1, false, true}, Row{2, true, true}, Row{SceneManager::StoryCount(), true, false}}) {
        SCOPED_TRACE(r.current);
        Serializator::Serialize(DataName::CurrentLevel, r.current);
        // The display is checked on a menu that starts with the level already saved, so each row
        // needs its own restart.
        Relaunch();
        EXPECT_EQ(TextOf(D + "Current"), "LV-" + std::to_string(r.current));
        EXPECT_EQ(Shown(D + "Previous"), r.previous);
        EXPECT_EQ(Shown(D + "Next"), r.next);
        if (r.previous) {
            EXPECT_EQ(TextOf(D + "Previous"), "LV-" + std::to_string(r.current - 1));
        }
    }
}

TEST_F(MenuFlow, AMissingLevelsFileIsReportedOnceAMenuStart) {
    // Counts the marker in the whole log file, read anew on each call. A missing file reads as an
    // empty string and gives 0.
    auto reports = [&] {
        std::ifstream log(DataDir::Get() + "/ErrorLoger.txt");
        // The extra parentheses around the first iterator keep the line from being parsed as the
        // declaration of a function.
        std::string all((std::istreambuf_iterator<char>(log)), {});
        std::size_t n = 0;
        for (auto at = all.find("DeSerializeLevelsData 307"); at != std::string::npos;
             at = all.find("DeSerializeLevelsData 307", at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(reports(), 1u);  // the menu SetUp started on a fresh install
    Relaunch();
    // Relaunch keeps the data dir, so the log grows: one report from SetUp's start and one from
    // this start. More than 2 would mean that a single start reports the missing file repeatedly.
    EXPECT_EQ(reports(), 2u);
}

// ---- upgrades ----------------------------------------------------------------------------------

TEST_F(MenuFlow, UpgradeAtTheLastStepThenTheAbilityIsFull) {
    auto heroes = Serializator::DeSerializeHeroes();
    heroes[0].RateLevel = 1;  // rate: 1.0, 1.5, 1.8 for 1000
    // The roster is saved before the restart because the running menu already holds its own copy;
    // the new start picks up the changed level.
    Serializator::Serialize(heroes);
    FinishTutorial();
    Relaunch();
    Click(HEROES);
    Click(SHOP + "/Upgrade");
    Seconds(0.6f);
    ASSERT_TRUE(Shown(UP + "/Panel"));
    // Rate level 1 stands at 1.5, and the step to 1.8 costs 1000, which is the whole of a fresh
    // purse.
    Click(UP + "/Panel/Rate");
    EXPECT_EQ(TextOf(UP + "/Panel/Upgrade/Label"), "1000");
    EXPECT_EQ(TextOf(UP + "/Panel/Info"), "Upgrade rate from 1.5 to 1.8");

    Log::StartCapture();
    Click(UP + "/Panel/Upgrade");
    // The log line gives the purse after paying, 1000 - 1000 = 0, so the payment comes before the
    // message.
    EXPECT_TRUE(Log::ContainsCaptured("Price:1000 crystals:0Type3"));
    Log::StopCapture();
    EXPECT_EQ(Player().CountUsualCrystals(), 0);
    EXPECT_EQ(TextOf(UP + "/Panel/Upgrade/Label"), "Full");
    EXPECT_EQ(TextOf(UP + "/Panel/Info"), "Upgrade a rate is full");
    // The ability has three values, so there are three boxes, and at the last level each one is
    // marked; the fourth box stays hidden.
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(Shown(UP + "/Panel/Boxes/Box" + std::to_string(k) + "/Mark")) << k;
    EXPECT_FALSE(Shown(UP + "/Panel/Boxes/Box3"));

    // Full: the button does nothing, however rich the player is.
    Player().AddUsualCrystals(5000);
    Click(UP + "/Panel/Upgrade");
    EXPECT_EQ(Player().CountUsualCrystals(), 5000);
    Relaunch();
    // Level 2 is read from the files here: the paid step was saved, and the press on the full
    // ability did not push the level past the end.
    EXPECT_EQ(Logic().Heroes()[0].RateLevel, 2);
}

TEST_F(MenuFlow, RefusedUpgradeReportsTheShortfallAndKeepsTheLevel) {
    FinishTutorial();
    // Asserted because the numbers below rest on it: with 100 left, a price of 350 is short by
    // 250.
    ASSERT_TRUE(Player().SpendUsualCrystals(900));  // 100 left; lives step 1 costs 350
    Click(HEROES);
    Click(SHOP + "/Upgrade");
    Seconds(0.6f);
    // No ability button is pressed first: the panel opens on lives, so this press asks for the
    // first step of lives.
    Click(UP + "/Panel/Upgrade");
    EXPECT_EQ(Notification(), "You need 250 money");
    EXPECT_EQ(Logic().Heroes()[0].LifesLevel, 0);
    EXPECT_EQ(TextOf(UP + "/Panel/Info"), "Upgrade lifes count from 3 to 4");
}

TEST_F(MenuFlow, UpgradeBackReturnsToTheShop) {
    FinishTutorial();
    Click(HEROES);
    Click(SHOP + "/Upgrade");
    // Lets the upgrade screen finish opening before its Back button is pressed.
    Seconds(0.6f);
    Click(UP + "/Back");
    EXPECT_FALSE(Shown(UP));
    EXPECT_TRUE(Shown(SHOP + "/Back"));
}

TEST_F(MenuFlow, TheChosenAbilityButtonCarriesTheHighlight) {
    FinishTutorial();
    Click(HEROES);
    Click(SHOP + "/Upgrade");
    Seconds(0.6f);
    auto* ui = Get<UpgradeUI>("Canvas/UpgradeUI");
    // Reads the button's colour block anew on each call, so the same lambda serves before and
    // after a press.
    auto colors = [&](const char* b) { return Get<Button>(UP + "/Panel/" + b)->colors(); };
    // The highlight is there as soon as the panel opens, with no ability pressed yet.
    EXPECT_EQ(colors("Lifes"), ui->SelectColorBlock());
    Click(UP + "/Panel/Damage");
    EXPECT_EQ(colors("Damage"), ui->SelectColorBlock());
    // The highlight must also leave the button that had it; checking Damage alone would miss two
    // highlighted buttons.
    for (const char* b : {"Lifes", "Shield", "Rate"}) EXPECT_EQ(colors(b), ui->DefaultColorBlock()) << b;
    EXPECT_EQ(Logic().CurrentUpgradeType(), UpgradeType::Damage);
    EXPECT_EQ(TextOf(UP + "/Panel/Info"), "Upgrade damage from 1 to 2");
    Click(UP + "/Panel/Damage");  // again: nothing changes, the controller's handler still runs
    EXPECT_EQ(colors("Damage"), ui->SelectColorBlock());
    EXPECT_FLOAT_EQ(ui->SelectColorBlock().colorMultiplier, 1.18f);
    EXPECT_EQ(ui->SelectColorBlock().disabledColor, Color(0));
}

TEST_F(MenuFlow, CameraNearThenFarLeavesItsOffsetAsItWas) {
    auto* camera = Get<CameraBuy>("Main Camera");
    // Kept as a copy, since the near and far moves change the camera's own offset.
    glm::vec3 delta = camera->_delta;
    camera->AnimatePositionNear();
    // Near makes the offset one unit shorter, and far has to undo just that. Any remainder would
    // add up with each visit to the upgrade screen.
    EXPECT_NEAR(glm::length(camera->_delta), glm::length(delta) - 1, 1e-4f);
    camera->AnimatePositionFar();
    EXPECT_LT(glm::length(camera->_delta - delta), 1e-4f);
    camera->AnimateRotate();
    Seconds(0.6f);
    camera->AnimateRotateOut();
    Seconds(0.6f);
    // Built from the offset noted at the start, not from the camera's present one, so a drift in
    // the offset shows up as a wrong position.
    glm::vec3 want = camera->_target->transform().position() + delta;
    EXPECT_LT(glm::length(camera->transform().position() - want), 1e-3f);
    EXPECT_NEAR(camera->transform().eulerAngles().x, 21, 0.05f);
}

// ---- settings ----------------------------------------------------------------------------------

TEST_F(MenuFlow, SettingsAreAppliedSavedAndSurviveARestart) {
    Click("Canvas/StartUI/SettingsButton");
    ASSERT_TRUE(Shown(SET));
    Get<Slider>(SET + "/Music/Slider")->SetValue(0.25f);
    Get<Slider>(SET + "/Sensitivity/Slider")->SetValue(1.5f);
    Get<Slider>(SET + "/Sound/Slider")->SetValue(0.5f);
    Get<Dropdown>(SET + "/Quality/Dropdown")->SetValue(0);
    Get<Toggle>(SET + "/ShowFps/Toggle")->SetIsOn(true);
    // Setting the text raises no change event, so the limit of 45 has to be picked up when the
    // panel closes.
    Get<InputField>(SET + "/FpsLimit/Input")->SetTextWithoutNotify("45");
    Click(SET + "/Close");
    EXPECT_FALSE(Shown(SET));
    EXPECT_EQ(Time::targetFrameRate, 45);
    EXPECT_FLOAT_EQ(Get<AudioSource>("Audio/Music")->volume(), 0.25f);
    // A sound's volume is its own scene volume times the slider, 0.9 * 0.5 = 0.45, while the music
    // takes the slider's value as it is.
    EXPECT_FLOAT_EQ(Get<AudioSource>("Audio/Click")->volume(), 0.9f * 0.5f);

    Relaunch();  // a fresh engine starts at its own quality
    // All five come back as saved, the quality through the engine, which gets it back at start.
    auto s = Serializator::DeSerializeSettings();
    // The order is music, sensitivity, sound, quality and the FPS display; the frame limit is not
    // one of these five.
    EXPECT_EQ(*s, SettingsData(0.25f, 1.5f, 0.5f, 0, true));
    EXPECT_EQ(Render::Quality(), 0);
    EXPECT_FLOAT_EQ(Get<Slider>(SET + "/Music/Slider")->value, 0.25f);
    EXPECT_FLOAT_EQ(Get<Slider>(SET + "/Sensitivity/Slider")->value, 1.5f);
    EXPECT_EQ(Get<Dropdown>(SET + "/Quality/Dropdown")->value, 0);
    EXPECT_TRUE(Get<Toggle>(SET + "/ShowFps/Toggle")->isOn);
    EXPECT_FLOAT_EQ(Get<AudioSource>("Audio/Music")->volume(), 0.25f);
    EXPECT_FLOAT_EQ(Get<AudioSource>("Audio/Click")->volume(), 0.9f * 0.5f);
}

TEST_F(MenuFlow, ApplyingTwiceScalesFromTheSceneVolumeAndBadFpsTextMeans60) {
    Get<Slider>(SET + "/Sound/Slider")->SetValue(0.5f);
    Get<InputField>(SET + "/FpsLimit/Input")->SetTextWithoutNotify("abc");
    Logic().ApplySettings();
    Logic().ApplySettings();
    // Both passes start from the scene's 0.9 and give 0.45. Scaling from the current volume would
    // give 0.225 on the second pass.
    EXPECT_FLOAT_EQ(Get<AudioSource>("Audio/Click")->volume(), 0.45f);
    EXPECT_EQ(Time::targetFrameRate, 60);
}

// ---- mode --------------------------------------------------------------------------------------

TEST_F(MenuFlow, ModeControlBeforeTheTutorialEndsOnlyTellsSo) {
    // 8 is the last step before the tutorial counts as done, so it is the nearest value that must
    // still be refused.
    Serializator::Serialize(DataName::CurrentGuideIndex, 8);
    Click("Canvas/StartUI/Mode");
    EXPECT_EQ(Notification(), "Available after tutorial");
    EXPECT_EQ(Logic().GameMode(), 0);
    EXPECT_EQ(Serializator::DeSerializeData(DataName::GameMode), 0);
}

TEST_F(MenuFlow, ModeSwitchGoesToSurvivalOnceAndLocksTheControl) {
    FinishTutorial();
    // Noted before the press, because the background starts to change with it.
    glm::vec4 storySky = Get<Camera>("Main Camera")->backgroundColor;
    Click("Canvas/StartUI/Mode");
    EXPECT_EQ(Logic().GameMode(), 1);
    EXPECT_EQ(Serializator::DeSerializeData(DataName::GameMode), 1);
    EXPECT_TRUE(Get<FonChanger>("Main Camera")->Playing()) << "the background turns to the survival look";
    EXPECT_EQ(TextOf("Canvas/StartUI/Mode/Label"), "Story");
    EXPECT_FALSE(Shown("Canvas/StartUI/Mode/NewBadge"));
    // The control is locked while the switch plays, and this holds for longer than the 0.6 s after
    // which the score display has taken the level display's place; by 1.2 s it is free again.
    EXPECT_TRUE(Logic().ModeIsAnimate());
    Seconds(0.6f);
    EXPECT_TRUE(Shown("Canvas/StartUI_2/ScoreDisplay"));
    EXPECT_FALSE(Shown("Canvas/StartUI_2/LevelDisplay"));
    Seconds(0.6f);
    EXPECT_FALSE(Logic().ModeIsAnimate());
    EXPECT_NE(Get<Camera>("Main Camera")->backgroundColor, storySky);
    // No way back: the press only locks the control.
    Click("Canvas/StartUI/Mode");
    EXPECT_EQ(Logic().GameMode(), 1);
    EXPECT_TRUE(Logic().ModeIsAnimate());
    // The lock belongs to the mode control; Play still works and follows the saved mode.
    Click(PLAY);
    EXPECT_EQ(SceneManager::ActiveName(), "Survival");
}

TEST_F(MenuFlow, SurvivalModeShowsTheBestDistanceAtStart) {
    FinishTutorial();
    Serializator::Serialize(DataName::GameMode, 1);
    Serializator::Serialize(DataName::MaxScore, 412);
    // Mode and score are saved first, so this start has to build the survival look directly,
    // without the switch animation that a press would play.
    Relaunch();
    EXPECT_TRUE(Shown("Canvas/StartUI_2/ScoreDisplay"));
    EXPECT_FALSE(Shown("Canvas/StartUI_2/LevelDisplay"));
    EXPECT_EQ(TextOf("Canvas/StartUI_2/ScoreDisplay/Value"), "412m");
    EXPECT_TRUE(Shown("Canvas/StartUI/Mode/BetaBadge"));
}

// ---- reset -------------------------------------------------------------------------------------

TEST_F(MenuFlow, ResetWithConfirmationReturnsToAFreshInstall) {
    FinishTutorial();
    // Purse, bought and selected hero, mode, guide and level records are all moved away from their
    // first values, so that the reset has something to undo in each of them.
    Player().AddUsualCrystals(20000);
    Click(HEROES);
    Click(SHOP + "/Next");
    Click(SHOP + "/Buy");
    Click(SHOP + "/Select");
    Click(SHOP + "/Back");
    Click("Canvas/StartUI/Mode");
    Serializator::SaveLevelData(LevelData(3, 3, false, 3, 3, 1));

    Click("Canvas/StartUI/InfoButton");
    Click("Overlay/Information/Panel/Reset");
    ASSERT_TRUE(Shown("Overlay/ConfirmReset"));
    Click("Overlay/ConfirmReset/Panel/No");
    EXPECT_FALSE(Shown("Overlay/ConfirmReset"));
    // 1000 + 20000 - 10000 = 11000: answering No leaves the purse alone.
    EXPECT_EQ(Player().CountUsualCrystals(), 11000);

    Click("Canvas/StartUI/InfoButton");
    Click("Overlay/Information/Panel/Reset");
    Click("Overlay/ConfirmReset/Panel/Yes");  // the menu reloads at the end of this frame
    // The reloaded scene needs a frame of its own before its labels and panels can be checked.
    Frame();

    // Run twice: right after the reset it catches values left over in memory, and after a restart
    // it catches values left over in the files.
    auto check = [&] {
        auto fresh = HeroData::InitialRoster(true);
        EXPECT_EQ(Logic().Heroes(), fresh);
        EXPECT_EQ(Player().CountUsualCrystals(), 1000);
        EXPECT_EQ(Player().CountElectroCrystals(), 1);
        EXPECT_EQ(Serializator::DeSerializeData(DataName::GameMode), 0);
        EXPECT_EQ(Serializator::DeSerializeData(DataName::CurrentGuideIndex), 0);
        EXPECT_TRUE(Serializator::LevelsData().empty());
        EXPECT_EQ(Logic().SelectedHeroIndex(), 0);
        EXPECT_EQ(TextOf("Canvas/StartUI/Crystals/Value"), "1000");
        EXPECT_TRUE(Shown("Canvas/StartUI_2/LevelDisplay"));
    };
    check();
    Relaunch();
    check();
}

// ---- the standing panel's windows ---------------------------------------------------------------

TEST_F(MenuFlow, ListWindowsSlideOntoTheScreenAndAwayAgain) {
    for (auto [open, window, close] : {std::tuple{"Canvas/StartUI/Play/LevelsButton", "Overlay/LevelsWindow", "Overlay/LevelsWindow/Panel/Close"},
                                       std::tuple{"Canvas/StartUI/Play/AchievesButton", "Overlay/AchievesWindow", "Overlay/AchievesWindow/Panel/Close"}}) {
        GameObject* w = Object(window);
        // The middle of the window lies at 540, 960 when it is open, so positions here follow a
        // canvas of 1080 by 1920, not the 720 by 1280 screen of the fixture. An x above 1080 is
        // past the right edge.
        EXPECT_GT(w->transform().position().x, 1080) << window << " starts off screen";
        Click(open);
        Seconds(0.4f);
        EXPECT_TRUE(Shown(window));
        EXPECT_LT(glm::length(w->transform().position() - glm::vec3(540, 960, 0)), 1.f) << window;
        Click(close);
        // Closing gets more time than opening, as the window has to finish its slide before it is
        // hidden.
        Seconds(0.6f);
        EXPECT_FALSE(Shown(window)) << window;
        EXPECT_GT(w->transform().position().x, 1080) << window;
    }
}

TEST_F(MenuFlow, LevelsListShowsRecordsThenPlaceholdersThenTheClosingRow) {
    Serializator::SaveLevelData(LevelData(4, 3, false, 4, 3, 1));  // three stars
    Serializator::SaveLevelData(LevelData(4, 3, false, 1, 3, 2));  // two
    // With no kills asked there is nothing to divide by, and the row must show a full kills bar,
    // checked below as 1.
    Serializator::SaveLevelData(LevelData(0, 3, true, 0, 1, 3));   // bonus, two (no kills asked)
    Relaunch();
    auto rows = Get<StartUI_2>("Canvas/StartUI_2")->LevelRows();
    // One row for every story level the game has.
    const std::size_t levels = std::size_t(SceneManager::StoryCount());
    // Three rows have records, so a fourth is needed for the placeholder loop to check anything.
    ASSERT_GE(levels, 4u);
    ASSERT_EQ(rows.size(), levels);
    // Uses the object's own active flag, because the window is still closed and anything inside it
    // counts as inactive in the hierarchy. A reference that is not set counts as not shown.
    auto shown = [](LevelView*, const Ref<GameObject>& g) { return g.get() && g->activeSelf(); };
    EXPECT_EQ(rows[0]->_levelHeader->text, "LEVEL_1");
    EXPECT_TRUE(shown(rows[0], rows[0]->_thirdStar));
    EXPECT_FALSE(shown(rows[0], rows[0]->_replayBlinkAniamiton));
    EXPECT_TRUE(shown(rows[1], rows[1]->_secondStar));
    EXPECT_FALSE(shown(rows[1], rows[1]->_thirdStar));
    EXPECT_EQ(rows[1]->_kills->text, "1/4");
    // A bonus level cannot be replayed from the list, so its row hides the button and shows the
    // bonus text instead.
    EXPECT_FALSE(rows[2]->_replay->gameObject().activeSelf());
    EXPECT_TRUE(shown(rows[2], rows[2]->_bonusLVText));
    EXPECT_FLOAT_EQ(rows[2]->_killsSlider->value, 1.f);
    for (int i = 3; i < int(levels); ++i) {
        EXPECT_EQ(rows[std::size_t(i)]->_levelHeader->text, "LEVEL_" + std::to_string(i + 1));
        EXPECT_TRUE(shown(rows[std::size_t(i)], rows[std::size_t(i)]->_noData));
    }
    Transform& content = Object("Overlay/LevelsWindow/Panel/List/Content")->transform();
    // The extra child is the closing row. It sits at index levels, after the last level row, so
    // the rows have to be added before it.
    EXPECT_EQ(content.childCount(), levels + 1);
    EXPECT_EQ(content.GetChild(levels)->gameObject().name(), "NoMore");

    Click("Canvas/StartUI/Play/LevelsButton");
    Seconds(0.4f);
    // Row index 1 is level 2. The replay opens it although the tutorial was never finished in this
    // test.
    rows[1]->_replay->Press();
    Frame();
    EXPECT_EQ(SceneManager::ActiveName(), "Level 2");
}

TEST_F(MenuFlow, RewardRowsCollectOnceAndTheBadgesFollow) {
    auto& achieves = Serializator::AchievementItemsInitData();
    auto it = std::find_if(achieves.begin(), achieves.end(), [](auto& a) { return a->Type() == AchieveType::DistanceSum; });
    ASSERT_NE(it, achieves.end());
    // Adding the full count makes this goal ready whatever was there before. It is saved at once,
    // as the restart keeps nothing but the files, and the iterator is not used after it.
    Player().AddAchieveValue(AchieveType::DistanceSum, (*it)->Count());
    Player().SaveData();
    Relaunch();
    auto* panel = Get<StartUI_2>("Canvas/StartUI_2");
    int ready = panel->countForGet;
    ASSERT_GE(ready, 1);
    EXPECT_TRUE(Shown("Canvas/StartUI/Play/AchievesButton/Badge"));
    EXPECT_EQ(TextOf("Canvas/StartUI/Play/AchievesButton/Badge/Text"), std::to_string(ready + panel->countForGetDaily));
    // Takes the last row whose button is active. The row's own flag is read because the window is
    // still closed.
    AchieveItem* row = nullptr;
    for (auto& r : panel->_achieveItems)
        if (r->_get->gameObject().activeSelf()) row = r.get();
    ASSERT_TRUE(row);
    Click("Canvas/StartUI/Play/AchievesButton");
    Seconds(0.4f);
    // Read just before the presses, so the difference is the gift alone.
    int purse = Player().CountUsualCrystals();
    int gift = std::stoi(row->_giftCrystals->text);
    row->_get->Press();
    // The first press has to close the claim at once, not on the next frame, or this one would pay
    // the gift a second time.
    row->_get->Press();  // a second tap before the frame ends
    EXPECT_EQ(Player().CountUsualCrystals(), purse + gift);
    EXPECT_FALSE(row->_get->gameObject().activeSelf());
    EXPECT_TRUE(row->_doneVisual->activeSelf());
    EXPECT_EQ(panel->countForGet, ready - 1);
    // Other rewards may be ready as well, so the badge must be gone only if this was the last one
    // of both kinds.
    if (ready == 1 && panel->countForGetDaily == 0) {
        EXPECT_FALSE(Shown("Canvas/StartUI/Play/AchievesButton/Badge"));
    }
}

TEST_F(MenuFlow, NotificationsWhileTheBannerIsOutOnlyReplaceItsText) {
    auto* screen = Get<StartUI>("Canvas/StartUI");
    screen->ShowNotification("one", 5);
    Seconds(0.2f);
    screen->ShowNotification("two", 1);
    screen->ShowNotification("three", 9);
    EXPECT_EQ(Notification(), "three");
    // The banner's time runs from the first call: it is still out at 0.2 + 1.9 = 2.1 s and gone at
    // 2.4 s. The calls at 0.2 s neither restart nor cut short that time.
    Seconds(1.9f);  // 2.1 s after the first
    EXPECT_TRUE(Shown("Top/Notification"));
    Seconds(0.3f);  // 2.4 s
    EXPECT_FALSE(Shown("Top/Notification"));
    glm::vec3 rest = Object("Top/NotificationRest")->transform().position();
    EXPECT_LT(glm::length(Object("Top/Notification")->transform().position() - rest), 1.f);
}

// ---- the on-screen log -------------------------------------------------------------------------

TEST_F(MenuFlow, StoreErrorsShowOnTheLogLabelWhileTheMenuIsOpen) {
    EXPECT_FALSE(Shown("Top/Log"));
    Serializator::Report(std::runtime_error("disk full"), "SaveLevelData 334");
    // No frame is run in between, so the label has to be filled and shown within the call to
    // Report itself.
    EXPECT_TRUE(Shown("Top/Log"));
    EXPECT_EQ(TextOf("Top/Log"), DataDir::Get() + " \n disk full \n Stack:    at std::runtime_error");
    // A closed menu stops listening.
    Shutdown();
    // With the engine gone, a listener left behind by the menu would reach for a label that no
    // longer exists.
    EXPECT_NO_FATAL_FAILURE(Serializator::Report(std::runtime_error("later"), "x"));
    // Unlike Relaunch, this keeps the statics, so the menu also has to start again in a run where
    // an earlier one was closed.
    Boot();
}

}  // namespace
}  // namespace rs::test

// The tutorial's last steps in the menu, tapped with a finger through the event system: the
// survival hint, the heroes button, the shop's upgrade button; the overlay lets nothing else through.
#include "MenuFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectLayout.h"
#include "game/ui/level/GuideUI.h"

namespace rs::test {
namespace {

const std::string S = "Canvas/StartUI";
const std::string LOCK = S + "/GuideLock";

// Taps go in as pointer events at a screen position, not by path as with Click, so whatever lies
// on top at that point receives them. That is what lets these tests see the overlay block a
// button.
class MenuGuide : public MenuFixture {
protected:
    void StartAt(int guide) {
        // The step is written once the scene is loaded but before its first frame, so the menu
        // starts with it. Written after Relaunch, it would come too late for that start.
        Relaunch([guide] { Serializator::Serialize(DataName::CurrentGuideIndex, guide); });
        Frames(2);
    }
    // A finger tap at the middle of the object, wherever it is drawn now.
    void Tap(GameObject* go) {
        ASSERT_NE(go, nullptr);
        // Gives the layout a frame to settle, since a button moved to another parent may have a
        // new place on the screen.
        Frame();
        glm::vec2 at = go->GetComponent<RectLayout>()->screenRect().center();
        Input::QueuePointer(PointerPhase::Down, 2, at);
        // Down and up are handled in separate frames, as with a real finger.
        Frame();
        Input::QueuePointer(PointerPhase::Up, 2, at);
        Frame();
    }
    // Searches by name over the whole scene, because a button lifted onto the overlay has left its
    // usual path. Inactive objects are skipped, so a null result also means that the object is
    // hidden.
    static GameObject* Named(const std::string& name) {
        for (auto& go : Engine::Get().scene().objects())
            if (go->name() == name && go->activeInHierarchy()) return go.get();
        return nullptr;
    }
    int Guide() { return Serializator::DeSerializeData(DataName::CurrentGuideIndex); }
    bool LockShown() { return Named("GuideLock") != nullptr; }
};

TEST_F(MenuGuide, AFreshInstallShowsNoMenuStepAndPlayStartsTheTutorial) {
    EXPECT_FALSE(LockShown());
    EXPECT_TRUE(Shown(S + "/Heroes"));
    EXPECT_FALSE(Named("GuideOk6"));
    EXPECT_FALSE(Named("GuideHint7"));
    // A tap by position, so reaching the tutorial also shows that nothing covers Play.
    Tap(Object(S + "/Play"));
    EXPECT_EQ(SceneManager::ActiveName(), "Tutorial Scene");
}

TEST_F(MenuGuide, TheLastStepsLeadThroughTheShopAndThenPlayGoesToLevelOne) {
    StartAt(6);
    ASSERT_TRUE(LockShown());
    ASSERT_TRUE(Named("GuideOk6"));
    EXPECT_TRUE(Named("GuideHint6"));
    Tap(Object(S + "/Play"));
    EXPECT_EQ(SceneManager::ActiveName(), "Menu") << "the overlay takes the tap";
    EXPECT_EQ(Guide(), 6);

    // The saved step moves on with each highlighted tap: 6 to 7 here, 8 with the heroes button and
    // 9 with the upgrade button.
    Tap(Named("GuideOk6"));
    EXPECT_EQ(Guide(), 7);
    GameObject* heroes = Named("Heroes");
    ASSERT_TRUE(heroes);
    EXPECT_EQ(heroes->transform().parent()->gameObject().name(), "GuideLock") << "the heroes button is lifted over the overlay";
    EXPECT_FALSE(Named("GuideOk6"));

    Tap(heroes);
    EXPECT_EQ(Guide(), 8);
    EXPECT_TRUE(Shown("Canvas/BuyUI/Back")) << "the shop opened";
    GameObject* upgrade = Named("Upgrade");
    ASSERT_TRUE(upgrade);
    EXPECT_EQ(upgrade->transform().parent()->gameObject().name(), "GuideLock");
    Tap(Object("Canvas/BuyUI/Next"));
    EXPECT_EQ(Guide(), 8) << "only the highlighted button takes taps";
    // "Selected" belongs to hero 0, so the tap on Next did not browse to a hero that is still for
    // sale.
    EXPECT_EQ(TextOf("Canvas/BuyUI/PricePlace/Price/Value"), "Selected") << "the shop still shows the first hero";

    Tap(upgrade);
    EXPECT_EQ(Guide(), 9);
    EXPECT_FALSE(LockShown());
    // The pointer still refers to the same button after the move back, so it is the button itself
    // that returns and not a copy.
    EXPECT_EQ(upgrade->transform().parent()->gameObject().name(), "BuyUI") << "back where it belongs";
    Seconds(0.6f);
    EXPECT_TRUE(Shown("Canvas/UpgradeUI/Root")) << "the upgrade screen opens as ever";

    Click("Canvas/UpgradeUI/Root/Back");
    Click("Canvas/BuyUI/Back");
    // Guide 9 with the first mode and level saved makes Play go to the story, not to the tutorial.
    Tap(Object(S + "/Play"));
    EXPECT_EQ(SceneManager::ActiveName(), "Level 1");
}

// The highlight has to be built from the saved step alone, as the tap on GuideOk6 that normally
// leads to it does not happen in this run.
TEST_F(MenuGuide, ARestartBetweenStepsShowsTheHeroesStepAtStart) {
    StartAt(7);
    EXPECT_TRUE(LockShown());
    GameObject* heroes = Named("Heroes");
    ASSERT_TRUE(heroes);
    EXPECT_EQ(heroes->transform().parent()->gameObject().name(), "GuideLock");
    EXPECT_FALSE(Named("GuideOk6"));
}

}  // namespace
}  // namespace rs::test

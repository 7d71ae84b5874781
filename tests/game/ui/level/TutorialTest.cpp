// The tutorial's pieces in a small running level: guide steps keyed by the saved progress, the
// overlay that lets only the highlighted button take taps, the slow motion while a step waits, the
// wall practice and the slow-motion sequence; then the real tutorial scene played by the bot.
#include "game/level/LevelFixture.h"
#include "../../../engine/services/AnalyticsLog.h"

#include "engine/anim/TimelinePlayer.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/Ui.h"
#include "game/level/HeroDestroyer.h"
#include "game/level/ManagerAnimation.h"
#include "game/ui/level/GuideUI.h"
#include "game/ui/level/TimelineTutorial.h"
#include "game/ui/level/WallTutorial.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace rs::test {
namespace {

// Writes a field by its reflected name, since the components take these values from scene data.
// The cast from the raw address checks nothing, so T must be exactly the declared type: callers
// wrap pointers in Ref and literals in std::string.
template <typename T, typename C>
void SetField(C& c, const char* name, T value) {
    const FieldInfo* f = C::StaticType().FindField(name);
    // A fatal failure leaves this helper but not the calling test, which goes on with the field
    // unset.
    ASSERT_NE(f, nullptr) << name;
    *static_cast<T*>(f->address(c)) = std::move(value);
}

// The index of the step whose turn it is. Finishing that step raises it by one.
int SavedGuide() { return Serializator::DeSerializeData(DataName::CurrentGuideIndex); }

// Sets up a running level plus a canvas of its own, on which each test builds its steps by hand.
// Zones are entered by calling OnTrigger directly, so the hero need not run to them.
class Guides : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        // Set before anything is laid out, because Tap takes its pointer positions from the
        // layout.
        Input::SetScreenSize({720, 1280});
        mini = BuildMiniLevel(2, 500);
        StartMiniLevel(mini);
        Frames(2);
        canvas = GameObject::Create("Guide");
        canvas->AddComponent<Canvas>()->sortingOrder = 15;
        // An ordinary button the overlay must cover while a step shows.
        behind = MakeButton("Behind", {0, -400});
        // This button sits exactly where MakeStep puts the step's own button, so the click count
        // tells which of the two took a tap.
        behind->onClick += [this] { ++behindClicks; };
        // Comes last, so that events from starting the level are not collected.
        Analytics::SetAnalyticsCollectionEnabled(true);
    }

    Button* MakeButton(const std::string& name, glm::vec2 pos) {
        GameObject* go = GameObject::Create(name, &canvas->transform());
        // All buttons are 400 by 160: two at the same position cover each other completely, while
        // the hint at y = 300 is well clear of those at y = -400.
        go->AddComponent<RectLayout>()->Anchor({0.5f, 0.5f}, pos, {400, 160});
        go->AddComponent<Image>();
        return go->AddComponent<Button>();
    }
    GameObject* MakeLock(const std::string& name) {
        GameObject* go = GameObject::Create(name, &canvas->transform());
        // Stretched over the whole canvas so that no spot is left uncovered. It starts inactive,
        // and the step switches it on.
        go->AddComponent<RectLayout>()->Stretch();
        go->AddComponent<Image>()->color = Color(0, 0, 0, 0.6f);
        go->SetActive(false);
        return go;
    }

    struct Step {
        GuideUI* guide;
        Button* button;
        GameObject* lock;
    };
    // A step with its own button (over the covered one) and the given or a new overlay; it starts
    // with the next frame.
    Step MakeStep(int index, GameObject* lock = nullptr, GuideUI* next = nullptr, bool invisible = true, bool awake = false) {
        // Passing a lock lets chained steps share one overlay. Otherwise each step gets its own,
        // named after its index.
        if (!lock) lock = MakeLock("Lock" + std::to_string(index));
        Button* b = MakeButton("Ok" + std::to_string(index), {0, -400});
        GameObject* go = GameObject::Create("Step" + std::to_string(index));
        go->SetActive(false);  // fields first, then Awake
        auto* g = go->AddComponent<GuideUI>();
        SetField(*g, "_guideButton", Ref<Button>(b));
        SetField(*g, "_lockPanel", Ref<GameObject>(lock));
        // The button is moved under the overlay while its step shows. This is the parent it
        // returns to afterwards.
        SetField(*g, "_firstParent", Ref<GameObject>(canvas));
        // The slowed-down tests expect this same 0.25 as the time scale and as the hero's pitch.
        SetField(*g, "_timeScale", 0.25f);
        SetField(*g, "_nextGuide", Ref<GuideUI>(next));
        SetField(*g, "_guideIndex", index);
        SetField(*g, "_setInvizible", invisible);
        SetField(*g, "_startinAwake", awake);
        // Activating the object runs Awake with the fields above in place. Tests then run a frame
        // before they trigger the step, so that it has started.
        go->SetActive(true);
        return {g, b, lock};
    }

    // The solid body, which is the one collider that shows a step.
    Collider& HeroBody() { return *hero().GetComponent<CapsuleCollider>(); }
    float HeroPitch() { return hero().GetComponent<ManagerAnimation>()->Audio()->pitch(); }
    // Press and release are queued in separate frames at the same point, so the tap passes through
    // the real hit test and the overlay can catch it.
    void Tap(Button& b) {
        Frames(1);  // laid out where it shows now
        glm::vec2 at = b.gameObject().GetComponent<RectLayout>()->screenRect().center();
        Input::QueuePointer(PointerPhase::Down, 3, at);
        Frames(1);
        Input::QueuePointer(PointerPhase::Up, 3, at);
        Frames(1);
    }
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        // Keeps the events that carry a parameter named like themselves with the value 0. For
        // example, "Guide Complete:4" with the parameter "Guide Complete:4" = 0 is kept, and an
        // entry without parameters is skipped.
        for (nlohmann::json& j : AnalyticsLog())
            if (j["params"].contains(j.value("event", "")) && j["params"][j.value("event", "")] == 0)
                out.push_back(j.value("event", ""));
        return out;
    }

    Mini mini;
    GameObject* canvas = nullptr;
    Button* behind = nullptr;
    int behindClicks = 0;
};

TEST_F(Guides, OnlyTheStepWithTheSavedIndexReactsToItsZoneAndButton) {
    Serializator::Serialize(DataName::CurrentGuideIndex, 3);
    // The buttons are not tutorial-only here, so those of the steps whose turn it is not stay
    // visible and can be pressed below.
    Step steps[] = {MakeStep(2, nullptr, nullptr, false), MakeStep(3, nullptr, nullptr, false), MakeStep(4, nullptr, nullptr, false)};
    Frames(1);
    // All three steps get the same contact, so the saved index alone decides which one reacts.
    for (Step& s : steps) s.guide->OnTrigger(HeroBody(), 0);
    EXPECT_FALSE(steps[0].guide->IsWaiting());
    EXPECT_TRUE(steps[1].guide->IsWaiting());
    EXPECT_FALSE(steps[2].guide->IsWaiting());
    EXPECT_TRUE(steps[1].lock->activeSelf());
    EXPECT_FALSE(steps[0].lock->activeSelf());
    // The other steps' buttons work as ordinary buttons and move nothing on.
    steps[0].button->Press();
    steps[2].button->Press();
    EXPECT_EQ(SavedGuide(), 3);
    // Presses outside the current step must not be logged as progress either.
    EXPECT_TRUE(Events().empty());
}

TEST_F(Guides, AZoneSlowsTheGameAndFinishingShowsTheChainedStepAtOnceWithoutSlowMotion) {
    Serializator::Serialize(DataName::CurrentGuideIndex, 3);
    GameObject* lock = MakeLock("Lock");
    // Built before the first step, which needs a pointer to it. Both share one overlay, so the
    // handover can be checked without it closing in between.
    Step last = MakeStep(4, lock);
    Step first = MakeStep(3, lock, last.guide);
    Frames(1);
    EXPECT_FALSE(first.button->gameObject().activeSelf()) << "a live step's button waits hidden for its zone";
    first.guide->OnTrigger(HeroBody(), 0);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.25f);
    // The physics step changes together with the time scale, and so has to be restored together
    // with it.
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, GuideUI::DELTA_TIME_SLOW);
    EXPECT_FLOAT_EQ(HeroPitch(), 0.25f);

    Tap(*first.button);
    EXPECT_EQ(SavedGuide(), 4);
    // The event carries the index after the step: finishing step 3 saves 4 and logs "Guide
    // Complete:4".
    EXPECT_EQ(Events(), std::vector<std::string>{"Guide Complete:4"});
    EXPECT_TRUE(last.guide->IsWaiting()) << "the chained step shows at once";
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, GuideUI::FIXED_DELTA_TIME);
    EXPECT_TRUE(lock->activeSelf()) << "the overlay stays for the next step";
    // Asked for the whole hierarchy, because the button now hangs under the overlay and shows only
    // if that is active too.
    EXPECT_TRUE(last.button->gameObject().activeInHierarchy());
    EXPECT_FALSE(first.button->gameObject().activeSelf()) << "a tutorial-only button goes once pressed";
}

TEST_F(Guides, TheLastStepRestoresTimePhysicsStepAndPitchAndHidesTheOverlay) {
    Serializator::Serialize(DataName::CurrentGuideIndex, 5);
    // No next step is given, so finishing this one has to undo all that the zone changed.
    Step s = MakeStep(5);
    Frames(1);
    s.guide->OnTrigger(HeroBody(), 0);
    ASSERT_TRUE(s.guide->IsWaiting());
    Tap(*s.button);
    EXPECT_EQ(SavedGuide(), 6);
    EXPECT_FALSE(s.guide->IsWaiting());
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    // A plain number rather than the class constant, so that a changed constant is noticed here.
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
    EXPECT_FLOAT_EQ(HeroPitch(), 1);
    EXPECT_FALSE(s.lock->activeSelf());
    EXPECT_EQ(&s.button->transform().parent()->gameObject(), canvas) << "the button goes back to its first parent";
}

TEST_F(Guides, TheOverlayTakesEveryTapButTheHighlightedButton) {
    // Index 0 matches a fresh save, so no progress needs to be written first.
    Step s = MakeStep(0);
    Frames(1);
    // The step's button lies at the same place but is still hidden, so this tap reaches the
    // ordinary button.
    Tap(*behind);
    ASSERT_EQ(behindClicks, 1) << "before the step the button is reachable";
    s.guide->OnTrigger(HeroBody(), 0);
    Frames(1);
    EXPECT_EQ(&s.button->transform().parent()->gameObject(), s.lock) << "the button is drawn above the overlay";
    // Later children are drawn on top, so the overlay has to be the canvas's last child.
    EXPECT_EQ(canvas->transform().children().back(), &s.lock->transform()) << "the overlay is drawn over the rest";
    s.button->gameObject().SetActive(false);  // so the tap lands where only the overlay is
    // The count must stay at 1, since the overlay alone lies above the ordinary button now.
    Tap(*behind);
    EXPECT_EQ(behindClicks, 1);
    s.button->gameObject().SetActive(true);
    Tap(*s.button);
    EXPECT_EQ(SavedGuide(), 1);
    EXPECT_EQ(behindClicks, 1) << "the step's button took the tap, not the one under it";
    // Finishing the step has hidden both the overlay and the tutorial-only button, so the ordinary
    // button is reachable again and the count goes from 1 to 2.
    Tap(*behind);
    EXPECT_EQ(behindClicks, 2) << "the overlay is gone";
}

TEST_F(Guides, OnlyTheHeroBodyShowsAStepAndItShowsOnce) {
    Step s = MakeStep(0);
    Frames(1);
    GameObject* other = GameObject::Create("Enemy");
    other->setTag("Enemy");
    // The first wrong contact is a solid collider with another tag.
    s.guide->OnTrigger(*other->AddComponent<BoxCollider>(), 0);
    GameObject* volume = GameObject::Create("Volume");
    volume->setTag("Player");
    auto* trigger = volume->AddComponent<BoxCollider>();
    // The second has the hero's tag but is a trigger volume, so the tag alone must not be enough.
    trigger->setIsTrigger(true);
    s.guide->OnTrigger(*trigger, 0);
    EXPECT_FALSE(s.guide->IsWaiting());
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    s.guide->OnTrigger(HeroBody(), 0);
    // Repeated contact must not end or reset the waiting step.
    s.guide->OnTrigger(HeroBody(), 0);
    EXPECT_TRUE(s.guide->IsWaiting());
}

TEST_F(Guides, AStepShownAtSceneStartIsNotSlowedAndItsHintCountsAsItsButton) {
    Step s = MakeStep(0, nullptr, nullptr, true, /*awake=*/true);
    Button* hint = MakeButton("Hint", {0, 300});
    // Still in time although the object is already active, because the step starts with the next
    // frame.
    SetField(*s.guide, "_clickAnimation", Ref<Button>(hint));
    Frames(1);
    EXPECT_TRUE(s.guide->IsWaiting());
    // No zone was entered, so the game keeps its normal speed.
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    EXPECT_TRUE(hint->gameObject().activeInHierarchy());
    EXPECT_EQ(s.lock->transform().children().back(), &s.button->transform()) << "the button is drawn over its own hint";
    // The hint lies far from the button, so this tap can only count through the hint itself.
    Tap(*hint);
    EXPECT_EQ(SavedGuide(), 1);
    EXPECT_FALSE(hint->gameObject().activeSelf());
}

TEST_F(Guides, AButtonThatServesItsScreenStaysAnOrdinaryButtonAroundItsStep) {
    Serializator::Serialize(DataName::CurrentGuideIndex, 1);
    // Three cases against the saved index 1: a later step with an ordinary button, which stays
    // visible; the current step, whose button hides until its zone; and a later step with a
    // tutorial-only button, which stays hidden.
    Step later = MakeStep(4, nullptr, nullptr, /*invisible=*/false);
    Step live = MakeStep(1, nullptr, nullptr, /*invisible=*/false);
    Step hidden = MakeStep(5, nullptr, nullptr, /*invisible=*/true);
    Frames(1);
    EXPECT_TRUE(later.button->gameObject().activeSelf());
    EXPECT_FALSE(live.button->gameObject().activeSelf());
    EXPECT_FALSE(hidden.button->gameObject().activeSelf());
    live.guide->OnTrigger(HeroBody(), 0);
    Tap(*live.button);
    // Compare the chained-step test, where a tutorial-only button disappears after its press.
    EXPECT_TRUE(live.button->gameObject().activeSelf()) << "shown on after its step";
}

TEST_F(Guides, LeavingTheSceneWhileAStepHoldsTheSlowMotionRestoresTime) {
    Step s = MakeStep(0);
    Frames(1);
    s.guide->OnTrigger(HeroBody(), 0);
    ASSERT_LT(Time::timeScale, 1);
    // The time values are static and outlive the object, so the step has to restore them as it
    // goes. The frame after this lets the destruction happen.
    Destroy(&s.guide->gameObject());
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
}

// ---- wall practice -----------------------------------------------------------------------------

TEST_F(Guides, WallPracticeMissPutsTheHeroBackAtItsHeightAndPassRemovesIt) {
    GameObject* spawn = GameObject::Create("Spawn");
    // The height of 9 differs from the hero's 2.5 on purpose, so that copying the whole position
    // would be caught.
    spawn->transform().setPosition({1.5f, 9, 40});
    GameObject* go = GameObject::Create("Wall");
    go->SetActive(false);
    auto* wall = go->AddComponent<WallTutorial>();
    SetField(*wall, "_spawnPoint", Ref<GameObject>(spawn));
    // The field holds the interface type, so the Ref must be made for that type and not for UI.
    SetField(*wall, "_ui", Ref<INotifible>(mini.ui->GetComponent<UI>()));
    SetField(*wall, "_tutorialText", std::string("Great!"));
    SetField(*wall, "_tutorialMissText", std::string("Try again"));
    go->SetActive(true);
    Frames(1);

    hero().transform().setPosition({-2, 2.5f, 70});
    GameObject* enemy = GameObject::Create("Enemy");
    enemy->setTag("Enemy");
    wall->OnTrigger(*enemy->AddComponent<BoxCollider>(), 0);
    // Zone 7 has no meaning for the wall. Below, zone 0 is the miss and zone 1 the pass.
    wall->OnTrigger(HeroBody(), 7);
    EXPECT_EQ(hero().transform().position(), glm::vec3(-2, 2.5f, 70)) << "other colliders and zones do nothing";

    wall->OnTrigger(HeroBody(), 0);
    EXPECT_EQ(hero().transform().position(), glm::vec3(1.5f, 2.5f, 40)) << "spawn's x and z, the hero's own height";
    EXPECT_EQ(NotificationText(), "Try again");
    // After a miss the wall stays, so the hero can try again.
    EXPECT_TRUE(go->activeSelf());

    wall->OnTrigger(HeroBody(), 1);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(NotificationText(), "Great!");
}

// ---- slow-motion sequence ----------------------------------------------------------------------

TEST_F(Guides, TheSequenceWaitsForTheHeroAndIsSlowOnlyWhileHeIsInside) {
    GameObject* go = GameObject::Create("Slow");
    go->SetActive(false);
    auto* player = go->AddComponent<TimelinePlayer>();
    SetField(*player, "timeline", std::string("Tutorial/SlowMotion"));
    auto* seq = go->AddComponent<TimelineTutorial>();
    SetField(*seq, "_playble", Ref<TimelinePlayer>(player));
    SetField(*seq, "_sourses", Ref<AudioSourses>(level().AudioSourses.get()));
    // A separate actor, so that nothing but the sequence's signal changes its animator.
    GameObject* actor = GameObject::Create("Actor");
    actor->SetActive(false);
    auto* animator = actor->AddComponent<Animator>();
    SetField(*animator, "controller", std::string("Hero"));
    // Activated after its controller has been named, so the animator never starts without one.
    actor->SetActive(true);
    SetField(*seq, "_animator", Ref<Animator>(animator));
    go->SetActive(true);
    Frames(1);
    // A value other than 0, so that the 0 at the end can only come from the signal.
    animator->SetInteger("MainLayer", 1);
    EXPECT_FALSE(player->isPlaying()) << "paused at the start";

    seq->OnTriggerEnter(HeroBody());
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FLOAT_EQ(Time::timeScale, TimelineTutorial::SLOW_TIME_SCALE);
    // With no sources the loops below would check nothing and pass.
    ASSERT_FALSE(level().AudioSourses->AllSources().empty());
    for (auto& s : level().AudioSourses->AllSources()) EXPECT_FLOAT_EQ(s->pitch(), 0.7f);

    seq->OnTriggerExit(HeroBody());
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    for (auto& s : level().AudioSourses->AllSources()) EXPECT_FLOAT_EQ(s->pitch(), 1);
    // Leaving ends the slow motion but not the sequence, whose signal is still to come.
    EXPECT_TRUE(player->isPlaying()) << "the sequence plays on";

    Frames(180);  // past the sequence's signal
    EXPECT_EQ(animator->GetInteger("MainLayer"), 0) << "the signal stops the animator";
}

// ---- the real scene --------------------------------------------------------------------------

using TutorialRun = LevelFixture;

// Plays from the first menu to level 1 without any help from the test, so it also covers how the
// scenes hand over the saved progress.
TEST_F(TutorialRun, TheBotGoesFromAFreshMenuThroughTheTutorialToLevelOne) {
    std::vector<std::string> entered;
    SceneManager::sceneLoaded() += [&](const SceneEntry& e) { entered.push_back(e.name); };
    // Set before the first scene loads, so that the bot already plays the menu.
    engine->options().autoplay = true;
    Input::SetScreenSize({720, 1280});
    LoadLevel(0);
    // Higher than the expected 3, so the first reading replaces it. If the tutorial were never
    // sampled, 99 would remain and the check below would fail.
    int lowestLives = 99;
    bool shieldStepSeen = false;
    ASSERT_TRUE(RunUntil([&] {
        // The menu may have no level, and a level may not have its hero yet, so both are tested
        // before the lives are read.
        if (Level* l = Level::CurrentLevel.get(); l && SceneManager::ActiveName() == "Tutorial Scene" && l->HeroDestroyer()) {
            // Sampled before the flag is updated, so the frame in which the progress first passes
            // 4 still counts. Later losses are ignored.
            if (!shieldStepSeen) lowestLives = std::min(lowestLives, l->HeroDestroyer()->GetCountLifes());
            shieldStepSeen = shieldStepSeen || SavedGuide() > 4;
        }
        return SceneManager::ActiveName() == "Level 1";
    }, 240)) << "scene " << SceneManager::ActiveName() << ", guide " << SavedGuide();
    EXPECT_EQ(entered, (std::vector<std::string>{"Menu", "Tutorial Scene", "Menu", "Level 1"}));
    // Nine finished steps, counted from 0, leave the index at 9.
    EXPECT_EQ(SavedGuide(), 9);
    EXPECT_EQ(lowestLives, 3) << "nothing takes a life before the shield step";
    // The tutorial is no story level: no record, and Play goes on with level 1.
    EXPECT_FALSE(Serializator::ContainsLevelIndex(SceneManager::Find("Tutorial Scene")->index));
    EXPECT_EQ(Serializator::DeSerializeData(DataName::CurrentLevel), 1);
    std::vector<std::string> guides;
    // Has to come before the log is read, so that events still on their way are not missed.
    Analytics::WaitForCheck();
    for (const std::string& e : AnalyticsEvents())
        if (e.starts_with("Guide")) guides.push_back(e);
    std::vector<std::string> want;
    // Starts at 1, because each event carries the index after its step.
    for (int i = 1; i <= 9; ++i) want.push_back("Guide Complete:" + std::to_string(i));
    // Comparing whole lists catches a missing, repeated or misplaced step.
    EXPECT_EQ(guides, want);
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
}

}  // namespace
}  // namespace rs::test

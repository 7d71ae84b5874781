// The review question in a small scene: pausing, the three buttons, and which review outcomes pay.
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/services/Analytics.h"
#include "engine/services/DataDir.h"
#include "engine/services/FileIO.h"
#include "engine/services/Prefs.h"
#include "engine/services/Review.h"
#include "engine/ui/Ui.h"
#include "game/GameStatics.h"
#include "game/data/PlayerData.h"
#include "game/data/Serializator.h"
#include "game/services/AnalyticsInit.h"
#include "game/services/InUpReview.h"
#include "../../engine/services/AnalyticsLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace rs::test {
namespace {

// Builds the review question by hand: a canvas, three buttons and an InUpReview that refers to
// them, on an engine the tests step frame by frame. A test shows the question, presses buttons
// directly and then reads the time scale, the stored flag, the purse and the logged events. That
// state is reached through static calls, so SetUp and TearDown both reset the statics. The outcome
// and analytics tests further down build on the same fixture.
class ReviewPrompt : public ::testing::Test {
protected:
    // The references are assigned after AddComponent and before the closing frame, so the zone has
    // its question and buttons when that first frame runs. The tests count on the question being
    // hidden by then.
    void SetUp() override {
        Reset();
        dir = DataDir::UseTempDir();
        engine = std::make_unique<Engine>();
        ui::Install(*engine);
        // With 0.1 s for the request and 0.5 s for the prompt the whole flow takes about 0.6 s:
        // Seconds(1) outlasts it, while Seconds(0.2f) stops in the middle.
        Review::Settings().latency = 0.1f;
        Review::Settings().promptSeconds = 0.5f;
        Analytics::SetAnalyticsCollectionEnabled(true);

        auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
        question = GameObject::Create("Question", &canvas->transform());
        auto button = [&](const char* name) {
            GameObject* go = GameObject::Create(name, &question->transform());
            go->AddComponent<RectLayout>()->Anchor({0.5f, 0.5f}, {0, 0}, {300, 150});
            go->AddComponent<Image>();
            return go->AddComponent<Button>();
        };
        yes = button("Yes");
        no = button("No");
        close = button("Close");
        zone = GameObject::Create("Zone")->AddComponent<InUpReview>();
        zone->_questionObj = question;
        zone->_yesButton = yes;
        zone->_noButton = no;
        zone->_closeButton = close;
        Frame();
    }
    // The engine goes before the statics are reset and the temporary folder is removed, so nothing
    // in the scene still uses them. The error code overload keeps a failed removal from throwing.
    void TearDown() override {
        engine.reset();
        Reset();
        DataDir::Reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    static void Reset() { rs::ResetStatics(); }
    void Frame() { engine->Frame(1.f / 60); }
    // Runs whole frames: the product is cut to an integer, so 0.2 s gives 12 frames and anything
    // under 1/60 s gives none.
    void Seconds(float s) {
        for (int i = 0; i < int(s * 60); ++i) Frame();
    }
    static std::vector<std::string> Events() { return AnalyticsEvents(); }
    int Purse() { return PlayerData::GetPlayerData().CountUsualCrystals(); }

    std::unique_ptr<Engine> engine;
    std::string dir;
    GameObject* question = nullptr;
    Button *yes = nullptr, *no = nullptr, *close = nullptr;
    InUpReview* zone = nullptr;
};

TEST_F(ReviewPrompt, HiddenUntilTheHeroReachesTheZoneThenPauses) {
    EXPECT_FALSE(question->activeSelf());
    zone->ShowQuestion();
    EXPECT_TRUE(question->activeSelf());
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_EQ(Serializator::DeSerializeData(DataName::IsReview), 1);
}

// Calls the trigger handler itself with a collider, so no physics step is needed. The same object
// is refused and then accepted, with the tag as the one difference.
TEST_F(ReviewPrompt, OnlyThePlayerTriggersIt) {
    GameObject* other = GameObject::Create("Enemy");
    auto* c = other->AddComponent<BoxCollider>();
    zone->OnTriggerEnter(*c);
    EXPECT_FALSE(question->activeSelf());
    other->setTag("Player");
    zone->OnTriggerEnter(*c);
    EXPECT_TRUE(question->activeSelf());
    // Each pass shows it again.
    no->Press();
    zone->OnTriggerEnter(*c);
    EXPECT_TRUE(question->activeSelf());
}

TEST_F(ReviewPrompt, NoAndCloseBothResumeButOnlyNoIsLogged) {
    zone->ShowQuestion();
    no->Press();
    EXPECT_FALSE(question->activeSelf());
    EXPECT_EQ(Time::timeScale, 1);
    zone->ShowQuestion();
    close->Press();
    EXPECT_FALSE(question->activeSelf());
    EXPECT_EQ(Time::timeScale, 1);
    // The whole list is compared, so an event logged by Close or a second one from No would fail
    // here.
    EXPECT_EQ(Events(), std::vector<std::string>{"event_question_no"});
}

struct Outcome {
    ReviewErrorCode request, launch;
    bool pays;
};

class ReviewOutcome : public ReviewPrompt, public ::testing::WithParamInterface<Outcome> {};

TEST_P(ReviewOutcome, PaysOnlyForACompletedFlow) {
    const Outcome& o = GetParam();
    Review::Settings().request = o.request;
    Review::Settings().launch = o.launch;
    int before = Purse();
    zone->ShowQuestion();
    yes->Press();
    EXPECT_FALSE(yes->gameObject().activeSelf());
    EXPECT_FALSE(no->gameObject().activeSelf());
    EXPECT_EQ(close->transform().localPosition(), glm::vec3(0, -75, 0));
    // The time scale is 0 here, so the review flow has to advance without scaled game time to
    // finish within these 60 frames.
    Seconds(1);
    // The game stays paused behind the window until close.
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_TRUE(question->activeSelf());
    EXPECT_EQ(Purse(), before + (o.pays ? 100 : 0));
    EXPECT_EQ(Serializator::DeSerializeData(DataName::IsReview), o.pays ? 0 : 1);
    close->Press();
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(Events(), std::vector<std::string>{"event_question_yes"});
}

// One full success, two failures of the request and two of the launch. The launch code in the
// request failures is NoError, so the refusal must come from the request alone.
INSTANTIATE_TEST_SUITE_P(Review, ReviewOutcome,
                         ::testing::Values(Outcome{ReviewErrorCode::NoError, ReviewErrorCode::NoError, true},
                                           Outcome{ReviewErrorCode::NetworkError, ReviewErrorCode::NoError, false},
                                           Outcome{ReviewErrorCode::ServiceUnavailable, ReviewErrorCode::NoError, false},
                                           Outcome{ReviewErrorCode::NoError, ReviewErrorCode::Cancelled, false},
                                           Outcome{ReviewErrorCode::NoError, ReviewErrorCode::Unknown, false}),
                         [](const auto& info) {
                             return std::string("request_") + Review::ErrorName(info.param.request) + "_launch_" +
                                    Review::ErrorName(info.param.launch);
                         });

TEST_F(ReviewPrompt, ClosingWhileTheFlowRunsStillPaysWhenItCompletes) {
    zone->ShowQuestion();
    yes->Press();
    // These 12 frames go past the 0.1 s request and stop short of the 0.6 s at which the flow
    // ends.
    Seconds(0.2f);  // the request is answered, the prompt is up
    close->Press();
    Seconds(1);
    EXPECT_EQ(Purse(), 1100);
}

// ---- analytics start-up ------------------------------------------------------------------------

class AnalyticsStart : public ReviewPrompt, public ::testing::WithParamInterface<const char*> {};

// Runs for both answers of the dependency check: collection must start once the check has ended,
// whatever it found.
TEST_P(AnalyticsStart, CollectionStartsOnlyOnceTheCheckHasFinished) {
    Analytics::SetAnalyticsCollectionEnabled(false);  // the fixture turned it on for the review events
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the component is created and can read it.
    std::ofstream(dir + "/platform.json") << R"({"analytics": {"check_seconds": 0.2, "dependencies": ")" << GetParam() << R"("}})";
    GameObject::Create("Analytics")->AddComponent<AnalyticsInit>();
    Frame();
    EXPECT_FALSE(Analytics::CollectionEnabled());
    Analytics::WaitForCheck();
    EXPECT_TRUE(Analytics::CollectionEnabled());
}

INSTANTIATE_TEST_SUITE_P(Review, AnalyticsStart, ::testing::Values("available", "unavailable"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace rs::test

// What the engine's services hold belongs to the engine: a run that leaves state in every one of
// them is forgotten by the next engine, which starts exactly as the first one did.
#include "engine/anim/Tween.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/io/SceneManager.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderService.h"
#include "engine/services/Adverts.h"
#include "engine/services/Analytics.h"
#include "engine/services/DataDir.h"
#include "engine/services/Prefs.h"
#include "engine/services/Review.h"
#include "engine/ui/Ui.h"
#include "game/GameStatics.h"
#include "game/GameSystems.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace rs::test {
namespace {

// Two layers the settings file lets collide or not; the test flips whichever it finds.
constexpr int kLayerA = 8, kLayerB = 9;

// Everything a fresh engine's services say about themselves, one line each, so a difference
// names the service.
std::string Snapshot() {
    std::ostringstream s;
    glm::vec2 screen = Input::screenSize();
    s << "input screen " << screen.x << "x" << screen.y << ", space held " << Input::GetKey("Space")
      << ", pointers " << Input::pointers().size() << "\n";
    s << "tweens " << Tween::ActiveCount() << "\n";
    s << "events selected " << (EventSystem::selected() != nullptr) << ", canvases " << Canvas::Active().size() << "\n";
    s << "audio volume " << Audio::ListenerVolume() << ", silent " << Audio::Backend().silent() << "\n";
    glm::vec3 g = Physics::gravity();
    s << "physics gravity " << g.x << "," << g.y << "," << g.z << ", layers ignore " << Physics::GetIgnoreLayerCollision(kLayerA, kLayerB)
      << ", queries hit triggers " << Physics::queriesHitTriggers() << ", bodies " << Physics::world().bodyCount() << "\n";
    s << "scenes listed " << SceneManager::Build().size() << ", load pending " << SceneManager::LoadPending()
      << ", listeners " << SceneManager::sceneLoaded().Count() << "\n";
    s << "render open " << Render::IsOpen() << ", quality " << Render::Quality() << "\n";
    s << "adverts fill " << Adverts::Settings().fill << ", overlay " << Adverts::CurrentOverlay().visible << "\n";
    s << "review latency " << Review::Settings().latency << ", prompt " << Review::CurrentPrompt().visible << "\n";
    s << "analytics on " << Analytics::CollectionEnabled() << "\n";
    s << "prefs key " << Prefs::HasKey("left behind") << "\n";
    return s.str();
}

// Leaves something behind in every service.
void MakeAMess(Engine& engine) {
    Input::SetScreenSize({100, 200});
    Input::QueueKey("Space", true);
    Input::QueuePointer(PointerPhase::Down, 1, {10, 10});
    Canvas* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    GameObject* button = GameObject::Create("Button", &canvas->transform());
    button->AddComponent<RectLayout>()->Anchor({0.5f, 0.5f}, {0, 0}, {100, 100});
    button->AddComponent<Image>();
    button->AddComponent<Button>();
    engine.Frame(1.f / 60);
    EventSystem::SetSelected(button);
    Tween::Value(0.f, 1.f, 100.f, [](float) {});
    Audio::SetListenerVolume(0.2f);
    Physics::setGravity({0, -1, 0});
    Physics::IgnoreLayerCollision(kLayerA, kLayerB, !Physics::GetIgnoreLayerCollision(kLayerA, kLayerB));
    Physics::setQueriesHitTriggers(false);
    GameObject::Create("Crate")->AddComponent<Rigidbody>();
    SceneManager::LoadBuildList();
    SceneManager::sceneLoaded() += [](const SceneEntry&) {};
    SceneManager::LoadScene(1);  // waits for a frame end that never comes
    Render::SetQuality(0);
    Adverts::Settings().fill = 0;
    Review::Settings().latency = 9;
    Analytics::SetAnalyticsCollectionEnabled(true);
    Prefs::SetInt("left behind", 1);
}

class EngineState : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        dirs[0] = DataDir::UseTempDir();
        dirs[1] = DataDir::UseTempDir();
    }
    void TearDown() override {
        ResetStatics();
        DataDir::Reset();
        std::error_code ec;
        for (auto& d : dirs) std::filesystem::remove_all(d, ec);
    }
    std::string dirs[2];
};

TEST_F(EngineState, AFreshEngineAfterARunThatLeftStateBehindStartsAsTheFirstDid) {
    std::string first, messy, next;
    {
        DataDir::Set(dirs[0]);
        Engine engine;
        InstallGameSystems(engine);
        first = Snapshot();
        MakeAMess(engine);
        messy = Snapshot();
    }
    ASSERT_NE(first, messy);
    // Each line of the mess differs from the fresh state: the mess touched every service.
    std::istringstream a(first), b(messy);
    for (std::string x, y; std::getline(a, x) && std::getline(b, y);) EXPECT_NE(x, y) << "left nothing behind in: " << x;

    DataDir::Set(dirs[1]);  // a new launch on a fresh install: the store opens there
    Engine engine;
    InstallGameSystems(engine);
    next = Snapshot();
    EXPECT_EQ(next, first);
}

TEST_F(EngineState, TwoEnginesInARowRunTheSame) {
    // The second engine follows a whole frame of the first, not just its construction.
    auto run = [&](const std::string& dir) {
        DataDir::Set(dir);
        Engine engine;
        InstallGameSystems(engine);
        Input::QueueKey("Space", true);
        engine.Frame(1.f / 60);
        engine.Frame(1.f / 60);
        return Snapshot();
    };
    EXPECT_EQ(run(dirs[0]), run(dirs[1]));
}

}  // namespace
}  // namespace rs::test

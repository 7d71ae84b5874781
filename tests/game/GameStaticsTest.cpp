// One call clears what the game carries between scenes, so a test or a benchmark starts fresh.
#include "engine/core/Engine.h"
#include "game/GameStatics.h"
#include "game/enemies/DroneMover.h"
#include "game/level/Level.h"
#include "game/survival/TopScoreLogic.h"
#include "game/track/Droper.h"

#include <gtest/gtest.h>

#include <memory>

namespace rs::test {
namespace {

// Sets the game's static values away from their defaults, calls a reset and checks what is back at
// its default. The full reset also drops the current level and the drone handlers, while the run
// reset keeps the level. Statics outlive an Engine, so both tests call ResetStatics before they
// end.
TEST(GameStatics, ResetStaticsClearsWhatTheGameCarriesBetweenScenes) {
    Engine engine;
    auto* level = static_cast<Level*>(GameObject::Create("Level")->AddComponent(std::make_unique<Level>(), false));
    Level::CurrentLevel = level;
    Droper::NotDrop = true;
    DroneMover::DeltaDistance = 6;
    int born = 0;
    DroneMover::BornDroneAction += [&](DroneMover*) { ++born; };
    TopScoreLogic::TopScoreValue = 120;
    Level::SetTopScoreToMenu(false);
    ResetStatics();
    EXPECT_EQ(Level::CurrentLevel.get(), nullptr);
    EXPECT_FALSE(Droper::NotDrop);
    EXPECT_EQ(DroneMover::DeltaDistance, 0);
    // The handler ignores its argument, so null will do; had it survived the reset, born would now
    // be 1.
    DroneMover::BornDroneAction.Invoke(nullptr);
    EXPECT_EQ(born, 0) << "handlers of the last run are gone";
    EXPECT_EQ(TopScoreLogic::TopScoreValue, 0);
    EXPECT_TRUE(Level::TopScoreToMenu());
}

TEST(GameStatics, ARunResetLeavesThePlayersDataAndTheLevel) {
    Engine engine;
    auto* level = static_cast<Level*>(GameObject::Create("Level")->AddComponent(std::make_unique<Level>(), false));
    Level::CurrentLevel = level;
    Droper::NotDrop = true;
    DroneMover::DeltaDistance = 6;
    ResetRunStatics();
    EXPECT_FALSE(Droper::NotDrop);
    EXPECT_EQ(DroneMover::DeltaDistance, 0);
    EXPECT_EQ(Level::CurrentLevel.get(), level);
    // The run reset kept CurrentLevel, so it is cleared here before the next test.
    ResetStatics();
}

}  // namespace
}  // namespace rs::test

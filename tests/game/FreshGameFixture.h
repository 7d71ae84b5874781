#pragma once
// A fresh program for a game test: the game's statics cleared, the random source seeded, an empty
// temporary data directory and a new engine on it; all undone afterwards. Relaunch() is a new
// process on the same data directory.
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/services/DataDir.h"
#include "../engine/services/TempDataDir.h"
#include "game/GameStatics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace rs::test {

class FreshGameFixture : public ::testing::Test {
protected:
    explicit FreshGameFixture(std::uint64_t seed) : seed_(seed) {}

    void SetUp() override {
        ResetStatics();
        Random::Seed(seed_);
        dir = DataDir::UseTempDir();
        engine = std::make_unique<Engine>();
    }
    void TearDown() override {
        engine.reset();
        ResetStatics();
        DropTempDataDir(dir);
    }
    static void ResetStatics() { rs::ResetStatics(); }
    void Relaunch() {
        engine.reset();
        ResetStatics();
        engine = std::make_unique<Engine>();
    }

    std::string dir;
    std::unique_ptr<Engine> engine;

private:
    std::uint64_t seed_;
};

}  // namespace rs::test

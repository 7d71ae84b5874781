#pragma once
// A fresh data directory per test, removed afterwards, and a fresh engine (the services' owner)
// using it. Relaunch() ends the engine and starts another on the same directory, as a new launch.
#include "engine/core/Engine.h"
#include "engine/services/DataDir.h"
#include "engine/services/Prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace rs::test {

// Ends a test's use of its temporary data directory: the data dir goes back to its default and
// the directory goes. The engine using it must be gone first (it closes the preference store).
inline void DropTempDataDir(const std::string& dir) {
    DataDir::Reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

class TempDataDir : public ::testing::Test {
protected:
    void SetUp() override {
        dir = DataDir::UseTempDir();
        engine = std::make_unique<Engine>();
    }
    void TearDown() override {
        engine.reset();
        DropTempDataDir(dir);
    }
    void Relaunch() {
        engine.reset();
        engine = std::make_unique<Engine>();
    }
    std::string dir;
    std::unique_ptr<Engine> engine;
};

}  // namespace rs::test

#pragma once
// A fresh data directory per test, removed afterwards, with the preference store reopened there.
#include "engine/services/DataDir.h"
#include "engine/services/Prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace rs::test {

class TempDataDir : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::Reset();
        dir = DataDir::UseTempDir();
    }
    void TearDown() override {
        Prefs::Reset();
        DataDir::Reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
};

}  // namespace rs::test

#pragma once
// A temporary asset folder per test, with scenes/ and prefabs/, made the asset root for the
// length of the test and removed afterwards.
#include "engine/io/Assets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace rs::test {

class TempAssetRoot : public ::testing::Test {
protected:
    void SetUp() override {
        const char* base = std::getenv("RS_TEST_TMP");
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '_');  // table rows: Rows/Suite.Test/Row
        dir = std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) / name;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "prefabs");
        std::filesystem::create_directories(dir / "scenes");
        oldRoot = Assets::Root();
        Assets::SetRoot(dir.string());
    }
    void TearDown() override {
        Assets::SetRoot(oldRoot);
        std::filesystem::remove_all(dir);
    }
    // Writes a file below the folder, making its folders.
    void Write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((dir / rel).parent_path());
        std::ofstream(dir / rel) << text;
    }

    std::filesystem::path dir;
    std::string oldRoot;
};

}  // namespace rs::test

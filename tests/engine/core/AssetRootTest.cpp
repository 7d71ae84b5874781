/*
 * Checks the ordered list of asset folder candidates and the problem message that names them. Both
 * depend on the RS_ASSETS variable, so each test holds a ScopedEnv that sets it and puts the old
 * state back when the scope ends.
 */
#include "engine/core/AssetRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace rs {
namespace {

struct ScopedEnv {
    explicit ScopedEnv(const char* value) {
        // The value is copied because setenv may invalidate the pointer getenv gave; had keeps a
        // variable that was set but empty apart from one that was not set.
        if (const char* old = std::getenv("RS_ASSETS")) saved = old, had = true;
        value ? setenv("RS_ASSETS", value, 1) : unsetenv("RS_ASSETS");
    }
    ~ScopedEnv() { had ? setenv("RS_ASSETS", saved.c_str(), 1) : unsetenv("RS_ASSETS"); }
    std::string saved;
    bool had = false;
};

TEST(AssetRoot, LooksBesideTheProgramThenTheVariableThenTheSourceTree) {
    ScopedEnv env("/opt/elsewhere/assets");
    auto c = AssetRootCandidates();
    ASSERT_EQ(c.size(), 3u);  // a test binary lives in the build tree, so the source tree counts
    auto exeDir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    EXPECT_EQ(c[0], (exeDir.parent_path() / "share/runstrike").lexically_normal().string());
    EXPECT_EQ(c[1], "/opt/elsewhere/assets");
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(c[2]) / "build.json"));
}

TEST(AssetRoot, EmptyVariableIsNotAFolder) {
    ScopedEnv env("");
    // The usual three less the variable's: an empty value adds no entry.
    EXPECT_EQ(AssetRootCandidates().size(), 2u);
}

TEST(AssetRoot, ProblemNamesEveryFolderTried) {
    ScopedEnv env("/nowhere/assets");
    std::string msg = AssetRootProblem();
    for (const auto& c : AssetRootCandidates()) EXPECT_NE(msg.find(c), std::string::npos) << c;
    EXPECT_NE(msg.find("RS_ASSETS"), std::string::npos);
}

}  // namespace
}  // namespace rs

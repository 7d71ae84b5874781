/*
 * Exercises the key-value store and the lookup of the directory it lives in. The store tests write
 * through Prefs, call Reset to stand in for a new launch, and read again, so the second read must
 * come from disk. The last test drives DataDir alone through environment variables, which it puts
 * back at the end.
 */
#include "TempDataDir.h"

#include <cstdlib>

namespace rs {
namespace {

using PrefsTest = test::TempDataDir;

TEST_F(PrefsTest, NeverWrittenKeysReadZero) {
    EXPECT_EQ(Prefs::GetInt("nope"), 0);
    EXPECT_EQ(Prefs::GetFloat("nope"), 0.0f);
    EXPECT_EQ(Prefs::GetString("nope"), "");
    // A getter returns zero for a missing key and for a stored zero alike; HasKey tells them
    // apart.
    EXPECT_FALSE(Prefs::HasKey("nope"));
}

TEST_F(PrefsTest, ValuesPersistAcrossReopen) {
    Prefs::SetInt("Count cryst", 1234);
    Prefs::SetFloat("Sencetivity", 1.5f);
    Prefs::SetString("name", "h\xC3\xA9ro");
    Prefs::Reset();  // a new launch
    EXPECT_EQ(Prefs::GetInt("Count cryst"), 1234);
    EXPECT_EQ(Prefs::GetFloat("Sencetivity"), 1.5f);
    EXPECT_EQ(Prefs::GetString("name"), "h\xC3\xA9ro");
    EXPECT_TRUE(std::filesystem::exists(dir + "/prefs.db"));
}

TEST_F(PrefsTest, OverwriteAndTypeMismatchReadsDefault) {
    Prefs::SetInt("k", 1);
    Prefs::SetInt("k", 2);
    EXPECT_EQ(Prefs::GetInt("k"), 2);
    // A key holds one value together with its type, so this replaces the int 2 and GetInt falls
    // back to 0.
    Prefs::SetFloat("k", 0.5f);  // the key now holds a float
    EXPECT_EQ(Prefs::GetInt("k"), 0);
    EXPECT_EQ(Prefs::GetFloat("k"), 0.5f);
    Prefs::Reset();
    EXPECT_EQ(Prefs::GetFloat("k"), 0.5f);
}

TEST_F(PrefsTest, KeysAreDataNotSql) {
    // Pasted into SQL text, the quote would end the literal early; the key must come back
    // unchanged and the table must still hold "other".
    const std::string evil = "x'); DROP TABLE prefs; --";
    Prefs::SetInt(evil, 7);
    Prefs::SetInt("other", 8);
    Prefs::Reset();
    EXPECT_EQ(Prefs::GetInt(evil), 7);
    EXPECT_EQ(Prefs::GetInt("other"), 8);
}

TEST_F(PrefsTest, BatchCommitsOnceAndNests) {
    {
        Prefs::Batch outer;
        Prefs::SetInt("a", 1);
        {
            Prefs::Batch inner;
            Prefs::SetInt("b", 2);
        }
        Prefs::SetInt("c", 3);
    }
    Prefs::Reset();
    // 1 + 2 + 3 = 6: a write lost before, inside or after the inner batch would lower the sum.
    EXPECT_EQ(Prefs::GetInt("a") + Prefs::GetInt("b") + Prefs::GetInt("c"), 6);
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAll) {
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    Prefs::DeleteKey("a");
    Prefs::Reset();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("b"), 2);
    Prefs::DeleteAll();
    Prefs::Reset();
    EXPECT_FALSE(Prefs::HasKey("b"));
}

TEST_F(PrefsTest, UnusableDataDirKeepsValuesInMemory) {
    // A data dir path that is a regular file cannot be created: the run goes on without persistence.
    std::string file = dir + "/plainfile";
    { std::FILE* f = std::fopen(file.c_str(), "w"); std::fclose(f); }
    Prefs::Reset();
    // The parent is a regular file, so no directory can be made here. The read below follows
    // without a Reset because the value lives only in memory.
    DataDir::Set(file + "/sub");
    Prefs::SetInt("a", 5);
    EXPECT_EQ(Prefs::GetInt("a"), 5);
}

TEST(DataDirTest, ResolutionOrder) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied because the pointer from getenv may not stay valid once setenv changes the variable.
    std::string savedXdg = oldXdg ? oldXdg : "";
    std::string base = DataDir::UseTempDir();
    DataDir::Reset();

    ::setenv("XDG_DATA_HOME", (base + "/xdg").c_str(), 1);
    EXPECT_EQ(DataDir::Get(), base + "/xdg/runstrike");
    EXPECT_TRUE(std::filesystem::is_directory(base + "/xdg/runstrike"));

    // XDG_DATA_HOME is still set here, so this shows that an explicit directory wins over it.
    DataDir::Set(base + "/explicit/");
    EXPECT_EQ(DataDir::Get(), base + "/explicit");  // no trailing slash: names start with '/'

    DataDir::Reset();
    ::unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (home && *home) {
        EXPECT_EQ(DataDir::Get(), std::string(home) + "/.local/share/runstrike");
    }

    // If the variable was unset at the start, the unsetenv above has already restored that state.
    if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    DataDir::Reset();
    std::filesystem::remove_all(base);
}

}  // namespace
}  // namespace rs

#include "TempDataDir.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/resource.h>

namespace rs {
namespace {

using PrefsTest = test::TempDataDir;

TEST_F(PrefsTest, NeverWrittenKeysReadZero) {
    EXPECT_EQ(Prefs::GetInt("nope"), 0);
    EXPECT_EQ(Prefs::GetFloat("nope"), 0.0f);
    EXPECT_EQ(Prefs::GetString("nope"), "");
    EXPECT_FALSE(Prefs::HasKey("nope"));
}

TEST_F(PrefsTest, ValuesPersistAcrossReopen) {
    Prefs::SetInt("Count cryst", 1234);
    Prefs::SetFloat("Sencetivity", 1.5f);
    Prefs::SetString("name", "h\xC3\xA9ro");
    Relaunch();  // a new launch
    EXPECT_EQ(Prefs::GetInt("Count cryst"), 1234);
    EXPECT_EQ(Prefs::GetFloat("Sencetivity"), 1.5f);
    EXPECT_EQ(Prefs::GetString("name"), "h\xC3\xA9ro");
    EXPECT_TRUE(std::filesystem::exists(dir + "/prefs.db"));
}

TEST_F(PrefsTest, OverwriteAndTypeMismatchReadsDefault) {
    Prefs::SetInt("k", 1);
    Prefs::SetInt("k", 2);
    EXPECT_EQ(Prefs::GetInt("k"), 2);
    Prefs::SetFloat("k", 0.5f);  // the key now holds a float
    EXPECT_EQ(Prefs::GetInt("k"), 0);
    EXPECT_EQ(Prefs::GetFloat("k"), 0.5f);
    Relaunch();
    EXPECT_EQ(Prefs::GetFloat("k"), 0.5f);
}

TEST_F(PrefsTest, KeysAreDataNotSql) {
    const std::string evil = "x'); DROP TABLE prefs; --";
    Prefs::SetInt(evil, 7);
    Prefs::SetInt("other", 8);
    Relaunch();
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
    Relaunch();
    EXPECT_EQ(Prefs::GetInt("a") + Prefs::GetInt("b") + Prefs::GetInt("c"), 6);
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAll) {
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    Prefs::DeleteKey("a");
    Relaunch();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("b"), 2);
    Prefs::DeleteAll();
    Relaunch();
    EXPECT_FALSE(Prefs::HasKey("b"));
}

TEST_F(PrefsTest, UnusableDataDirKeepsValuesInMemory) {
    // A data dir path that is a regular file cannot be created: the run goes on without persistence.
    std::string file = dir + "/plainfile";
    { std::FILE* f = std::fopen(file.c_str(), "w"); std::fclose(f); }
    for (bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "opened ahead" : "opened on first use");
        Relaunch();
        DataDir::Set(file + "/sub");
        if (ahead) Prefs::OpenAhead();
        Prefs::SetInt("a", 5);
        EXPECT_EQ(Prefs::GetInt("a"), 5);
        EXPECT_EQ(Prefs::TakeProblems().size(), 1u);
    }
}

// Opened ahead on a worker, the store reads and writes as one opened on first use.
TEST_F(PrefsTest, AStoreOpenedAheadReadsAndWritesTheSameFile) {
    Prefs::SetInt("Count cryst", 77);
    Prefs::SetString("name", "kept");
    Relaunch();
    Prefs::OpenAhead();
    Prefs::OpenAhead();  // a second call changes nothing
    EXPECT_EQ(Prefs::GetInt("Count cryst"), 77);
    EXPECT_EQ(Prefs::GetString("name"), "kept");
    Prefs::SetInt("Count cryst", 78);
    Prefs::OpenAhead();  // already open
    EXPECT_TRUE(Prefs::TakeProblems().empty());
    Relaunch();
    EXPECT_EQ(Prefs::GetInt("Count cryst"), 78);
}

// The store lives in the data dir of its first use: one opened ahead for another is not used.
TEST_F(PrefsTest, AStoreOpenedAheadForAnotherDataDirIsNotUsed) {
    Prefs::SetInt("where", 1);
    Relaunch();
    Prefs::OpenAhead();
    const std::string other = dir + "/other";
    std::filesystem::create_directories(other);
    DataDir::Set(other);
    EXPECT_EQ(Prefs::GetInt("where"), 0);
    Prefs::SetInt("where", 2);
    Relaunch();
    EXPECT_EQ(Prefs::GetInt("where"), 2);
    EXPECT_TRUE(std::filesystem::exists(other + "/prefs.db"));
    DataDir::Set(dir);
    Relaunch();
    EXPECT_EQ(Prefs::GetInt("where"), 1);
}

// An engine that ends while its store is still opening waits for it, and the file is whole.
TEST_F(PrefsTest, AnEngineEndingWhileItsStoreOpensAheadWaitsForIt) {
    Prefs::SetInt("a", 3);
    for (int i = 0; i < 5; ++i) {
        Relaunch();
        Prefs::OpenAhead();
    }
    Relaunch();
    EXPECT_EQ(Prefs::GetInt("a"), 3);
    EXPECT_TRUE(Prefs::TakeProblems().empty());
}

// A flipped byte anywhere that matters: the damaged file is set aside, the problem is reported once,
// and the store writes and reads again.
TEST_F(PrefsTest, DamagedDatabaseIsSetAsideAndAFreshOneWorks) {
    const std::string db = dir + "/prefs.db";
    struct Case {
        const char* what;
        std::size_t offset;
    } cases[] = {
        {"file magic", 3},
        {"page size", 16},
        {"schema page header", 100},
        {"table page header", 4096},
        {"table cell pointers", 4096 + 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Relaunch();
        for (int i = 0; i < 40; ++i) Prefs::SetInt("key" + std::to_string(i), i);
        Relaunch();  // closing checkpoints the log into the file
        ASSERT_FALSE(std::filesystem::exists(db + "-wal"));
        {
            std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
            f.seekg(std::streamoff(c.offset));
            char b = 0;
            f.read(&b, 1);
            b = char(~b);
            f.seekp(std::streamoff(c.offset));
            f.write(&b, 1);
        }
        if (c.offset % 2) Prefs::OpenAhead();  // found by the worker or by the first use, it is the same
        Prefs::GetInt("key1");
        auto problems = Prefs::TakeProblems();
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("was damaged"), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find("kept as '" + db + ".corrupt'"), std::string::npos) << problems[0];
        EXPECT_TRUE(std::filesystem::exists(db + ".corrupt"));
        for (int i = 0; i < 60; ++i) Prefs::SetInt("after" + std::to_string(i), i);
        EXPECT_TRUE(Prefs::TakeProblems().empty());
        Relaunch();
        EXPECT_EQ(Prefs::GetInt("after59"), 59);
        EXPECT_TRUE(Prefs::TakeProblems().empty());
    }
}

TEST_F(PrefsTest, ReadableValuesOfADamagedFileAreKept) {
    // Damage the schema's free-page count in the header: SQLite's check fails, the rows still read.
    const std::string db = dir + "/prefs.db";
    for (bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "opened ahead" : "opened on first use");
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Relaunch();
        Prefs::SetInt("Count cryst", 4321);
        Prefs::SetString("name", "kept");
        Relaunch();
        {
            std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(36);  // total number of freelist pages
            const char n[4] = {0, 0, 0, 9};
            f.write(n, 4);
        }
        if (ahead) Prefs::OpenAhead();
        EXPECT_EQ(Prefs::GetInt("Count cryst"), 4321);
        auto problems = Prefs::TakeProblems();
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("2 value(s) recovered"), std::string::npos) << problems[0];
        Relaunch();  // and they are in the fresh file
        EXPECT_EQ(Prefs::GetInt("Count cryst"), 4321);
        EXPECT_EQ(Prefs::GetString("name"), "kept");
    }
}

// A full disk: every write fails, and it is reported once (the child process has a file size limit).
TEST_F(PrefsTest, StoreThatCannotBeWrittenIsReportedOnce) {
    Prefs::SetInt("before", 1);
    Relaunch();
    auto child = [&] {
        std::signal(SIGXFSZ, SIG_IGN);
        EXPECT_EQ(Prefs::GetInt("before"), 1);  // opened, with its shared-memory file, before the disk fills
        rlimit lim{};
        lim.rlim_cur = 40u << 10;
        lim.rlim_max = RLIM_INFINITY;
        setrlimit(RLIMIT_FSIZE, &lim);
        for (int i = 0; i < 60; ++i) Prefs::SetString("big" + std::to_string(i), std::string(8192, 'x'));
        auto problems = Prefs::TakeProblems();
        bool ok = problems.size() == 1 && problems[0].find("cannot be written") != std::string::npos &&
                  Prefs::GetInt("before") == 1 && Prefs::GetString("big59").size() == 8192;
        if (!ok) for (auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
        std::exit(ok ? 0 : 1);
    };
    EXPECT_EXIT(child(),
        ::testing::ExitedWithCode(0), "");
}

TEST(DataDirTest, ResolutionOrder) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    std::string savedXdg = oldXdg ? oldXdg : "";
    std::string base = DataDir::UseTempDir();
    DataDir::Reset();

    ::setenv("XDG_DATA_HOME", (base + "/xdg").c_str(), 1);
    EXPECT_EQ(DataDir::Get(), base + "/xdg/runstrike");
    EXPECT_TRUE(std::filesystem::is_directory(base + "/xdg/runstrike"));

    DataDir::Set(base + "/explicit/");
    EXPECT_EQ(DataDir::Get(), base + "/explicit");  // no trailing slash: names start with '/'

    DataDir::Reset();
    ::unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (home && *home) {
        EXPECT_EQ(DataDir::Get(), std::string(home) + "/.local/share/runstrike");
    }

    if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    DataDir::Reset();
    std::filesystem::remove_all(base);
}

}  // namespace
}  // namespace rs

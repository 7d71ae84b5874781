/*
 * Runs the save viewer on files made in the test's own data directory: object graphs, preference
 * databases and length-prefixed logs. Output and messages go to separate streams, and the return
 * value is 0 for success and 1 for failure. Dump takes both graphs and databases, while logs go
 * through PrintLog.
 */
#include "engine/services/FileIO.h"
#include "engine/services/LengthPrefixed.h"
#include "engine/services/Nrbf.h"
#include "engine/services/SaveViewer.h"

#include "TempDataDir.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <filesystem>

#include <sstream>

namespace rs {
namespace {

using SaveViewerTest = test::TempDataDir;

TEST_F(SaveViewerTest, DumpsTheGraphAsJson) {
    nrbf::Document d;
    d.libraries[2] = "Lib";
    // The "self" member refers to the object's own id, so a dump that expanded each reference
    // would not end.
    d.objects.emplace(1, nrbf::Object{nrbf::ClassRecord{"Box", 2, {"name", "self", "n"},
                                                        {nrbf::TypeInfo::Str(), nrbf::TypeInfo::Class("Box", 2),
                                                         nrbf::TypeInfo::Prim(nrbf::PrimitiveType::Int32)},
                                                        {std::string("b"), nrbf::Ref{1, false}, std::int32_t(3)}}});
    WriteFileAtomic(dir + "/x.dat", nrbf::Write(d));
    std::ostringstream out, err;
    ASSERT_EQ(SaveViewer::Dump(dir + "/x.dat", out, err), 0) << err.str();
    auto j = nlohmann::json::parse(out.str());
    EXPECT_EQ(j["$type"], "Box");
    EXPECT_EQ(j["$library"], "Lib");
    EXPECT_EQ(j["members"]["name"], "b");
    EXPECT_EQ(j["members"]["n"], 3);
    EXPECT_EQ(j["members"]["self"]["$ref"], 1);  // a cycle prints as a reference
}

TEST_F(SaveViewerTest, MalformedFilesGiveAMessageAndFailure) {
    // A header's record type followed by only two of the four root id bytes.
    WriteFileAtomic(dir + "/bad.dat", {0, 1, 2});
    std::ostringstream out, err;
    EXPECT_EQ(SaveViewer::Dump(dir + "/bad.dat", out, err), 1);
    EXPECT_NE(err.str().find("bad.dat: byte"), std::string::npos) << err.str();
    // Emptied so that the next search cannot match text from the first failure.
    err.str("");
    EXPECT_EQ(SaveViewer::Dump(dir + "/none.dat", out, err), 1);
    EXPECT_NE(err.str().find("Could not find"), std::string::npos) << err.str();
}

TEST_F(SaveViewerTest, DumpsThePreferenceDatabase) {
    Prefs::SetInt("Count cryst", 1075);
    Prefs::SetFloat("Sencetivity", 1.5f);
    Prefs::SetString("name", "hero");
    std::ostringstream out, err;
    // The engine is still running here, so the values must be readable while the store is open.
    ASSERT_EQ(SaveViewer::Dump(dir + "/prefs.db", out, err), 0) << err.str();
    auto j = nlohmann::json::parse(out.str());
    EXPECT_EQ(j["Count cryst"], 1075);
    EXPECT_EQ(j["Sencetivity"], 1.5);
    EXPECT_EQ(j["name"], "hero");
}

TEST_F(SaveViewerTest, AnotherSqliteDatabaseIsRefused) {
    // Same header, no prefs table: a message, not an empty dump.
    Prefs::SetInt("x", 1);
    // Closing the store moves its write-ahead log into prefs.db, so copying that single file takes
    // everything along.
    Relaunch();
    std::filesystem::copy_file(dir + "/prefs.db", dir + "/other.db");
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(std::string(dir + "/other.db").c_str(), &db), SQLITE_OK);
        // What remains is a valid SQLite file, so the refusal has to come from the missing table
        // and not from the file header.
        sqlite3_exec(db, "DROP TABLE prefs", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    std::ostringstream out, err;
    EXPECT_EQ(SaveViewer::Dump(dir + "/other.db", out, err), 1);
    EXPECT_NE(err.str().find("not a preference database"), std::string::npos) << err.str();
}

TEST_F(SaveViewerTest, PrintsLogRecords) {
    std::vector<std::uint8_t> log;
    lp::WriteString(log, "one\n");
    lp::WriteString(log, "two\n");
    WriteFileAtomic(dir + "/ErrorLoger.txt", log);
    std::ostringstream out, err;
    ASSERT_EQ(SaveViewer::PrintLog(dir + "/ErrorLoger.txt", out, err), 0);
    EXPECT_EQ(out.str(), "--- record 1\none\n--- record 2\ntwo\n");
    // A length of 9 with no bytes behind it. Each whole record takes 5 bytes (one for the length,
    // four of text), so the torn one starts at byte 10.
    log.push_back(9);  // a torn last record
    WriteFileAtomic(dir + "/ErrorLoger.txt", log);
    out.str("");
    EXPECT_EQ(SaveViewer::PrintLog(dir + "/ErrorLoger.txt", out, err), 1);
    // The whole records still show; the message says where it tore.
    EXPECT_EQ(out.str(), "--- record 1\none\n--- record 2\ntwo\n");
    EXPECT_NE(err.str().find("record 3 is torn at byte 10"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace rs

/*
 * Checks the file layer that saves and logs rest on: whole-file replacement, appends, deferred
 * flushes, length-prefixed records, setting damaged files aside, and the capped record log. The
 * layers build on each other: a record is a 7-bit encoded byte count followed by its bytes, and
 * RecordLog keeps a file of such records, finding and cutting off a torn end. File tests work in a
 * temporary data folder with an engine running, and some drop the engine to check that flushing
 * still works without one.
 */
#include "engine/services/DiskSync.h"
#include "engine/services/FileIO.h"
#include "engine/services/LengthPrefixed.h"
#include "engine/services/RecordLog.h"

#include <fmt/format.h>

#include <fcntl.h>

#include "TempDataDir.h"

namespace rs {
namespace {

using FileIOTest = test::TempDataDir;

TEST_F(FileIOTest, AtomicWriteReplacesWholeFileAndLeavesNoTemp) {
    std::string p = dir + "/save.dat";
    WriteFileAtomic(p, {1, 2, 3, 4, 5});
    // Shorter than the first write, so any bytes left over from the old five would show.
    WriteFileAtomic(p, {9});
    EXPECT_EQ(ReadWholeFile(p), std::vector<std::uint8_t>{9});
    EXPECT_FALSE(std::filesystem::exists(p + ".tmp"));
}

TEST_F(FileIOTest, MissingFileIsDistinguished) {
    EXPECT_THROW(ReadWholeFile(dir + "/none"), FileNotFoundError);
    EXPECT_THROW(WriteFileAtomic(dir + "/no/such/dir/f", {1}), std::runtime_error);
}

TEST_F(FileIOTest, OversizedFileIsRefusedBeforeReading) {
    std::string p = dir + "/big";
    WriteFileAtomic(p, std::vector<std::uint8_t>(100, 7));
    // The limit is inclusive: 100 bytes are refused at 99 and accepted at 100.
    EXPECT_THROW(ReadWholeFile(p, 99), std::runtime_error);
    EXPECT_EQ(ReadWholeFile(p, 100).size(), 100u);
}

TEST_F(FileIOTest, AppendKeepsEarlierBytes) {
    // A flush left for later must not leave the bytes for later: they are in the file on return,
    // in order, with an engine's flushing thread and without an engine.
    for (bool withEngine : {true, false}) {
        // The pass without an engine has to come last, since nothing in this test brings the
        // engine back.
        if (!withEngine) engine.reset();
        for (Flush flush : {Flush::Now, Flush::Later}) {
            SCOPED_TRACE(fmt::format("engine {}, flush {}", withEngine, flush == Flush::Now ? "now" : "later"));
            // A separate file for each combination, so the first append also covers creating the
            // file.
            std::string p = fmt::format("{}/log{}{}", dir, int(withEngine), int(flush));
            AppendToFile(p, {1}, flush);
            EXPECT_EQ(ReadWholeFile(p), (std::vector<std::uint8_t>{1}));
            AppendToFile(p, {2, 3}, flush);
            AppendToFile(p, {4}, Flush::Now);
            EXPECT_EQ(ReadWholeFile(p), (std::vector<std::uint8_t>{1, 2, 3, 4}));
        }
    }
}

// F_GETFD only reads descriptor flags and fails on a closed descriptor, so asking changes nothing.
bool IsOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

// Each flush closes its descriptor when done, so an open one is a flush not yet done.
TEST_F(FileIOTest, QueuedFlushesAreDoneOnWaitAndBeforeTheEngineEnds) {
    const std::string p = dir + "/f";
    WriteFileAtomic(p, {1});
    for (bool wait : {true, false}) {
        SCOPED_TRACE(wait ? "Wait" : "engine ends");
        std::vector<int> fds;
        for (int i = 0; i < 20; ++i) {
            // The descriptor belongs to DiskSync once handed to Later, so the test never closes
            // it. A number already flushed and closed may be handed out again by open, so fds can
            // hold repeats.
            fds.push_back(::open(p.c_str(), O_WRONLY | O_CLOEXEC));
            ASSERT_GE(fds.back(), 0);
            DiskSync::Later(fds.back());
        }
        // Both ways must drain the queue: Wait with the engine still running, Relaunch by ending
        // it with flushes possibly outstanding.
        if (wait) DiskSync::Wait();
        else Relaunch();
        for (int fd : fds) EXPECT_FALSE(IsOpen(fd)) << fd;
    }
    // Without an engine a flush is done at once.
    engine.reset();
    int fd = ::open(p.c_str(), O_WRONLY | O_CLOEXEC);
    DiskSync::Later(fd);
    EXPECT_FALSE(IsOpen(fd));
    DiskSync::Wait();  // nothing to wait for, and no engine to make a service in
}

TEST(LengthPrefixedTest, SevenBitLengths) {
    struct Row {
        std::uint32_t value;
        std::vector<std::uint8_t> bytes;
    };
    // Seven bits a byte, lowest first, with the top bit set while more follow. 300 is 2 * 128 +
    // 44, so 44 | 0x80 gives 0xac and then comes 0x02. The largest value takes four full bytes, 28
    // bits, and 3 more bits in the fifth.
    const Row rows[] = {{0, {0x00}},
                        {127, {0x7f}},
                        {128, {0x80, 0x01}},
                        {300, {0xac, 0x02}},
                        {16384, {0x80, 0x80, 0x01}},
                        {0x7fffffff, {0xff, 0xff, 0xff, 0xff, 0x07}}};
    for (const Row& r : rows) {
        std::vector<std::uint8_t> out;
        lp::Write7BitInt(out, r.value);
        EXPECT_EQ(out, r.bytes) << r.value;
        std::size_t pos = 0;
        EXPECT_EQ(lp::Read7BitInt(out.data(), out.size(), pos), r.value);
        // The reader must move pos just past the length, because the record's bytes start there.
        EXPECT_EQ(pos, out.size());
    }
}

TEST(LengthPrefixedTest, MalformedLengthsFail) {
    const std::vector<std::vector<std::uint8_t>> bad = {
        {0x80},                          // continuation with nothing after
        {0xff, 0xff, 0xff, 0xff, 0x0f},  // above INT32_MAX
        {0x80, 0x80, 0x80, 0x80, 0x80, 0x01},  // six bytes
    };
    for (auto& b : bad) {
        std::size_t pos = 0;
        EXPECT_THROW(lp::Read7BitInt(b.data(), b.size(), pos), lp::FormatError);
    }
}

TEST(LengthPrefixedTest, RecordsRoundTripAndTornRecordFails) {
    std::vector<std::uint8_t> file;
    // 200 is above 127, so this record needs a two-byte length, 0xc8 0x01.
    std::string longText(200, 'x');
    lp::WriteString(file, "first");
    lp::WriteString(file, "");
    lp::WriteString(file, longText);
    lp::WriteString(file, "\xD0\x9F\xD1\x80\xD0\xB8");  // UTF-8 bytes are counted, not characters
    auto recs = lp::ReadAllRecords(file);
    ASSERT_EQ(recs.size(), 4u);
    EXPECT_EQ(recs[0], "first");
    EXPECT_EQ(recs[1], "");
    EXPECT_EQ(recs[2], longText);
    // The last record is one length byte and six text bytes, so its length sits seven from the
    // end. It reads 6, though the text has three characters.
    EXPECT_EQ(file[file.size() - 7], 6);
    file.pop_back();
    // Caught by hand rather than with EXPECT_THROW so the message can be checked: it must name the
    // torn record, counting from 1.
    try {
        lp::ReadAllRecords(file);
        FAIL() << "torn record accepted";
    } catch (const lp::FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("record 4"), std::string::npos) << e.what();
    }
}

TEST_F(FileIOTest, MoveAsideNeverOverwritesAnOlderCopy) {
    std::string p = dir + "/levels.dat";
    // Each round writes its own number, so the contents show which copy went where: the oldest
    // keeps the plain .corrupt name and later ones count up from 2.
    for (std::uint8_t i = 1; i <= 3; ++i) {
        WriteFileAtomic(p, {i});
        MoveAside(p);
    }
    EXPECT_FALSE(std::filesystem::exists(p));
    EXPECT_EQ(ReadWholeFile(p + ".corrupt"), std::vector<std::uint8_t>{1});
    EXPECT_EQ(ReadWholeFile(p + ".corrupt.2"), std::vector<std::uint8_t>{2});
    EXPECT_EQ(ReadWholeFile(p + ".corrupt.3"), std::vector<std::uint8_t>{3});
    EXPECT_THROW(MoveAside(dir + "/none"), std::runtime_error);
}

TEST_F(FileIOTest, RecordLogAppendAfterATearStartsClean) {
    std::string path = dir + "/log.txt";
    std::vector<std::uint8_t> file;
    lp::WriteString(file, "first");
    lp::WriteString(file, "second");
    file.push_back(50);  // a record that claims 50 bytes and has 2
    file.push_back('x');
    file.push_back('y');
    WriteFileAtomic(path, file);
    auto scan = RecordLog::Read(ReadWholeFile(path));
    EXPECT_EQ(scan.records, (std::vector<std::string>{"first", "second"}));
    // One length byte each: 1 + 5 for "first" and 1 + 6 for "second" make 13, the offset where the
    // tear begins.
    EXPECT_EQ(scan.wholeBytes, 13u);
    EXPECT_NE(scan.tear.find("record 3 is torn at byte 13"), std::string::npos) << scan.tear;

    // The torn bytes must go before the new record is added. Left in place, their claim of 50
    // bytes would take in the appended records and the log would still read as torn at record 3.
    RecordLog::Append(path, "third", 1u << 20);
    RecordLog::Append(path, "fourth", 1u << 20);
    scan = RecordLog::Read(ReadWholeFile(path));
    EXPECT_TRUE(scan.tear.empty()) << scan.tear;
    EXPECT_EQ(scan.records, (std::vector<std::string>{"first", "second", "third", "fourth"}));
}

TEST_F(FileIOTest, RecordLogCapDropsOldestRecordsWhole) {
    std::string path = dir + "/log.txt";
    const std::size_t cap = 1000;
    // Each record is 41 characters and a length byte, 42 in all, so 200 of them come to 8400 bytes
    // and at most 23 fit under the cap.
    for (int i = 0; i < 200; ++i) RecordLog::Append(path, fmt::format("record {:03} {}", i, std::string(30, '.')), cap);
    auto bytes = ReadWholeFile(path);
    EXPECT_LE(bytes.size(), cap);
    auto scan = RecordLog::Read(bytes);
    EXPECT_TRUE(scan.tear.empty());
    ASSERT_GT(scan.records.size(), 10u);
    EXPECT_EQ(scan.records.back().substr(0, 10), "record 199");
    // Consecutive, newest last: only the oldest went.
    int first = std::stoi(scan.records.front().substr(7, 3));
    // Characters 7 to 9 are the three-digit number after "record ". Each must be one more than the
    // last, which shows that no record was lost from the middle.
    for (std::size_t i = 0; i < scan.records.size(); ++i)
        EXPECT_EQ(std::stoi(scan.records[i].substr(7, 3)), first + int(i));
    // A record larger than the cap is kept alone rather than lost.
    RecordLog::Append(path, std::string(2 * cap, 'z'), cap);
    // The new record alone exceeds the cap, so all the older ones are dropped and the file is
    // allowed to stay over the limit.
    scan = RecordLog::Read(ReadWholeFile(path));
    ASSERT_EQ(scan.records.size(), 1u);
    EXPECT_EQ(scan.records[0].size(), 2 * cap);
}

}  // namespace
}  // namespace rs

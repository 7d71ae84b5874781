/*
 * Checks the reader and writer of a binary object-graph format from both sides. Bytes assembles
 * streams by hand, so Write can be compared with fixed bytes and Read can be given input that
 * Write would not produce. SampleDocument is the shared good graph: it is round-tripped, then cut
 * at each length and altered byte by byte. Bad input has one permitted outcome, a FormatError, and
 * the BadCases table also pins part of its message.
 */
#include "engine/services/Nrbf.h"

#include <gtest/gtest.h>

#include <cstring>

namespace rs::nrbf {
namespace {

// Little-endian byte assembly for hand-made streams.
struct Bytes {
    std::vector<std::uint8_t> v;
    Bytes& u8(int b) { v.push_back(std::uint8_t(b)); return *this; }
    Bytes& i32(std::int32_t x) {
        // Converting to unsigned first makes the shift well defined for negative values: -1
        // becomes FF FF FF FF, and 1 becomes 01 00 00 00.
        for (int i = 0; i < 4; ++i) v.push_back(std::uint8_t(std::uint32_t(x) >> (8 * i)));
        return *this;
    }
    Bytes& i64(std::uint64_t x) {
        for (int i = 0; i < 8; ++i) v.push_back(std::uint8_t(x >> (8 * i)));
        return *this;
    }
    // Length prefix, then raw bytes. Below 128 the format's variable-length prefix is one byte
    // with no continuation bit.
    Bytes& str(const std::string& s) {
        u8(int(s.size()));  // all strings here are shorter than 128
        v.insert(v.end(), s.begin(), s.end());
        return *this;
    }
    // Record type 0, root id, header id -1, then version 1.0. The root defaults to 1, so most
    // streams give their main object id 1.
    Bytes& header(std::int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
    // A user class "C" (library 2) with one member "m" of the given binary type (no additional info).
    Bytes& classOneObjectMember(std::int32_t id) {
        // Stops after the library id, so whatever record the caller appends next becomes the value
        // of "m". Library 2 must already be declared through library().
        return u8(5).i32(id).str("C").i32(1).str("m").u8(2).i32(2);
    }
    Bytes& library() { return u8(12).i32(2).str("Lib"); }
};

TEST(NrbfTest, DateTimeMatchesThePublishedLayout) {
    Document d;
    // Library id 0 means a system class, written as record type 4 with no library id after the
    // types.
    d.objects.emplace(1, Object{ClassRecord{"System.DateTime", 0, {"ticks", "dateData"},
                                            {TypeInfo::Prim(PrimitiveType::Int64), TypeInfo::Prim(PrimitiveType::UInt64)},
                                            {std::int64_t(5), std::uint64_t(5) | (2ull << 62)}}});
    Bytes want;
    // Both kind bytes (0, 0) come before both primitive types (9, 16), and the values follow
    // untagged. The UInt64 has its top bit set, so its last byte is 80.
    want.header().u8(4).i32(1).str("System.DateTime").i32(2).str("ticks").str("dateData").u8(0).u8(0).u8(9).u8(16)
        .i64(5).i64(5 | (2ull << 62)).u8(11);
    EXPECT_EQ(Write(d), want.v);
}

// A graph using every record the writer emits: library, full class metadata, ClassWithId, a
// referenced array with null runs, in-place value records, strings and a shared string.
Document SampleDocument() {
    Document d;
    d.libraries[2] = "Lib, Version=1.0.0.0";
    d.rootId = 1;
    d.objects.emplace(1, Object{ClassRecord{"List", 0, {"_items", "_size"},
                                            {TypeInfo::Class("Item[]", 2), TypeInfo::Prim(PrimitiveType::Int32)},
                                            {Ref{2, false}, std::int32_t(2)}}});
    // Items 3 and 4 share one class layout, and the three trailing nulls are adjacent so that they
    // can be written as a run.
    ArrayRecord a;
    a.element = TypeInfo::Class("Item", 2);
    a.items = {Ref{3, false}, Ref{4, false}, std::monostate{}, std::monostate{}, std::monostate{}};
    d.objects.emplace(2, Object{a});
    auto item = [](std::string name, float f, Value step) {
        return Object{ClassRecord{"Item", 2, {"name", "f", "ok", "step"},
                                  {TypeInfo::Str(), TypeInfo::Prim(PrimitiveType::Single),
                                   TypeInfo::Prim(PrimitiveType::Boolean), TypeInfo::Class("Step", 2)},
                                  {std::move(name), f, true, std::move(step)}}};
    };
    // The name is two characters but three UTF-8 bytes, and the true in the Ref marks Step 5 as
    // written in place.
    d.objects.emplace(3, item("a\xC3\xA9", 1.5f, Ref{5, true}));
    d.objects.emplace(4, item("", -0.25f, std::monostate{}));
    d.objects.emplace(5, Object{ClassRecord{"Step", 2, {"v"}, {TypeInfo::Prim(PrimitiveType::Int32)}, {std::int32_t(-7)}}});
    return d;
}

TEST(NrbfTest, RoundTripKeepsGraph) {
    Document d = Read(Write(SampleDocument()));
    ASSERT_EQ(d.libraries.at(2), "Lib, Version=1.0.0.0");
    const ClassRecord& root = d.GetClass(d.rootId);
    EXPECT_EQ(root.name, "List");
    EXPECT_EQ(std::get<std::int32_t>(Member(root, "_size")), 2);
    const ArrayRecord& a = d.GetArray(std::get<Ref>(Member(root, "_items")).id);
    ASSERT_EQ(a.items.size(), 5u);
    // Index 4 is the last of the three nulls, so this holds only if the run was expanded to its
    // full count.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(a.items[4]));
    const ClassRecord& first = d.GetClass(std::get<Ref>(a.items[0]).id);
    const ClassRecord& second = d.GetClass(std::get<Ref>(a.items[1]).id);
    EXPECT_EQ(AsString(d, Member(first, "name")), "a\xC3\xA9");
    EXPECT_EQ(std::get<float>(Member(second, "f")), -0.25f);
    EXPECT_EQ(second.memberNames, first.memberNames);  // metadata carried by ClassWithId
    const ClassRecord& step = d.GetClass(std::get<Ref>(Member(first, "step")).id);
    EXPECT_EQ(std::get<std::int32_t>(Member(step, "v")), -7);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(Member(second, "step")));
    // Writing what was read gives the same bytes.
    EXPECT_EQ(Write(d), Write(SampleDocument()));
}

TEST(NrbfTest, ReadsSharedStringsAndLateLibraries) {
    // Root with two string members, the second a reference to the first; the library record
    // comes just before the class record that names it.
    Bytes b;
    // After the two string type bytes comes library id 2. Record 6 defines string 7 as the value
    // of "a", and record 9 points "b" back to it.
    b.header().library().u8(5).i32(1).str("C").i32(2).str("a").str("b").u8(1).u8(1).i32(2)
        .u8(6).i32(7).str("shared").u8(9).i32(7).u8(11);
    Document d = Read(b.v);
    const ClassRecord& c = d.GetClass(1);
    EXPECT_EQ(AsString(d, Member(c, "a")), "shared");
    EXPECT_EQ(AsString(d, Member(c, "b")), "shared");
}

struct BadCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* expect;  // part of the message
};

// Each stream carries one defect, and the expected text shows which check caught it. Several
// streams stop right after the defect, so a check that runs too late reports "end of data" and
// fails the case.
std::vector<BadCase> BadCases() {
    std::vector<BadCase> c;
    c.push_back({"empty", {}, "end of data"});
    c.push_back({"no header", Bytes().u8(5).v, "stream header"});
    c.push_back({"bad version", Bytes().u8(0).i32(1).i32(-1).i32(2).i32(0).v, "version"});
    c.push_back({"unknown record type", Bytes().header().u8(0x2a).v, "record type 42"});
    c.push_back({"header only", Bytes().header().v, "end of data"});
    // Nothing but the end record follows the claimed length, so the length itself has to be
    // refused, before elements are read.
    c.push_back({"array of two billion",
                 Bytes().header().u8(7).i32(1).u8(0).i32(1).i32(2000000000).u8(0).u8(8).u8(11).v, "array length"});
    c.push_back({"negative array length", Bytes().header().u8(7).i32(1).u8(0).i32(1).i32(-1).u8(0).u8(8).u8(11).v,
                 "array length"});
    c.push_back({"member count of two billion", Bytes().header().u8(4).i32(1).str("C").i32(2000000000).u8(11).v,
                 "member count"});
    c.push_back({"string longer than file", Bytes().header().u8(6).i32(1).u8(100).u8('x').v, "claims 100"});
    // The end record is present because a reference may point forward; an absent target is certain
    // once the whole stream has been read.
    c.push_back({"reference to a missing object",
                 Bytes().header().library().classOneObjectMember(1).u8(9).i32(99).u8(11).v, "missing object 99"});
    c.push_back({"missing root", Bytes().header(5).u8(6).i32(1).str("s").u8(11).v, "root object 5"});
    c.push_back({"duplicate id", Bytes().header().u8(6).i32(1).str("a").u8(6).i32(1).str("b").u8(11).v, "used twice"});
    c.push_back({"class id without metadata", Bytes().header().u8(1).i32(1).i32(42).u8(11).v, "metadata 42"});
    c.push_back({"unknown library", Bytes().header().classOneObjectMember(1).u8(10).u8(11).v, "unknown library"});
    // The array has two slots and the run claims five nulls.
    c.push_back({"null run past the array",
                 Bytes().header().library().u8(7).i32(1).u8(0).i32(1).i32(2).u8(2).u8(13).u8(5).u8(11).v, "overruns"});
    c.push_back({"null run in a member", Bytes().header().library().classOneObjectMember(1).u8(13).u8(1).u8(11).v,
                 "outside an array"});
    // The stream ends before the two lengths, so the kind must be refused before they are read.
    c.push_back({"rank two", Bytes().header().u8(7).i32(1).u8(2).i32(2).v, "array kind"});
    c.push_back({"decimal member", Bytes().header().u8(4).i32(1).str("C").i32(1).str("m").u8(0).u8(5).u8(11).v,
                 "primitive type 5"});
    c.push_back({"unknown member type", Bytes().header().u8(4).i32(1).str("C").i32(1).str("m").u8(9).u8(11).v,
                 "member type 9"});
    c.push_back({"bytes after the end", Bytes().header().u8(6).i32(1).str("s").u8(11).u8(0).v, "after the end"});
    c.push_back({"array in a member slot", Bytes().header().library().classOneObjectMember(1).u8(7).v,
                 "in a value slot"});
    {
        Bytes deep;
        deep.header().library();
        // Each class fills the member slot of the one before it. The ids 1 to 40 differ, which
        // keeps the duplicate-id check out of the way.
        for (int i = 0; i < 40; ++i) deep.classOneObjectMember(i + 1);
        c.push_back({"value records nested too deep", deep.v, "nested too deeply"});
    }
    return c;
}

TEST(NrbfTest, MalformedInputsFailCleanly) {
    for (const BadCase& bc : BadCases()) {
        try {
            Read(bc.bytes);
            // Reached only when Read returned normally. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << bc.name << ": accepted";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(bc.expect), std::string::npos) << bc.name << ": " << e.what();
        }
    }
}

TEST(NrbfTest, EveryTruncationFails) {
    const std::vector<std::uint8_t> good = Write(SampleDocument());
    // The full length is left out because it parses. The longest cut lacks just the final end
    // record and must still fail.
    for (std::size_t n = 0; n < good.size(); ++n) {
        std::vector<std::uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(n));
        EXPECT_THROW(Read(cut), FormatError) << "cut at " << n;
    }
}

// Every byte flipped in a few ways: the reader either parses or throws FormatError (run under
// the sanitizers this also proves no out-of-bounds access or overflow).
TEST(NrbfTest, ByteFlipsParseOrFailCleanly) {
    const std::vector<std::uint8_t> good = Write(SampleDocument());
    int parsed = 0;
    for (std::size_t i = 0; i < good.size(); ++i) {
        // XOR with a nonzero mask changes the byte every time, so each success counted here is a
        // stream that differs from the good one.
        for (std::uint8_t mask : {0x01, 0x02, 0x10, 0x80, 0xff}) {
            std::vector<std::uint8_t> bad = good;
            bad[i] ^= mask;
            try {
                Read(bad);
                ++parsed;
            } catch (const FormatError&) {
            }
        }
        // These successes are not counted: the byte may already hold the value, which would leave
        // the stream unaltered.
        for (std::uint8_t value : {0x00, 0x7f, 0xff}) {
            std::vector<std::uint8_t> bad = good;
            bad[i] = value;
            try {
                Read(bad);
            } catch (const FormatError&) {
            }
        }
    }
    EXPECT_GT(parsed, 0);  // flips inside values still parse
}

}  // namespace
}  // namespace rs::nrbf

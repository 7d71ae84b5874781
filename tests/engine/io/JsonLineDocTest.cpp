/*
 * Checks that a parsed document can give the line of each of its values, and that errors carry
 * file name and line. The tests parse short texts with known line breaks, then ask for lines or
 * use the typed readers, which report a bad field at its place. The last two cover repeated keys
 * and very deep nesting.
 */
#include "engine/io/JsonLineDoc.h"

#include <gtest/gtest.h>

using rs::AssetFileError;
using rs::JsonLineDoc;

TEST(JsonLineDoc, RemembersTheLineOfEveryValue) {
    JsonLineDoc d = JsonLineDoc::Parse("{\n  \"a\": 1,\n  \"list\": [\n    10,\n    {\"b\": \"x\"}\n  ],\n  \"c\": true\n}\n", "t.json");
    const auto& r = d.root();
    EXPECT_EQ(d.Line(r), 1);
    EXPECT_EQ(d.Line(r["a"]), 2);
    EXPECT_EQ(d.Line(r["list"]), 3);
    EXPECT_EQ(d.Line(r["list"][0]), 4);
    EXPECT_EQ(d.Line(r["list"][1]), 5);
    EXPECT_EQ(d.Line(r["list"][1]["b"]), 5);
    EXPECT_EQ(d.Line(r["c"]), 7);
}

TEST(JsonLineDoc, NumberAtLineEndKeepsItsLine) {
    // The lexer reads one character past a number; a newline there must not move it down.
    JsonLineDoc d = JsonLineDoc::Parse("[\n1\n,\n2\n]", "t.json");
    EXPECT_EQ(d.Line(d.root()[0]), 2);
    EXPECT_EQ(d.Line(d.root()[1]), 4);
}

TEST(JsonLineDoc, SyntaxErrorNamesFileAndLine) {
    try {
        JsonLineDoc::Parse("{\n \"a\": 1,\n \"b\": ]\n}", "bad.json");
        FAIL() << "parsed";
    } catch (const AssetFileError& e) {
        // rfind with start 0 can match only at the beginning, so this is a prefix check that
        // leaves the parser's wording open.
        EXPECT_EQ(std::string(e.what()).rfind("bad.json:3: ", 0), 0u) << e.what();
    }
}

TEST(JsonLineDoc, TypedReadersFailAtTheField) {
    JsonLineDoc d = JsonLineDoc::Parse("{\n\"n\": \"x\",\n\"i\": 1.5\n}", "f.json");
    try {
        // The default 0 stands in only for a missing field; one of the wrong type throws all the
        // same.
        d.Float(d.root(), "n", 0);
        FAIL();
    } catch (const AssetFileError& e) {
        EXPECT_EQ(std::string(e.what()), "f.json:2: \"n\" should be a number, found string");
    }
    // 1.5 is refused and not cut to 1. A missing string without a default throws too, while a
    // missing list reads as empty.
    EXPECT_THROW(d.Int(d.root(), "i", 0), AssetFileError);
    EXPECT_THROW(d.String(d.root(), "missing"), AssetFileError);
    EXPECT_EQ(d.Float(d.root(), "missing", 2.5f), 2.5f);
    EXPECT_TRUE(d.Array(d.root(), "missing").empty());
}

TEST(JsonLineDoc, MissingFileIsAnAssetError) {
    EXPECT_THROW(JsonLineDoc::Load("/nonexistent/x.json"), AssetFileError);
}

TEST(JsonLineDoc, RootObjectAndSecondsSayWhatIsWrongWhere) {
    struct Row {
        const char* text;
        const char* expected;  // empty: reads fine
    } rows[] = {
        {"{\"t\": 0.5}", ""},
        {"[1]", "f.json:1: a clip should be an object"},
        {"{\n\"t\": 0}", "f.json:2: \"t\" should be above 0 seconds"},
        {"{\n\"t\": -1}", "f.json:2: \"t\" should be above 0 seconds"},
        {"{\n\"t\": \"x\"}", "f.json:2: \"t\" should be a number, found string"},
        {"{\"u\": 1}", "f.json:1: missing field \"t\""},
    };
    for (const Row& r : rows) {
        std::string err;
        try {
            JsonLineDoc d = JsonLineDoc::Parse(r.text, "f.json");
            EXPECT_EQ(d.Seconds(d.RootObject("a clip"), "t"), 0.5f) << r.text;
        } catch (const AssetFileError& e) {
            err = e.what();
        }
        EXPECT_EQ(err, r.expected) << r.text;
    }
}

TEST(JsonLineDoc, ARepeatedKeyKeepsTheLinesOfItsLastValue) {
    // The first value is a list of another shape; none of its lines may leak into the last one.
    JsonLineDoc d = JsonLineDoc::Parse("{\n\"k\": [1,\n2],\n\"z\": 0,\n\"k\": {\n\"a\":\n[5,\n6]}\n}", "d.json");
    const auto& k = d.root()["k"];
    ASSERT_TRUE(k.is_object());
    EXPECT_EQ(d.Line(k), 5);
    EXPECT_EQ(d.Line(k["a"]), 6);
    EXPECT_EQ(d.Line(k["a"][0]), 7);
    EXPECT_EQ(d.Line(k["a"][1]), 8);
    EXPECT_EQ(d.Line(d.root()["z"]), 4);
}

TEST(JsonLineDoc, DeepNestingNeitherOverflowsNorLosesLines) {
    std::string text;
    const int depth = 20000;
    for (int i = 0; i < depth; ++i) text += "[\n";
    text += "7";
    for (int i = 0; i < depth; ++i) text += "]";
    JsonLineDoc d = JsonLineDoc::Parse(text, "deep.json");
    const nlohmann::json* node = &d.root();
    for (int i = 0; i < depth; ++i) node = &(*node)[0];
    EXPECT_EQ(d.Line(*node), depth + 1);
}

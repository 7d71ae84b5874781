/*
 * Checks that parsing a large JSON text in pieces gives the same document, positions and errors as
 * parsing it whole. Scene builds a text with one chosen odd element, Outcome flattens a parse to a
 * string, and the two runners execute the piece tasks in reverse or on threads. The remaining
 * tests cover when a text is not split at all and how a file's bytes are read.
 */
#include "engine/io/JsonDoc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace rs;

namespace {

// One after another, in reverse: the pieces must not depend on the order they are parsed in.
void RunBackwards(std::vector<std::function<void()>>& tasks) {
    for (auto it = tasks.rbegin(); it != tasks.rend(); ++it) (*it)();
}

void RunOnThreads(std::vector<std::function<void()>>& tasks) {
    // The jthreads join when this vector is destroyed, so the function returns only after the
    // tasks are done, as RunBackwards does.
    std::vector<std::jthread> threads;
    for (auto& t : tasks) threads.emplace_back(t);
}

// The parsed JSON, or the error, as one text.
template <typename F>
std::string Outcome(F parse) {
    try {
        JsonDoc d = parse();
        // Objects 3 and 40 lie on either side of the odd element at index 20, so positions are
        // compared both before and after it.
        return d.root().dump() + " @ " + d.Where("/objects/3/name") + " " + d.Where("/objects/40/components/0/x");
    } catch (const AssetError& e) {
        return std::string("error: ") + e.what();
    }
}

// A scene-like text past the size worth splitting, with `element` as its 21st object.
std::string Scene(const std::string& element, const std::string& before = "", const std::string& after = "") {
    std::string t = "{" + before + "\"generated_by\": \"x.py\",\n \"objects\": [\n";
    for (int i = 0; i < 60; ++i) {
        if (i) t += ",\n";
        if (i == 20) {
            t += element;
            continue;
        }
        // The string holds commas, brackets and an escaped quote, so a splitter that took them for
        // structure would cut in the wrong place.
        t += "  {\"name\": \"O" + std::to_string(i) + "\", \"position\": [1.5, -2, 3e2], \"components\": [{\"type\": \"T\", \"x\": " +
             std::to_string(i) + ", \"s\": \"a, [b] {c} \\\" \\\\ \\u00e9\"}], \"pad\": \"" + std::string(700, 'p') + "\"}";
    }
    return t + "\n ]" + after + "}\n";
}

std::string Wrap(const char* before, const std::string& text, const char* after) {
    std::string t(before);
    t.append(text).append(after);
    return t;
}

// The two depth cases differ by one level: with the root and the list around them, 125 brackets
// make 127 levels and 126 make 128. A piece that ignored those two outer levels could disagree
// with the whole parse at the limit.
TEST(JsonDocPieces, TheSameDocumentAndTheSameErrorsAsOneParse) {
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"plain", Scene("{\"name\": \"E\"}")},
        {"brackets and commas in strings", Scene("{\"name\": \"],[{,}\", \"k\\\"ey\": \"\\\"],\"}")},
        {"big numbers", Scene("{\"u\": 18446744073709551615, \"i\": -9223372036854775808, \"f\": 1e400, \"z\": -0}")},
        {"other members first", Scene("{}", "\"name\": \"S\", \"list\": [1, 2], \"o\": {\"objects\": [1]}, ")},
        {"a member after", Scene("{}", "", ", \"tail\": [[1], {\"a\": [2]}]")},
        {"syntax error in a piece", Scene("{\"name\": }")},
        {"trailing comma", Scene("{},")},
        {"empty element", Scene("{}, ,{}")},
        {"bad escape", Scene("{\"name\": \"\\q\"}")},
        {"duplicate key in a piece", Scene("{\"name\": \"A\", \"name\": \"B\"}")},
        {"duplicate list", Scene("{}", "", ", \"objects\": []")},
        {"duplicate root key", Scene("{}", "\"name\": 1, ", ", \"name\": 2")},
        {"too deep in a piece", Scene(std::string(126, '[') + std::string(126, ']'))},
        {"just deep enough", Scene(std::string(125, '[') + std::string(125, ']'))},
        {"unclosed", Scene("{}").substr(0, 30000)},
        {"garbage after", Scene("{}") + "x"},
        {"not an object", Wrap("[", Scene("{}"), "]")},
        {"escaped list key", Wrap("{\"obj\\u0065cts\": [", Scene("{}").substr(1), "]}")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string whole = Outcome([&] { return JsonDoc::Parse(c.text, "s.json"); });
        // 64 is more pieces than the 60 elements can fill.
        for (std::size_t pieces : {2u, 5u, 64u})
            EXPECT_EQ(Outcome([&] { return JsonDoc::ParseInPieces(c.text, "s.json", RunBackwards, pieces); }), whole);
        EXPECT_EQ(Outcome([&] { return JsonDoc::ParseInPieces(c.text, "s.json", RunOnThreads, 4); }), whole);
    }
    // The cases above do reach the pieces: a syntax error names its place in the whole file.
    EXPECT_EQ(Outcome([&] { return JsonDoc::ParseInPieces(Scene("{\"name\": }"), "s.json", RunBackwards, 4); })
                  .substr(0, 25),
              "error: s.json:23:10: synt");
}

TEST(JsonDocPieces, SmallTextsAndNoRunnerParseWhole) {
    int ran = 0;
    // Counts the tasks handed over and still runs them, because the parse needs their results.
    auto counting = [&](std::vector<std::function<void()>>& tasks) {
        ran += int(tasks.size());
        RunBackwards(tasks);
    };
    JsonDoc::ParseInPieces("{\"objects\": [1, 2, 3]}", "s.json", counting, 4);
    EXPECT_EQ(ran, 0);
    JsonDoc::ParseInPieces(Scene("{}"), "s.json", nullptr, 4);
    JsonDoc::ParseInPieces(Scene("{}"), "s.json", counting, 1);
    EXPECT_EQ(ran, 0);
    JsonDoc::ParseInPieces(Scene("{}"), "s.json", counting, 4);
    EXPECT_EQ(ran, 5);  // the rest of the file and four pieces
}

}  // namespace

// A file is read whole and byte for byte, whatever its size; one that cannot be opened names itself.
TEST(JsonDocReadFile, GivesEveryByteOrSaysWhichFile) {
    const char* base = std::getenv("RS_TEST_TMP");
    const std::filesystem::path dir = std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) / "JsonDocReadFile";
    std::filesystem::create_directories(dir);
    std::string big;
    // 7 is odd, so i * 7 % 256 passes through all 256 byte values, zero and line ends included.
    for (int i = 0; i < 300000; ++i) big += char(i * 7 % 256);
    for (const std::string& bytes : {std::string(), std::string("{\"a\": 1}\n"), std::string("a\0b\r\n", 5), big}) {
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before the read. Binary mode keeps line ends as they are.
        std::ofstream(dir / "f.json", std::ios::binary | std::ios::trunc) << bytes;
        EXPECT_EQ(JsonDoc::ReadFile((dir / "f.json").string(), "f.json"), bytes) << bytes.size();
    }
    try {
        JsonDoc::ReadFile((dir / "missing.json").string(), "scenes/missing.json");
        // Records the failure without leaving the test, so the folder is still removed below.
        ADD_FAILURE() << "a missing file was read";
    } catch (const AssetError& e) {
        EXPECT_STREQ(e.what(), "scenes/missing.json: cannot open file");
    }
    std::filesystem::remove_all(dir);
}

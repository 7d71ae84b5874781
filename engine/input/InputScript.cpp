/*
 * Turns scripted input text into a list of events ordered by frame, and turns single events back
 * into lines of the same format. Loading reads a whole file and hands its text to the parser,
 * which decodes one JSON object per line and passes it to a strict check that yields one event or
 * throws InputScriptError with the file and line. Formatting is the reverse path and does no
 * checking of its own. No state is kept between calls, but both directions must agree on field
 * names and phase numbers.
 */
#include "engine/input/InputScript.h"

#include <SDL_scancode.h>
#include <SDL_keyboard.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace rs {
namespace {

using nlohmann::json;

// Uses the same numbers ParseLine stores for pointer phases, so the two must change together.
const char* PhaseName(int p) { return p == 0 ? "down" : p == 1 ? "move" : "up"; }

// The field that is present decides the kind of event. The fail lambda always throws, so the code
// after each check may rely on it having passed.
ScriptEvent ParseLine(const json& j, const std::string& file, int line) {
    auto fail = [&](const std::string& what) { throw InputScriptError(file, line, what); };
    if (!j.is_object()) fail("expected a JSON object");
    ScriptEvent e;
    e.line = line;
    auto f = j.find("frame");
    if (f == j.end()) fail("missing \"frame\"");
    // An integer is required by JSON type, so 3.0 is refused as well as 3.5.
    if (!f->is_number_integer() || f->get<long long>() < 0) fail("\"frame\" must be a non-negative integer");
    e.frame = static_cast<long>(f->get<long long>());

    // A key line may carry "type" ("down"/"up") to hold the key across frames.
    bool isKey = j.contains("key");
    // "type" counts as a kind only without "key": {"key","type"} gives 1, {"type","click"} gives 2
    // and {"frame"} alone gives 0. Only a sum of 1 passes, so exactly one branch below fits.
    int kinds = int(j.contains("type") && !isKey) + int(isKey);
    for (const char* k : {"click", "dt", "stick", "focus", "text", "screen"}) kinds += int(j.contains(k));
    if (kinds != 1)
        fail("expected exactly one of \"type\", \"key\", \"click\", \"dt\", \"stick\", \"focus\", \"text\" or \"screen\"");
    // Refusing unknown fields turns a misspelled optional one, such as "idd", into an error
    // instead of a silently used default.
    auto onlyFields = [&](std::initializer_list<const char*> allowed) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; }))
                fail("unexpected field \"" + it.key() + "\"");
    };

    if (auto t = j.find("type"); t != j.end() && !isKey) {
        onlyFields({"frame", "type", "x", "y", "id"});
        e.kind = ScriptEvent::Kind::Pointer;
        // Reading a non-string with get<std::string>() would throw nlohmann's own error without
        // file and line, so it is made to match none of the words and reach fail.
        std::string type = t->is_string() ? t->get<std::string>() : "";
        if (type == "down") e.phase = 0;
        else if (type == "move") e.phase = 1;
        else if (type == "up") e.phase = 2;
        else fail("\"type\" must be \"down\", \"move\" or \"up\"");
        for (const char* axis : {"x", "y"}) {
            auto v = j.find(axis);
            if (v == j.end() || !v->is_number()) fail(fmt::format("\"{}\" needs a number \"{}\"", PhaseName(e.phase), axis));
            // Past a float's range (1e39) a pointer is at infinity on screen and breaks every hit test.
            double value = v->get<double>();
            if (!(std::abs(value) <= std::numeric_limits<float>::max()))
                fail(fmt::format("\"{}\" must be a finite number of pixels", axis));
            (axis[0] == 'x' ? e.position.x : e.position.y) = value;
        }
        // Without "id" the event keeps id 0, the finger the mouse also uses.
        if (auto id = j.find("id"); id != j.end()) {
            if (!id->is_number_integer() || id->get<long long>() < 0 || id->get<long long>() > 255)
                fail("\"id\" must be an integer 0..255");
            e.id = id->get<int>();
        }
    } else if (auto k = j.find("key"); k != j.end()) {
        onlyFields({"frame", "key", "type"});
        e.kind = ScriptEvent::Kind::Key;
        // The name is looked up now so that an unknown key is reported with its line, while
        // Input::QueueKey would just ignore it.
        if (!k->is_string() || SDL_GetScancodeFromName(k->get<std::string>().c_str()) == SDL_SCANCODE_UNKNOWN)
            fail("\"key\" must be an SDL key name such as \"Escape\", \"Space\" or \"Left\"");
        e.text = k->get<std::string>();
        e.phase = ScriptEvent::KEY_PRESS;
        if (auto t = j.find("type"); t != j.end()) {
            std::string type = t->is_string() ? t->get<std::string>() : "";
            if (type == "down") e.phase = ScriptEvent::KEY_DOWN;
            else if (type == "up") e.phase = ScriptEvent::KEY_UP;
            else fail("a key's \"type\" must be \"down\" or \"up\"");
        }
    } else if (auto c = j.find("click"); c != j.end()) {
        onlyFields({"frame", "click"});
        e.kind = ScriptEvent::Kind::Click;
        if (!c->is_string() || c->get<std::string>().empty()) fail("\"click\" must be an object path such as \"Canvas/Pause\"");
        e.text = c->get<std::string>();
    } else if (auto d = j.find("dt"); d != j.end()) {
        onlyFields({"frame", "dt"});
        e.kind = ScriptEvent::Kind::FrameTime;
        // A value that is not a number becomes -1, which the range test below refuses, so one
        // message covers both cases.
        double v = d->is_number() ? d->get<double>() : -1;
        if (!(v >= 0 && v <= kMaxFrameSeconds))
            fail(fmt::format("\"dt\" must be a number of seconds from 0 to {}", kMaxFrameSeconds));
        e.seconds = float(v);
    } else if (j.contains("stick") || j.contains("screen")) {
        // Both kinds hold a pair of numbers and share this branch; they differ in name, kind and
        // range, -1..1 for the stick and 1..16384 for the screen.
        const bool stick = j.contains("stick");
        const char* name = stick ? "stick" : "screen";
        onlyFields({"frame", name});
        e.kind = stick ? ScriptEvent::Kind::Stick : ScriptEvent::Kind::Screen;
        const json& v = j[name];
        auto ok = [&](const json& n) {
            if (!n.is_number()) return false;
            double x = n.get<double>();
            return stick ? x >= -1 && x <= 1 : x >= 1 && x <= 16384;
        };
        // The array and size tests must come first, since v[0] and v[1] are only valid once they
        // hold.
        if (!v.is_array() || v.size() != 2 || !ok(v[0]) || !ok(v[1]))
            fail(stick ? "\"stick\" must be [x, y] with each from -1 to 1" : "\"screen\" must be [width, height] in pixels");
        e.position = {v[0].get<double>(), v[1].get<double>()};
    } else if (auto fo = j.find("focus"); fo != j.end()) {
        onlyFields({"frame", "focus"});
        e.kind = ScriptEvent::Kind::Focus;
        // A JSON value of another type, such as true or 1, compares unequal to the string and is
        // refused too.
        if (*fo != "lost") fail("\"focus\" must be \"lost\"");
    } else {
        onlyFields({"frame", "text"});
        e.kind = ScriptEvent::Kind::Text;
        // Indexing a const json with a missing key is undefined, so this relies on the count above
        // having left "text" as the only possibility.
        const json& t = j["text"];
        if (!t.is_string()) fail("\"text\" must be a string");
        e.text = t.get<std::string>();
    }
    return e;
}

}  // namespace

// The first bad line throws and no partial script is returned. Skipped lines still count, so
// reported line numbers match the file.
InputScript ParseInputScript(std::string_view text, const std::string& fileName) {
    InputScript script;
    std::istringstream in{std::string(text)};
    std::string lineText;
    int line = 0;
    while (std::getline(in, lineText)) {
        ++line;
        auto first = lineText.find_first_not_of(" \t\r");
        // With '\r' in the skipped set, an empty line with Windows line endings counts as blank
        // too.
        if (first == std::string::npos || lineText[first] == '#') continue;
        json j;
        // parse_error derives from json::exception, so its handler has to come first or the
        // general one would take every error.
        try {
            j = json::parse(lineText);
        } catch (const json::parse_error& e) {
            // nlohmann's message carries the column ("at line 1, column 9").
            throw InputScriptError(fileName, line, std::string("not valid JSON: ") + e.what());
        } catch (const json::exception& e) {
            // A number too large for a double (1e999) is refused by the parser itself.
            throw InputScriptError(fileName, line, std::string("not a usable number: ") + e.what());
        }
        script.events.push_back(ParseLine(j, fileName, line));
    }
    // The sort must be stable: lines for frames 5, 9, 5 become 5, 5, 9 with the two frame 5 events
    // still in file order, which keeps a down ahead of its up.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return script;
}

std::string FormatScriptEvent(const ScriptEvent& e) {
    json j;
    j["frame"] = e.frame;
    switch (e.kind) {
        case ScriptEvent::Kind::Pointer:
            j["type"] = PhaseName(e.phase);
            j["x"] = e.position.x;
            j["y"] = e.position.y;
            // Zero is left out because the reader assumes it.
            if (e.id != 0) j["id"] = e.id;
            break;
        case ScriptEvent::Kind::Key:
            j["key"] = e.text;
            // A KEY_PRESS writes no "type", which the reader takes as down and up in one frame.
            if (e.phase == ScriptEvent::KEY_DOWN) j["type"] = "down";
            if (e.phase == ScriptEvent::KEY_UP) j["type"] = "up";
            break;
        case ScriptEvent::Kind::Click: j["click"] = e.text; break;
        // The float widens to a double without loss and the reader narrows it back to the same
        // float: 0.1f is written as 0.10000000149011612.
        case ScriptEvent::Kind::FrameTime: j["dt"] = e.seconds; break;
        // nlohmann builds an object from a brace list only when its elements are pairs led by a
        // string, so two numbers give the array the reader expects.
        case ScriptEvent::Kind::Stick: j["stick"] = {e.position.x, e.position.y}; break;
        case ScriptEvent::Kind::Focus: j["focus"] = "lost"; break;
        case ScriptEvent::Kind::Text: j["text"] = e.text; break;
        case ScriptEvent::Kind::Screen: j["screen"] = {e.position.x, e.position.y}; break;
    }
    // Numbers are written as the shortest text that reads back to the same double.
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

InputScript LoadInputScript(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw InputScriptError(path, 0, "cannot open the input file");
    std::stringstream ss;
    // An empty file sets the failbit on ss, but ss.str() still works and the result is a script
    // with no events.
    ss << f.rdbuf();
    return ParseInputScript(ss.str(), path);
}

}  // namespace rs

/*
 * Turns a save file, a preference database or an error log into text for a support tool. Dump
 * looks at the first bytes of the file: an SQLite header sends it to DumpPrefs, anything else is
 * parsed as an object graph, which ToJson walks from the root id, with Object and Value calling
 * each other. PrintLog goes through RecordLog instead. Failures below travel as exceptions, and
 * the two entry points turn them into a message on err and exit code 1.
 */
#include "engine/services/SaveViewer.h"

#include "engine/services/FileIO.h"
#include "engine/services/RecordLog.h"
#include "engine/services/Nrbf.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <set>

namespace rs::SaveViewer {
namespace {

using nlohmann::ordered_json;
using namespace rs::nrbf;

// Bounds the recursion. The root has depth 0, so in a chain of 100 linked objects those at depths
// 0 to 64 are expanded and the one at 65 prints as a reference.
constexpr int kMaxDepth = 64;

class ToJson {
public:
    explicit ToJson(const Document& d) : _d(d) {}

    // An id is marked as expanded before its contents are visited, which is what ends a cycle. The
    // depth test comes first, so an object reached too deep is not marked and can still be
    // expanded through a shorter path later in the walk.
    ordered_json Object(std::int32_t id, int depth) {
        auto it = _d.objects.find(id);
        if (it == _d.objects.end()) return {{"$missing", id}};
        // Each object is expanded once; later mentions (and anything too deep) print as a reference.
        if (depth > kMaxDepth || !_expanded.insert(id).second) return {{"$ref", id}};
        const auto& body = it->second.body;
        if (auto* s = std::get_if<std::string>(&body)) return *s;
        if (auto* a = std::get_if<ArrayRecord>(&body)) {
            ordered_json items = ordered_json::array();
            for (auto& v : a->items) items.push_back(Value(v, depth + 1));
            return {{"$id", id}, {"$array", TypeName(a->element)}, {"items", items}};
        }
        const auto& c = std::get<ClassRecord>(body);
        ordered_json members = ordered_json::object();
        // Relies on values having at least as many entries as memberNames.
        for (std::size_t i = 0; i < c.memberNames.size(); ++i) members[c.memberNames[i]] = Value(c.values[i], depth + 1);
        ordered_json o = {{"$id", id}, {"$type", c.name}};
        if (c.libraryId) o["$library"] = Library(c.libraryId);
        o["members"] = members;
        return o;
    }

private:
    // A reference passes depth on unchanged because the caller has already added the level.
    ordered_json Value(const nrbf::Value& v, int depth) {
        return std::visit(
            [&](auto&& x) -> ordered_json {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, std::monostate>) return nullptr;
                else if constexpr (std::is_same_v<T, Ref>) return Object(x.id, depth);
                else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                    // Such a number becomes a string like "nan" or "inf" in the output.
                    if (!std::isfinite(x)) return std::to_string(x);  // JSON has no NaN or infinity
                    return x;
                } else return x;
            },
            v);
    }
    // An id without a library entry prints as its number rather than failing the dump.
    std::string Library(std::int32_t id) const {
        auto it = _d.libraries.find(id);
        return it == _d.libraries.end() ? std::to_string(id) : it->second;
    }
    static std::string TypeName(const TypeInfo& t) {
        switch (t.type) {
            case BinaryType::Primitive: return "primitive " + std::to_string(int(t.primitive));
            case BinaryType::String: return "string";
            case BinaryType::SystemClass: case BinaryType::Class: return t.className;
            default: return "object";
        }
    }

    const Document& _d;
    std::set<std::int32_t> _expanded;
};

}  // namespace

namespace {

// The preference database: every key with its value, read-only so a running game is not disturbed.
ordered_json DumpPrefs(const std::string& file) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // SQLite can hand back a connection even when opening fails, so it is owned before rc is
    // checked. The statement's owner is declared after it and therefore finalizes first, as
    // sqlite3_close needs.
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
    sqlite3_stmt* st = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db.get(), "SELECT key, value FROM prefs ORDER BY key", -1, &st, nullptr);
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> sel(st, &sqlite3_finalize);
    if (rc != SQLITE_OK) throw std::runtime_error(std::string("not a preference database: ") + sqlite3_errmsg(db.get()));
    ordered_json out = ordered_json::object();
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        switch (sqlite3_column_type(st, 1)) {
            case SQLITE_INTEGER: out[key] = sqlite3_column_int64(st, 1); break;
            case SQLITE_FLOAT: out[key] = sqlite3_column_double(st, 1); break;
            case SQLITE_NULL: out[key] = nullptr; break;
            default: out[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))); break;
        }
    }
    // The loop ends on any code but SQLITE_ROW, and only SQLITE_DONE means that every row was
    // read. Throwing here keeps a partial list from being printed as if it were whole.
    if (rc != SQLITE_DONE) throw std::runtime_error(std::string("cannot read the preferences: ") + sqlite3_errmsg(db.get()));
    return out;
}

bool IsSqlite(const std::vector<std::uint8_t>& bytes) {
    static const char kMagic[] = "SQLite format 3";
    // The terminating zero of kMagic counts too: the header is 16 bytes, 15 characters and a zero.
    return bytes.size() >= sizeof kMagic && std::equal(kMagic, kMagic + sizeof kMagic, bytes.begin());
}

}  // namespace

int Dump(const std::string& file, std::ostream& out, std::ostream& err) {
    try {
        auto bytes = ReadWholeFile(file);
        if (IsSqlite(bytes)) {
            // The JSON text is complete before anything is written, so an error while reading, or
            // a string that is not valid UTF-8 and makes dump throw, leaves out empty.
            out << DumpPrefs(file).dump(2) << "\n";
            return 0;
        }
        Document d = Read(bytes);
        ordered_json root = ToJson(d).Object(d.rootId, 0);
        out << root.dump(2) << "\n";
        return 0;
    } catch (const std::exception& e) {
        err << file << ": " << e.what() << "\n";
        return 1;
    }
}

// A torn log returns 1 even though its whole records were printed; an empty file prints nothing
// and returns 0.
int PrintLog(const std::string& file, std::ostream& out, std::ostream& err) {
    try {
        // Everything before a tear is shown; the game rewrites the file without the torn tail.
        RecordLog::Scan scan = RecordLog::Read(ReadWholeFile(file, 256u << 20));
        for (std::size_t i = 0; i < scan.records.size(); ++i) out << "--- record " << (i + 1) << "\n" << scan.records[i];
        if (scan.tear.empty()) return 0;
        err << file << ": " << scan.tear << " (the " << scan.records.size() << " record(s) before it are shown)\n";
        return 1;
    } catch (const std::exception& e) {
        err << file << ": " << e.what() << "\n";
        return 1;
    }
}

}  // namespace rs::SaveViewer

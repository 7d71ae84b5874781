// nlohmann's SAX interface reports no positions, so the input iterator counts what the lexer
// has consumed; each value's position is the count when its first token ends (accurate to a
// token, which is what an error message needs).
#include "engine/io/JsonDoc.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <sstream>
#include <vector>

namespace rs {

namespace {
struct Counter {
    const char* begin;
    const char* cur;
};

class CountingIt {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;
    CountingIt() = default;
    CountingIt(const char* p, Counter* c) : _p(p), _c(c) {}
    reference operator*() const { return *_p; }
    CountingIt& operator++() {
        ++_p;
        _c->cur = _p;
        return *this;
    }
    CountingIt operator++(int) {
        CountingIt t = *this;
        ++*this;
        return t;
    }
    bool operator==(const CountingIt& o) const { return _p == o._p; }
    bool operator!=(const CountingIt& o) const { return _p != o._p; }

private:
    const char* _p = nullptr;
    Counter* _c = nullptr;
};
}  // namespace

std::string Escape(const std::string& key) {
    std::string k;
    for (char c : key) {
        if (c == '~') k += "~0";
        else if (c == '/') k += "~1";
        else k += c;
    }
    return k;
}

// A plain SAX handler (no virtual calls): nlohmann's parser takes any type with these members.
struct JsonDocBuilder {
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;
    JsonDoc& doc;
    Counter& counter;
    const std::string& text;
    bool track;  // record every value's position, or only find the position of an error
    std::size_t depthOffset = 0;  // how deep in a larger document this text sits
    std::vector<std::size_t> lineStarts;
    struct Frame {
        Json* value;
        std::uint32_t node;
        std::size_t nextIndex = 0;
        std::string key;       // the member being read (kept only when positions are tracked)
        Json* member = nullptr;  // its slot, made by key()
    };
    std::vector<Frame> stack;
    std::string error;
    JsonDoc::Pos errorPos{1, 1};

    JsonDocBuilder(JsonDoc& d, Counter& c, const std::string& t, bool trackPositions)
        : doc(d), counter(c), text(t), track(trackPositions) {}
    static Json TakeRoot(JsonDoc& d) { return std::move(d._root); }

    JsonDoc::Pos PosAt(std::size_t off) {
        if (lineStarts.empty()) {
            lineStarts.push_back(0);
            for (std::size_t i = 0; i < text.size(); ++i)
                if (text[i] == '\n') lineStarts.push_back(i + 1);
        }
        auto it = std::upper_bound(lineStarts.begin(), lineStarts.end(), off);
        std::size_t line = std::size_t(it - lineStarts.begin());
        return {int(line), int(off - lineStarts[line - 1]) + 1};
    }
    std::size_t Offset() const {
        std::size_t o = std::size_t(counter.cur - counter.begin);
        return o > 0 ? o - 1 : 0;
    }

    // The node of a child, made with this position if it is new.
    std::uint32_t Child(std::uint32_t parent, const std::string& token, JsonDoc::Pos p) {
        auto [it, added] = doc._child.try_emplace(JsonDoc::ChildKey(parent, token), std::uint32_t(doc._pos.size()));
        if (added) doc._pos.push_back(p);
        return it->second;
    }

    // Puts a value at the current place; returns where it is and its node.
    std::pair<Json*, std::uint32_t> Put(Json v) {
        JsonDoc::Pos p = track ? PosAt(Offset()) : JsonDoc::Pos{1, 1};
        if (stack.empty()) {
            doc._root = std::move(v);
            if (track) doc._pos.assign(1, p);
            return {&doc._root, 0};
        }
        Frame& f = stack.back();
        if (f.value->is_array()) {
            std::uint32_t node = track ? Child(f.node, std::to_string(f.nextIndex++), p) : 0;
            f.value->push_back(std::move(v));
            return {&f.value->back(), node};
        }
        std::uint32_t node = track ? Child(f.node, Escape(f.key), p) : 0;  // made by key() already
        Json* slot = f.member;
        *slot = std::move(v);
        return {slot, node};
    }

    bool null() { return Put(nullptr), true; }
    bool boolean(bool v) { return Put(v), true; }
    bool number_integer(number_integer_t v) { return Put(v), true; }
    bool number_unsigned(number_unsigned_t v) { return Put(v), true; }
    bool number_float(number_float_t v, const string_t&) { return Put(v), true; }
    bool string(string_t& v) { return Put(std::move(v)), true; }
    bool binary(binary_t&) { return true; }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool key(string_t& k) {
        Frame& f = stack.back();
        auto [it, added] = f.value->get_ref<Json::object_t&>().emplace(k, nullptr);
        if (!added) {
            error = fmt::format("duplicate key '{}'", k);
            errorPos = PosAt(Offset());
            return false;
        }
        f.member = &it->second;
        // A key's position is where the member starts: the most useful place to point at.
        // The lexer stands on the closing quote; point at the opening one.
        if (track) {
            f.key = k;
            std::size_t off = Offset();
            Child(f.node, Escape(k), PosAt(off > k.size() + 1 ? off - k.size() - 1 : 0));
        }
        return true;
    }

    bool end_object() { return stack.pop_back(), true; }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_array() { return stack.pop_back(), true; }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
        error = ex.what();
        // nlohmann's message is "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
        auto colon = error.find(": ");
        if (auto at = error.find("parse error"); at != std::string::npos && colon != std::string::npos)
            error = error.substr(colon + 2);
        errorPos = PosAt(position > 0 ? position - 1 : 0);
        return false;
    }

    bool Open(Json v) {
        if (stack.size() + depthOffset >= std::size_t(JsonDoc::kMaxDepth)) {
            error = fmt::format("nested deeper than {} levels of arrays and objects", JsonDoc::kMaxDepth);
            errorPos = PosAt(Offset());
            return false;
        }
        auto [slot, node] = Put(std::move(v));
        stack.push_back({slot, node, 0, {}, nullptr});
        return true;
    }
};

JsonDoc JsonDoc::Parse(std::string text, const std::string& file) {
    JsonDoc doc;
    doc._file = file;
    Counter c{text.data(), text.data()};
    JsonDocBuilder b(doc, c, text, false);
    bool ok = Json::sax_parse(CountingIt(text.data(), &c), CountingIt(text.data() + text.size(), &c), &b);
    if (!ok) throw AssetError(fmt::format("{}:{}:{}: {}", file, b.errorPos.line, b.errorPos.col, b.error));
    doc._text = std::move(text);
    return doc;
}

namespace {

// The largest list that is a member of the root object: where it opens and closes, and the
// commas between its elements. Found by following strings and nesting only: a text that is not
// JSON gives boundaries that make some piece fail to parse, and then the whole is parsed.
struct RootList {
    std::string key;
    std::size_t open = 0, close = 0;
    std::vector<std::size_t> commas;
};

std::optional<RootList> FindRootList(const std::string& text) {
    std::optional<RootList> best;
    RootList cur;
    bool inList = false;
    int depth = 0;
    std::string_view lastString;  // the last string closed at depth 1, a key if ':' follows
    std::string_view key;
    for (std::size_t i = 0, n = text.size(); i < n; ++i) {
        char c = text[i];
        if (c == '"') {
            std::size_t start = i + 1;
            bool escaped = false;
            for (++i; i < n && text[i] != '"'; ++i)
                if (text[i] == '\\') {
                    escaped = true;
                    ++i;
                }
            if (depth == 1) lastString = escaped ? std::string_view() : std::string_view(text).substr(start, i - start);
            continue;
        }
        switch (c) {
            case ':':
                if (depth == 1) key = lastString;
                break;
            case '[':
            case '{':
                ++depth;
                if (c == '[' && depth == 2 && !key.empty()) {
                    inList = true;
                    cur = RootList{std::string(key), i, 0, {}};
                }
                break;
            case ']':
            case '}':
                if (--depth == 1 && inList) {
                    inList = false;
                    cur.close = i;
                    if (!best || cur.close - cur.open > best->close - best->open) best = std::move(cur);
                }
                if (depth < 1) key = {};
                break;
            case ',':
                if (depth == 2 && inList) cur.commas.push_back(i);
                if (depth == 1) key = {};
                break;
            default: break;
        }
    }
    return best;
}

// Parses one piece, `depth` levels into the whole document; throws on any error.
Json ParsePiece(const std::string& text, std::size_t depth) {
    JsonDoc scratch;
    Counter c{text.data(), text.data()};
    JsonDocBuilder b(scratch, c, text, false);
    b.depthOffset = depth;
    if (!Json::sax_parse(CountingIt(text.data(), &c), CountingIt(text.data() + text.size(), &c), &b))
        throw AssetError(b.error);
    return JsonDocBuilder::TakeRoot(scratch);
}

}  // namespace

JsonDoc JsonDoc::ParseInPieces(std::string text, const std::string& file, const RunTasks& run, std::size_t pieces) {
    std::optional<RootList> list = pieces > 1 && run ? FindRootList(text) : std::nullopt;
    // Below a few dozen kilobytes the pieces cost more to hand out than they save.
    constexpr std::size_t kWorthSplitting = 32 << 10;
    if (!list || list->commas.empty() || list->close - list->open < kWorthSplitting) return Parse(std::move(text), file);

    // Elements grouped into pieces of about equal size, each parsed as a list of its own.
    const std::size_t size = list->close - list->open;
    std::vector<std::string> texts;
    std::size_t from = list->open + 1;
    for (std::size_t k = 0; k <= list->commas.size(); ++k) {
        std::size_t end = k < list->commas.size() ? list->commas[k] : list->close;
        bool last = k == list->commas.size();
        if (last || end - from >= size / pieces) {
            texts.push_back("[" + text.substr(from, end - from) + "]");
            from = end + 1;
        }
    }
    // The rest of the file's JSON with the list left empty.
    std::string skeleton = text.substr(0, list->open + 1) + text.substr(list->close);

    std::vector<Json> parts(texts.size());
    Json root;
    std::vector<std::exception_ptr> errors(texts.size() + 1);
    std::vector<std::function<void()>> tasks;
    tasks.reserve(texts.size() + 1);
    tasks.emplace_back([&] {
        try {
            root = ParsePiece(skeleton, 0);
        } catch (...) {
            errors[0] = std::current_exception();
        }
    });
    for (std::size_t k = 0; k < texts.size(); ++k)
        tasks.emplace_back([&, k] {
            try {
                parts[k] = ParsePiece(texts[k], 1);
            } catch (...) {
                errors[k + 1] = std::current_exception();
            }
        });
    run(tasks);
    for (auto& e : errors)
        if (e) return Parse(std::move(text), file);
    auto it = root.is_object() ? root.find(list->key) : root.end();
    if (it == root.end() || !it->is_array() || !it->empty()) return Parse(std::move(text), file);
    Json::array_t& items = it->get_ref<Json::array_t&>();
    std::size_t count = 0;
    for (auto& p : parts) count += p.size();
    items.reserve(count);
    for (auto& p : parts)
        for (auto& v : p.get_ref<Json::array_t&>()) items.push_back(std::move(v));
    JsonDoc doc;
    doc._file = file;
    doc._root = std::move(root);
    doc._text = std::move(text);
    return doc;
}

void JsonDoc::Index() const {
    _indexed = true;
    JsonDoc scratch;
    Counter c{_text.data(), _text.data()};
    JsonDocBuilder b(scratch, c, _text, true);
    // The text parsed once already, so this pass cannot fail.
    Json::sax_parse(CountingIt(_text.data(), &c), CountingIt(_text.data() + _text.size(), &c), &b);
    _pos = std::move(scratch._pos);
    _child = std::move(scratch._child);
    std::string().swap(_text);
}

std::string JsonDoc::ReadFile(const std::string& path, const std::string& displayName) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AssetError(fmt::format("{}: cannot open file", displayName.empty() ? path : displayName));
    // In one read where the size is known (a stream copy costs several times that); anything
    // past it, or a file of no known size, is read to its end.
    std::string out;
    std::error_code ec;
    if (std::uintmax_t size = std::filesystem::file_size(path, ec); !ec && size > 0) {
        out.resize(std::size_t(size));
        in.read(out.data(), std::streamsize(size));
        out.resize(std::size_t(in.gcount()));
    }
    if (in) out.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return out;
}

JsonDoc JsonDoc::Load(const std::string& path, const std::string& displayName) {
    return Parse(ReadFile(path, displayName), displayName.empty() ? path : displayName);
}

std::string JsonDoc::Where(const std::string& pointer) const {
    if (!_indexed) Index();
    if (_pos.empty()) return _file;
    std::uint32_t node = 0;
    // Walk the pointer's tokens as far as they are known.
    for (std::size_t at = 0; at < pointer.size() && pointer[at] == '/';) {
        std::size_t next = pointer.find('/', at + 1);
        std::string token = pointer.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        auto it = _child.find(ChildKey(node, token));
        if (it == _child.end()) break;
        node = it->second;
        if (next == std::string::npos) break;
        at = next;
    }
    return fmt::format("{}:{}:{}", _file, _pos[node].line, _pos[node].col);
}

void JsonDoc::Fail(const std::string& pointer, const std::string& message) const {
    throw AssetError(Where(pointer) + ": " + message);
}

}  // namespace rs

/*
 * Parses JSON text into a DOM and gives each value a line number, then offers typed field readers
 * whose errors name the file and line. During the parse, a SAX handler builds the DOM and a
 * parallel tree of line records, reading its place in the text from a pointer that the input
 * iterator keeps advancing. Once the DOM sits at its final address, both trees are walked together
 * into a list of node address and line, which is sorted for binary search. The readers look nodes
 * up by address, so they need references into the document itself; a copied value has no line.
 */
#include "engine/io/JsonLineDoc.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rs {
namespace {

using json = nlohmann::json;

// An iterator over the text that publishes how far the parser has read, so SAX events can be
// given a position.
struct CountingIter {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* p = nullptr;
    // Points to a variable outside the iterator, so copies made inside the parser all publish to
    // the same place. It is null on the end iterator, which only serves for comparison.
    const char** read = nullptr;

    reference operator*() const { return *p; }
    CountingIter& operator++() {
        ++p;
        if (read) *read = p;
        return *this;
    }
    CountingIter operator++(int) {
        CountingIter t = *this;
        ++*this;
        return t;
    }
    bool operator==(const CountingIter& o) const { return p == o.p; }
    bool operator!=(const CountingIter& o) const { return p != o.p; }
};

// Builds the DOM like nlohmann's own SAX DOM parser and records, for each value, the line it
// starts on (for object members: the line of the key). Records form a tree in file order; once the
// DOM is whole, the two are walked together to key the lines by node.
class LineSax {
public:
    LineSax(const std::string& text, const char** read) : _text(text), _read(read) {}

    json root;
    struct Rec {
        explicit Rec(int l) : line(l) {}
        int line;
        int first = -1, last = -1, next = -1;  // children in file order
        std::string key;                        // of an object member
    };
    std::vector<Rec> recs;  // recs[0] is the root
    // One repeated key anywhere in the text sets this, and the later walk then resolves repeats in
    // every object.
    bool duplicates = false;

    bool null() { return Value(nullptr); }
    bool boolean(bool v) { return Value(v); }
    bool number_integer(json::number_integer_t v) { return Value(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Value(v); }
    bool number_float(json::number_float_t v, const std::string&) { return Value(v); }
    bool string(std::string& v) { return Value(std::move(v)); }
    bool binary(json::binary_t& v) { return Value(std::move(v)); }
    bool start_object(std::size_t) { return Open(json::object()); }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool end_array() { return Close(); }
    // The key's line has to be saved here, because its value may start on a later line and Place
    // runs only when that value arrives.
    bool key(std::string& k) {
        _key = std::move(k);
        _keyLine = LineNow();
        return true;
    }
    // Returning false makes sax_parse stop and return false instead of throwing. Only the byte
    // position is kept; Parse turns it into a line.
    bool parse_error(std::size_t pos, const std::string&, const nlohmann::detail::exception& e) {
        _errorPos = pos;
        _error = e.what();
        return false;
    }

    std::size_t errorPos() const { return _errorPos; }
    const std::string& error() const { return _error; }
    int LineAt(std::size_t pos) {
        pos = std::min(pos, _text.size());
        if (pos < _scan) _scan = 0, _line = 1;
        for (; _scan < pos; ++_scan)
            if (_text[_scan] == '\n') ++_line;
        return _line;
    }

private:
    int LineNow() {
        std::size_t read = static_cast<std::size_t>(*_read - _text.data());
        // The lexer has read the whole token and possibly one character past it.
        return LineAt(read > 0 ? read - 1 : 0);
    }

    // Adds one value to the innermost open container, or makes it the root, and appends its
    // record. The pointer returned is to the value in its final slot, so Open can stack it and
    // fill it in place.
    json* Place(json v) {
        const int rec = int(recs.size());
        if (_stack.empty()) {
            recs.emplace_back(LineNow());
            root = std::move(v);
            return &root;
        }
        json& parent = *_stack.back();
        json* slot;
        if (parent.is_object()) {
            recs.emplace_back(_keyLine);
            // The key is copied into the map here and moved into the record only afterwards, so
            // these steps can't be swapped. For a repeated key emplace returns the existing slot,
            // whose old value is then overwritten, while the older record stays in the sibling
            // chain.
            auto [it, added] = parent.get_ref<json::object_t&>().emplace(_key, nullptr);
            duplicates |= !added;  // the last value wins, and its line
            recs.back().key = std::move(_key);
            it->second = std::move(v);
            slot = &it->second;
        } else {
            recs.emplace_back(LineNow());
            auto& items = parent.get_ref<json::array_t&>();
            items.push_back(std::move(v));
            slot = &items.back();
        }
        // Taken only after the new record was appended, since that may reallocate `recs` and leave
        // an earlier reference dangling.
        Rec& p = recs[std::size_t(_open.back())];
        if (p.last < 0) p.first = rec;
        else recs[std::size_t(p.last)].next = rec;
        p.last = rec;
        return slot;
    }
    template <typename V>
    bool Value(V&& v) {
        // Parentheses matter: with braces, nlohmann could take the value as an initializer list
        // and wrap it in an array.
        Place(json(std::forward<V>(v)));
        return true;
    }
    bool Open(json v) {
        _stack.push_back(Place(std::move(v)));
        // Place has just appended the container's record, so it is the last one. `_stack` and
        // `_open` grow and shrink together, which lets the same depth index both.
        _open.push_back(int(recs.size()) - 1);
        return true;
    }
    bool Close() {
        _stack.pop_back();
        _open.pop_back();
        return true;
    }

    const std::string& _text;
    const char** _read;
    // These pointers stay valid while arrays grow: an open container is the last element of its
    // parent, and the parent gets no new element until that container closes.
    std::vector<json*> _stack;
    std::vector<int> _open;  // the record of each open container
    std::string _key;
    // One key and line are enough despite nesting, because a container is placed when it opens,
    // before any inner key overwrites them.
    int _keyLine = 0;
    std::size_t _scan = 0;
    int _line = 1;
    std::size_t _errorPos = 0;
    std::string _error;
};

// Walks the finished DOM beside the records (no recursion: content files are not trusted to be shallow).
void KeyLinesByNode(const json& root, const LineSax& sax, std::vector<std::pair<const json*, int>>& lines) {
    const auto& recs = sax.recs;
    lines.reserve(recs.size());
    std::vector<std::pair<const json*, int>> todo{{&root, 0}};
    std::unordered_map<std::string_view, int> lastOfKey;
    while (!todo.empty()) {
        auto [node, r] = todo.back();
        todo.pop_back();
        const auto& rec = recs[std::size_t(r)];
        lines.emplace_back(node, rec.line);
        if (node->is_array()) {
            std::size_t i = 0;
            // Each element pushed onto an array linked one record, so the nth child record belongs
            // to the nth element.
            for (int c = rec.first; c >= 0 && i < node->size(); c = recs[std::size_t(c)].next, ++i)
                todo.emplace_back(&(*node)[i], c);
        } else if (node->is_object()) {
            if (!sax.duplicates) {
                for (int c = rec.first; c >= 0; c = recs[std::size_t(c)].next)
                    todo.emplace_back(&node->find(recs[std::size_t(c)].key).value(), c);
                continue;
            }
            // A repeated key keeps its last value, so its last record.
            lastOfKey.clear();
            // Records are in file order, so later ones overwrite earlier ones: for {"a": 1, "a":
            // 2} the map ends with the record of the second "a". The views point into `recs`,
            // which no longer changes.
            for (int c = rec.first; c >= 0; c = recs[std::size_t(c)].next) lastOfKey[recs[std::size_t(c)].key] = c;
            for (auto& [key, c] : lastOfKey) todo.emplace_back(&node->find(key).value(), c);
        }
    }
}

std::string TypeName(const json& j) { return j.type_name(); }

}  // namespace

JsonLineDoc JsonLineDoc::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // No line exists for a file that did not open, so 0 stands in its place.
    if (!in) throw AssetFileError(fmt::format("{}:0: cannot open file", path.string()));
    std::ostringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path.string());
}

JsonLineDoc JsonLineDoc::Parse(const std::string& text, std::string fileLabel) {
    const char* read = text.data();
    LineSax sax(text, &read);
    // `read` is shared with the handler and has to outlive the parse.
    CountingIter first{text.data(), &read}, last{text.data() + text.size(), nullptr};
    // The last two arguments make the parse strict, so text after the root value is an error, and
    // let it skip comments.
    bool ok = json::sax_parse(first, last, &sax, json::input_format_t::json, true, true);
    if (!ok) {
        // nlohmann reports 1-based byte positions; the failing byte's line is where to look.
        std::size_t pos = sax.errorPos() > 0 ? sax.errorPos() - 1 : 0;
        throw AssetFileError(fmt::format("{}:{}: {}", fileLabel, sax.LineAt(pos), sax.error()));
    }
    JsonLineDoc d;
    d._file = std::move(fileLabel);
    // The root moves to the heap before any address is recorded. Moving the JsonLineDoc later
    // moves only the pointer, so the addresses in `_lines` still match.
    d._root = std::make_unique<json>(std::move(sax.root));
    KeyLinesByNode(*d._root, sax, d._lines);
    std::sort(d._lines.begin(), d._lines.end());
    return d;
}

// Compares addresses, not contents: a copy of a node, even an equal one, gives 0.
int JsonLineDoc::Line(const json& node) const {
    auto it = std::lower_bound(_lines.begin(), _lines.end(), &node, [](const auto& e, const json* n) { return e.first < n; });
    return it == _lines.end() || it->first != &node ? 0 : it->second;
}

std::string JsonLineDoc::Where(const json& node) const { return fmt::format("{}:{}", _file, Line(node)); }

void JsonLineDoc::Fail(const json& node, const std::string& what) const {
    throw AssetFileError(fmt::format("{}: {}", Where(node), what));
}

// Returns null only for an absent key. A key whose value is JSON null is found, so the optional
// readers reject it as a wrong type rather than use their fallback.
const json* JsonLineDoc::Find(const json& obj, const char* key) const {
    if (!obj.is_object()) Fail(obj, fmt::format("expected an object, found {}", TypeName(obj)));
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

const json& JsonLineDoc::Require(const json& obj, const char* key) const {
    const json* v = Find(obj, key);
    // An absent field has no line of its own, so the error points at the object that should hold
    // it.
    if (!v) Fail(obj, fmt::format("missing field \"{}\"", key));
    return *v;
}

float JsonLineDoc::Float(const json& obj, const char* key, float fallback) const {
    const json* v = Find(obj, key);
    if (!v) return fallback;
    // Integers count as numbers here, so both 2 and 2.5 are accepted.
    if (!v->is_number()) Fail(*v, fmt::format("\"{}\" should be a number, found {}", key, TypeName(*v)));
    return v->get<float>();
}

float JsonLineDoc::Float(const json& obj, const char* key) const {
    const json& v = Require(obj, key);
    if (!v.is_number()) Fail(v, fmt::format("\"{}\" should be a number, found {}", key, TypeName(v)));
    return v.get<float>();
}

float JsonLineDoc::Seconds(const json& obj, const char* key) const {
    float s = Float(obj, key);
    // Looks the field up again because Float returns only the number, and the error needs the node
    // for its line.
    if (s <= 0) Fail(Require(obj, key), fmt::format("\"{}\" should be above 0 seconds", key));
    return s;
}

const JsonLineDoc::json& JsonLineDoc::RootObject(const char* what) const {
    if (!_root->is_object()) Fail(*_root, fmt::format("{} should be an object", what));
    return *_root;
}

int JsonLineDoc::Int(const json& obj, const char* key, int fallback) const {
    const json* v = Find(obj, key);
    if (!v) return fallback;
    // Goes by how the number is written: 3 passes, while 3.0 is parsed as a float and fails.
    if (!v->is_number_integer()) Fail(*v, fmt::format("\"{}\" should be an integer, found {}", key, TypeName(*v)));
    return v->get<int>();
}

bool JsonLineDoc::Bool(const json& obj, const char* key, bool fallback) const {
    const json* v = Find(obj, key);
    if (!v) return fallback;
    if (!v->is_boolean()) Fail(*v, fmt::format("\"{}\" should be true or false, found {}", key, TypeName(*v)));
    return v->get<bool>();
}

std::string JsonLineDoc::String(const json& obj, const char* key) const {
    const json& v = Require(obj, key);
    if (!v.is_string()) Fail(v, fmt::format("\"{}\" should be a string, found {}", key, TypeName(v)));
    return v.get<std::string>();
}

std::string JsonLineDoc::String(const json& obj, const char* key, const std::string& fallback) const {
    const json* v = Find(obj, key);
    if (!v) return fallback;
    if (!v->is_string()) Fail(*v, fmt::format("\"{}\" should be a string, found {}", key, TypeName(*v)));
    return v->get<std::string>();
}

const json& JsonLineDoc::Array(const json& obj, const char* key) const {
    // Static because a reference to it is returned. It belongs to no document, so Line gives 0 for
    // it.
    static const json empty = json::array();
    const json* v = Find(obj, key);
    if (!v) return empty;
    if (!v->is_array()) Fail(*v, fmt::format("\"{}\" should be an array, found {}", key, TypeName(*v)));
    return *v;
}

const json& JsonLineDoc::Object(const json& obj, const char* key) const {
    const json& v = Require(obj, key);
    if (!v.is_object()) Fail(v, fmt::format("\"{}\" should be an object, found {}", key, TypeName(v)));
    return v;
}

}  // namespace rs

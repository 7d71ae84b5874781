#pragma once
// A parsed JSON file that remembers where each value came from, so a loader can say
// "scenes/Level1.json:14:9: unknown field '_sped' on HeroMover" rather than just "bad file".
#include <nlohmann/json.hpp>

#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace rs {

using Json = nlohmann::json;

// An error in an asset file; what() is "file:line:col: message".
struct AssetError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class JsonDoc {
public:
    // Deeper nesting of arrays and objects than any asset needs is refused, so a hostile file can
    // neither exhaust the stack of a loader that walks it nor its memory.
    static constexpr int kMaxDepth = 128;

    // Throws AssetError on a syntax error or nesting past kMaxDepth, with the position.
    static JsonDoc Parse(std::string text, const std::string& file);
    static JsonDoc Load(const std::string& path, const std::string& displayName = "");
    // The file's text; throws AssetError "<displayName or path>: cannot open file".
    static std::string ReadFile(const std::string& path, const std::string& displayName = "");

    // Runs every task, some perhaps on other threads, and returns when all have run.
    using RunTasks = std::function<void(std::vector<std::function<void()>>&)>;
    // What Parse gives, with the largest list in the root object (a scene's objects) parsed in up
    // to `pieces` parts by `run`. Same values and the same errors: on any failure the text is
    // parsed again whole, and that parse reports it.
    static JsonDoc ParseInPieces(std::string text, const std::string& file, const RunTasks& run, std::size_t pieces);

    const Json& root() const { return _root; }
    const std::string& file() const { return _file; }

    // "file:line:col" of the value at a JSON pointer ("/objects/0/name"), or of the nearest parent known.
    std::string Where(const std::string& pointer) const;
    [[noreturn]] void Fail(const std::string& pointer, const std::string& message) const;

private:
    struct Pos {
        int line, col;
    };
    friend struct JsonDocBuilder;
    Json _root;
    std::string _file;
    // The text, kept so positions can be found when first asked for: most loads never ask, and
    // indexing every value of a large scene costs as much as parsing it.
    mutable std::string _text;  // dropped once indexed
    void Index() const;
    // Positions as a tree of values: node 0 is the root; a child is found by its parent's node and
    // its pointer token, so the memory follows the file's size, not its depth squared.
    mutable bool _indexed = false;
    mutable std::vector<Pos> _pos;
    mutable std::unordered_map<std::string, std::uint32_t> _child;  // "<parent node>/<token>" -> node
    static std::string ChildKey(std::uint32_t parent, const std::string& token) {
        return std::to_string(parent) + "/" + token;
    }
};

// Pointer helpers for walking a document while keeping track of where one is.
inline std::string PtrKey(const std::string& base, const std::string& key) {
    std::string k;
    for (char c : key) {
        if (c == '~') k += "~0";
        else if (c == '/') k += "~1";
        else k += c;
    }
    return base + "/" + k;
}
inline std::string PtrIndex(const std::string& base, size_t i) { return base + "/" + std::to_string(i); }

}  // namespace rs

#pragma once
// JsonLineDoc: a parsed JSON asset that remembers the line of every value by node (JsonDoc keys
// positions by pointer, which suits walking a scene; this suits readers that hold nodes), so a loader can say
// "file:line: what was expected" about a value that parsed fine but means nothing (an unknown
// wave, a state that does not exist). nlohmann-json only reports positions of syntax errors.
#include "engine/io/JsonDoc.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace rs {

// A content file that cannot be used; the message starts with "file:line: ". The same error
// as the scene loader's, so one handler reports every bad asset.
using AssetFileError = AssetError;

class JsonLineDoc {
public:
    using json = nlohmann::json;

    static JsonLineDoc Load(const std::filesystem::path& path);             // throws AssetFileError
    static JsonLineDoc Parse(const std::string& text, std::string fileLabel);  // throws AssetFileError

    const json& root() const { return *_root; }
    // The root, which a content file must have as an object: fails "<what> should be an object".
    const json& RootObject(const char* what) const;
    const std::string& file() const { return _file; }
    int Line(const json& node) const;  // 0 when the node is not part of this document

    [[noreturn]] void Fail(const json& node, const std::string& what) const;
    std::string Where(const json& node) const;  // "file:line"

    // Field readers for objects of this document; a wrong type fails with the field's line.
    const json* Find(const json& obj, const char* key) const;
    const json& Require(const json& obj, const char* key) const;
    float Float(const json& obj, const char* key, float fallback) const;
    float Float(const json& obj, const char* key) const;
    // A length of time that must be given and above 0.
    float Seconds(const json& obj, const char* key) const;
    int Int(const json& obj, const char* key, int fallback) const;
    bool Bool(const json& obj, const char* key, bool fallback) const;
    std::string String(const json& obj, const char* key) const;
    std::string String(const json& obj, const char* key, const std::string& fallback) const;
    const json& Array(const json& obj, const char* key) const;  // an empty array when absent
    const json& Object(const json& obj, const char* key) const;

private:
    std::unique_ptr<json> _root;
    std::string _file;
    std::vector<std::pair<const json*, int>> _lines;  // sorted by node
};

}  // namespace rs

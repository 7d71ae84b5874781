/*
 * Hands out materials by name, sharing one cached object per name until the cache is cleared. Load
 * looks in the cache, then reads the name itself as a colour if it holds a '#', and otherwise
 * opens a JSON file and passes its text to Parse. Load and Parse report failure with null and an
 * error text. Get wraps Load for callers that need a material in every case: it logs the error and
 * caches a plain Lit substitute under that name.
 */
#include "engine/render/Material.h"
#include "engine/core/AssetRoot.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace rs {

// An unset property reads as opaque white, except _EmissionColor, which reads as black.
glm::vec4 Material::GetColor(const std::string& prop) const {
    if (auto it = colors_.find(prop); it != colors_.end()) return it->second;
    return prop == "_EmissionColor" ? glm::vec4(0, 0, 0, 1) : glm::vec4(1.f);
}

float Material::GetFloat(const std::string& prop) const {
    auto it = floats_.find(prop);
    return it == floats_.end() ? 0.f : it->second;
}

const char* ShadingName(Shading s) {
    switch (s) {
    case Shading::Lit: return "Lit";
    case Shading::Unlit: return "Unlit";
    case Shading::Transparent: return "Transparent";
    case Shading::Additive: return "Additive";
    }
    return "Lit";
}

// Matching goes through ShadingName, so each spelling lives in one place. It is case-sensitive,
// and out is left alone when nothing matches.
bool ParseShading(const std::string& text, Shading& out) {
    for (Shading s : {Shading::Lit, Shading::Unlit, Shading::Transparent, Shading::Additive})
        if (text == ShadingName(s)) {
            out = s;
            return true;
        }
    return false;
}

// Works on pairs of digits: in "#6BCB4B", 6B is 6 * 16 + 11 = 107, so the channels are 107, 203
// and 75, each divided by 255. Alpha stays 255 in the seven-character form, and out is written
// only on success.
bool ParseHexColor(const std::string& text, glm::vec4& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < (text.size() - 1) / 2; ++i) {
        unsigned x = 0;
        for (std::size_t k = 0; k < 2; ++k) {
            char c = text[1 + i * 2 + k];
            unsigned d = (c >= '0' && c <= '9') ? unsigned(c - '0')
                         : (c >= 'a' && c <= 'f') ? unsigned(c - 'a' + 10)
                         : (c >= 'A' && c <= 'F') ? unsigned(c - 'A' + 10)
                                                  : 99u;
            if (d > 15) return false;
            x = x * 16 + d;
        }
        v[i] = x;
    }
    out = glm::vec4(v[0], v[1], v[2], v[3]) / 255.f;
    return true;
}

namespace Materials {
namespace {

std::map<std::string, MaterialPtr>& Cache() {
    static std::map<std::string, MaterialPtr> cache;
    return cache;
}

// The loop stops at the end of the text even if the parser's byte position lies beyond it.
int LineOf(const std::string& text, std::size_t byte) {
    int line = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i)
        if (text[i] == '\n') ++line;
    return line;
}

// Array numbers are taken as they are, neither scaled nor clamped, so full red is [1, 0, 0], not
// [255, 0, 0]. Three numbers give alpha 1.
bool ReadColor(const nlohmann::json& j, glm::vec4& out) {
    if (j.is_string()) return ParseHexColor(j.get<std::string>(), out);
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    for (const auto& c : j)
        if (!c.is_number()) return false;
    out = glm::vec4(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.f);
    return true;
}

}  // namespace

MaterialPtr Parse(const std::string& name, const std::string& text, const std::string& file, std::string& error) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = file + ":" + std::to_string(LineOf(text, e.byte)) + ": expected valid JSON (" + e.what() + ")";
        return nullptr;
    }
    auto fail = [&](const std::string& what) {
        error = file + ":1: " + what;
        return nullptr;
    };
    if (!j.is_object()) return fail("expected an object with \"shader\", \"colors\", \"floats\"");
    auto m = std::make_shared<Material>();
    m->name = name;
    if (j.contains("shader")) {
        if (!j["shader"].is_string() || !ParseShading(j["shader"].get<std::string>(), m->shading))
            return fail("\"shader\" must be one of Lit, Unlit, Transparent, Additive");
    }
    if (j.contains("colors")) {
        if (!j["colors"].is_object()) return fail("\"colors\" must be an object of name: colour");
        for (auto& [k, v] : j["colors"].items()) {
            glm::vec4 c;
            if (!ReadColor(v, c)) return fail("colour \"" + k + "\" must be \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
            m->SetColor(k, c);
        }
    }
    if (j.contains("floats")) {
        if (!j["floats"].is_object()) return fail("\"floats\" must be an object of name: number");
        for (auto& [k, v] : j["floats"].items()) {
            if (!v.is_number()) return fail("float \"" + k + "\" must be a number");
            m->SetFloat(k, v.get<float>());
        }
    }
    return m;
}

MaterialPtr Load(const std::string& name, std::string& error) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    // Inline colour materials ("#6BCB4B", "Unlit:#FFFFFF") spare a file per colour in prefabs.
    if (auto hash = name.find('#'); hash != std::string::npos) {
        Shading shading = Shading::Lit;
        glm::vec4 color;
        // For "Unlit:#FFFFFF" hash is 6, name[5] is the colon and the first five characters go to
        // ParseShading. With hash 0 the shading stays Lit.
        bool shadingOk = hash == 0 || (name[hash - 1] == ':' && ParseShading(name.substr(0, hash - 1), shading));
        if (!shadingOk || !ParseHexColor(name.substr(hash), color)) {
            error = "material \"" + name + "\": expected \"#RRGGBB\" or \"Lit|Unlit|Transparent|Additive:#RRGGBB\"";
            return nullptr;
        }
        auto m = std::make_shared<Material>(shading, color);
        m->name = name;
        cache.emplace(name, m);
        return m;
    }
    std::filesystem::path rel(name + ".json");
    // Separators and ".." are refused so that a name cannot use them to reach another folder.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos) {
        error = "material \"" + name + "\": expected a plain name of a file in assets/materials";
        return nullptr;
    }
    auto path = (std::filesystem::path(AssetRoot()) / "materials" / rel).string();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": material file not found";
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto m = Parse(name, ss.str(), path, error);
    // Failures are not cached here, so a later Load tries the file again, unless Get has stored a
    // substitute; Load then returns that without an error.
    if (m) cache.emplace(name, m);
    return m;
}

MaterialPtr Get(const std::string& name) {
    std::string error;
    if (auto m = Load(name, error)) return m;
    Log::Error("{}", error);
    auto m = std::make_shared<Material>(Shading::Lit);
    m->name = name;
    Cache().emplace(name, m);  // one error per missing name, not one per renderer
    return m;
}

// Materials still held elsewhere live on through their shared pointers. The next Load of a name
// makes a new object, so earlier holders no longer share theirs with later ones.
void Clear() { Cache().clear(); }

}  // namespace Materials
}  // namespace rs

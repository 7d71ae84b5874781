#pragma once
// A shader choice plus named colour and float properties ("_Color", "_TintColor", "_GlowPower",
// "_EmissionColor", any others a game component wants to keep). Shared by every renderer that uses
// it, so changing a property at run time changes all of them — that is how scenery effects retint
// a background.
#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <string>

namespace rs {

enum class Shading { Lit, Unlit, Transparent, Additive };

class Material {
public:
    std::string name;
    Shading shading = Shading::Lit;

    Material() = default;
    explicit Material(Shading s, glm::vec4 color = glm::vec4(1.f)) : shading(s) { SetColor("_Color", color); }

    void SetColor(const std::string& prop, glm::vec4 value) { colors_[prop] = value; }
    void SetFloat(const std::string& prop, float value) { floats_[prop] = value; }
    // Unset properties read as the shader's defaults: white colours except a black "_EmissionColor", 0 floats.
    glm::vec4 GetColor(const std::string& prop) const;
    float GetFloat(const std::string& prop) const;
    bool HasColor(const std::string& prop) const { return colors_.count(prop) != 0; }
    bool HasFloat(const std::string& prop) const { return floats_.count(prop) != 0; }

    bool transparent() const { return shading == Shading::Transparent || shading == Shading::Additive; }

private:
    std::map<std::string, glm::vec4> colors_;
    std::map<std::string, float> floats_;
};

using MaterialPtr = std::shared_ptr<Material>;

const char* ShadingName(Shading s);
bool ParseShading(const std::string& text, Shading& out);

// Materials by name from assets/materials/<name>.json:
//   {"shader": "Lit|Unlit|Transparent|Additive", "colors": {"_Color": "#6BCB4B"}, "floats": {"_GlowPower": 0.5}}
// Colours are "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1. Loaded once and shared.
// A name "#RRGGBB" or "<Shading>:#RRGGBB" is a plain colour material needing no file.
namespace Materials {
MaterialPtr Get(const std::string& name);  // falls back to a white Lit material (error logged) when missing
MaterialPtr Load(const std::string& name, std::string& error);
MaterialPtr Parse(const std::string& name, const std::string& json, const std::string& file, std::string& error);
void Clear();
}  // namespace Materials

// "#RRGGBB" / "#RRGGBBAA" to 0..1 RGBA; false on anything else.
bool ParseHexColor(const std::string& text, glm::vec4& out);

}  // namespace rs

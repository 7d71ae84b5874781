/*
 * Keeps layer names, the layer collision matrix and named materials in one State held as an engine
 * service. Changes reach it through S(), which needs a running engine, while lookups use Read(),
 * which falls back to constant defaults. Load reads a file's text and passes it to LoadText, which
 * fills a separate State and moves it in only after the last check, so a failed load leaves the
 * current settings as they were. The matrix is kept symmetric, and its revision number rises with
 * each successful load or matrix edit.
 */
#include "engine/physics/PhysicsLayers.h"

#include "engine/core/Engine.h"

#include <array>
#include <map>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace rs::phys {
namespace {

// The running engine's settings; a fresh one has the default names and everything collides.
struct State {
    std::array<std::string, PhysicsLayers::Count> names;
    // Bit b of mask[a] is set when layers a and b collide. Writers must change mask[a] and mask[b]
    // together, because Collide reads only one of them.
    std::array<std::uint32_t, PhysicsLayers::Count> mask;
    std::uint32_t revision = 0;
    std::map<std::string, Material, std::less<>> materials;

    State() {
        names[0] = "Default";
        names[1] = "TransparentFX";
        names[2] = "Ignore Raycast";
        names[4] = "Water";
        names[5] = "UI";
        mask.fill(0xFFFFFFFFu);
    }
};

// Changes go to the running engine's settings.
State& S() { return Engine::Get().service<State>(); }

// A world stepped outside any engine (the physics layer's own tests) sees the defaults.
const State& Read() {
    if (Engine* e = Engine::Current()) return e->service<State>();
    static const State defaults;
    return defaults;
}

// Guards the array indexing and the 1u << layer shifts, which are undefined for a shift of 32 or
// more.
bool Valid(int l) { return l >= 0 && l < PhysicsLayers::Count; }

int LineOf(std::string_view text, std::size_t byte) {
    int line = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) line += text[i] == '\n';
    return line;
}

// Line of the first occurrence of a quoted name, so a bad entry can be pointed at.
int LineOfName(std::string_view text, const std::string& name) {
    auto pos = text.find("\"" + name + "\"");
    return pos == std::string_view::npos ? 1 : LineOf(text, pos);
}

}  // namespace

bool PhysicsLayers::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ":1: cannot open the physics settings file";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return LoadText(ss.str(), path, error);
}

bool PhysicsLayers::LoadText(std::string_view text, const std::string& file, std::string* error) {
    auto fail = [&](int line, const std::string& what) {
        if (error) *error = file + ":" + std::to_string(line) + ": " + what;
        return false;
    };
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        return fail(LineOf(text, e.byte), std::string("invalid JSON: ") + e.what());
    }
    if (!j.is_object()) return fail(1, "expected an object with \"layers\" and \"ignore\"");
    State s;
    // The file's list replaces the default names completely: with two names given, slots 2 to 31
    // end up unnamed.
    for (auto& n : s.names) n.clear();
    auto layers = j.find("layers");
    if (layers == j.end() || !layers->is_array() || layers->size() > Count)
        return fail(1, "expected \"layers\": an array of at most 32 names");
    for (std::size_t i = 0; i < layers->size(); ++i) {
        if (!(*layers)[i].is_string()) return fail(LineOfName(text, "layers"), "layer " + std::to_string(i) + " is not a string");
        s.names[i] = (*layers)[i].get<std::string>();
        // Only earlier slots are compared, and empty names may repeat since they mark unnamed
        // layers.
        for (std::size_t k = 0; k < i; ++k)
            if (!s.names[i].empty() && s.names[k] == s.names[i])
                return fail(LineOfName(text, s.names[i]), "layer name \"" + s.names[i] + "\" used twice");
    }
    // An empty name gives -1, so an "ignore" pair cannot match an unnamed slot.
    auto find = [&](const std::string& name) {
        for (int i = 0; i < Count; ++i)
            if (!name.empty() && s.names[i] == name) return i;
        return -1;
    };
    if (auto ig = j.find("ignore"); ig != j.end()) {
        if (!ig->is_array()) return fail(LineOfName(text, "ignore"), "expected \"ignore\": an array of [layer, layer] pairs");
        for (auto& pair : *ig) {
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
                return fail(LineOfName(text, "ignore"), "each \"ignore\" entry must be two layer names");
            int a = find(pair[0].get<std::string>()), b = find(pair[1].get<std::string>());
            if (a < 0 || b < 0) {
                const std::string bad = pair[a < 0 ? 0 : 1].get<std::string>();
                return fail(LineOfName(text, bad), "unknown layer \"" + bad + "\" in \"ignore\"");
            }
            // For layers 2 and 5 this clears bit 5 (0x20) in mask[2], and the next line clears bit
            // 2 (0x4) in mask[5]. Naming one layer twice clears its own bit, so it stops colliding
            // with itself.
            s.mask[a] &= ~(1u << b);
            s.mask[b] &= ~(1u << a);
        }
    }
    if (auto mats = j.find("materials"); mats != j.end()) {
        if (!mats->is_object()) return fail(LineOfName(text, "materials"), "expected \"materials\": an object of name: {friction, bounciness}");
        for (auto& [name, v] : mats->items()) {
            // Keys left out of the entry keep Material's defaults, friction 0.6 and bounciness 0.
            Material m;
            bool ok = v.is_object();
            if (ok) {
                for (auto it = v.begin(); it != v.end(); ++it) {
                    if (!it->is_number() || (it.key() != "friction" && it.key() != "bounciness")) ok = false;
                    else if (it.key() == "friction") m.friction = it->get<float>();
                    else m.bounciness = it->get<float>();
                }
            }
            if (!ok || m.friction < 0 || m.bounciness < 0 || m.bounciness > 1)
                return fail(LineOfName(text, name), "material \"" + name + "\" needs friction >= 0 and bounciness 0..1");
            s.materials[name] = m;
        }
    }
    // Continues the running count, since s starts at 0 and a reader comparing revisions could miss
    // the change. It has to be read before the move below overwrites it.
    s.revision = S().revision + 1;
    S() = std::move(s);
    return true;
}

const std::string& PhysicsLayers::Name(int layer) {
    static const std::string none;
    return Valid(layer) ? Read().names[layer] : none;
}

int PhysicsLayers::FromName(std::string_view name) {
    // Without this test an empty name would match the first unnamed slot, which is layer 3 in the
    // defaults.
    if (name.empty()) return -1;
    for (int i = 0; i < Count; ++i)
        if (Read().names[i] == name) return i;
    return -1;
}

bool PhysicsLayers::Collide(int a, int b) {
    if (!Valid(a) || !Valid(b)) return false;
    return (Read().mask[a] >> b) & 1u;
}

void PhysicsLayers::SetCollide(int a, int b, bool collide) {
    if (!Valid(a) || !Valid(b)) return;
    if (collide) {
        S().mask[a] |= 1u << b;
        S().mask[b] |= 1u << a;
    } else {
        S().mask[a] &= ~(1u << b);
        S().mask[b] &= ~(1u << a);
    }
    // Rises even when the bits were already as asked; a call with an out-of-range layer has
    // returned earlier and leaves it alone.
    ++S().revision;
}

std::uint32_t PhysicsLayers::Mask(int layer) { return Valid(layer) ? Read().mask[layer] : 0; }
std::uint32_t PhysicsLayers::Revision() { return Read().revision; }

bool PhysicsLayers::FindMaterial(std::string_view name, Material* out) {
    auto it = Read().materials.find(name);
    if (it == Read().materials.end()) return false;
    if (out) *out = it->second;
    return true;
}

}  // namespace rs::phys

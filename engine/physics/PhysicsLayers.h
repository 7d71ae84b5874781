#pragma once
// The 32 physics layers: their names and which pairs of layers collide, and the named physics
// materials. Loaded from the project settings file assets/physics.json; until then every layer
// collides with every other. Each engine holds its own (a fresh one has the defaults); a world
// stepped outside any engine reads the defaults, and changing them needs an engine.
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace rs::phys {

class PhysicsLayers {
public:
    static constexpr int Count = 32;

    // Replaces names and matrix from the settings file. On error keeps the defaults, sets `error`
    // to "file:line: what" and returns false.
    static bool Load(const std::string& path, std::string* error = nullptr);
    static bool LoadText(std::string_view text, const std::string& fileName, std::string* error = nullptr);

    static const std::string& Name(int layer);      // "" when unnamed or out of range
    static int FromName(std::string_view name);     // -1 when unknown
    static bool Collide(int a, int b);
    static void SetCollide(int a, int b, bool collide);
    static std::uint32_t Mask(int layer);            // layers `layer` collides with
    // Bumped whenever the matrix changes, so the world can drop pairs that no longer collide.
    static std::uint32_t Revision();

    // A named material of the settings file; false (and `out` untouched) when unknown.
    static bool FindMaterial(std::string_view name, Material* out);
};

}  // namespace rs::phys

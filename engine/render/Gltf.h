#pragma once
// Authored low-poly meshes from glTF 2.0 (.gltf or .glb) through tinygltf. All triangle primitives
// of the default scene are merged into one flat-shaded mesh, node transforms applied; vertex colours
// come from COLOR_0 times the primitive material's base colour factor.
#include "engine/render/Mesh.h"

#include <optional>
#include <string>

namespace rs {

// On failure returns nothing and sets `error` to "<file>: <what was expected>".
std::optional<Mesh> LoadGltf(const std::string& path, std::string& error);

}  // namespace rs

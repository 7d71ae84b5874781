#pragma once
#include "engine/render/Mesh.h"

#include <string>

namespace rs {

// Meshes by name: a primitive name ("Box", "Sphere", …) or a glTF file under assets/meshes
// ("hero.gltf"). Loaded once and shared; Clear() drops the cache (tests).
namespace Meshes {
MeshPtr Get(const std::string& name);          // null (and an error logged) when it cannot be had
MeshPtr Load(const std::string& name, std::string& error);
bool IsPrimitive(const std::string& name);
void Clear();
}  // namespace Meshes

}  // namespace rs

/*
 * Turns a mesh name into a shared mesh, looking first in the cache, then among the built-in
 * primitives, then for a glTF file under the asset root. Load hands the reason for a failure back
 * as text, and Get logs it. Only successes are cached, so a failing name is tried again on each
 * call.
 */
#include "engine/core/Log.h"
#include "engine/core/AssetRoot.h"
#include "engine/render/Gltf.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/Primitives.h"

#include <filesystem>
#include <functional>
#include <map>

namespace rs::Meshes {
namespace {

std::map<std::string, MeshPtr>& Cache() {
    static std::map<std::string, MeshPtr> cache;
    return cache;
}

// Each builder is a lambda so that the primitive's default arguments apply; no shape is built
// until Load asks for it.
const std::map<std::string, std::function<Mesh()>>& Builders() {
    static const std::map<std::string, std::function<Mesh()>> b = {
        {"Box", [] { return Primitives::Box(); }},
        {"Sphere", [] { return Primitives::Sphere(); }},
        {"Cylinder", [] { return Primitives::Cylinder(); }},
        {"Cone", [] { return Primitives::Cone(); }},
        {"Capsule", [] { return Primitives::Capsule(); }},
        {"Plane", [] { return Primitives::Plane(); }},
        {"Quad", [] { return Primitives::Quad(); }},
        {"Ring", [] { return Primitives::Ring(); }},
        {"Gem", [] { return Primitives::Gem(); }},
    };
    return b;
}

// Coarser primitives for far away: a facet or two per few pixels is all a distant shape shows, and
// vertex work is what a software rasterizer's frame is mostly made of.
std::vector<MeshLod> PrimitiveLods(const std::string& name) {
    // The sizes given below must fall within each list, since SelectLod stops at the first one not
    // passed. A Cylinder at 0.01 draws the 8 version, at 0.005 the 6 version.
    auto lod = [&](float size, Mesh m) {
        m.name = name + " LOD";
        return MeshLod{size, std::make_shared<const Mesh>(std::move(m))};
    };
    if (name == "Sphere") return {lod(0.015f, Primitives::Sphere(0))};
    if (name == "Cylinder") return {lod(0.02f, Primitives::Cylinder(8)), lod(0.008f, Primitives::Cylinder(6))};
    if (name == "Cone") return {lod(0.02f, Primitives::Cone(8)), lod(0.008f, Primitives::Cone(6))};
    if (name == "Capsule") return {lod(0.03f, Primitives::Capsule(8, 2)), lod(0.012f, Primitives::Capsule(6, 1))};
    if (name == "Gem") return {lod(0.012f, Primitives::Gem(6, false))};
    if (name == "Ring") return {lod(0.03f, Primitives::Ring(12)), lod(0.012f, Primitives::Ring(8))};
    return {};
}

}  // namespace

bool IsPrimitive(const std::string& name) { return Builders().count(name) != 0; }

MeshPtr Load(const std::string& name, std::string& error) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<Mesh> mesh;
    if (auto b = Builders().find(name); b != Builders().end()) {
        mesh = std::make_shared<Mesh>(b->second());
        mesh->lods = PrimitiveLods(name);
    } else {
        // Only files under the mesh folder: a name from a scene must not reach elsewhere on disk.
        std::filesystem::path rel(name);
        // Normalising first exposes a climb hidden in the middle: "a/../../b" becomes "../b" and
        // is refused, while "a/../b.gltf" becomes "b.gltf" and passes. Absolute names are refused
        // because joining one to a folder would discard the folder.
        if (name.empty() || rel.is_absolute() || rel.lexically_normal().string().rfind("..", 0) == 0) {
            error = "mesh \"" + name + "\": expected a primitive name or a file under assets/meshes";
            return nullptr;
        }
        auto ext = rel.extension().string();
        // The comparison is case-sensitive, so "hero.GLTF" is refused.
        if (ext != ".gltf" && ext != ".glb") {
            error = "mesh \"" + name + "\": expected a primitive (Box, Sphere, Cylinder, Capsule, Cone, Plane, "
                                       "Quad, Ring, Gem) or a .gltf/.glb file";
            return nullptr;
        }
        auto path = (std::filesystem::path(AssetRoot()) / "meshes" / rel).string();
        auto loaded = LoadGltf(path, error);
        if (!loaded) return nullptr;
        mesh = std::make_shared<Mesh>(std::move(*loaded));
    }
    mesh->name = name;
    // The key is the name as written, so two spellings of one path are loaded and cached
    // separately.
    cache.emplace(name, mesh);
    return mesh;
}

MeshPtr Get(const std::string& name) {
    std::string error;
    MeshPtr m = Load(name, error);
    if (!m) Log::Error("{}", error);
    return m;
}

// Meshes still held elsewhere live on; the next Load of the same name builds a separate object.
void Clear() { Cache().clear(); }

}  // namespace rs::Meshes

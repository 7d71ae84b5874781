#pragma once
// Draws a mesh (a primitive or an asset) with a material and a per-renderer tint.
#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RegistrySlot.h"

#include <string>

namespace rs {

class MeshRenderer : public Component {
    RS_COMPONENT(MeshRenderer)
public:
    RegistrySlot registrySlot;  // kept by the render registry
    std::string mesh = "Box";     // primitive name or a .gltf/.glb under assets/meshes
    std::string material;         // assets/materials name, or "#RRGGBB" / "Unlit:#RRGGBB" / "Additive:#…"
    Color color{1.f};             // this renderer's tint; renderers differing only here still batch
    bool castShadows = true;

    static void Reflect(TypeBuilder<MeshRenderer>& t);

    // The shared material: changing it changes every renderer using it.
    Material& sharedMaterial();
    // This renderer's own copy, made on first call (later edits touch only this renderer).
    Material& materialInstance();
    void SetMesh(MeshPtr m);      // a mesh built in code
    const MeshPtr& meshPtr();

    void OnEnable() override;
    void OnDisable() override;
    ~MeshRenderer() override;

private:
    MeshPtr _mesh;
    std::string _meshName;
    bool _meshResolved = false;
    MaterialPtr _material;
    std::string _materialName;
    bool _ownMaterial = false;
    friend struct RenderCollector;
};

}  // namespace rs

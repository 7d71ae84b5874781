/*
 * Resolves the mesh and material name fields when they are asked for, remembering the name last
 * used so that an edited field takes effect on the next call. Enabling enlists the renderer in the
 * registry; disabling or destroying it takes it out.
 */
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderRegistry.h"

namespace rs {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
    t.Field(RS_FIELD(mesh))
        .Field(RS_FIELD(material))
        .Field(RS_FIELD(color))
        .Field(RS_FIELD(castShadows));
}

Material& MeshRenderer::sharedMaterial() {
    // A private copy counts only while the material name is unchanged; a new name drops it, along
    // with its edits.
    if (_ownMaterial && _materialName == material) return *_material;
    _ownMaterial = false;
    return *ResolveMaterial(_material, _materialName, material, Shading::Lit);
}

Material& MeshRenderer::materialInstance() {
    if (!_ownMaterial || _materialName != material) {
        _material = std::make_shared<Material>(sharedMaterial());
        _ownMaterial = true;
    }
    return *_material;
}

void MeshRenderer::SetMesh(MeshPtr m) {
    _mesh = std::move(m);
    _meshName = mesh;  // keep the code-built mesh until the name field changes
    _meshResolved = true;
}

const MeshPtr& MeshRenderer::meshPtr() {
    if (!_meshResolved || _meshName != mesh) {
        _meshResolved = true;  // a missing mesh is reported once, not every frame
        _meshName = mesh;
        _mesh = mesh.empty() ? nullptr : Meshes::Get(mesh);
    }
    return _mesh;
}

void MeshRenderer::OnEnable() { Enlist(this); }
void MeshRenderer::OnDisable() { Delist(this); }
// Delists here too, so the registry keeps no pointer to a destroyed renderer.
MeshRenderer::~MeshRenderer() { Delist(this); }

}  // namespace rs

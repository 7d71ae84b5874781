/*
 * Turns a glTF file into a single unindexed triangle list. LoadGltf has tinygltf parse the file,
 * then walks the node tree of one scene from its roots, multiplying transforms on the way down,
 * and hands each primitive it meets to AddPrimitive. That reads positions, colours and indices
 * through AccessorReader, moves the points into scene space and appends three vertices per
 * triangle to the shared mesh. A failure in the walk leaves a short reason and returns false up
 * the chain; LoadGltf puts the path in front and drops the half-built mesh.
 */
#include "engine/render/Gltf.h"

#include <tiny_gltf.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstring>
#include <functional>

namespace rs {
namespace {

// Reads one accessor element as floats, honouring stride and normalisation; checks every byte
// range against its buffer so a truncated file fails instead of reading past the end.
class AccessorReader {
public:
    // Sets ok_ only after every check has passed. On an early return error holds the reason, and
    // the reading methods must not be called, since acc_ or data_ may still be null.
    AccessorReader(const tinygltf::Model& model, int index, std::string& error) {
        if (index < 0 || index >= static_cast<int>(model.accessors.size())) {
            error = "accessor index out of range";
            return;
        }
        acc_ = &model.accessors[static_cast<std::size_t>(index)];
        if (acc_->bufferView < 0 || acc_->bufferView >= static_cast<int>(model.bufferViews.size())) {
            error = "accessor without a valid bufferView (sparse accessors are not supported)";
            return;
        }
        const auto& view = model.bufferViews[static_cast<std::size_t>(acc_->bufferView)];
        if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) {
            error = "bufferView with an invalid buffer";
            return;
        }
        const auto& buf = model.buffers[static_cast<std::size_t>(view.buffer)].data;
        comps_ = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(acc_->type));
        compSize_ = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(acc_->componentType));
        if (comps_ <= 0 || compSize_ <= 0) {
            error = "accessor with an unknown type";
            return;
        }
        std::size_t elem = static_cast<std::size_t>(comps_ * compSize_);
        stride_ = view.byteStride ? view.byteStride : elem;
        std::size_t start = view.byteOffset + acc_->byteOffset;
        // The last element needs only its own bytes, not a full stride: three 12-byte elements at
        // stride 16 take 16 * 2 + 12 = 44 bytes, not 48. A count of 0 is handled apart because
        // count - 1 would wrap around.
        std::size_t need = acc_->count == 0 ? 0 : stride_ * (acc_->count - 1) + elem;
        // The range must lie inside the buffer, and the accessor must also stay within its own
        // view rather than run on into a neighbour's bytes.
        if (start + need > buf.size() || acc_->byteOffset + need > view.byteLength) {
            error = "accessor reads past the end of its buffer";
            return;
        }
        data_ = buf.data() + start;
        ok_ = true;
    }
    bool ok() const { return ok_; }
    std::size_t count() const { return acc_->count; }
    int components() const { return comps_; }

    // Neither i nor c is checked here; callers stay below count() and components(). memcpy is used
    // because offsets and stride need not leave p aligned for the wider types.
    float Get(std::size_t i, int c) const {
        const unsigned char* p = data_ + i * stride_ + static_cast<std::size_t>(c * compSize_);
        switch (acc_->componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: { float f; std::memcpy(&f, p, 4); return f; }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return Norm(*p, 255.f);
        case TINYGLTF_COMPONENT_TYPE_BYTE: return Norm(static_cast<signed char>(*p), 127.f);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: { std::uint16_t v; std::memcpy(&v, p, 2); return Norm(v, 65535.f); }
        case TINYGLTF_COMPONENT_TYPE_SHORT: { std::int16_t v; std::memcpy(&v, p, 2); return Norm(v, 32767.f); }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: { std::uint32_t v; std::memcpy(&v, p, 4); return static_cast<float>(v); }
        default: return 0.f;
        }
    }
    std::uint32_t Index(std::size_t i) const {
        const unsigned char* p = data_ + i * stride_;
        switch (acc_->componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return *p;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: { std::uint16_t v; std::memcpy(&v, p, 2); return v; }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: { std::uint32_t v; std::memcpy(&v, p, 4); return v; }
        // An unknown index type gives the largest value, which tri() in AddPrimitive then rejects
        // as past the end of POSITION.
        default: return 0xffffffffu;
        }
    }

private:
    // Signed types reach one step further below zero than above, so a byte of -128 gives about
    // -1.008 and is raised to -1. Without the normalized flag the integer is returned unscaled.
    template <typename T>
    float Norm(T v, float max) const { return acc_->normalized ? std::max(static_cast<float>(v) / max, -1.f) : static_cast<float>(v); }

    // Points into the model given to the constructor, as does data_, so the reader must not
    // outlive that model.
    const tinygltf::Accessor* acc_ = nullptr;
    const unsigned char* data_ = nullptr;
    std::size_t stride_ = 0;
    int comps_ = 0, compSize_ = 0;
    bool ok_ = false;
};

// A full matrix wins over separate parts. Otherwise the product is T * R * S, so a point is scaled
// first, then rotated, then moved; a missing part counts as identity.
glm::mat4 NodeMatrix(const tinygltf::Node& n) {
    if (n.matrix.size() == 16) {
        glm::mat4 m;
        for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(n.matrix[static_cast<std::size_t>(i)]);
        return m;
    }
    glm::mat4 m(1.f);
    if (n.translation.size() == 3)
        m = glm::translate(m, glm::vec3(n.translation[0], n.translation[1], n.translation[2]));
    // glTF stores x, y, z, w while this glm constructor takes w first, hence index 3 in front.
    if (n.rotation.size() == 4)
        m *= glm::mat4_cast(glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                      static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
    if (n.scale.size() == 3) m = glm::scale(m, glm::vec3(n.scale[0], n.scale[1], n.scale[2]));
    return m;
}

// Returns true for a primitive it skips as well as for one it adds. After false, out may already
// hold some of its triangles, so the caller must discard the mesh.
bool AddPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& prim, const glm::mat4& xf,
                  Mesh& out, std::string& error) {
    if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) return true;  // points/lines: not drawn
    auto posIt = prim.attributes.find("POSITION");
    if (posIt == prim.attributes.end()) {
        error = "primitive without POSITION";
        return false;
    }
    AccessorReader pos(model, posIt->second, error);
    if (!pos.ok()) return false;
    if (pos.components() != 3) {
        error = "POSITION must be VEC3";
        return false;
    }
    std::optional<AccessorReader> col;
    if (auto c = prim.attributes.find("COLOR_0"); c != prim.attributes.end()) {
        col.emplace(model, c->second, error);
        if (!col->ok()) return false;
        // One index reads both accessors, and tri() checks it against the position count only, so
        // the counts have to match.
        if (col->count() != pos.count() || col->components() < 3) {
            error = "COLOR_0 must be VEC3 or VEC4 with one value per vertex";
            return false;
        }
    }
    glm::vec4 factor(1.f);
    if (prim.material >= 0 && prim.material < static_cast<int>(model.materials.size())) {
        const auto& f = model.materials[static_cast<std::size_t>(prim.material)].pbrMetallicRoughness.baseColorFactor;
        if (f.size() == 4) factor = glm::vec4(f[0], f[1], f[2], f[3]);
    }
    // Builds the vertex afresh for each corner that uses it. Colour is clamped before it becomes
    // bytes, so 0.5 is stored as 128 and anything above 1 as 255 instead of wrapping.
    auto vertex = [&](std::uint32_t i) {
        glm::vec3 p(pos.Get(i, 0), pos.Get(i, 1), pos.Get(i, 2));
        glm::vec4 c(1.f);
        if (col) c = glm::vec4(col->Get(i, 0), col->Get(i, 1), col->Get(i, 2), col->components() == 4 ? col->Get(i, 3) : 1.f);
        c = glm::clamp(c * factor, 0.f, 1.f);
        glm::vec3 w = glm::vec3(xf * glm::vec4(p, 1.f));
        w.x = -w.x;  // glTF is right-handed, the scene left-handed (+z forward)
        return Vertex{w, glm::u8vec4(glm::round(c * 255.f))};
    };
    // The x mirror reverses winding; a mirroring node transform reverses it back.
    const bool flip = glm::determinant(glm::mat3(xf)) >= 0.f;
    // Checks all three indices before touching out. With an identity transform the determinant is
    // 1, so flip is true and corners a, b, c are stored as a, c, b.
    auto tri = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) -> bool {
        if (a >= pos.count() || b >= pos.count() || c >= pos.count()) {
            error = "index past the end of POSITION";
            return false;
        }
        if (flip) std::swap(b, c);
        out.vertices.push_back(vertex(a));
        out.vertices.push_back(vertex(b));
        out.vertices.push_back(vertex(c));
        return true;
    };
    if (prim.indices >= 0) {
        AccessorReader idx(model, prim.indices, error);
        if (!idx.ok()) return false;
        // Indices left over after the last full triple are dropped: 7 indices give two triangles.
        for (std::size_t i = 0; i + 2 < idx.count(); i += 3)
            if (!tri(idx.Index(i), idx.Index(i + 1), idx.Index(i + 2))) return false;
    } else {
        for (std::uint32_t i = 0; i + 2 < pos.count(); i += 3)
            if (!tri(i, i + 1, i + 2)) return false;
    }
    return true;
}

}  // namespace

std::optional<Mesh> LoadGltf(const std::string& path, std::string& error) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string err, warn;
    bool binary = path.size() >= 4 && path.compare(path.size() - 4, 4, ".glb") == 0;
    bool ok = binary ? loader.LoadBinaryFromFile(&model, &err, &warn, path)
                     : loader.LoadASCIIFromFile(&model, &err, &warn, path);
    if (!ok) {
        error = path + ": not a readable glTF 2.0 file" + (err.empty() ? "" : " (" + err + ")");
        return std::nullopt;
    }
    Mesh mesh;
    std::string what;
    std::function<bool(int, const glm::mat4&, int)> visit = [&](int idx, const glm::mat4& parent, int depth) {
        // Roots start at depth 0, so a node cycle runs to depth 65 and is then reported instead of
        // exhausting the stack.
        if (idx < 0 || idx >= static_cast<int>(model.nodes.size()) || depth > 64) {
            what = "node index out of range or node cycle";
            return false;
        }
        const auto& node = model.nodes[static_cast<std::size_t>(idx)];
        glm::mat4 xf = parent * NodeMatrix(node);
        if (node.mesh >= 0) {
            if (node.mesh >= static_cast<int>(model.meshes.size())) {
                what = "mesh index out of range";
                return false;
            }
            for (const auto& prim : model.meshes[static_cast<std::size_t>(node.mesh)].primitives)
                if (!AddPrimitive(model, prim, xf, mesh, what)) return false;
        }
        for (int child : node.children)
            if (!visit(child, xf, depth + 1)) return false;
        return true;
    };
    std::vector<int> roots;
    // Without a default scene, scene 0 is used. If the file has no scenes, roots stays empty and
    // the empty-mesh check below reports it.
    int sceneIdx = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (sceneIdx < static_cast<int>(model.scenes.size()))
        roots = model.scenes[static_cast<std::size_t>(sceneIdx)].nodes;
    for (int r : roots)
        if (!visit(r, glm::mat4(1.f), 0)) {
            error = path + ": " + what;
            return std::nullopt;
        }
    if (mesh.vertices.empty()) {
        error = path + ": expected at least one triangle mesh in the scene";
        return std::nullopt;
    }
    mesh.RecalculateBounds();
    return mesh;
}

}  // namespace rs

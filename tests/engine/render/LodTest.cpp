// Levels of detail and the GPU form of flat-shaded meshes.
#include "engine/render/Mesh.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderService.h"
#include "engine/render/RenderPass.h"
#include "engine/render/Renderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <unordered_map>
#include <string>

#include "RenderFixture.h"

namespace rs {
namespace {

// Every primitive's GPU form must draw exactly its faces, winding kept, with each face's normal on
// its last corner (the one a flat varying takes), and share corners where it can.
class FlatGeometryTest : public ::testing::TestWithParam<const char*> {};

TEST_P(FlatGeometryTest, SameFacesWithTheFaceNormalOnTheLastCorner) {
    MeshPtr mesh = Meshes::Get(GetParam());
    ASSERT_NE(mesh, nullptr);
    for (int level = 0; level <= static_cast<int>(mesh->lods.size()); ++level) {
        const Mesh& m = *LodMesh(mesh, level);
        FlatGeometry g = BuildFlatGeometry(m);
        ASSERT_EQ(g.indices.size(), m.vertices.size()) << m.name;
        EXPECT_LT(g.vertices.size(), m.vertices.size()) << m.name << ": corners are not shared";
        EXPECT_FALSE(g.gradient) << m.name;
        EXPECT_TRUE(g.closed) << m.name;
        for (std::size_t t = 0; t < m.vertices.size(); t += 3) {
            std::array<glm::vec3, 3> src = {m.vertices[t].pos, m.vertices[t + 1].pos, m.vertices[t + 2].pos};
            std::array<glm::vec3, 3> gpu;
            for (int k = 0; k < 3; ++k) {
                ASSERT_LT(g.indices[t + std::size_t(k)], g.vertices.size());
                gpu[std::size_t(k)] = g.vertices[g.indices[t + std::size_t(k)]].pos;
            }
            // Same triangle turned: some rotation of the GPU corners matches the source order.
            bool same = false;
            for (int r = 0; r < 3 && !same; ++r)
                same = gpu[std::size_t(r)] == src[0] && gpu[std::size_t((r + 1) % 3)] == src[1] &&
                       gpu[std::size_t((r + 2) % 3)] == src[2];
            EXPECT_TRUE(same) << m.name << " face " << t / 3;
            glm::vec3 n = glm::cross(src[1] - src[0], src[2] - src[0]);
            if (glm::length(n) < 1e-9f) continue;
            glm::vec3 last = g.vertices[g.indices[t + 2]].normal;
            EXPECT_GT(glm::dot(last, glm::normalize(n)), 0.9999f) << m.name << " face " << t / 3;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Primitives, FlatGeometryTest,
                         ::testing::Values("Box", "Sphere", "Cylinder", "Cone", "Capsule", "Ring", "Gem"),
                         [](const auto& info) { return std::string(info.param); });

TEST(FlatGeometry, ColoursStayWithTheirCornersAndBlendedFacesAreFlagged) {
    Mesh m;
    m.AddTri({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {255, 0, 0, 255});
    m.AddTri({1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 255, 255});  // shares two corners, other colour
    FlatGeometry flat = BuildFlatGeometry(m);
    EXPECT_FALSE(flat.gradient);
    EXPECT_EQ(flat.vertices.size(), 6u);  // a colour is part of a corner: nothing shared across colours
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(flat.vertices[flat.indices[i]].color, m.vertices[i / 3 * 3].color);

    EXPECT_FALSE(flat.closed);  // two triangles are an open sheet

    m.vertices[1].color = {0, 255, 0, 255};
    EXPECT_TRUE(BuildFlatGeometry(m).gradient);
    EXPECT_FALSE(BuildFlatGeometry(Primitives::Plane()).closed);
    Mesh flipped = Primitives::Box();
    std::swap(flipped.vertices[1], flipped.vertices[2]);  // one face wound inwards
    EXPECT_FALSE(BuildFlatGeometry(flipped).closed);
    EXPECT_TRUE(BuildFlatGeometry(Primitives::Box()).closed);
    EXPECT_TRUE(BuildFlatGeometry(Mesh{}).vertices.empty());
}

Mesh Tris(int n) {
    Mesh m;
    for (int i = 0; i < n; ++i) m.AddTri({0, 0, float(i)}, {1, 0, float(i)}, {0, 1, float(i)});
    m.RecalculateBounds();
    return m;
}

TEST(Lod, SelectsByScreenSizeAndBias) {
    auto mesh = std::make_shared<Mesh>(Tris(8));
    mesh->lods = {{0.1f, std::make_shared<const Mesh>(Tris(4))}, {0.02f, std::make_shared<const Mesh>(Tris(2))}};
    struct Case { float size, bias; int level; };
    const Case cases[] = {
        {1.f, 1.f, 0}, {0.1f, 1.f, 0}, {0.0999f, 1.f, 1}, {0.05f, 1.f, 1}, {0.02f, 1.f, 1},
        {0.019f, 1.f, 2}, {0.f, 1.f, 2},
        {0.15f, 2.f, 1}, {0.03f, 2.f, 2},  // a bias of 2 switches at twice the size
        {0.001f, 0.f, 0},                  // a zero bias keeps full detail (no division by zero)
    };
    for (const Case& c : cases) {
        int level = SelectLod(*mesh, c.size, c.bias);
        EXPECT_EQ(level, c.level) << "size " << c.size << " bias " << c.bias;
        EXPECT_EQ(LodMesh(mesh, level)->triangleCount(), 8 >> level);
    }
    EXPECT_EQ(SelectLod(Tris(3), 0.f), 0);  // no levels: always the mesh
    mesh->lods[1].mesh = nullptr;           // a missing level ends the list
    EXPECT_EQ(SelectLod(*mesh, 0.f), 1);
    MeshPtr shared = mesh;
    EXPECT_EQ(LodMesh(shared, 5), shared);
    EXPECT_EQ(LodMesh(shared, -1), shared);
}

TEST(Lod, CurvedPrimitivesGetCoarserWithTheSameFootprint) {
    for (const char* name : {"Sphere", "Cylinder", "Cone", "Capsule", "Ring", "Gem"}) {
        MeshPtr m = Meshes::Get(name);
        ASSERT_FALSE(m->lods.empty()) << name;
        const Mesh* prev = m.get();
        float prevSize = 1e9f;
        for (const MeshLod& l : m->lods) {
            ASSERT_TRUE(l.mesh) << name;
            EXPECT_LT(l.mesh->triangleCount(), prev->triangleCount()) << name;
            EXPECT_LT(l.screenSize, prevSize) << name;
            // Within 20 % of the full mesh's extent, so the switch does not pop.
            glm::vec3 a = m->bounds().max - m->bounds().min, b = l.mesh->bounds().max - l.mesh->bounds().min;
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(b[k], a[k], 0.2f * a[k] + 1e-4f) << name;
            prev = l.mesh.get();
            prevSize = l.screenSize;
        }
    }
    EXPECT_TRUE(Meshes::Get("Box")->lods.empty());
}

// In a frame: a near sphere draws in full, a far one with its coarse level, and a lower quality
// switches sooner.
class LodRender : public test::HeadlessGL {
protected:
    int TrianglesAt(float z, int quality) {
        Render::SetQuality(quality);
        auto& q = Render::Queue();
        q.Clear();
        q.camera.position = {0, 0, 0};
        q.camera.rotation = glm::quat(1, 0, 0, 0);
        q.meshes.push_back({Meshes::Get("Sphere"), &material, glm::translate(glm::mat4(1), glm::vec3(0, 0, z)),
                            glm::vec4(1), false});
        Frame();
        return Render::Stats().triangles;
    }
    Material material{Shading::Lit, {1, 1, 1, 1}};
};

TEST_F(LodRender, FarMeshesDrawTheirCoarseLevel) {
    const int full = Meshes::Get("Sphere")->triangleCount();
    const int coarse = Meshes::Get("Sphere")->lods[0].mesh->triangleCount();
    // 1 m across covers 1/(2·tan 30°·d) of the height: 0.015 at about 58 m.
    EXPECT_EQ(TrianglesAt(10.f, 2), full);
    EXPECT_EQ(TrianglesAt(50.f, 2), full);
    EXPECT_EQ(TrianglesAt(70.f, 2), coarse);
    EXPECT_EQ(TrianglesAt(50.f, 0), coarse);  // quality 0 doubles the switch distance
    EXPECT_EQ(TrianglesAt(10.f, 0), full);
}

// Shadow casters are drawn a mesh at a time, and overlapping shadows keep the first drawn: the
// order must come from the queue, whichever way round the meshes lie in memory.
TEST(ShadowOrder, MeshesComeInTheOrderOfTheirFirstCasterWhateverTheirAddresses) {
    struct Caster {
        std::uint32_t item;
        const MeshPtr* mesh;
    };
    std::unordered_map<const Mesh*, std::uint32_t> scratch;
    for (bool reversed : {false, true}) {
        // Three meshes in one block, handed out front to back or back to front.
        auto block = std::make_shared<std::array<Mesh, 3>>();
        std::array<MeshPtr, 3> m;
        for (int k = 0; k < 3; ++k) m[k] = MeshPtr(block, &(*block)[reversed ? 2 - k : k]);
        const MeshPtr &a = m[0], &b = m[1], &c = m[2];
        std::vector<Caster> v = {{5, &b}, {2, &a}, {7, &b}, {3, &c}, {1, &b}, {4, &a}};
        pass::OrderByFirstOfMesh(v, scratch);
        std::vector<std::uint32_t> items;
        for (const Caster& e : v) items.push_back(e.item);
        EXPECT_EQ(items, (std::vector<std::uint32_t>{1, 5, 7, 2, 4, 3})) << (reversed ? "reversed" : "in order");
    }
}

}  // namespace
}  // namespace rs

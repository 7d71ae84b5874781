/*
 * Checks mesh geometry from three sources: the built-in primitives, Append, and glTF files written
 * to temporary paths. Vertices are a flat list, three to a triangle, so the tests walk it in steps
 * of three and use the cross product of two edges to see which way a face points. The loaders are
 * also given bad names and broken files, and must return null with an error text.
 */
#include "engine/render/Gltf.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/Primitives.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string_view>

#include "RenderFixture.h"

namespace rs {
namespace {

struct PrimitiveCase {
    const char* name;
    glm::vec3 halfExtent;  // expected bounds ±
};

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, ClosedAroundOriginWithOutwardFaces) {
    MeshPtr m = Meshes::Get(GetParam().name);
    ASSERT_NE(m, nullptr);
    ASSERT_GT(m->triangleCount(), 0);
    EXPECT_EQ(m->vertices.size() % 3, 0u);
    glm::vec3 h = GetParam().halfExtent;
    EXPECT_NEAR(m->bounds().max.x, h.x, 1e-3f);
    EXPECT_NEAR(m->bounds().max.y, h.y, 1e-3f);
    EXPECT_NEAR(m->bounds().max.z, h.z, 1e-3f);
    EXPECT_NEAR(m->bounds().min.y, -h.y, 1e-3f);
    // Every face must point away from the centre (counter-clockwise from outside); a reversed face
    // would be culled and leave a hole. The ring's inner wall faces the axis by design.
    if (std::string(GetParam().name) == "Ring" || std::string(GetParam().name) == "Plane" ||
        std::string(GetParam().name) == "Quad")
        return;
    // For a convex solid around the origin, an outward normal and the face's centre have a
    // positive dot product. A Box face at z = 0.5 facing +z passes; wound the other way its normal
    // points to -z and it fails.
    for (std::size_t i = 0; i < m->vertices.size(); i += 3) {
        glm::vec3 a = m->vertices[i].pos, b = m->vertices[i + 1].pos, c = m->vertices[i + 2].pos;
        glm::vec3 n = glm::cross(b - a, c - a);
        // A triangle with no area has no direction, and its dot product of about 0 would fail the
        // check.
        if (glm::length(n) < 1e-9f) continue;
        EXPECT_GT(glm::dot(n, (a + b + c) / 3.f), 0.f) << GetParam().name << " face " << i / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(All, PrimitiveTest,
                         ::testing::Values(PrimitiveCase{"Box", {0.5f, 0.5f, 0.5f}},
                                           PrimitiveCase{"Sphere", {0.5f, 0.5f, 0.5f}},
                                           PrimitiveCase{"Cylinder", {0.5f, 0.5f, 0.5f}},
                                           PrimitiveCase{"Cone", {0.5f, 0.5f, 0.5f}},
                                           PrimitiveCase{"Capsule", {0.5f, 1.f, 0.5f}},
                                           PrimitiveCase{"Plane", {0.5f, 0.f, 0.5f}},
                                           PrimitiveCase{"Quad", {0.5f, 0.5f, 0.f}},
                                           PrimitiveCase{"Ring", {0.5f, 0.5f, 0.06f}},
                                           PrimitiveCase{"Gem", {0.5f, 0.5f, 0.433f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Compares pointers: a second Get must hand back the cached mesh.
TEST(Meshes, SharedOnceLoaded) { EXPECT_EQ(Meshes::Get("Box"), Meshes::Get("Box")); }

// Covers an empty name, an unknown primitive, paths that leave the folder, a wrong extension and a
// file that does not exist.
TEST(Meshes, RejectsNamesOutsideTheMeshFolder) {
    for (const char* bad : {"", "Teapot", "../scenes/x.gltf", "/etc/passwd.gltf", "hero.obj", "missing.gltf"}) {
        std::string error;
        EXPECT_EQ(Meshes::Load(bad, error), nullptr) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(Mesh, AppendMovesTintsAndKeepsMirroredFacesOutward) {
    Mesh model;
    Mesh box = Primitives::Box();
    model.Append(box, glm::mat4(1.f), glm::u8vec4(255, 0, 0, 255));
    glm::mat4 mirrored(1.f);
    // Negating x reverses the winding of a triangle, so Append has to swap corners to keep faces
    // outward. With the translation in column 3, the second box spans x from 2.5 to 3.5.
    mirrored[0][0] = -1.f;
    mirrored[3] = glm::vec4(3, 0, 0, 1);
    model.Append(box, mirrored);
    EXPECT_EQ(model.triangleCount(), 24);
    EXPECT_EQ(model.vertices[0].color, glm::u8vec4(255, 0, 0, 255));
    EXPECT_NEAR(model.bounds().max.x, 3.5f, 1e-5f);
    // Starts after the first box's vertices, and subtracts the second box's centre so that the
    // outward test works away from the origin.
    for (std::size_t i = box.vertices.size(); i < model.vertices.size(); i += 3) {
        glm::vec3 a = model.vertices[i].pos, b = model.vertices[i + 1].pos, c = model.vertices[i + 2].pos;
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.f - glm::vec3(3, 0, 0)), 0.f);
    }
}

// One triangle with per-vertex colours and a node translation, buffer inline as base64.
// Positions (0,0,0) (1,0,0) (0,1,0); colours red, green, blue (VEC3 float).
const char* kTriangleGltf = R"({
  "asset": {"version": "2.0"},
  "scene": 0, "scenes": [{"nodes": [0]}],
  "nodes": [{"mesh": 0, "translation": [0, 2, 0]}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "COLOR_0": 1}, "material": 0}]}],
  "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1]}}],
  "buffers": [{"byteLength": 72, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAAAAAAAAAAAAIA/"}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 36}],
  "accessors": [
    {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0,0,0], "max": [1,1,0]},
    {"bufferView": 1, "componentType": 5126, "count": %COUNT%, "type": "VEC3"}]
})";

// Puts the colour count in place of the 7-character placeholder and returns the path of the
// written file. A count of 3 fits the buffer; a larger one makes the colour accessor overrun its
// view.
std::string WriteGltf(const std::string& name, int colorCount) {
    const std::string_view tmpl = kTriangleGltf;
    const std::size_t at = tmpl.find("%COUNT%");
    std::string text(tmpl.substr(0, at));
    text += std::to_string(colorCount);
    text += tmpl.substr(at + 7);
    std::string path = test::TempPath(name);
    // The temporary stream closes at the end of the statement, so the text is written out before a
    // loader opens the file.
    std::ofstream(path) << text;
    return path;
}

TEST(Gltf, LoadsTrianglesWithColoursInTheSceneHandedness) {
    std::string error;
    auto m = LoadGltf(WriteGltf("tri.gltf", 3), error);
    ASSERT_TRUE(m) << error;
    ASSERT_EQ(m->triangleCount(), 1);
    // glTF is right-handed; the scene is left-handed, so x is mirrored and the winding swapped to
    // keep the face's front (+z) counter-clockwise like the primitives.
    EXPECT_FLOAT_EQ(m->bounds().min.x, -1.f);
    EXPECT_FLOAT_EQ(m->bounds().min.y, 2.f);
    EXPECT_EQ(m->vertices[0].color, glm::u8vec4(255, 0, 0, 255));
    glm::vec3 a = m->vertices[0].pos, b = m->vertices[1].pos, c = m->vertices[2].pos;
    // Mirrored corners (0,2,0), (-1,2,0), (0,3,0) give a cross product with z = -1; swapping the
    // last two makes it +1.
    EXPECT_GT(glm::cross(b - a, c - a).z, 0.f);
}

TEST(Gltf, ReportsFileAndProblem) {
    struct Case { std::string path; const char* expect; };
    std::string garbage = test::TempPath("garbage.gltf");
    std::ofstream(garbage) << "{ not json";
    // Nine colours of 12 bytes need 108 bytes, but the view holds 36.
    std::vector<Case> cases = {
        {WriteGltf("short.gltf", 9), "past the end"},  // colour accessor longer than its buffer view
        {garbage, "not a readable glTF"},
        {test::TempPath("nothing-here.gltf"), "not a readable glTF"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(LoadGltf(c.path, error)) << c.path;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace rs

/*
 * Builds simple meshes in code from triangles and quads and returns them by value. Shapes round
 * about the y axis are stacked from Band for the walls and Disc for the flat ends; both step
 * through the same angles with OnCircle, so their rims meet. Box, Plane, Quad and Ring place their
 * corners directly, and Sphere splits an icosahedron. Facing is carried by corner order alone:
 * corners run counter-clockwise seen from the side a face looks towards, so swapping two of them
 * or flipping a sign turns it over.
 */
#include "engine/render/Primitives.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace rs {

namespace Primitives {
namespace {

constexpr float kPi = glm::pi<float>();

// The minus on z makes growing angles run counter-clockwise seen from +y: 0 is +x and a quarter
// turn is -z. Band and Disc rely on this direction for their winding.
glm::vec3 OnCircle(float angle, float radius, float y) {
    return {std::cos(angle) * radius, y, -std::sin(angle) * radius};
}

// Call this once the geometry is in, since triangles added later would not be counted in the
// bounds.
Mesh Finish(Mesh m, const char* name) {
    m.name = name;
    m.RecalculateBounds();
    return m;
}

// Latitude-longitude band between two heights of a surface of revolution.
void Band(Mesh& m, int sides, float r0, float y0, float r1, float y1) {
    for (int i = 0; i < sides; ++i) {
        float a0 = 2.f * kPi * static_cast<float>(i) / static_cast<float>(sides);
        float a1 = 2.f * kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
        glm::vec3 p00 = OnCircle(a0, r0, y0), p01 = OnCircle(a1, r0, y0);
        glm::vec3 p10 = OnCircle(a0, r1, y1), p11 = OnCircle(a1, r1, y1);
        // A ring of radius 0 is a single point, so a quad there would have two equal corners; one
        // triangle per side is enough. The tolerance is needed because Capsule's last ring has
        // radius 0.5 * cos(pi/2), which in floats is a tiny non-zero number.
        if (r0 <= 1e-6f)
            m.AddTri(p00, p11, p10);
        else if (r1 <= 1e-6f)
            m.AddTri(p00, p01, p10);
        else
            m.AddQuad(p00, p01, p11, p10);
    }
}

void Disc(Mesh& m, int sides, float r, float y, bool up) {
    glm::vec3 c(0, y, 0);
    for (int i = 0; i < sides; ++i) {
        float a0 = 2.f * kPi * static_cast<float>(i) / static_cast<float>(sides);
        float a1 = 2.f * kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
        // Swapping the two rim points reverses the winding, so the same fan faces up or down.
        if (up)
            m.AddTri(c, OnCircle(a0, r, y), OnCircle(a1, r, y));
        else
            m.AddTri(c, OnCircle(a1, r, y), OnCircle(a0, r, y));
    }
}

}  // namespace

Mesh Box() {
    Mesh m;
    const float h = 0.5f;
    glm::vec3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                      {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    m.AddQuad(p[4], p[5], p[6], p[7]);  // +z
    m.AddQuad(p[1], p[0], p[3], p[2]);  // -z
    m.AddQuad(p[5], p[1], p[2], p[6]);  // +x
    m.AddQuad(p[0], p[4], p[7], p[3]);  // -x
    m.AddQuad(p[7], p[6], p[2], p[3]);  // +y
    m.AddQuad(p[0], p[1], p[5], p[4]);  // -y
    return Finish(std::move(m), "Box");
}

Mesh Sphere(int subdivisions) {
    // Icosphere: even facets read better at low poly counts than latitude bands.
    const float t = (1.f + std::sqrt(5.f)) / 2.f;
    std::vector<glm::vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                                {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    std::vector<std::array<int, 3>> f = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                         {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                         {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                         {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    // Vertices stay on the unit sphere while splitting, so that a normalised edge midpoint lands
    // on the same surface; the 0.5 scale comes only when the triangles are emitted.
    for (auto& p : v) p = glm::normalize(p);
    // Each pass turns one triangle into four: 20 faces become 80 after one pass and 5120 after
    // four, hence the upper clamp.
    for (int s = 0; s < std::clamp(subdivisions, 0, 4); ++s) {
        std::map<std::pair<int, int>, int> mid;
        auto middle = [&](int a, int b) {
            // Neighbouring triangles walk their shared edge in opposite directions. Sorting the
            // two indices gives both the same key, so the midpoint is made once and reused.
            auto key = std::minmax(a, b);
            auto it = mid.find(key);
            if (it != mid.end()) return it->second;
            v.push_back(glm::normalize(v[static_cast<std::size_t>(a)] + v[static_cast<std::size_t>(b)]));
            int id = static_cast<int>(v.size()) - 1;
            mid.emplace(key, id);
            return id;
        };
        std::vector<std::array<int, 3>> next;
        for (auto& tri : f) {
            int a = middle(tri[0], tri[1]), b = middle(tri[1], tri[2]), c = middle(tri[2], tri[0]);
            // Three corner triangles and the middle one, each keeping the parent's winding.
            next.push_back({tri[0], a, c});
            next.push_back({tri[1], b, a});
            next.push_back({tri[2], c, b});
            next.push_back({a, b, c});
        }
        f = std::move(next);
    }
    Mesh m;
    for (auto& tri : f)
        m.AddTri(v[static_cast<std::size_t>(tri[0])] * 0.5f, v[static_cast<std::size_t>(tri[1])] * 0.5f,
                 v[static_cast<std::size_t>(tri[2])] * 0.5f);
    return Finish(std::move(m), "Sphere");
}

Mesh Cylinder(int sides) {
    sides = std::max(sides, 3);
    Mesh m;
    Band(m, sides, 0.5f, -0.5f, 0.5f, 0.5f);
    Disc(m, sides, 0.5f, 0.5f, true);
    Disc(m, sides, 0.5f, -0.5f, false);
    return Finish(std::move(m), "Cylinder");
}

Mesh Cone(int sides) {
    sides = std::max(sides, 3);
    Mesh m;
    // The top radius of 0 makes Band emit single triangles meeting at the apex, so no upper disc
    // is needed.
    Band(m, sides, 0.5f, -0.5f, 0.f, 0.5f);
    Disc(m, sides, 0.5f, -0.5f, false);
    return Finish(std::move(m), "Cone");
}

Mesh Capsule(int sides, int capRings) {
    sides = std::max(sides, 3);
    capRings = std::max(capRings, 1);
    Mesh m;
    const float r = 0.5f, half = 0.5f;  // straight part spans ±half, caps add r each end
    Band(m, sides, r, -half, r, half);
    for (int i = 0; i < capRings; ++i) {
        // Rings are spaced by equal angles from the rim to the pole. With capRings 3 the first
        // runs from 0 to 30 degrees: radius 0.5 to about 0.433, height 0 to 0.25 above the
        // straight part.
        float a0 = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(capRings);
        float a1 = 0.5f * kPi * static_cast<float>(i + 1) / static_cast<float>(capRings);
        float r0 = r * std::cos(a0), r1 = r * std::cos(a1);
        float y0 = r * std::sin(a0), y1 = r * std::sin(a1);
        Band(m, sides, r0, half + y0, r1, half + y1);
        // The bottom cap mirrors the heights, so the ring nearer the pole is now the lower one and
        // has to go first.
        Band(m, sides, r1, -half - y1, r0, -half - y0);
    }
    return Finish(std::move(m), "Capsule");
}

Mesh Plane() {
    Mesh m;
    m.AddQuad({-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f});
    return Finish(std::move(m), "Plane");
}

Mesh Quad() {
    Mesh m;
    m.AddQuad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0});
    return Finish(std::move(m), "Quad");
}

Mesh Ring(int sides, float thickness) {
    sides = std::max(sides, 3);
    Mesh m;
    // The cross-section is a square with sides of `thickness`: 0.12 gives radii 0.38 to 0.5 and z
    // from -0.06 to 0.06. The hole stays open only while thickness is below 0.5.
    const float ro = 0.5f, ri = 0.5f - thickness, hz = thickness * 0.5f;
    auto at = [](float a, float r, float z) { return glm::vec3(std::cos(a) * r, std::sin(a) * r, z); };
    for (int i = 0; i < sides; ++i) {
        float a0 = 2.f * kPi * static_cast<float>(i) / static_cast<float>(sides);
        float a1 = 2.f * kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
        m.AddQuad(at(a0, ri, hz), at(a0, ro, hz), at(a1, ro, hz), at(a1, ri, hz));      // front +z
        m.AddQuad(at(a1, ri, -hz), at(a1, ro, -hz), at(a0, ro, -hz), at(a0, ri, -hz));  // back
        m.AddQuad(at(a0, ro, hz), at(a0, ro, -hz), at(a1, ro, -hz), at(a1, ro, hz));    // outside
        m.AddQuad(at(a1, ri, hz), at(a1, ri, -hz), at(a0, ri, -hz), at(a0, ri, hz));    // inside
    }
    return Finish(std::move(m), "Ring");
}

Mesh Gem(int sides, bool table) {
    sides = std::max(sides, 3);
    Mesh m;
    // Crown above a wide girdle, long pavilion below: the classic cut silhouette.
    if (table) {
        Band(m, sides, 0.5f, 0.1f, 0.3f, 0.35f);
        Disc(m, sides, 0.3f, 0.35f, true);
    } else {
        Band(m, sides, 0.5f, 0.1f, 0.f, 0.35f);  // far away the flat top is a pixel or two: a point will do
    }
    Band(m, sides, 0.f, -0.65f, 0.5f, 0.1f);
    Mesh out = Finish(std::move(m), "Gem");
    Mesh centred;
    // The cut spans y -0.65 to 0.35, so lifting it by 0.15 centres it at -0.5 to 0.5. The shifted
    // copy is a new mesh and is named again.
    centred.Append(out, glm::translate(glm::mat4(1.f), glm::vec3(0, 0.15f, 0)));
    centred.name = "Gem";
    return centred;
}

}  // namespace Primitives

}  // namespace rs

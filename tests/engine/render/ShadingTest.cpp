// Flat shading worked out per face in the vertex stage: world normals under any model matrix,
// colours blended across faces whose corners differ, fog by eye distance.
#include "engine/render/MeshLibrary.h"
#include "engine/render/RenderService.h"
#include "engine/render/Renderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "RenderFixture.h"

namespace rs {
namespace {

using test::Near;

class Shading : public test::SceneGL {
protected:
    glm::ivec3 Centre(const std::vector<std::uint8_t>& px) const {
        glm::ivec2 s = Render::ScreenSize();
        return Pixel(px, s.x / 2, s.y / 2);
    }
    // What the lit shader gives a face of colour `base` with world normal `n` facing the camera.
    static glm::ivec3 Expected(glm::vec3 base, glm::vec3 n, const LightParams& l) {
        float ndl = std::max(glm::dot(n, -glm::normalize(l.direction)), 0.f);
        glm::vec3 c = base * (l.ambient + 0.1f * n.y + l.color * l.intensity * ndl);
        return glm::ivec3(glm::round(glm::clamp(c, 0.f, 1.f) * 255.f));
    }
};

TEST_F(Shading, NonUniformScaleKeepsTheTrueFaceNormal) {
    // A plane tilted towards the camera, then squashed along y: its normal leans further back than
    // the tilted one, which only the inverse-transpose (not the model matrix itself) gets right.
    const glm::mat4 tilt = glm::rotate(glm::mat4(1), glm::radians(-60.f), glm::vec3(1, 0, 0));
    const glm::mat4 model = glm::translate(glm::mat4(1), glm::vec3(0, 0, 6)) *
                            glm::scale(glm::mat4(1), glm::vec3(8, 0.25f, 8)) * tilt;
    glm::vec3 n = glm::normalize(glm::transpose(glm::inverse(glm::mat3(model))) * glm::vec3(0, 1, 0));
    if (glm::dot(n, glm::vec3(0, 0, -1)) < 0.f) n = -n;  // the side the camera sees
    glm::vec3 naive = glm::normalize(glm::mat3(model) * glm::vec3(0, 1, 0));
    if (glm::dot(naive, glm::vec3(0, 0, -1)) < 0.f) naive = -naive;

    LightParams& light = Render::Queue().light;
    light.direction = glm::normalize(glm::vec3(0.2f, -0.3f, 1.f));
    const glm::vec3 base(0.9f, 0.8f, 0.7f);
    Material m(rs::Shading::Lit, glm::vec4(base, 1));
    Render::Queue().meshes.push_back({Meshes::Get("Plane"), &m, model, glm::vec4(1), false});
    glm::ivec3 want = Expected(base, n, light), wrong = Expected(base, naive, light);
    glm::ivec3 gap = glm::abs(want - wrong);
    ASSERT_GT(std::max({gap.r, gap.g, gap.b}), 12) << "the case must tell the two apart";
    EXPECT_TRUE(Near(Centre(Frame()), want, 4));
}

TEST_F(Shading, CornerColoursBlendAcrossAFace) {
    // A quad red on the left corners, blue on the right: the middle is a mix, each side its own.
    auto quad = std::make_shared<Mesh>();
    const glm::u8vec4 red(255, 0, 0, 255), blue(0, 0, 255, 255);
    quad->vertices = {{{-2, -2, 0}, red}, {{2, -2, 0}, blue}, {{2, 2, 0}, blue},
                      {{-2, -2, 0}, red}, {{2, 2, 0}, blue},  {{-2, 2, 0}, red}};
    quad->RecalculateBounds();
    Material m(rs::Shading::Unlit, {1, 1, 1, 1});
    // The camera looks along +z at the quad's back; turn it to face the camera.
    glm::mat4 model = glm::rotate(glm::translate(glm::mat4(1), glm::vec3(0, 0, 3)), glm::radians(180.f), glm::vec3(0, 1, 0));
    Render::Queue().meshes.push_back({quad, &m, model, glm::vec4(1), false});
    auto px = Frame();
    glm::ivec2 s = Render::ScreenSize();
    glm::ivec3 left = Pixel(px, s.x / 4, s.y / 2), mid = Centre(px), right = Pixel(px, 3 * s.x / 4, s.y / 2);
    // Rotated half a turn: the red corners are now on the right.
    EXPECT_GT(right.r, 150);
    EXPECT_LT(right.b, 100);
    EXPECT_GT(left.b, 150);
    EXPECT_LT(left.r, 100);
    EXPECT_TRUE(Near(mid, {128, 0, 128}, 24));
}

TEST_F(Shading, FogFollowsTheEyeDistanceNotJustTheDepth) {
    // Two boxes at the same depth, one straight ahead and one off to the side: the side one is
    // farther from the eye and so foggier.
    CameraParams& c = Render::Queue().camera;
    c.fog = true;
    c.fogColor = {1, 1, 1, 1};
    c.fogStart = 0;
    c.fogEnd = 40;
    Material black(rs::Shading::Unlit, {0, 0, 0, 1});
    Render::Queue().meshes.push_back({Meshes::Get("Box"), &black,
                                      glm::scale(glm::translate(glm::mat4(1), glm::vec3(0, 0, 20)), glm::vec3(2)),
                                      glm::vec4(1), false});
    Render::Queue().meshes.push_back({Meshes::Get("Box"), &black,
                                      glm::scale(glm::translate(glm::mat4(1), glm::vec3(0, 9, 20)), glm::vec3(2)),
                                      glm::vec4(1), false});
    auto px = Frame();
    glm::ivec2 s = Render::ScreenSize();
    auto pixelOf = [&](glm::vec3 w) {
        glm::vec4 clip = c.Projection(float(s.x) / float(s.y)) * c.View() * glm::vec4(w, 1);
        glm::vec3 ndc = glm::vec3(clip) / clip.w;
        return Pixel(px, int((ndc.x * 0.5f + 0.5f) * float(s.x)), int((0.5f - ndc.y * 0.5f) * float(s.y)));
    };
    // Front faces at z = 19: eye distances 19 and about 21.
    const int ahead = pixelOf({0, 0, 19}).g, side = pixelOf({0, 9, 19}).g;
    EXPECT_NEAR(ahead, 255.f * 19.f / 40.f, 6);
    EXPECT_NEAR(side, 255.f * std::sqrt(19.f * 19.f + 81.f) / 40.f, 6);
    EXPECT_GT(side, ahead + 8);
}

}  // namespace
}  // namespace rs

#include "engine/core/Engine.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/RenderService.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

#include <SDL.h>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/string_cast.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <filesystem>

#include "RenderFixture.h"

namespace rs {
namespace {

using test::Near;

glm::mat4 At(glm::vec3 p, glm::vec3 s = glm::vec3(1), float yawDeg = 0.f) {
    return glm::scale(glm::rotate(glm::translate(glm::mat4(1), p), glm::radians(yawDeg), glm::vec3(0, 1, 0)), s);
}

// The small scene against a blue sky; fog only where a test turns it on.
class RenderScene : public test::SceneGL {
protected:
    void SetUp() override {
        SceneGL::SetUp();
        if (IsSkipped()) return;
        Render::Queue().camera.backgroundColor = {0.2f, 0.4f, 0.8f, 1.f};
    }
    // The pixel a world point lands on.
    glm::ivec2 PixelOf(glm::vec3 world) const {
        const CameraParams& c = Render::Queue().camera;
        glm::ivec2 size = Render::ScreenSize();
        glm::vec4 clip = c.Projection(float(size.x) / float(size.y)) * c.View() * glm::vec4(world, 1);
        glm::vec3 ndc = glm::vec3(clip) / clip.w;
        return {int((ndc.x * 0.5f + 0.5f) * float(size.x)), int((0.5f - ndc.y * 0.5f) * float(size.y))};
    }
    glm::ivec3 At3(const std::vector<std::uint8_t>& px, glm::vec3 world) const {
        glm::ivec2 p = PixelOf(world);
        return Pixel(px, p.x, p.y);
    }
    void AddMesh(const char* mesh, const Material* m, glm::mat4 model, glm::vec4 color = glm::vec4(1)) {
        Render::Queue().meshes.push_back({Meshes::Get(mesh), m, model, color, false});
    }
};

TEST_F(RenderScene, EmptySceneIsTheBackgroundColourAndChangesAtRunTime) {
    auto px = Frame();
    EXPECT_TRUE(Near(Pixel(px, 5, 5), {51, 102, 204}, 2));
    EXPECT_TRUE(Near(Pixel(px, 170, 300), {51, 102, 204}, 2));
    Render::Queue().camera.backgroundColor = {1, 0.5f, 0, 1};
    EXPECT_TRUE(Near(Pixel(Frame(), 90, 160), {255, 128, 0}, 2));
}

TEST_F(RenderScene, CameraLooksAlongPlusZWithXToTheRight) {
    Material red(Shading::Unlit, {1, 0, 0, 1}), green(Shading::Unlit, {0, 1, 0, 1});
    AddMesh("Box", &red, At({1.5f, 0, 8}));
    AddMesh("Box", &green, At({-1.5f, 0, 8}));
    AddMesh("Box", &red, At({0, 0, -8}, glm::vec3(2)));  // behind: culled
    auto px = Frame();
    EXPECT_TRUE(Near(At3(px, {1.5f, 0, 7.5f}), {255, 0, 0}, 2));
    EXPECT_TRUE(Near(At3(px, {-1.5f, 0, 7.5f}), {0, 255, 0}, 2));
    EXPECT_GT(PixelOf({1.5f, 0, 8}).x, 90);
    EXPECT_TRUE(Near(Pixel(px, 90, 20), {51, 102, 204}, 2));
    EXPECT_EQ(Render::Stats().culled, 1);
}

TEST_F(RenderScene, NearFacesHideFarOnesAndBackFacesAreCulled) {
    // Red box in front of a green one: only red may show where they overlap.
    Material red(Shading::Unlit, {1, 0, 0, 1}), green(Shading::Unlit, {0, 1, 0, 1});
    AddMesh("Box", &green, At({0, 0, 10}, glm::vec3(3)));
    AddMesh("Box", &red, At({0, 0, 6}));
    auto px = Frame();
    EXPECT_TRUE(Near(At3(px, {0, 0, 5.5f}), {255, 0, 0}, 2));
    EXPECT_TRUE(Near(At3(px, {1.3f, 1.3f, 8.5f}), {0, 255, 0}, 2));
}

// Two boxes in the same place: which one shows must follow the queue, not where their materials
// happen to sit in memory (screenshots of one run would differ from the next).
TEST_F(RenderScene, CoincidentBoxesOfTwoMaterialsDrawInQueueOrder) {
    Material mats[2] = {Material(Shading::Unlit, {1, 0, 0, 1}), Material(Shading::Unlit, {0, 1, 0, 1})};
    glm::ivec3 shown[2];
    for (int first : {0, 1}) {
        Render::Queue().Clear();
        AddMesh("Box", &mats[first], At({0, 0, 8}));
        AddMesh("Box", &mats[1 - first], At({0, 0, 8}));
        shown[first] = At3(Frame(), {0, 0, 7.5f});
    }
    EXPECT_NE(shown[0], shown[1]) << "the same box shows whichever is queued first";
}

TEST_F(RenderScene, LitFaceBrighterThanShadedFace) {
    Material white(Shading::Lit, {0.8f, 0.8f, 0.8f, 1});
    // Turned 45° so the camera sees the box's -x (left) and -z (right) faces; light from the left.
    AddMesh("Box", &white, At({0, 0, 6}, glm::vec3(2), 45.f));
    Render::Queue().light.direction = glm::normalize(glm::vec3(1, -0.3f, 0.1f));
    auto px = Frame();
    glm::ivec3 left = At3(px, {-0.5f, 0, 5.2f}), right = At3(px, {0.5f, 0, 5.2f});
    EXPECT_GT(Brightness(left), Brightness(right) + 60) << glm::to_string(left) << " " << glm::to_string(right);
    // Warm key, cool fill: the lit side is warmer than the shaded side, which leans blue.
    EXPECT_GT(left.r - left.b, right.r - right.b + 20);
    EXPECT_GT(right.b, right.r);
}

TEST_F(RenderScene, FogBlendsFarObjectsTowardsTheFogColour) {
    Material red(Shading::Lit, {1, 0, 0, 1});
    CameraParams& c = Render::Queue().camera;
    c.fog = true;
    c.fogColor = {1, 1, 1, 1};
    c.fogStart = 10;
    c.fogEnd = 100;
    AddMesh("Box", &red, At({-1, 0, 6}));
    AddMesh("Box", &red, At({10, 0, 80}, glm::vec3(8)));
    auto px = Frame();
    glm::ivec3 near = At3(px, {-1, 0, 5.5f}), far = At3(px, {10, 0, 76});
    EXPECT_LT(near.g, 20);
    EXPECT_GT(far.g, 150);  // ≈ 70 % fog at 76 m
    EXPECT_GT(far.r, 200);
}

TEST_F(RenderScene, TintChangeAtRunTimeIsVisible) {
    Material m(Shading::Unlit, {1, 1, 1, 1});
    AddMesh("Box", &m, At({0, 0, 6}));
    glm::vec3 face{0, 0, 5.5f};
    EXPECT_TRUE(Near(At3(Frame(), face), {255, 255, 255}, 2));
    m.SetColor("_TintColor", {0, 1, 0, 1});
    EXPECT_TRUE(Near(At3(Frame(), face), {0, 255, 0}, 2));
    m.SetFloat("_GlowPower", 0.f);
    m.SetColor("_TintColor", {0.5f, 0.f, 0.f, 1});
    m.SetColor("_EmissionColor", {0, 0, 0.5f, 1});
    EXPECT_TRUE(Near(At3(Frame(), face), {128, 0, 128}, 3));
}

TEST_F(RenderScene, InstancesOfOneMeshAndMaterialShareADrawCall) {
    Material a(Shading::Lit, {1, 0, 0, 1}), b(Shading::Lit, {0, 0, 1, 1});
    for (int i = 0; i < 100; ++i) AddMesh("Box", i % 2 ? &a : &b, At({float(i % 10) - 5, float(i / 10) - 5, 30}, glm::vec3(0.5f)));
    Frame();
    EXPECT_EQ(Render::Stats().drawCalls, 2);
    EXPECT_EQ(Render::Stats().instances, 100);
    EXPECT_EQ(Render::Stats().triangles, 1200);
}

TEST_F(RenderScene, ParticleBurstAndLineShowUp) {
    auto bgAt = [&](const std::vector<std::uint8_t>& px, glm::vec3 p) { return Near(At3(px, p), {51, 102, 204}, 2); };
    ParticleSim sim;
    sim.settings.rateOverTime = 0;
    sim.settings.bursts = {{0, 30, 1, 0}};
    sim.settings.startSpeed = {0, 0};
    sim.settings.startSize = {1, 1};
    sim.settings.startColor = {1, 0.5f, 0, 1};
    sim.Play();
    glm::mat4 at = At({-1.5f, 0, 10});
    sim.Simulate(1 / 60.f, at);
    LineData line;
    line.positions = {{0.5f, -2, 10}, {2.5f, 2, 10}};
    line.startWidth = line.endWidth = 0.3f;
    line.startColor = line.endColor = {1, 0, 0, 1};
    auto& q = Render::Queue();
    auto empty = Frame();
    EXPECT_TRUE(bgAt(empty, {-1.5f, 0, 10}));
    EXPECT_TRUE(bgAt(empty, {1.5f, 0, 10}));
    q.particles.push_back({&sim, at, nullptr});
    q.lines.push_back({&line, glm::mat4(1), nullptr});
    auto px = Frame();
    glm::ivec3 burst = At3(px, {-1.5f, 0, 10}), beam = At3(px, {1.5f, 0, 10});
    EXPECT_GT(burst.r, 200);  // additive orange over blue saturates red
    EXPECT_GT(beam.r, 200);
    EXPECT_EQ(Render::Stats().particles, 30);
}

TEST_F(RenderScene, InterfaceQuadsBlendClipAndTexture) {
    auto img = std::make_shared<Image2D>();
    img->width = 2;
    img->height = 1;
    img->rgba = {255, 0, 0, 255, 0, 255, 0, 255};
    img->linearFilter = false;
    DrawList2D ui;
    Quad2D q;
    q.min = {10, 10};
    q.max = {50, 30};
    q.texture = img;
    ui.Add(q);  // left half red, right half green
    Quad2D clipped;
    clipped.min = {60, 10};
    clipped.max = {120, 30};
    clipped.color = {1, 1, 1, 0.5f};
    clipped.clip = {60, 10, 90, 30};
    ui.Add(clipped);
    Render::SubmitUI(ui);
    auto px = Frame();
    EXPECT_TRUE(Near(Pixel(px, 20, 20), {255, 0, 0}, 2));
    EXPECT_TRUE(Near(Pixel(px, 40, 20), {0, 255, 0}, 2));
    EXPECT_TRUE(Near(Pixel(px, 75, 20), {153, 179, 230}, 3));  // half white over the background
    EXPECT_TRUE(Near(Pixel(px, 100, 20), {51, 102, 204}, 2));   // clipped away

    img->rgba = {0, 0, 255, 255, 0, 0, 255, 255};
    ++img->version;  // changed pixels must reach the GPU
    Render::SubmitUI(ui);
    EXPECT_TRUE(Near(Pixel(Frame(), 20, 20), {0, 0, 255}, 2));
}

// Glyph coverage is stored one byte a texel and draws as the quad's colour with that alpha; a
// malformed one (too few bytes) draws flat rather than reading past its pixels.
TEST_F(RenderScene, AlphaOnlyImagesDrawTheirCoverageInTheQuadColour) {
    auto img = std::make_shared<Image2D>();
    img->width = 2;
    img->height = 1;
    img->alphaOnly = true;
    img->rgba = {255, 0};
    img->linearFilter = false;
    DrawList2D ui;
    Quad2D q;
    q.min = {10, 10};
    q.max = {50, 30};
    q.color = {1, 0, 0, 1};
    q.texture = img;
    ui.Add(q);  // left half red, right half clear
    Render::SubmitUI(ui);
    auto px = Frame();
    EXPECT_TRUE(Near(Pixel(px, 20, 20), {255, 0, 0}, 2));
    EXPECT_TRUE(Near(Pixel(px, 40, 20), {51, 102, 204}, 2));  // the background shows through

    img->rgba = {128, 255};
    ++img->version;
    Render::SubmitUI(ui);
    px = Frame();
    EXPECT_TRUE(Near(Pixel(px, 20, 20), {153, 51, 102}, 3));  // half red over the background
    EXPECT_TRUE(Near(Pixel(px, 40, 20), {255, 0, 0}, 2));

    img->rgba = {255};  // one byte short
    ++img->version;
    Render::SubmitUI(ui);
    px = Frame();
    EXPECT_TRUE(Near(Pixel(px, 40, 20), {255, 0, 0}, 2));
}

// An image that holds no texels is painted for each upload and nothing is kept: once while it
// stays on the GPU, again when its version changes; a wrong-sized painting draws flat.
TEST_F(RenderScene, ImagesWithoutTexelsArePaintedWhenUploaded) {
    auto img = std::make_shared<Image2D>();
    img->width = 2;
    img->height = 1;
    img->linearFilter = false;
    int painted = 0;
    std::vector<std::uint8_t> texels = {255, 0, 0, 255, 0, 255, 0, 255};
    img->pixels = [&] {
        ++painted;
        return texels;
    };
    DrawList2D ui;
    Quad2D q;
    q.min = {10, 10};
    q.max = {50, 30};
    q.texture = img;
    ui.Add(q);
    Render::SubmitUI(ui);
    auto px = Frame();
    EXPECT_TRUE(Near(Pixel(px, 20, 20), {255, 0, 0}, 2));
    EXPECT_TRUE(Near(Pixel(px, 40, 20), {0, 255, 0}, 2));
    Render::SubmitUI(ui);
    Frame();
    EXPECT_EQ(painted, 1) << "an uploaded image is not painted again";
    EXPECT_TRUE(img->rgba.empty());

    texels = {0, 0, 255, 255, 0, 0, 255, 255};
    ++img->version;
    Render::SubmitUI(ui);
    EXPECT_TRUE(Near(Pixel(Frame(), 20, 20), {0, 0, 255}, 2));
    EXPECT_EQ(painted, 2);

    texels.pop_back();  // one byte short
    ++img->version;
    Render::SubmitUI(ui);
    EXPECT_TRUE(Near(Pixel(Frame(), 20, 20), {255, 255, 255}, 2)) << "drawn as its flat colour";
}

TEST_F(RenderScene, ResizeChangesTheFrameAndKeepsTheScene) {
    Material red(Shading::Unlit, {1, 0, 0, 1});
    AddMesh("Box", &red, At({0, 0, 6}));
    Render::Resize(90, 200);
    EXPECT_EQ(Render::ScreenSize(), glm::ivec2(90, 200));
    auto px = Frame();
    ASSERT_EQ(px.size(), 90u * 200u * 4u);
    EXPECT_TRUE(Near(Pixel(px, 45, 100), {255, 0, 0}, 2));
    EXPECT_TRUE(Near(Pixel(px, 2, 2), {51, 102, 204}, 2));
}

TEST_F(RenderScene, LowerQualityRendersSmallerButFillsTheFrame) {
    Material red(Shading::Unlit, {1, 0, 0, 1});
    AddMesh("Box", &red, At({0, 0, 6}));
    for (int level : {0, 1}) {
        Render::SetQuality(level);
        auto px = Frame();
        EXPECT_TRUE(Near(Pixel(px, 90, 160), {255, 0, 0}, 3)) << level;
        EXPECT_TRUE(Near(Pixel(px, 3, 3), {51, 102, 204}, 3)) << level;
    }
    EXPECT_FALSE(QualityLevel(0).shadows);
    EXPECT_TRUE(QualityLevel(2).shadows);
    EXPECT_LT(QualityLevel(0).particleBudget, QualityLevel(2).particleBudget);
}

TEST_F(RenderScene, ShadowsDarkenTheGroundOnlyWhenQualityAllows) {
    Material ground(Shading::Lit, {0.5f, 0.8f, 0.3f, 1}), box(Shading::Lit, {1, 1, 1, 1});
    CameraParams& c = Render::Queue().camera;
    c.position = {0, 6, -2};
    c.rotation = glm::quat(glm::radians(glm::vec3(45, 0, 0)));
    Render::Queue().light.direction = glm::normalize(glm::vec3(0, -1, 0.01f));
    AddMesh("Plane", &ground, At({0, 0, 6}, glm::vec3(40, 1, 40)));
    Render::Queue().meshes.push_back({Meshes::Get("Box"), &box, At({0, 1.5f, 6}), glm::vec4(1), true});
    glm::vec3 under{0, 0, 6};
    Render::SetQuality(2);
    int shaded = Brightness(At3(Frame(), under));
    Render::SetQuality(0);
    int plain = Brightness(At3(Frame(), under));
    EXPECT_LT(shaded, plain - 40);
}

TEST_F(RenderScene, ScreenshotWritesThePng) {
    std::string path = test::TempPath("render-shot.png");
    std::filesystem::remove(path);
    Frame();
    std::string error;
    ASSERT_TRUE(Render::Screenshot(path, &error)) << error;
    EXPECT_GT(std::filesystem::file_size(path), 100u);
    EXPECT_FALSE(Render::Screenshot("/no/such/dir/x.png", &error));
    EXPECT_NE(error.find("/no/such/dir/x.png"), std::string::npos);
}

TEST(RenderNone, PlainHeadlessRunTouchesNoGL) {
    Engine engine;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ASSERT_TRUE(Render::Open({}));  // Mode::None
    EXPECT_FALSE(Render::IsOpen());
    Render::Queue().meshes.push_back({Meshes::Get("Box"), nullptr, glm::mat4(1), glm::vec4(1), true});
    Render::DrawFrame();
    Render::Present();
    EXPECT_EQ(Render::GetRenderer(), nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(Render::Stats().drawCalls, 0);
    EXPECT_TRUE(Render::Queue().meshes.empty());  // Present still ends the frame
    std::string error;
    EXPECT_FALSE(Render::Screenshot(test::TempPath("none.png"), &error));
    EXPECT_NE(error.find("no render context"), std::string::npos);
    Render::Close();
}

}  // namespace
}  // namespace rs

namespace rs {
namespace {

// A small window with no frame pacing; false, with why, where none opens.
bool OpenTestWindow(bool offscreenFrame, std::string* error) {
    Render::Options o;
    o.mode = Render::Mode::Window;
    o.width = 180;
    o.height = 320;
    o.targetFrameRate = 0;
    o.offscreenFrame = offscreenFrame;
    return Render::Open(o, error);
}

// Runs where a display exists (xvfb-run -s "-screen 0 720x1280x24"); skipped elsewhere.
TEST(RenderWindow, OpensPresentsAndResizes) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    Engine engine;
    std::string error;
    if (!OpenTestWindow(false, &error)) GTEST_SKIP() << error;
    Render::SetQuality(1);
    Render::Queue().camera.backgroundColor = {1, 0, 0, 1};
    Render::DrawFrame();
    Render::Present();
    EXPECT_EQ(Render::ScreenSize(), glm::ivec2(180, 320));
    Render::Resize(240, 400);
    Render::DrawFrame();
    EXPECT_EQ(Render::GetRenderer()->width(), Render::ScreenSize().x);
    // The window is drawn straight into: its frame can be read until it is shown, not after.
    EXPECT_TRUE(Render::GetRenderer()->direct());
    std::vector<std::uint8_t> px;
    Render::GetRenderer()->ReadPixels(px);
    ASSERT_EQ(px.size(), std::size_t(240 * 400 * 4));
    // The middle, which is inside the frame whether or not the driver has resized the surface yet.
    const std::size_t mid = (std::size_t(200) * 240 + 120) * 4;
    EXPECT_EQ(px[mid], 255);
    EXPECT_EQ(px[mid + 1], 0);
    Render::Present();
    std::string why;
    EXPECT_FALSE(Render::Screenshot(test::TempPath("shown.png"), &why));
    EXPECT_NE(why.find("offscreenFrame"), std::string::npos) << why;
    // At full quality too: the scene is copied into the window, which holds the frame.
    Render::SetQuality(2);
    Render::DrawFrame();
    EXPECT_TRUE(Render::GetRenderer()->direct());
    Render::Present();
    EXPECT_FALSE(Render::Screenshot(test::TempPath("shown-q2.png"), &why));
    Render::Close();
}

// A headless window's driver choice is its own: a window opened after it in the same process
// must not come up as SDL's offscreen kind, whatever the choice was before.
TEST(RenderWindow, AHeadlessWindowLeavesTheVideoDriverChoiceAsItFoundIt) {
    const char* env = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const std::string original = env ? env : "";
    for (const char* prior : {static_cast<const char*>(nullptr), "x11"}) {
        SCOPED_TRACE(prior ? prior : "unset");
        if (prior) SDL_SetHint(SDL_HINT_VIDEODRIVER, prior);
        const char* before = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        const std::string want = before ? before : "";
        WindowOptions o;
        o.headless = true;
        o.width = 16;
        o.height = 16;
        std::string error;
        auto w = Window::Open(o, error);
        if (!w) GTEST_SKIP() << error;
        EXPECT_STREQ(SDL_GetHint(SDL_HINT_VIDEODRIVER), "offscreen");
        w.reset();
        const char* after = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        EXPECT_EQ(after ? std::string(after) : std::string(), want);
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, original.c_str());
}

// A small image of uneven size whose texels all differ, painted for each upload (as the
// interface atlas is); `paints` counts the uploads.
std::shared_ptr<Image2D> PaintedImage(int* paints = nullptr) {
    auto img = std::make_shared<Image2D>();
    img->width = 5;
    img->height = 3;
    img->linearFilter = false;
    img->pixels = [paints] {
        if (paints) ++*paints;
        std::vector<std::uint8_t> px(5u * 3u * 4u);
        for (std::size_t i = 0; i < px.size(); ++i) px[i] = std::uint8_t(i * 37u % 251u);
        return px;
    };
    return img;
}

// A lit ground under the sky, a shadow-casting box (stencil), fog, a transparent box, an
// interface panel and an image (passed to `o.uploadAhead` as well), drawn once at `quality` in a
// window opened with `o`; empty where no window opens.
std::vector<std::uint8_t> WindowFrame(Render::Options o, int quality) {
    Material ground(Shading::Lit, {0.5f, 0.8f, 0.3f, 1}), box(Shading::Lit, {1, 1, 1, 1}),
        glass(Shading::Transparent, {0, 0, 1, 0.5f});
    Engine engine;
    std::vector<std::uint8_t> px;
    o.mode = Render::Mode::Window;
    o.width = 180;
    o.height = 320;
    o.targetFrameRate = 0;
    auto image = PaintedImage();
    o.uploadAhead = {image};
    if (!Render::Open(o)) return px;
    RenderQueue& q = Render::Queue();
    q.camera.position = {0, 6, -2};
    q.camera.rotation = glm::quat(glm::radians(glm::vec3(25, 0, 0)));  // sky above the ground
    q.camera.backgroundColor = {0.2f, 0.4f, 0.8f, 1.f};
    q.camera.fog = true;
    q.light.direction = glm::normalize(glm::vec3(0.3f, -1, 0.2f));
    q.meshes.push_back({Meshes::Get("Plane"), &ground, At({0, 0, 12}, glm::vec3(40, 1, 40)), glm::vec4(1), false});
    q.meshes.push_back({Meshes::Get("Box"), &box, At({0, 1.5f, 6}, glm::vec3(1), 30), glm::vec4(1), true});
    q.meshes.push_back({Meshes::Get("Box"), &glass, At({1, 1, 5}), glm::vec4(1), false});
    DrawList2D ui;
    Quad2D panel;
    panel.min = {20, 200};
    panel.max = {160, 300};
    panel.color = {1, 1, 1, 0.6f};
    ui.Add(panel);
    Quad2D picture;
    picture.min = {30, 20};
    picture.max = {80, 50};
    picture.texture = image;
    ui.Add(picture);
    Render::SubmitUI(ui);
    Render::SetQuality(quality);
    Render::DrawFrame();
    Render::GetRenderer()->ReadPixels(px);
    Render::Close();
    return px;
}

std::size_t Differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    std::size_t n = a.size() == b.size() ? 0 : std::max(a.size(), b.size());
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) n += a[i] != b[i];
    return n;
}

// A window's frame has no depth buffer of its own: at the scaled qualities the scene is drawn
// into a smaller target and stretched onto the window, at full quality into a full one and
// copied with a quad. Either way the picture is the one a window drawn offscreen gives: shadows
// (stencil), fog, depth, blending and the interface on top included.
TEST(RenderWindow, EveryQualityDrawsTheSamePictureAsAnOffscreenFrame) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    for (int quality : {0, 1, 2}) {
        auto own = WindowFrame({.offscreenFrame = true}, quality);
        if (own.empty()) GTEST_SKIP() << "no window";
        auto window = WindowFrame({.offscreenFrame = false}, quality);
        EXPECT_EQ(Differing(own, window), 0u) << "quality " << quality;
    }
}

// The frame a window draws ahead while the scene loads leaves nothing in the first real one,
// whether it was drawn for the quality used or for another, into the window or a frame of its own,
// with the target and the image made beside it on a second context or by it.
TEST(RenderWindow, AFrameAfterTheWarmUpIsTheFrameWithout) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    struct Case {
        int openedAt, drawnAt;
        bool offscreen, shared;
    };
    for (Case c : {Case{2, 2, false, true}, Case{1, 1, false, true}, Case{0, 0, false, true}, Case{2, 1, false, true},
                   Case{1, 2, false, true}, Case{2, 2, true, true}, Case{1, 1, true, true}, Case{2, 2, false, false},
                   Case{1, 2, false, false}, Case{2, 2, true, false}}) {
        SCOPED_TRACE(testing::Message() << "opened at " << c.openedAt << ", drawn at " << c.drawnAt
                                        << (c.offscreen ? ", own frame" : ", window") << (c.shared ? ", shared" : ", one context"));
        auto cold = WindowFrame({.quality = c.openedAt, .offscreenFrame = c.offscreen, .warmUp = false}, c.drawnAt);
        if (cold.empty()) GTEST_SKIP() << "no window";
        auto warm = WindowFrame({.quality = c.openedAt, .offscreenFrame = c.offscreen, .warmUp = true, .shareContext = c.shared},
                                c.drawnAt);
        EXPECT_EQ(Differing(cold, warm), 0u);
    }
}

// Runs `f` on a thread of SDL's (which frees what SDL keeps for a thread with a context) and waits.
template <class F>
void OnSdlThread(F& f) {
    SDL_Thread* t = SDL_CreateThread([](void* p) { return (*static_cast<F*>(p))(), 0; }, "rs-test", &f);
    ASSERT_NE(t, nullptr) << SDL_GetError();
    SDL_WaitThread(t, nullptr);
}

// A second context sharing the window's, on another thread, makes the scene target and an
// image's texture; the window's renderer takes them and draws the frame it draws with its own,
// without painting the image again. A target made for a quality no longer wanted is not taken.
TEST(RenderWindow, WhatASharedContextMakesIsWhatTheWindowsRendererDrawsWith) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    Engine engine;
    std::string error;
    auto window = Window::Open({.width = 90, .height = 160}, error);
    if (!window) GTEST_SKIP() << error;
    Material lit(Shading::Lit, {0.9f, 0.5f, 0.2f, 1});
    int paints = 0;
    auto image = PaintedImage(&paints);
    RenderQueue q;
    q.camera.position = {0, 4, -4};
    q.camera.rotation = glm::quat(glm::radians(glm::vec3(35, 0, 0)));
    q.camera.backgroundColor = {0.2f, 0.4f, 0.8f, 1.f};
    q.light.direction = glm::normalize(glm::vec3(0.3f, -1, 0.2f));
    q.meshes.push_back({Meshes::Get("Plane"), &lit, At({0, 0, 4}, glm::vec3(20, 1, 20)), glm::vec4(1), false});
    q.meshes.push_back({Meshes::Get("Box"), &lit, At({0, 1, 3}, glm::vec3(1), 20), glm::vec4(1), true});
    Quad2D picture;
    picture.min = {10, 10};
    picture.max = {60, 40};
    picture.texture = image;
    q.ui.Add(picture);
    auto draw = [&q](Renderer& r) {
        r.Draw(q);
        std::vector<std::uint8_t> px;
        r.ReadPixels(px);
        return px;
    };
    struct Case {
        int plannedAt, drawnAt;
        bool taken;
    };
    for (Case c : {Case{2, 2, true}, Case{1, 1, true}, Case{2, 1, false}}) {
        SCOPED_TRACE(testing::Message() << "made for quality " << c.plannedAt << ", drawn at " << c.drawnAt);
        std::vector<std::uint8_t> own;
        {
            Renderer r;
            ASSERT_TRUE(r.Init(90, 160, error, true)) << error;
            r.SetQuality(c.drawnAt);
            own = draw(r);
        }
        Renderer r;
        ASSERT_TRUE(r.Init(90, 160, error, true)) << error;
        auto shared = window->Share();
        if (!shared) GTEST_SKIP() << "no context shares with the window's here";
        const Renderer::AheadPlan plan = r.PlanAhead({image});
        Renderer::Ahead ahead;
        bool current = false;
        auto make = [&] {
            if (!(current = shared->MakeCurrent())) return;
            Renderer::MakeAhead(plan, ahead, [&c] { return c.plannedAt; });
            shared->ReleaseCurrent();
        };
        OnSdlThread(make);
        ASSERT_TRUE(current) << SDL_GetError();
        ASSERT_TRUE(ahead.made());
        shared.reset();  // what it made outlives it
        r.SetQuality(c.drawnAt);
        EXPECT_EQ(r.TakeAhead(ahead), c.taken);
        paints = 0;
        EXPECT_EQ(Differing(draw(r), own), 0u);
        EXPECT_EQ(paints, 0) << "the image was uploaded again";
    }
}

// Whatever comes first after the window opens waits for the warm-up and finds the context on its
// own thread: a quality set meanwhile is the one drawn, and an engine may go without closing.
TEST(RenderWindow, CallsDuringTheWarmUpWaitForIt) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    {
        Engine engine;
        Render::Options o;
        o.mode = Render::Mode::Window;
        o.width = 90;
        o.height = 160;
        o.targetFrameRate = 0;
        if (!Render::Open(o)) GTEST_SKIP() << "no window";
        Render::SetQuality(0);
        EXPECT_EQ(Render::Quality(), 0);
        EXPECT_EQ(Render::GetRenderer()->quality(), 0);
        Render::Queue().camera.backgroundColor = {0, 1, 0, 1};
        Render::DrawFrame();
        std::vector<std::uint8_t> px;
        Render::GetRenderer()->ReadPixels(px);
        ASSERT_FALSE(px.empty());
        EXPECT_EQ(px[1], 255);
        Render::Present();
        Render::Close();
    }
    for (int closing : {0, 1}) {  // closed straight away, or left to the engine's end
        Engine engine;
        Render::Options o;
        o.mode = Render::Mode::Window;
        o.width = 90;
        o.height = 160;
        ASSERT_TRUE(Render::Open(o));
        if (closing == 0) Render::Close();
    }
}

// The driver loaded ahead on another thread stays loaded for the window opened meanwhile: the
// window draws before the warm-up is let go and after, and a warm-up no window used goes quietly.
TEST(RenderWindow, DrawsBeforeAndAfterTheDriverWarmUpIsLetGo) {
    { DriverWarmUp unused; }
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    Engine engine;
    auto warmUp = std::make_unique<DriverWarmUp>();
    std::string error;
    if (!OpenTestWindow(false, &error)) GTEST_SKIP() << error;
    warmUp->loaded();  // where a windowless display exists the driver is in, else nothing was done
    for (glm::vec4 sky : {glm::vec4(0, 1, 0, 1), glm::vec4(1, 0, 0, 1)}) {
        Render::Queue().camera.backgroundColor = sky;
        Render::DrawFrame();
        std::vector<std::uint8_t> px;
        Render::GetRenderer()->ReadPixels(px);
        ASSERT_FALSE(px.empty());
        EXPECT_EQ(px[0], sky.r * 255);
        EXPECT_EQ(px[1], sky.g * 255);
        Render::Present();
        warmUp.reset();
    }
    Render::Close();
}

// The warm-up starts SDL's events before its thread (so the window's video start finds SDL's own
// libraries without waiting on the driver's load) and gives back only what it started: events a
// caller already had stay, none are left behind, and a window opened meanwhile keeps its own.
TEST(RenderWindow, TheDriverWarmUpGivesBackOnlyTheSdlEventsItStarted) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_EVENTS), 0u) << "a test before this one left SDL's events started";
    for (bool callerHasEvents : {false, true}) {
        SCOPED_TRACE(callerHasEvents ? "events started by the caller" : "no events before");
        if (callerHasEvents) {
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        }
        {
            DriverWarmUp warmUp;
            EXPECT_NE(SDL_WasInit(SDL_INIT_EVENTS), 0u);
        }
        EXPECT_EQ(SDL_WasInit(SDL_INIT_EVENTS) != 0, callerHasEvents);
        if (callerHasEvents) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    Engine engine;
    auto warmUp = std::make_unique<DriverWarmUp>();
    std::string error;
    if (!OpenTestWindow(false, &error)) GTEST_SKIP() << error;
    warmUp.reset();
    EXPECT_NE(SDL_WasInit(SDL_INIT_EVENTS), 0u) << "the window's events went with the warm-up";
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    Render::Close();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVENTS), 0u);
}

// A window opened to be read back keeps its own frame, so a screenshot after Present still has it.
TEST(RenderWindow, OffscreenFrameReadsBackAfterPresent) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    Engine engine;
    std::string error;
    if (!OpenTestWindow(true, &error)) GTEST_SKIP() << error;
    EXPECT_FALSE(Render::GetRenderer()->direct());
    Render::Queue().camera.backgroundColor = {0, 0, 1, 1};
    Render::DrawFrame();
    Render::Present();
    std::vector<std::uint8_t> px;
    Render::GetRenderer()->ReadPixels(px);
    ASSERT_FALSE(px.empty());
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(px[2], 255);
    EXPECT_TRUE(Render::Screenshot(test::TempPath("kept.png"), &error)) << error;
    Render::Close();
}

}  // namespace
}  // namespace rs

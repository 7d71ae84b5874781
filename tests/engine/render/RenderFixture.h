#pragma once
// Headless GL for render tests: opens the offscreen renderer once per test and skips cleanly where
// no ES 3.0 context can be had.
#include "engine/core/Engine.h"
#include "engine/render/RenderService.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace rs::test {

class HeadlessGL : public ::testing::Test {
protected:
    Engine engine;  // the render service's owner; a test installs its hooks when it wants them
    void SetUp() override {
        std::string error;
        Render::Options o;
        o.mode = Render::Mode::Headless;
        o.width = 180;  // a quarter of the phone frame keeps llvmpipe fast; aspect stays portrait
        o.height = 320;
        if (!Render::Open(o, &error)) GTEST_SKIP() << "no GL context: " << error;
        Render::Queue().camera = {};
        Render::Queue().light = {};
    }
    void TearDown() override { Render::Close(); }

    // Draws the queue and returns the frame, top row first.
    std::vector<std::uint8_t> Frame() {
        Render::DrawFrame();
        std::vector<std::uint8_t> px;
        Render::GetRenderer()->ReadPixels(px);
        return px;
    }
    glm::ivec3 Pixel(const std::vector<std::uint8_t>& px, int x, int y) const {
        int w = Render::GetRenderer()->width();
        auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4u;
        return {px[i], px[i + 1], px[i + 2]};
    }
    static int Brightness(glm::ivec3 c) { return c.r + c.g + c.b; }
};

// A small scene: camera at the origin looking along +z, no fog, full quality; the queue is emptied
// after each test.
class SceneGL : public HeadlessGL {
protected:
    void SetUp() override {
        HeadlessGL::SetUp();
        if (IsSkipped()) return;
        CameraParams& c = Render::Queue().camera;
        c.position = {0, 0, 0};
        c.rotation = glm::quat(1, 0, 0, 0);
        c.fog = false;
        Render::SetQuality(2);
    }
    void TearDown() override {
        Render::Queue().Clear();
        HeadlessGL::TearDown();
    }
};

inline ::testing::AssertionResult Near(glm::ivec3 got, glm::ivec3 want, int tol) {
    glm::ivec3 d = glm::abs(got - want);
    if (d.r <= tol && d.g <= tol && d.b <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << got.r << "," << got.g << "," << got.b << ") want ("
                                         << want.r << "," << want.g << "," << want.b << ") ±" << tol;
}

inline std::string TempPath(const std::string& name) {
    const char* dir = std::getenv("RS_TEST_TMP");
    std::string d = dir ? dir : "/tmp";
    return d + "/" + name;
}

}  // namespace rs::test

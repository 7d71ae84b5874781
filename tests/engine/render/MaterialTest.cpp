/*
 * Pins down how materials answer for unset properties, how JSON text and hex strings become
 * colours and floats, and what a failed parse or lookup gives back. Parse and Load return null and
 * fill an error string, while Get falls back to a usable material. The last test clears the shared
 * cache before and after itself.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

namespace rs {
namespace {

TEST(Material, UnsetPropertiesReadAsShaderDefaults) {
    Material m;
    EXPECT_EQ(m.GetColor("_Color"), glm::vec4(1.f));
    EXPECT_EQ(m.GetColor("_TintColor"), glm::vec4(1.f));
    // White leaves a multiplied colour unchanged, while black emission adds no light.
    EXPECT_EQ(m.GetColor("_EmissionColor"), glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(m.GetFloat("_GlowPower"), 0.f);
    m.SetColor("_TintColor", {1, 0, 0, 1});
    m.SetFloat("_GlowPower", 0.5f);
    EXPECT_EQ(m.GetColor("_TintColor"), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(m.GetFloat("_GlowPower"), 0.5f);
}

TEST(Material, ParsesShaderColoursAndFloats) {
    std::string error;
    auto m = Materials::Parse("glow", R"({"shader": "Additive", "colors": {"_TintColor": "#FF3EA5", "_Color": [0, 0.5, 1]},
                                          "floats": {"_GlowPower": 1.5}})", "glow.json", error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->shading, Shading::Additive);
    EXPECT_NEAR(m->GetColor("_TintColor").g, 0x3E / 255.f, 1e-6f);
    EXPECT_EQ(m->GetColor("_Color"), glm::vec4(0, 0.5f, 1, 1));
    EXPECT_EQ(m->GetFloat("_GlowPower"), 1.5f);
}

TEST(Material, BadFilesNameFileLineAndWhat) {
    struct Case { const char* json; const char* expect; };
    const Case cases[] = {
        {"{\n\"shader\": \"Lit\",\n oops}", "glow.json:3: expected valid JSON"},
        {R"({"shader": "Glass"})", "\"shader\" must be one of"},
        {R"({"colors": {"_Color": "#12345"}})", "colour \"_Color\""},
        {R"({"colors": {"_Color": [1, 2]}})", "colour \"_Color\""},
        {R"({"floats": {"_GlowPower": "high"}})", "float \"_GlowPower\""},
        {R"([1, 2])", "expected an object"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(Materials::Parse("glow", c.json, "glow.json", error), nullptr) << c.json;
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
        // Searching backwards from position 0 can match at the start alone, so the file name must
        // lead the message.
        EXPECT_EQ(error.rfind("glow.json:", 0), 0u) << error;
    }
}

TEST(Material, HexColours) {
    glm::vec4 c;
    EXPECT_TRUE(ParseHexColor("#6BCB4B", c));
    EXPECT_NEAR(c.r, 0x6B / 255.f, 1e-6f);
    EXPECT_EQ(c.a, 1.f);
    EXPECT_TRUE(ParseHexColor("#00000080", c));
    // The optional last pair is alpha: 0x80 is 128, about 0.502.
    EXPECT_NEAR(c.a, 128 / 255.f, 1e-6f);
    for (const char* bad : {"6BCB4B", "#6BCB4", "#GGGGGG", ""}) EXPECT_FALSE(ParseHexColor(bad, c)) << bad;
}

TEST(Materials, AssetMaterialsLoadAndMissingOnesFallBackOnce) {
    Materials::Clear();
    std::string error;
    EXPECT_EQ(Materials::Load("../secret", error), nullptr);
    EXPECT_NE(error.find("plain name"), std::string::npos);
    auto missing = Materials::Get("no-such-material");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->shading, Shading::Lit);
    // The same pointer shows that the fallback was cached, not built again.
    EXPECT_EQ(Materials::Get("no-such-material"), missing);
    Materials::Clear();
}

}  // namespace
}  // namespace rs

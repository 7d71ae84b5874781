/*
 * Exercises the physics layer settings: names, lookup by name and the table of which layers
 * collide, loaded from a JSON file or from text. The settings are read through static calls but
 * last only as long as the engine object the fixture holds, so every test here builds an engine
 * first. A load either replaces the defaults or returns false with a message that gives file, line
 * and problem.
 */
#include "engine/physics/PhysicsLayers.h"
#include "engine/core/AssetRoot.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <memory>

using rs::phys::PhysicsLayers;

namespace {

class Layers : public ::testing::Test {
protected:
    // The settings' owner: each test, and each row that needs it, starts from the defaults.
    std::unique_ptr<rs::Engine> engine = std::make_unique<rs::Engine>();
};

TEST_F(Layers, ProjectSettingsLoad) {
    std::string err;
    ASSERT_TRUE(PhysicsLayers::Load(rs::AssetRoot() + "/physics.json", &err)) << err;
    EXPECT_EQ(PhysicsLayers::Name(0), "Default");
    EXPECT_EQ(PhysicsLayers::FromName("Ignore Raycast"), 2);
    int debris = PhysicsLayers::FromName("Debris"), player = PhysicsLayers::FromName("Player");
    ASSERT_GE(debris, 0);
    ASSERT_GE(player, 0);
    EXPECT_FALSE(PhysicsLayers::Collide(debris, player));
    EXPECT_FALSE(PhysicsLayers::Collide(player, debris));
    EXPECT_TRUE(PhysicsLayers::Collide(debris, 0));
}

TEST_F(Layers, ErrorsNameFileLineAndProblem) {
    struct Row {
        const char* text;
        const char* expected;
    };
    const Row rows[] = {
        {"{\"layers\": [\"A\",\n \"B\"\n,]}", "p.json:3: invalid JSON"},
        {"[]", "p.json:1: expected an object"},
        {"{\"layers\": 3}", "p.json:1: expected \"layers\""},
        {"{\"layers\": [\"A\", \"B\"],\n\"ignore\": [[\"A\",\n \"C\"]]}", "p.json:3: unknown layer \"C\""},
        {"{\"layers\": [\"A\", \"A\"]}", "p.json:1: layer name \"A\" used twice"},
        {"{\"layers\": [\"A\"], \"ignore\": [[\"A\"]]}", "p.json:1: each \"ignore\" entry"},
    };
    // Resetting first destroys the old engine before the new one is built. A plain assignment
    // would run make_unique first and have two engines alive at once.
    for (const Row& r : rows) {
        engine.reset();
        engine = std::make_unique<rs::Engine>();
        std::string err;
        EXPECT_FALSE(PhysicsLayers::LoadText(r.text, "p.json", &err)) << r.text;
        // rfind with position 0 can match only at the start, so this checks that the message
        // begins with the expected text; the rest of it is free to change.
        EXPECT_EQ(err.rfind(r.expected, 0), 0u) << err;
        // A failed load leaves the defaults.
        EXPECT_EQ(PhysicsLayers::Name(0), "Default");
        EXPECT_TRUE(PhysicsLayers::Collide(3, 4));
    }
    std::string err;
    EXPECT_FALSE(PhysicsLayers::Load("/nonexistent/physics.json", &err));
    EXPECT_NE(err.find("cannot open"), std::string::npos);
}

TEST_F(Layers, OutOfRangeNeverCollides) {
    EXPECT_FALSE(PhysicsLayers::Collide(-1, 0));
    EXPECT_FALSE(PhysicsLayers::Collide(0, 32));
    EXPECT_EQ(PhysicsLayers::Name(40), "");
    EXPECT_EQ(PhysicsLayers::FromName(""), -1);
}

}  // namespace

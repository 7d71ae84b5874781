/*
 * Exercises render components the way a running scene does: fields set by name from JSON, Play
 * followed by Engine::Frame, and drawing through Render::Install. An engine exists before the
 * first GameObject is created, as a local or from the fixture. Drawing tests install the hook
 * before stepping a frame, then look at the queue, the statistics or the pixels read back.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderHook.h"

#include <gtest/gtest.h>

#include "RenderFixture.h"

namespace rs {
namespace {

// Throws for any reference, so SetField works just for values that do not name another object.
struct NoRefs : RefResolver {
    GameObject* Resolve(const std::string& r) override { throw FieldError("no object " + r); }
};

// Finds the field by its reflected name and runs its reader, which turns JSON into the member's
// type, such as "World" into an enum value. ASSERT_NE returns from this helper alone, so after an
// unknown name the calling test keeps running.
void SetField(Component& c, const char* name, const Json& value) {
    const FieldInfo* f = c.GetType().FindField(name);
    ASSERT_NE(f, nullptr) << name;
    NoRefs refs;
    f->read(c, value, refs);
}

TEST(RenderComponents, SceneFilesSetFieldsByName) {
    Engine engine;
    auto* go = GameObject::Create("fx");
    auto* ps = go->AddComponent<ParticleSystem>();
    SetField(*ps, "simulationSpace", "World");
    SetField(*ps, "bursts", Json::array({Json::array({0, 12, 2, 0.1})}));
    SetField(*ps, "stopAction", "Destroy");
    SetField(*ps, "colorOverLifetime", Json::array({Json::array({1, 1, 1, 1}), Json::array({1, 0, 0, 0})}));
    EXPECT_EQ(ps->simulationSpace, SimulationSpace::World);
    EXPECT_EQ(ps->stopAction, StopAction::Destroy);
    ASSERT_EQ(ps->bursts.size(), 1u);
    EXPECT_EQ(ps->bursts[0].y, 12.f);
    for (const char* type : {"Camera", "Light", "MeshRenderer", "ParticleSystem", "LineRenderer"})
        EXPECT_NE(reflect::Find(type), nullptr) << type;
}

TEST(RenderComponents, StopActionDestroyRemovesTheEffectWhenItEnds) {
    Engine engine;
    auto* go = GameObject::Create("burst");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->looping = false;
    // With no steady rate the burst is the sole source of particles, so the count below must be
    // exactly 8.
    ps->rateOverTime = 0;
    ps->bursts = {{0, 8, 1, 0}};
    ps->startLifetime = {0.2f, 0.2f};
    ps->stopAction = StopAction::Destroy;
    ps->Play();
    // Reads as null once the object is destroyed, whereas go and ps would dangle.
    Ref<GameObject> ref(go);
    engine.Frame(1 / 60.f);
    EXPECT_EQ(ps->particleCount(), 8);
    // Lives of 0.2 s last 12 frames; the cap of 90 frames, 1.5 s, makes an effect that never ends
    // fail instead of hang.
    for (int i = 0; i < 90 && ref.get(); ++i) engine.Frame(1 / 60.f);
    EXPECT_EQ(ref.get(), nullptr);
}

TEST(RenderComponents, SharedMaterialIsSharedAndAnInstanceIsNot) {
    Engine engine;
    auto* a = GameObject::Create("a")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("b")->AddComponent<MeshRenderer>();
    a->material = b->material = "#336699";
    // Compares addresses, since two equal copies would also match by value.
    EXPECT_EQ(&a->sharedMaterial(), &b->sharedMaterial());
    a->materialInstance().SetColor("_Color", {1, 0, 0, 1});
    EXPECT_NE(b->sharedMaterial().GetColor("_Color"), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(a->sharedMaterial().GetColor("_Color"), glm::vec4(1, 0, 0, 1));  // a now draws its copy
}

TEST(RenderComponents, HookWithoutContextDrawsNothing) {
    Engine engine;
    Render::Install(engine);
    GameObject::Create("cam")->AddComponent<Camera>();
    GameObject::Create("box")->AddComponent<MeshRenderer>();
    engine.Frame(1 / 60.f);
    EXPECT_TRUE(Render::Queue().meshes.empty());
    EXPECT_EQ(Render::Stats().drawCalls, 0);
}

class HookedScene : public test::HeadlessGL {};

TEST_F(HookedScene, EngineFrameDrawsTheActiveSceneWithItsCamera) {
    Render::Install(engine);
    auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->fog = false;
    cam->backgroundColor = {0, 0, 1, 1};
    auto* box = GameObject::Create("box")->AddComponent<MeshRenderer>();
    box->mesh = "Box";
    box->material = "Unlit:#FF0000";
    box->transform().setLocalPosition({0, 0, 6});
    auto* laser = GameObject::Create("laser")->AddComponent<LineRenderer>();
    laser->positions = {{-2, -3, 8}, {-2, 3, 8}};
    laser->startWidth = laser->endWidth = 0.4f;
    laser->startColor = laser->endColor = {0, 1, 0, 1};

    engine.Frame(1 / 60.f);
    std::vector<std::uint8_t> px;
    Render::GetRenderer()->ReadPixels(px);
    EXPECT_TRUE(test::Near(Pixel(px, 90, 160), {255, 0, 0}, 2));
    EXPECT_TRUE(test::Near(Pixel(px, 3, 3), {0, 0, 255}, 2));
    // The middle of the laser, projected to find the pixel to sample; z comes back as the distance
    // ahead of the camera, 8 here.
    glm::vec3 s = cam->WorldToScreenPoint({-2, 0, 8});
    EXPECT_NEAR(s.z, 8.f, 1e-4f);
    glm::ivec3 beam = Pixel(px, int(s.x), int(s.y));
    EXPECT_GT(beam.g, 200);

    cam->backgroundColor = {1, 1, 0, 1};
    // The pixel that was red must now show the new background, so the second frame has to pick up
    // both changes.
    box->gameObject().SetActive(false);
    engine.Frame(1 / 60.f);
    Render::GetRenderer()->ReadPixels(px);
    EXPECT_TRUE(test::Near(Pixel(px, 90, 160), {255, 255, 0}, 2));
}

}  // namespace
}  // namespace rs

// Every shipped scene, loaded with its prefabs parsed on worker threads and without, is the same
// scene to the last field, with the same animation clips: the workers only move where the parsing
// happens.
#include "engine/anim/AnimAssets.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/io/Assets.h"
#include "engine/io/SceneManager.h"
#include "engine/reflect/Reflect.h"
#include "engine/services/DataDir.h"
#include "engine/services/TempDataDir.h"
#include "game/GameStatics.h"
#include "game/GameSystems.h"

#include <gtest/gtest.h>

#include <glm/gtx/string_cast.hpp>

#include <fmt/format.h>

#include <iterator>
#include <string>

namespace rs::test {
namespace {

std::string PathOf(const GameObject* go) {
    std::string path = go->name();
    for (const Transform* t = go->transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
    return (&go->scene() == &Engine::Get().prefabStore() ? "@" : "") + path;
}

struct Describer : RefResolver {
    GameObject* Resolve(const std::string&) override { return nullptr; }
    std::string Describe(const GameObject* go) override { return go ? PathOf(go) : ""; }
};

// Every object of the live scene in order, with its transform and every reflected field.
std::string Dump(Scene& scene) {
    Describer describe;
    std::string out;
    for (auto& go : scene.objects()) {
        const Transform& t = go->transform();
        out += PathOf(go.get()) + " " + go->tag() + " " + std::to_string(go->layer()) + (go->activeSelf() ? " on " : " off ") +
               glm::to_string(t.localPosition()) + glm::to_string(t.localRotation()) + glm::to_string(t.localScale()) + "\n";
        for (auto& c : go->components()) {
            const TypeInfo& info = c->GetType();
            out += "  " + info.name + (c->enabled() ? "" : " (disabled)");
            for (const FieldInfo& f : info.fields) out += " " + f.name + "=" + f.write(*c, describe).dump();
            out += "\n";
        }
    }
    return out;
}

// Every clip in the animation store, as it was made (by a load's worker or here).
std::string DumpClips() {
    std::string out;
    auto put = std::back_inserter(out);
    for (const std::string& name : AnimAssets::Names("clip")) {
        AnimationClipPtr c = AnimAssets::Clip(name);
        fmt::format_to(put, "{} {} {} {}\n", c->name, c->file, c->length, c->loop);
        for (const AnimCurve& cv : c->curves) {
            fmt::format_to(put, "  {} {} {} {} {}", cv.path, cv.property, int(cv.interp), int(cv.kind), cv.line);
            for (std::size_t i = 0; i < cv.times.size(); ++i)
                fmt::format_to(put, " {}:{},{},{},{}", cv.times[i], cv.values[i].x, cv.values[i].y, cv.values[i].z, cv.values[i].w);
            out += '\n';
        }
        for (const ClipEvent& e : c->events) fmt::format_to(put, "  event {} {} {}\n", e.time, e.name, e.arg);
    }
    return out;
}

std::string LoadAndDump(const SceneEntry& entry, unsigned threads) {
    rs::ResetStatics();
    Random::Seed(1);
    const std::string dir = DataDir::UseTempDir();
    std::string dump;
    {
        Engine engine;
        InstallGameSystems(engine);
        Assets::SetPrefetchThreads(threads);
        SceneManager::LoadBuildList();
        AnimAssets::Clear();  // so the load parses (or its workers make) every clip it uses
        SceneManager::LoadNow(*SceneManager::Find(entry.name));
        dump = Dump(engine.scene()) + DumpClips();
    }
    rs::ResetStatics();
    DropTempDataDir(dir);
    return dump;
}

TEST(SceneLoadPaths, EveryShippedSceneLoadsTheSameWithAndWithoutPrefetching) {
    std::vector<SceneEntry> scenes;
    {
        Engine engine;
        SceneManager::LoadBuildList();
        scenes = SceneManager::Build();
    }
    ASSERT_GT(scenes.size(), 20u);
    for (const SceneEntry& e : scenes) {
        SCOPED_TRACE(e.file);
        const std::string alone = LoadAndDump(e, 0);
        const std::string helped = LoadAndDump(e, 3);
        EXPECT_GT(alone.size(), 1000u);
        EXPECT_TRUE(alone == helped) << "first difference at byte "
                                     << std::mismatch(alone.begin(), alone.end(), helped.begin(), helped.end()).first - alone.begin();
    }
}

}  // namespace
}  // namespace rs::test

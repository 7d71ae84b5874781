// probe, not committed
#include "engine/core/Engine.h"
#include "engine/io/Assets.h"
#include "engine/io/SceneLoader.h"
#include "engine/io/SceneManager.h"
#include "engine/reflect/Reflect.h"
#include <gtest/gtest.h>
#include "game/level/GetAnimation.h"
#include "game/enemies/EnemyAnimator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace rs::test {
namespace {
// Counts how often reference fields are left empty in the scenes of the build list and the
// prefabs, and writes the tally to a text file without asserting anything. Refs builds each scene
// in a scratch Scene that is not live and gets each prefab from Assets; Walk then goes down every
// object tree and adds to one map shared by all files, keyed by type and field. Keys that start
// with "ZZ " count where objects sit relative to each other instead.
struct Stat { int total = 0, empty = 0; std::set<std::string> emptyIn; bool required = false; };
// The tally only asks whether a written value is null, so one fixed text serves for all objects.
struct R : RefResolver {
    GameObject* Resolve(const std::string&) override { return nullptr; }
    std::string Describe(const GameObject*) override { return "x"; }
};
void Walk(GameObject& go, const std::string& file, std::map<std::string, Stat>& stats) {
    R r;
    for (auto& c : go.components()) {
        const TypeInfo& t = c->GetType();
        for (auto& f : t.fields) {
            bool ref = f.kind == FieldKind::ObjectRef || f.kind == FieldKind::ComponentRef ||
                       (f.kind == FieldKind::List && (f.elementKind == FieldKind::ObjectRef || f.elementKind == FieldKind::ComponentRef));
            if (!ref) continue;
            Json j = f.write(*c, r);
            bool empty = j.is_null();
            // A list counts as empty when it has no elements or when at least one is null; two
            // nulls in one list still add only 1.
            if (j.is_array()) { empty = j.empty(); for (auto& x : j) if (x.is_null()) empty = true; }
            auto& s = stats[t.name + "." + f.name];
            s.required = f.required;
            s.total++;
            if (empty) { s.empty++; s.emptyIn.insert(file + ":" + go.name()); }
        }
    }
    if (auto* ea = go.GetComponent<EnemyAnimator>()) {
        GameObject* d = ea->_destroyObj.get();
        auto& s = stats[std::string("ZZ ") + ea->GetType().name + " destroyObj-is-ancestor"];
        s.total++;
        // Under the "ZZ " keys, empty counts the objects that break the relation, an unset
        // reference included.
        if (!d || !go.transform().IsChildOf(d->transform())) { s.empty++; s.emptyIn.insert(file + ":" + go.name()); }
        for (auto* c : {(Component*)ea->_boomParticles.get(), (Component*)ea->_sourseExplouseion.get()}) {
            auto& s2 = stats[std::string("ZZ ") + ea->GetType().name + " boom/sound-under-self"];
            s2.total++;
            if (!c || !c->transform().IsChildOf(go.transform())) { s2.empty++; s2.emptyIn.insert(file + ":" + go.name()); }
        }
    }
    if (auto* ga = go.GetComponent<GetAnimation>()) {
        auto& s = stats["ZZ GetAnimation ps-under-self"];
        s.total++;
        auto* ps = ga->_particleSystem.get();
        if (!ps || !ps->transform().IsChildOf(go.transform())) { s.empty++; s.emptyIn.insert(file + ":" + go.name()); }
    }
    for (Transform* ch : go.transform().children()) Walk(ch->gameObject(), file, stats);
}
TEST(ZZProbe, Refs) {
    Engine engine;
    std::map<std::string, Stat> stats;
    SceneManager::LoadBuildList();
    for (auto& e : SceneManager::Build()) {
        Scene scratch(e.name, false);
        SceneLoader::LoadInto(scratch, JsonDoc::Load(Assets::Path(e.file), e.file));
        for (GameObject* g : scratch.rootObjects()) Walk(*g, e.file, stats);
    }
    namespace fs = std::filesystem;
    for (auto& f : fs::recursive_directory_iterator(fs::path(Assets::Root()) / "prefabs")) {
        if (f.path().extension() != ".json") continue;
        std::string rel = fs::relative(f.path(), Assets::Root()).generic_string();
        Walk(Assets::Prefab(rel), rel, stats);
    }
    std::ofstream out("/tmp/h14c_probe.txt");
    for (auto& [k, s] : stats) {
        out << k << (s.required ? " REQ" : "") << " " << s.empty << "/" << s.total;
        int n = 0;
        // At most four places are written per key, in the set's sorted order. The count before
        // them is the full one, so "6/20" may be followed by four names.
        for (auto& w : s.emptyIn) { if (n++ < 4) out << " " << w; }
        out << "\n";
    }
}
}  // namespace
}  // namespace rs::test

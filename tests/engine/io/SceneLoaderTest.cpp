/*
 * Writes small scene, prefab and build files into a temporary asset folder, loads them into a new
 * Engine and checks the objects that result, or the text and position of the error. The components
 * declared first give the loader something to fill: plain fields, references, required references
 * and a need for a sibling component. A loading test goes from Write to JsonDoc::Load, which ties
 * the text to a short file name, to SceneLoader::LoadInto, which builds the objects in
 * engine.scene(). The Engine must exist before GameObject is used. Other tests cover JsonDoc
 * positions and SceneManager's scene changes.
 */
#include "engine/core/Engine.h"
#include "engine/io/Assets.h"
#include "engine/io/SceneLoader.h"
#include "engine/io/SceneManager.h"
#include "engine/reflect/Needed.h"
#include "engine/reflect/Reflect.h"

#include <gtest/gtest.h>

#include "TempAssetRoot.h"

#include <filesystem>
#include <fstream>

using namespace rs;
namespace fs = std::filesystem;

namespace {
// Enum in Loaded::Reflect is given just the names, in the order of these enumerators, so a new
// value has to go into both places at the same position.
enum class Mood { Calm, Angry };
// The defaults differ from the values in a.json, so a field the loader skipped would show: speed
// would stay 1 instead of 2.5, and mood Calm instead of Angry.
struct Loaded : Component {
    RS_COMPONENT(Loaded)
public:
    float speed = 1;
    int count = 0;
    Mood mood = Mood::Calm;
    glm::vec4 tint{1};
    // target and peer are both written as object paths, and the field's type decides what is
    // stored: the object itself here, the Loaded found on that object for peer.
    Ref<GameObject> target;
    Ref<Loaded> peer;
    // Written as '@' and a file path; it then points at the prefab itself, not at an object in the
    // scene.
    Ref<GameObject> prefab;
    std::vector<float> steps;
    static void Reflect(TypeBuilder<Loaded>& t) {
        t.Field("speed", &Loaded::speed)
            .Field("count", &Loaded::count)
            .Enum("mood", &Loaded::mood, {"Calm", "Angry"})
            .Field("tint", &Loaded::tint)
            .Field("target", &Loaded::target)
            .Field("peer", &Loaded::peer)
            .Field("prefab", &Loaded::prefab)
            .Field("steps", &Loaded::steps);
    }
};
RS_REGISTER(Loaded)

// Cannot work without a target and a full list of peers; the spare may stay empty.
struct Needs : Component {
    RS_COMPONENT(Needs)
public:
    Ref<GameObject> target;
    std::vector<Ref<Loaded>> peers;
    Ref<GameObject> spare;
    static void Reflect(TypeBuilder<Needs>& t) {
        // Required asks more of a list than that its key is there: the BadScene rows refuse an
        // empty list and a list that holds a null.
        t.Required(RS_FIELD(target)).Required(RS_FIELD(peers)).Field(RS_FIELD(spare));
    }
};
RS_REGISTER(Needs)

// A Loaded that is one only by descent: a need for Loaded accepts it.
struct LoadedTwin : Loaded {
    RS_COMPONENT(LoadedTwin)
public:
    // Base<Loaded> passes on the parent's fields, which is why ride.json can set "count" on a
    // LoadedTwin although nothing is listed here.
    static void Reflect(TypeBuilder<LoadedTwin>& t) { t.Base<Loaded>(); }
};
RS_REGISTER(LoadedTwin)

// Cannot work without a Loaded on its own object.
struct Rider : Component {
    RS_COMPONENT(Rider)
public:
    // Gets its owner at construction but finds the Loaded later: in the NeededComponent test the
    // mount is added after the rider and is still found.
    Needed<Loaded> mount{this};
    // States the need on the type, so the loader can refuse a file that leaves it unmet, without
    // waiting for a use of mount.
    static void Reflect(TypeBuilder<Rider>& t) { t.Needs<Loaded>(); }
};
RS_REGISTER(Rider)

// Whether its object woke while a scene file loaded (systems batch their set-up then).
struct WakeProbe : Component {
    RS_COMPONENT(WakeProbe)
public:
    bool loading = false;
    // The flag is kept here because it is down again once LoadInto has returned, when a test could
    // no longer see it.
    void Awake() override { loading = gameObject().scene().loadingFile(); }
};
RS_REGISTER(WakeProbe)

struct AssetDir : test::TempAssetRoot {};
}  // namespace

TEST_F(AssetDir, LoadsObjectsFieldsReferencesAndPrefabInstances) {
    Write("prefabs/Enemy.json", R"({"name": "Enemy", "tag": "Enemy", "components": [{"type": "Loaded", "speed": 3}],
        "children": [{"name": "Body", "position": [0, 1, 0]}]})");
    // Level refers to "Foe" and "Foe/Body" before Foe appears in the file, and Body comes out of
    // the prefab, so the references can be resolved only once those objects exist.
    Write("scenes/a.json", R"({"objects": [
        {"name": "Level", "components": [{"type": "Loaded", "speed": 2.5, "count": 4, "mood": "Angry",
            "tint": "#FF000080", "target": "Foe/Body", "peer": "Foe", "prefab": "@prefabs/Enemy.json",
            "steps": [1, 2, 3]}]},
        {"prefab": "prefabs/Enemy.json", "name": "Foe", "position": [5, 0, 0],
         "components": [{"type": "Loaded", "count": 9}]}
    ]})");
    Engine engine;
    // The first argument is the real path below the temporary root, the second the name used in
    // messages, which keeps the expected texts free of the folder.
    SceneLoader::LoadInto(engine.scene(), JsonDoc::Load(Assets::Path("scenes/a.json"), "scenes/a.json"));
    auto* level = GameObject::Find("Level")->GetComponent<Loaded>();
    GameObject* foe = GameObject::Find("Foe");
    ASSERT_TRUE(level && foe);
    EXPECT_FLOAT_EQ(level->speed, 2.5f);
    EXPECT_EQ(level->count, 4);
    EXPECT_EQ(level->mood, Mood::Angry);
    // "#FF000080" ends in the alpha byte 0x80, which is 128, so alpha is 128 / 255, about 0.502
    // and not exactly one half.
    EXPECT_NEAR(level->tint.a, 128 / 255.f, 1e-6);
    // The path starts with the instance's name Foe, not with the prefab's name Enemy, so the
    // override of the name counts when paths are looked up.
    EXPECT_EQ(level->target.get(), &foe->transform().Find("Body")->gameObject());
    EXPECT_EQ(level->peer.get(), foe->GetComponent<Loaded>());
    // Compares addresses: the reference and Assets::Prefab have to yield one and the same prefab
    // object.
    EXPECT_EQ(level->prefab.get(), &Assets::Prefab("prefabs/Enemy.json"));
    EXPECT_EQ(level->steps, (std::vector<float>{1, 2, 3}));
    // The instance keeps the prefab's values and takes its overrides.
    EXPECT_FLOAT_EQ(foe->GetComponent<Loaded>()->speed, 3);
    EXPECT_EQ(foe->GetComponent<Loaded>()->count, 9);
    EXPECT_EQ(foe->tag(), "Enemy");
    EXPECT_FLOAT_EQ(foe->transform().Find("Body")->position().y, 1);
    // The file's Loaded entry changes the prefab's component in place; had it been added as a new
    // one, there would be two here.
    EXPECT_EQ(foe->GetComponents<Loaded>().size(), 1u);
}

TEST_F(AssetDir, GeneratedFilesCarryTheirGeneratorAtTheTop) {
    Write("prefabs/Gen.json", R"({"generated_by": "tools/content/make_x.py", "name": "Gen",
        "children": [{"name": "Part"}]})");
    Write("scenes/gen.json", R"({"generated_by": "tools/content/make_x.py", "name": "Gen Scene",
        "objects": [{"prefab": "prefabs/Gen.json", "name": "G"}]})");
    Engine engine;
    SceneLoader::LoadInto(engine.scene(), JsonDoc::Load(Assets::Path("scenes/gen.json"), "scenes/gen.json"));
    GameObject* g = GameObject::Find("G");
    ASSERT_NE(g, nullptr);
    EXPECT_NE(g->transform().Find("Part"), nullptr);
}

TEST_F(AssetDir, RequiredReferencesSetAnywhereInTheFileLoadAndEveryMissingOneIsNamed) {
    // "." is the path of the object that holds the component, so an instance of Unit is its own
    // target and its own peer.
    Write("prefabs/Unit.json", R"({"name": "Unit", "components": [{"type": "Loaded"},
        {"type": "Needs", "target": ".", "peers": ["."]}]})");
    // U's entry sets just spare, so its required fields have to come from the prefab. A points at
    // B and U, which both follow it in the file.
    Write("scenes/ok.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Needs", "target": "B", "peers": ["B", "U"]}]},
        {"name": "B", "components": [{"type": "Loaded"}]},
        {"prefab": "prefabs/Unit.json", "name": "U", "components": [{"type": "Needs", "spare": "A"}]}]})");
    Engine engine;
    SceneLoader::LoadInto(engine.scene(), JsonDoc::Load(Assets::Path("scenes/ok.json"), "scenes/ok.json"));
    auto* a = GameObject::Find("A")->GetComponent<Needs>();
    EXPECT_EQ(a->target.get(), GameObject::Find("B"));
    ASSERT_EQ(a->peers.size(), 2u);
    auto* u = GameObject::Find("U")->GetComponent<Needs>();
    EXPECT_EQ(u->target.get(), GameObject::Find("U")) << "the prefab's own reference, remapped to the instance";

    // Two components, three empty references: one line each, in file order.
    Write("scenes/two.json", "{\"objects\": [\n{\"components\": [{\"type\": \"Needs\"}]},\n"
                             "{\"components\": [{\"type\": \"Needs\", \"target\": \".\"}]}]}");
    try {
        SceneLoader::LoadInto(engine.scene(), JsonDoc::Load(Assets::Path("scenes/two.json"), "scenes/two.json"));
        FAIL() << "loaded empty required references";
    } catch (const AssetError& e) {
        // Column 17 is the component's opening brace, after the 16 characters of {"components": [.
        // The first object lacks target and peers, the second has a target and lacks just peers,
        // which makes 2 + 1 lines.
        EXPECT_EQ(std::string(e.what()), "scenes/two.json:2:17: Needs.target is required\n"
                                         "scenes/two.json:2:17: Needs.peers is required\n"
                                         "scenes/two.json:3:17: Needs.peers is required");
    }
}

TEST_F(AssetDir, NeededComponentsMayComeInAnyOrderFromAPrefabOrByDescent) {
    Write("prefabs/Horse.json", R"({"name": "Horse", "components": [{"type": "Loaded", "count": 3}]})");
    // The three riders get their Loaded in different ways: A lists it after the Rider, H has it
    // from the prefab, T has a LoadedTwin. The counts 1, 3 and 2 differ, so a mount bound to
    // another object's component would show.
    Write("scenes/ride.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Rider"}, {"type": "Loaded", "count": 1}]},
        {"prefab": "prefabs/Horse.json", "name": "H", "components": [{"type": "Rider"}]},
        {"name": "T", "components": [{"type": "LoadedTwin", "count": 2}, {"type": "Rider"}]}]})");
    Engine engine;
    SceneLoader::LoadInto(engine.scene(), JsonDoc::Load(Assets::Path("scenes/ride.json"), "scenes/ride.json"));
    struct Row {
        const char* object;
        int count;
    };
    for (Row r : {Row{"A", 1}, Row{"H", 3}, Row{"T", 2}}) {
        GameObject* go = GameObject::Find(r.object);
        ASSERT_NE(go, nullptr) << r.object;
        EXPECT_EQ(go->GetComponent<Rider>()->mount->count, r.count) << r.object;
    }
}

// Other components and callbacks may reach a component before it wakes; the one it needs is
// there all the same. Built in code without one, the first use says what is missing.
TEST(NeededComponent, FoundBeforeTheOwnerWakesAndAMissingOneIsNamed) {
    Engine engine;
    GameObject* asleep = GameObject::Create("Asleep");
    // Switched off before the components go on, so the Rider has not woken when its mount is first
    // read.
    asleep->SetActive(false);
    auto* rider = asleep->AddComponent<Rider>();
    auto* mount = asleep->AddComponent<Loaded>();
    EXPECT_EQ(&rider->mount.get(), mount);
    try {
        // No file is involved here, so the error is a std::logic_error that names the object
        // instead of a file position.
        GameObject::Create("Bare")->AddComponent<Rider>()->mount.get();
        FAIL() << "found a Loaded on a bare object";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "object 'Bare' has no Loaded for its Rider");
    }
}

struct BadCase {
    // Becomes part of the test's name through the lambda at the end of the table, so it must be
    // unique and hold just letters, digits or underscores.
    const char* name;
    const char* text;
    const char* expected;  // substring of the message, after "scenes/bad.json:"
};

// TempAssetRoot names the folder after the running test, so the rows do not share one:
// Table/BadScene-ReportsFileLineAndWhat/Syntax gives Table_BadScene-ReportsFileLineAndWhat_Syntax.
class BadScene : public AssetDir, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadScene, ReportsFileLineAndWhat) {
    const BadCase& c = GetParam();
    Write("prefabs/P.json", R"({"name": "P"})");
    // Both required fields are unmet here, target left out and peers empty. The row that uses this
    // prefab looks for the target line, at column 30, where the component's brace opens.
    Write("prefabs/N.json", R"({"name": "N", "components": [{"type": "Needs", "peers": []}]})");
    Write("prefabs/R.json", R"({"name": "R", "components": [{"type": "Rider"}]})");
    Write("scenes/bad.json", c.text);
    Engine engine;
    try {
        SceneLoader::LoadInto(engine.scene(), JsonDoc::Load(Assets::Path("scenes/bad.json"), "scenes/bad.json"));
        FAIL() << "loaded a bad file";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        // rfind from position 0 can match just at the very start, so the message must begin with
        // the scene file even where the trouble lies in a prefab, whose own name then comes later
        // in the text.
        EXPECT_EQ(std::string(e.what()).rfind("scenes/bad.json:", 0), 0u) << e.what();
    }
    // Also holds for rows whose first object is well formed, such as RequiredNull, so whatever was
    // built before the error has to be gone again.
    EXPECT_TRUE(engine.scene().objects().empty()) << "a failed load must leave nothing behind";
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadScene,
    ::testing::Values(
        BadCase{"Syntax", "{\"objects\": [\n  {\"name\": \"A\",}\n]}", "2:"},
        BadCase{"UnknownComponent", "{\"objects\": [\n {\"name\": \"A\",\n  \"components\": [{\"type\": \"Nope\"}]}]}",
                "3:19: unknown component 'Nope'"},
        BadCase{"UnknownField", "{\"objects\": [{\"name\": \"A\", \"components\": [\n{\"type\": \"Loaded\", \"sped\": 1}]}]}",
                "2:20: unknown field 'sped' on Loaded"},
        BadCase{"WrongType", "{\"objects\": [{\"components\": [{\"type\": \"Loaded\",\n \"count\": \"many\"}]}]}",
                "2:2: field 'count' of Loaded: expected an integer"},
        BadCase{"BadEnum", "{\"objects\": [{\"components\": [{\"type\": \"Loaded\", \"mood\": \"Sad\"}]}]}",
                "unknown value 'Sad' (expected one of: Calm, Angry)"},
        BadCase{"DanglingReference", "{\"objects\": [{\"components\": [{\"type\": \"Loaded\", \"target\": \"Ghost\"}]}]}",
                "no object at path 'Ghost'"},
        BadCase{"MissingPrefab", "{\"objects\": [{\"prefab\": \"prefabs/None.json\"}]}", "cannot open file"},
        BadCase{"EscapingPrefabPath", "{\"objects\": [{\"prefab\": \"../secret.json\"}]}", "must stay inside"},
        BadCase{"RequiredNull",
                "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Loaded\"}]},\n"
                "{\"components\": [{\"type\": \"Needs\", \"peers\": [\"A\"], \"target\": null}]}]}",
                "2:51: Needs.target is required"},
        BadCase{"RequiredLeftOut",
                "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Loaded\"}]},\n"
                "{\"components\": [{\"type\": \"Needs\", \"peers\": [\"A\"]}]}]}",
                "2:17: Needs.target is required"},
        BadCase{"RequiredListWithAHole",
                "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Loaded\"}]},\n"
                "{\"components\": [{\"type\": \"Needs\", \"target\": \"A\", \"peers\": [\"A\", null]}]}]}",
                "2:50: Needs.peers is required"},
        BadCase{"RequiredListEmpty",
                "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Needs\", \"target\": \".\", \"peers\": []}]}]}",
                "Needs.peers is required"},
        // A prefab must set its own required references; its error names the prefab's file too.
        BadCase{"RequiredInAPrefab", "{\"objects\": [{\"prefab\": \"prefabs/N.json\"}]}",
                "prefabs/N.json:1:30: Needs.target is required"},
        BadCase{"NeededMissing", "{\"objects\": [\n{\"name\": \"A\", \"components\": [{\"type\": \"Rider\"}]}]}",
                "2:30: Rider needs a Loaded on its object 'A'"},
        // On the parent is not on the object.
        BadCase{"NeededOnTheParent",
                "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Loaded\"}],\n"
                "\"children\": [{\"name\": \"B\", \"components\": [{\"type\": \"Rider\"}]}]}]}",
                "2:43: Rider needs a Loaded on its object 'B'"},
        BadCase{"NeededInAPrefab", "{\"objects\": [{\"prefab\": \"prefabs/R.json\"}]}",
                "prefabs/R.json:1:30: Rider needs a Loaded on its object 'R'"},
        BadCase{"UnknownObjectKey", "{\"objects\": [{\"nmae\": \"A\"}]}", "unknown key 'nmae'"},
        BadCase{"LayerRange", "{\"objects\": [{\"layer\": 40}]}", "expected a layer number 0-31"},
        BadCase{"DuplicateKey", "{\"objects\": [{\"name\": \"A\", \"name\": \"B\"}]}", "duplicate key 'name'"},
        // The generator's marker belongs at the top of a file, nowhere inside it.
        BadCase{"MarkerOnAnObject", "{\"objects\": [{\"generated_by\": \"x.py\", \"name\": \"A\"}]}",
                "unknown key 'generated_by'"},
        BadCase{"MarkerNotText", "{\"generated_by\": 3, \"objects\": []}", "unknown key 'generated_by'"}),
    [](const auto& info) { return std::string(info.param.name); });

// A path names the first object in file order with that path (each object before its children,
// children in order, a prefab's own children before the file's), even where the first candidate
// on the way leads nowhere, or a name itself holds a '/'.
TEST_F(AssetDir, PathReferencesNameTheFirstObjectInFileOrder) {
    Write("prefabs/P.json", R"({"name": "P", "children": [{"name": "B", "components": [{"type": "Loaded", "count": 7}]}]})");
    // Builds one object as JSON text. Names repeat across these cases, so the count on its Loaded
    // serves as the object's mark; children is ready-made JSON and its key is left out when there
    // is none.
    auto obj = [](const std::string& name, int count, const std::string& children = "") {
        std::string s = "{\"name\": \"" + name + "\", \"components\": [{\"type\": \"Loaded\", \"count\": " +
                        std::to_string(count) + "}]";
        if (!children.empty()) s += ", \"children\": [" + children + "]";
        return s + "}";
    };
    struct Case {
        const char* name;
        std::string objects;
        const char* path;
        int expected;  // the target's count
    };
    // In first_candidate_deeper_fails the first A/B (count 2) has no C, so the search must go back
    // and try the second B, whose C has count 4. In slash_name_later the child y of x comes before
    // the object named x/y, so the path gives 3; with the two swapped, in slash_name_first, it
    // gives 1.
    const Case cases[] = {
        {"root", obj("A", 1) + "," + obj("A", 2), "A", 1},
        {"second_root_leads_there", obj("A", 1) + "," + obj("A", 2, obj("B", 3)), "A/B", 3},
        {"first_sibling", obj("A", 1, obj("B", 2) + "," + obj("B", 3)), "A/B", 2},
        {"first_candidate_deeper_fails", obj("A", 1, obj("B", 2) + "," + obj("B", 3, obj("C", 4))), "A/B/C", 4},
        {"prefab_child_first", R"({"prefab": "prefabs/P.json", "name": "A", "children": [)" + obj("B", 8) + "]}", "A/B", 7},
        {"slash_name_first", obj("x/y", 1) + "," + obj("x", 2, obj("y", 3)), "x/y", 1},
        {"slash_name_later", obj("x", 2, obj("y", 3)) + "," + obj("x/y", 1), "x/y", 3},
        {"slash_name_deeper", obj("x", 2, obj("y/z", 3)), "x/y/z", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Probe comes last in the file and has count -1, which no case expects, so a reference
        // that wrongly led to Probe itself would show.
        Write("scenes/p.json", "{\"objects\": [" + c.objects +
                                   R"(, {"name": "Probe", "components": [{"type": "Loaded", "count": -1, "target": ")" +
                                   c.path + "\"}]}]}");
        // A new Engine for each case keeps Find from meeting the Probe of the case before.
        Engine engine;
        SceneLoader::LoadInto(engine.scene(), JsonDoc::Load(Assets::Path("scenes/p.json"), "scenes/p.json"));
        GameObject* probe = GameObject::Find("Probe");
        ASSERT_TRUE(probe);
        GameObject* target = probe->GetComponent<Loaded>()->target.get();
        ASSERT_TRUE(target && target->GetComponent<Loaded>());
        EXPECT_EQ(target->GetComponent<Loaded>()->count, c.expected);
    }
    // A path that only starts right is still not there.
    Write("scenes/p.json", "{\"objects\": [" + obj("A", 1, obj("B", 2)) +
                               R"(, {"components": [{"type": "Loaded", "target": "A/B/C"}]}]})");
    Engine engine;
    try {
        SceneLoader::LoadInto(engine.scene(), JsonDoc::Load(Assets::Path("scenes/p.json"), "scenes/p.json"));
        FAIL() << "loaded a reference to nothing";
    } catch (const AssetError& e) {
        // The message names the whole path, although A/B exists and just C is missing.
        EXPECT_NE(std::string(e.what()).find("no object at path 'A/B/C'"), std::string::npos) << e.what();
    }
}

TEST_F(AssetDir, ObjectsOfAFileWakeWhileItLoadsAndCopiesMadeLaterDoNot) {
    Write("scenes/w.json", R"({"objects": [{"name": "A", "components": [{"type": "WakeProbe"}]}]})");
    Engine engine;
    EXPECT_FALSE(engine.scene().loadingFile());
    SceneLoader::LoadInto(engine.scene(), JsonDoc::Load(Assets::Path("scenes/w.json"), "scenes/w.json"));
    EXPECT_FALSE(engine.scene().loadingFile());
    GameObject* a = GameObject::Find("A");
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->GetComponent<WakeProbe>()->loading);
    // By now the source holds true, but the copy is made with no file loading and must come out
    // false.
    GameObject* copy = Instantiate(*a);
    EXPECT_FALSE(copy->GetComponent<WakeProbe>()->loading);
    // A file that fails to load leaves the scene out of its load too.
    Write("scenes/bad.json", R"({"objects": [{"components": [{"type": "Nope"}]}]})");
    // The flag has to be cleared on the way out through the exception too, or objects made later
    // would wake as if a file were still loading.
    EXPECT_THROW(SceneLoader::LoadInto(engine.scene(), JsonDoc::Load(Assets::Path("scenes/bad.json"), "scenes/bad.json")),
                 AssetError);
    EXPECT_FALSE(engine.scene().loadingFile());
}

// Hostile nesting is refused at the place it goes too deep, before a loader can recurse into it.
TEST_F(AssetDir, DeepNestingIsRefusedWithItsPosition) {
    // Puts each object on its own line below the opening one, so the object at level k starts on
    // line k + 1, and the innermost {} makes n + 1 objects. Level 49, the first beyond 48, is
    // therefore at 50:1.
    auto nestedObjects = [](int n) {
        std::string s = "{\"objects\": [\n";
        for (int i = 0; i < n; ++i) s += "{\"name\": \"o\", \"children\": [\n";
        s += "{}";
        for (int i = 0; i < n; ++i) s += "]}";
        return s + "]}";
    };
    auto nestedValue = [](int n) {
        return "{\"objects\": [{\"components\": [{\"type\": \"Loaded\",\n \"steps\": " + std::string(std::size_t(n), '[') +
               std::string(std::size_t(n), ']') + "}]}]}";
    };
    // An object level costs two JSON levels, the object and its children array. With 60 of them
    // the depth is 2 + 2 × 60 + 1 = 123, below 128, so the limit of 48 objects is the one
    // reported; 5000 run into the JSON limit instead.
    struct Case {
        const char* name;
        std::string text;
        const char* expected;
    } cases[] = {
        {"objects", nestedObjects(60), "scenes/deep.json:50:1: objects nested deeper than 48 levels"},
        {"5000 objects", nestedObjects(5000), "nested deeper than 128 levels of arrays and objects"},
        {"value", nestedValue(20000), "scenes/deep.json:2:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("scenes/deep.json", c.text);
        Engine engine;
        try {
            SceneLoader::LoadInto(engine.scene(), JsonDoc::Load(Assets::Path("scenes/deep.json"), "scenes/deep.json"));
            FAIL() << "loaded";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
        EXPECT_TRUE(engine.scene().objects().empty());
    }
    // Just inside the limits loads.
    Write("scenes/deep.json", nestedObjects(47));
    Engine engine;
    SceneLoader::LoadInto(engine.scene(), JsonDoc::Load(Assets::Path("scenes/deep.json"), "scenes/deep.json"));
    // The 47 wrappers and the innermost {} make 48 levels, the deepest allowed. objects() counts
    // children as well as roots.
    EXPECT_EQ(engine.scene().objects().size(), 48u);
}

TEST(JsonDocTest, PositionsOfDeepAndEscapedPointers) {
    // In a pointer '/' separates the steps, so a '/' inside a key is written ~1 and a '~' is
    // written ~0: a/b becomes a~1b, and x~y becomes x~0y.
    JsonDoc d = JsonDoc::Parse("{\"a/b\": {\"x~y\": [1,\n  [2, 3]]}}", "f.json");
    EXPECT_EQ(d.Where("/a~1b/x~0y/1/0"), "f.json:2:5");  // where its token ends
    EXPECT_EQ(d.Where("/a~1b/x~0y/1/9"), "f.json:2:3");  // unknown: the nearest known parent
    EXPECT_EQ(d.Where("/nope"), "f.json:1:1");
    EXPECT_EQ(d.Where(""), "f.json:1:1");
}

TEST_F(AssetDir, BuildListRejectsDuplicateIndexAndMissingFile) {
    Write("scenes/m.json", R"({"objects": []})");
    Write("build.json", R"({"scenes": [{"index": 0, "name": "Menu", "file": "scenes/m.json"},
        {"index": 0, "name": "L1", "file": "scenes/m.json"}]})");
    Engine engine;
    // EXPECT_THROW checks just the type, so the inner try reads the message first and then throws
    // the same error on.
    EXPECT_THROW(
        {
            try {
                SceneManager::LoadBuildList();
            } catch (const AssetError& e) {
                EXPECT_NE(std::string(e.what()).find("build.json:2:"), std::string::npos) << e.what();
                EXPECT_NE(std::string(e.what()).find("duplicate index 0"), std::string::npos) << e.what();
                throw;
            }
        },
        AssetError);
    // Only the list is loaded here, so a missing scene file is reported at once and not when the
    // scene is first entered.
    Write("build.json", R"({"scenes": [{"index": 0, "name": "Menu", "file": "scenes/gone.json"}]})");
    EXPECT_THROW(SceneManager::LoadBuildList(), AssetError);
}

TEST_F(AssetDir, LoadSceneHappensAtEndOfFrameAndKeepsDontDestroyOnLoad) {
    Write("scenes/m.json", R"({"objects": [{"name": "MenuThing"}]})");
    Write("scenes/l.json", R"({"objects": [{"name": "LevelThing"}]})");
    Write("scenes/t.json", R"({"objects": []})");
    Write("build.json", R"({"scenes": [{"index": 0, "name": "Menu", "file": "scenes/m.json"},
        {"index": 1, "name": "Level 1", "file": "scenes/l.json"}],
        "named": [{"name": "Tutorial Scene", "file": "scenes/t.json"}]})");
    Engine engine;
    SceneManager::LoadBuildList();
    // Of the two indexed scenes just Level 1 counts, not the menu at index 0. The named scene does
    // not count either; it takes the next index, 2.
    EXPECT_EQ(SceneManager::StoryCount(), 1);
    EXPECT_EQ(SceneManager::Find("Tutorial Scene")->index, 2);
    EXPECT_FALSE(SceneManager::Find("Tutorial Scene")->story);
    // Takes effect without a frame, unlike LoadScene; MenuThing has to be there already for the
    // "not yet" check below.
    SceneManager::LoadNow(*SceneManager::Find(0));
    GameObject* keep = GameObject::Create("Keep");
    DontDestroyOnLoad(keep);
    SceneManager::LoadScene(1);
    EXPECT_TRUE(GameObject::Find("MenuThing"));  // not yet
    engine.Frame(1 / 60.f);
    EXPECT_FALSE(GameObject::Find("MenuThing"));
    EXPECT_TRUE(GameObject::Find("LevelThing"));
    EXPECT_TRUE(GameObject::Find("Keep"));
    EXPECT_EQ(SceneManager::ActiveBuildIndex(), 1);

    auto op = SceneManager::LoadSceneAsync("Tutorial Scene");
    // Set before the next frame runs, since the scene could otherwise become active at the end of
    // it.
    op->allowSceneActivation = false;
    for (int i = 0; i < 5; ++i) engine.Frame(1 / 60.f);
    EXPECT_FALSE(op->isDone);
    EXPECT_GT(op->progress, 0.5f);
    op->allowSceneActivation = true;
    engine.Frame(1 / 60.f);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::ActiveName(), "Tutorial Scene");
}

TEST_F(AssetDir, TwoComponentsOfOneTypeStayTwo) {
    Write("prefabs/One.json", R"({"name": "One", "components": [{"type": "Loaded", "count": 1}]})");
    // File entries pair with the prefab's components of the same type in order: the first Loaded
    // (5) overrides the prefab's count of 1, and the second (6) finds none left and is added.
    Write("scenes/two.json", R"({"objects": [
        {"name": "Plain", "components": [{"type": "Loaded", "count": 1}, {"type": "Loaded", "count": 2}]},
        {"prefab": "prefabs/One.json", "components": [{"type": "Loaded", "count": 5}, {"type": "Loaded", "count": 6}]}
    ]})");
    Engine engine;
    SceneLoader::LoadInto(engine.scene(), JsonDoc::Load(Assets::Path("scenes/two.json"), "scenes/two.json"));
    auto plain = GameObject::Find("Plain")->GetComponents<Loaded>();
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0]->count, 1);
    EXPECT_EQ(plain[1]->count, 2);
    auto inst = GameObject::Find("One")->GetComponents<Loaded>();
    ASSERT_EQ(inst.size(), 2u);  // the prefab's own, overridden, then one more
    EXPECT_EQ(inst[0]->count, 5);
    EXPECT_EQ(inst[1]->count, 6);
}

/*
 * Compares what worker threads hand out with what the same load gives on the calling thread. Small
 * tables first test two text scanners, which find the prefab names and animation paths that a JSON
 * text mentions. The fixture then writes assets to a temporary folder, passes a text to Scan and
 * collects results with Take or TakeAnim, which give each file once. Documents and errors are
 * mostly turned into strings, so one equality check covers success and failure. Later tests load
 * whole scenes and add a maker that builds objects from parsed animation files.
 */
#include "engine/core/Engine.h"
#include "engine/io/AssetPrefetch.h"
#include "engine/io/Assets.h"
#include "engine/io/SceneManager.h"

#include <gtest/gtest.h>

#include "TempAssetRoot.h"

#include <atomic>
#include <filesystem>
#include <fstream>

using namespace rs;
namespace fs = std::filesystem;

namespace {

// The scanner must tell keys from values in text that need not even parse: "prefab" counts only as
// a key followed by a string, and "@" only at the start of a string. A lone "@" still gives an
// entry, the empty name, while a name with a backslash or without a closing quote gives none.
TEST(PrefabNamesIn, FindsPrefabKeysAndReferencesOnly) {
    struct Case {
        const char* text;
        std::vector<std::string> names;
    } cases[] = {
        {R"({"prefab": "prefabs/A.json"})", {"prefabs/A.json"}},
        {"{\"prefab\"\n\t :  \"prefabs/A.json\", \"x\": \"@prefabs/B.json\"}", {"prefabs/A.json", "prefabs/B.json"}},
        {R"(["@prefabs/C.json", "@", "plain", "prefab"])", {"prefabs/C.json", ""}},
        {R"({"name": "prefab", "prefab": 3, "other": "prefabs/D.json"})", {}},  // not a key, not a string
        {R"({"prefab": "pre\"fab.json", "y": "@a\\b.json"})", {}},            // escapes are left to the loader
        {R"({"text": "say \"@x\" and \"prefab\": \"y\""})", {}},               // inside a string
        {R"({"prefab": "prefabs/Unterminated.json)", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(PrefabNamesIn(c.text), c.names) << c.text;
}

// The key picks the file ending, so "clip": "Crystal/Spin" with folder A becomes
// A/Crystal/Spin.clip.json. Names that are empty or absolute, or that hold "..", a doubled slash
// or a backslash, give no file.
TEST(AnimFilesIn, FindsAnimationKeysInsideTheFolderOnly) {
    struct Case {
        const char* text;
        std::vector<std::string> files;
    } cases[] = {
        {R"({"controller": "Hero", "clip": "Crystal/Spin", "timeline": "Cut1"})",
         {"A/Hero.controller.json", "A/Crystal/Spin.clip.json", "A/Cut1.timeline.json"}},
        {"{\"clip\"\n :\t\"UI/Pop\", \"prefab\": \"prefabs/X.json\", \"t\": \"@prefabs/Y.json\"}", {"A/UI/Pop.clip.json"}},
        {R"({"clip": "../secret", "timeline": "/etc/passwd", "controller": "a//b", "clip": "x\\y", "clip": ""})", {}},
        {R"({"clip": "a/../../b", "controller": 3, "name": "clip", "text": "say \"clip\": \"Z\""})", {}},
        {R"({"clip": "Unterminated)", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(AnimFilesIn(c.text, "A"), c.files) << c.text;
}

struct PrefetchDir : test::TempAssetRoot {
    // What loading the file on this thread gives: its root, or the error's text.
    std::string Direct(const std::string& rel) {
        // Errors carry the relative name passed as the second argument, so the tests can look for
        // "prefabs/Bad.json:2:2:" without knowing the temporary folder.
        try {
            return JsonDoc::Load(Assets::Path(rel), rel).root().dump();
        } catch (const AssetError& e) {
            return e.what();
        }
    }
    // The marker text cannot be mistaken for a document, because a dumped JSON string would have
    // quotes around it. A worker's error comes out of Take on this thread, so it is caught here
    // like a direct one.
    static std::string Taken(AssetPrefetch& p, const std::string& rel) {
        try {
            std::optional<JsonDoc> doc = p.Take(rel);
            return doc ? doc->root().dump() : "not queued";
        } catch (const AssetError& e) {
            return e.what();
        }
    }
};

// Whatever a worker finds, the taker gets exactly what its own load would have given.
TEST_F(PrefetchDir, TakesWhatALoadWouldGiveIncludingItsError) {
    // A names B with a prefab key and B names C with an "@" reference, so both ways of naming are
    // followed from file to file. C repeats a key and Bad has a bracket where a value belongs, so
    // both must come back as errors.
    Write("prefabs/A.json", R"({"name": "A", "children": [{"prefab": "prefabs/B.json"}]})");
    Write("prefabs/B.json", R"({"name": "B", "components": [{"type": "X", "t": "@prefabs/C.json"}]})");
    Write("prefabs/C.json", "{\"name\": \"C\",\n \"name\": \"again\"}");
    Write("prefabs/Bad.json", "{\"name\":\n ]");
    for (unsigned threads : {1u, 3u}) {
        SCOPED_TRACE(threads);
        AssetPrefetch p(dir.string(), {}, threads);
        EXPECT_EQ(p.threads(), threads);
        // Missing.json is never written, yet it has to be queued like the others: its open error
        // is what Take gives.
        p.Scan(R"({"objects": [{"prefab": "prefabs/A.json"}, {"prefab": "prefabs/Bad.json"},
                               {"prefab": "prefabs/Missing.json"}]})");
        // B and C are named only inside A and B: each is queued before the one naming it is parsed,
        // so by the time the loader asks for it (after building the one that names it) it is there.
        for (const char* rel : {"prefabs/A.json", "prefabs/B.json", "prefabs/C.json", "prefabs/Bad.json",
                                "prefabs/Missing.json"}) {
            ASSERT_NE(Taken(p, rel), "not queued") << rel;
            EXPECT_EQ(Taken(p, rel), "not queued") << rel;  // handed out once
        }
    }
    // And what it hands out is what a load on this thread gives, document or error.
    for (const char* rel : {"prefabs/A.json", "prefabs/B.json", "prefabs/C.json", "prefabs/Bad.json", "prefabs/Missing.json"}) {
        // Take gives a file once, so each comparison needs a prefetch of its own.
        AssetPrefetch p(dir.string(), {}, 2);
        p.Scan(std::string(R"({"prefab": ")") + rel + R"("})");
        EXPECT_EQ(Taken(p, rel), Direct(rel)) << rel;
    }
    // Pins the reference side, since two equal but wrong texts would pass above. In Bad.json the
    // stray bracket follows one space on the second line, hence 2:2.
    EXPECT_NE(Direct("prefabs/Bad.json").find("prefabs/Bad.json:2:2:"), std::string::npos);
    EXPECT_NE(Direct("prefabs/C.json").find("duplicate key 'name'"), std::string::npos);
    EXPECT_NE(Direct("prefabs/Missing.json").find("cannot open file"), std::string::npos);
}

TEST_F(PrefetchDir, QueuesNothingUnsafeKnownOrWithoutWorkers) {
    Write("prefabs/A.json", R"({"name": "A"})");
    fs::create_directories(dir / "inner");
    std::ofstream(dir / "secret.json") << "{}";
    const std::string scene = R"({"objects": [{"prefab": "prefabs/A.json"}, {"prefab": "../secret.json"},
                                             {"prefab": "/etc/passwd"}, {"prefab": "inner/../../secret.json"}]})";
    {
        // The root is the inner folder, so ../secret.json leads to the file just written, and
        // following it would hand out a document. A.json is kept out by the second argument; its
        // absence under this root would not do that, as missing prefabs are queued too.
        AssetPrefetch p(dir.string() + "/inner", {"prefabs/A.json"}, 2);
        p.Scan(scene);
        for (const char* rel : {"prefabs/A.json", "../secret.json", "/etc/passwd", "inner/../../secret.json"})
            EXPECT_EQ(Taken(p, rel), "not queued") << rel;
    }
    // Here A.json exists under the root and is not listed as known, so the worker count of 0 alone
    // keeps it out of the queue.
    AssetPrefetch none(dir.string(), {}, 0);
    none.Scan(scene);
    EXPECT_EQ(Taken(none, "prefabs/A.json"), "not queued");
}

// A large prefab is parsed in pieces by the workers (and the one waiting for it): still the same
// document, or the same error.
TEST_F(PrefetchDir, ALargePrefabInPiecesIsStillWhatALoadGives) {
    // Child i stands on line i + 2, as the header takes the first line. `odd` replaces child 41,
    // far from both ends of a text of about 50,000 characters.
    auto big = [](const std::string& odd) {
        std::string t = "{\"name\": \"UI\", \"children\": [\n";
        for (int i = 0; i < 80; ++i)
            t += std::string(i ? ",\n" : "") + (i == 41 ? odd : "{\"name\": \"C" + std::to_string(i) + "\", \"pad\": \"" + std::string(600, 'x') + "\"}");
        return t + "]}";
    };
    Write("prefabs/Big.json", big("{\"name\": \"ok\"}"));
    Write("prefabs/BigBad.json", big("{\"name\": \"bad\",}"));
    for (const char* rel : {"prefabs/Big.json", "prefabs/BigBad.json"}) {
        // Which thread parses which piece can change from run to run, so each file is tried three
        // times with a fresh prefetch.
        for (int round = 0; round < 3; ++round) {
            AssetPrefetch p(dir.string(), {}, 3);
            p.Scan(std::string(R"({"prefab": ")") + rel + R"("})");
            EXPECT_EQ(Taken(p, rel), Direct(rel)) << rel;
        }
    }
    EXPECT_NE(Direct("prefabs/BigBad.json").find("prefabs/BigBad.json:43:16:"), std::string::npos) << Direct("prefabs/BigBad.json");
}

// Dropping a prefetch with work still queued or running neither waits for all of it nor leaks.
TEST_F(PrefetchDir, EndsWithWorkLeft) {
    std::string scene = R"({"objects": [)";
    for (int i = 0; i < 200; ++i) {
        Write("prefabs/P" + std::to_string(i) + ".json", R"({"name": "P", "children": [{"name": "c"}]})");
        scene += (i ? ", " : "") + std::string(R"({"prefab": "prefabs/P)") + std::to_string(i) + R"(.json"})";
    }
    scene += "]}";
    AssetPrefetch p(dir.string(), {}, 2);
    // Only one of the 200 prefabs is taken before the prefetch goes out of scope, so its
    // destructor has to end the workers with files likely still queued; a hang at the end of this
    // test points there.
    p.Scan(scene);
    EXPECT_EQ(Taken(p, "prefabs/P7.json"), Direct("prefabs/P7.json"));
}

// A scene loaded with workers is the scene loaded without them, and so is its error.
TEST_F(PrefetchDir, SceneLoadsTheSameWithAndWithoutWorkers) {
    Write("prefabs/Unit.json", R"({"name": "Unit", "tag": "Enemy", "children": [{"prefab": "prefabs/Part.json", "name": "P"}]})");
    Write("prefabs/Part.json", R"({"name": "Part", "layer": 3, "position": [0, 2, 0]})");
    Write("prefabs/Broken.json", "{\"name\": \"B\",\n \"layer\": }");
    Write("scenes/ok.json", R"({"objects": [{"prefab": "prefabs/Unit.json", "name": "U1"},
                                            {"prefab": "prefabs/Unit.json", "name": "U2", "position": [1, 0, 0]},
                                            {"name": "Plain", "children": [{"prefab": "prefabs/Part.json"}]}]})");
    Write("scenes/bad.json", R"({"objects": [{"prefab": "prefabs/Unit.json"}, {"prefab": "prefabs/Broken.json"}]})");
    // Gives the scene as text, one line per object, or the error with the number of objects left.
    // That count holds failed loads to the same rule: workers must not change what remains in the
    // scene.
    auto load = [&](const std::string& file, unsigned threads) {
        Engine engine;
        // The worker count is set on Assets and not on the engine, so each load sets it first. 0
        // gives the plain load that the others are compared with.
        Assets::SetPrefetchThreads(threads);
        std::string out;
        try {
            SceneManager::LoadNow({1, "S", file, true});
        } catch (const AssetError& e) {
            return std::string(e.what()) + " / left: " + std::to_string(engine.scene().objects().size());
        }
        for (auto& go : engine.scene().objects()) {
            const Transform* parent = go->transform().parent();
            glm::vec3 p = go->transform().localPosition();
            out += go->name() + "<" + (parent ? parent->gameObject().name() : "") + " " + go->tag() + " " +
                   std::to_string(go->layer()) + " " + std::to_string(p.x) + "," + std::to_string(p.y) + "\n";
        }
        return out;
    };
    for (const char* file : {"scenes/ok.json", "scenes/bad.json"}) {
        std::string alone = load(file, 0);
        EXPECT_EQ(load(file, 3), alone) << file;
        EXPECT_EQ(load(file, 1), alone) << file;
    }
    // The error names both places, scene first: column 48 is just inside the second object, whose
    // prefab fails at 2:11 in its own file.
    EXPECT_NE(load("scenes/bad.json", 3).find("scenes/bad.json:1:48: prefabs/Broken.json:2:11:"), std::string::npos)
        << load("scenes/bad.json", 3);
    // P keeps layer 3 and y = 2 from Part.json. The position is local, so the [1, 0, 0] given to
    // its parent U2 must not show in it.
    EXPECT_NE(load("scenes/ok.json", 2).find("P<U2 Untagged 3 0.000000,2.000000"), std::string::npos)
        << load("scenes/ok.json", 2);
}

// Animation files named in a scene, its prefabs and a controller are parsed by the workers; each
// taken is exactly what loading it here gives, error and all, and nothing outside the folder,
// nothing known and nothing missing is queued.
TEST_F(PrefetchDir, AnimationFilesAreWhatALoadGives) {
    Write("prefabs/Unit.json", R"({"name": "U", "components": [{"type": "Animator", "controller": "Unit"}]})");
    Write("anims/Unit.controller.json", R"({"layers": [{"states": [{"name": "Run", "clip": "Unit/Run"},
                                                                    {"name": "Die", "clip": "Unit/Die"},
                                                                    {"name": "Gone", "clip": "Unit/Missing"}]}]})");
    Write("anims/Unit/Run.clip.json", "{\"length\": 1,\n \"curves\": [1, 2]}");
    Write("anims/Unit/Die.clip.json", "{\"length\": 1,\n \"curves\": [1,]}");
    Write("anims/Cut.timeline.json", "{\"tracks\": [\n}");
    Write("anims/Known.clip.json", "{}");
    // TakeAnim is asked by full path, ending included, while Take uses the name relative to the
    // root.
    const std::string anims = (dir / "anims").string() + "/";
    // Line numbers go into the text too, since a document that lost them on the way would still
    // dump the same JSON. Files without curves show 0 there.
    auto direct = [](const std::string& path) {
        try {
            JsonLineDoc d = JsonLineDoc::Load(path);
            return d.root().dump() + " lines " + std::to_string(d.Line(d.root())) + "," +
                   std::to_string(d.root().contains("curves") ? d.Line(d.root()["curves"]) : 0);
        } catch (const AssetError& e) {
            return std::string(e.what());
        }
    };
    // Has to build its text just as `direct` does, or equal documents would compare as different.
    auto taken = [](AssetPrefetch& p, const std::string& path) {
        try {
            std::optional<PrefetchedAnim> a = p.TakeAnim(path);
            if (!a) return std::string("not queued");
            const JsonLineDoc& d = a->doc;
            return d.root().dump() + " lines " + std::to_string(d.Line(d.root())) + "," +
                   std::to_string(d.root().contains("curves") ? d.Line(d.root()["curves"]) : 0);
        } catch (const AssetError& e) {
            return std::string(e.what());
        }
    };
    for (unsigned threads : {1u, 3u}) {
        SCOPED_TRACE(threads);
        // The fourth argument lists the animation files already known, in the full-path form that
        // TakeAnim uses.
        AssetPrefetch p(dir.string(), {}, threads, {anims + "Known.clip.json"});
        // "../anims/Unit/Run" would lead back to a file that exists, so its refusal below comes
        // from the name and not from a missing file.
        p.Scan(R"({"objects": [{"prefab": "prefabs/Unit.json"}, {"components": [{"type": "TimelinePlayer", "timeline": "Cut"},
                   {"type": "ClipPlayer", "clip": "Known"}, {"type": "ClipPlayer", "clip": "../anims/Unit/Run"}]}]})");
        // As a load does: the prefab naming the controller is taken before anything wakes.
        ASSERT_NE(Taken(p, "prefabs/Unit.json"), "not queued");
        // The controller is taken before its clips because they are named only in its text; asking
        // for a clip earlier could find nothing queued.
        for (const char* name : {"Unit.controller.json", "Unit/Run.clip.json", "Unit/Die.clip.json", "Cut.timeline.json"}) {
            std::string got = taken(p, anims + name);
            EXPECT_EQ(got, direct(anims + name)) << name;
            EXPECT_EQ(taken(p, anims + name), "not queued") << name;  // handed out once
        }
        // A missing animation file is left out of the queue, unlike a missing prefab, which is
        // queued and gives its error on Take.
        EXPECT_EQ(taken(p, anims + "Unit/Missing.clip.json"), "not queued");
        EXPECT_EQ(taken(p, anims + "Known.clip.json"), "not queued");
        EXPECT_EQ(taken(p, anims + "../anims/Unit/Run.clip.json"), "not queued");
    }
    EXPECT_NE(direct(anims + "Unit/Run.clip.json").find("lines 1,2"), std::string::npos) << direct(anims + "Unit/Run.clip.json");
    EXPECT_NE(direct(anims + "Unit/Die.clip.json").find("Die.clip.json:2:"), std::string::npos) << direct(anims + "Unit/Die.clip.json");
    EXPECT_NE(direct(anims + "Cut.timeline.json").find("Cut.timeline.json:2:"), std::string::npos) << direct(anims + "Cut.timeline.json");
    AssetPrefetch none(dir.string(), {}, 0);
    none.Scan(R"({"controller": "Unit"})");
    EXPECT_EQ(taken(none, anims + "Unit.controller.json"), "not queued");
}

// A maker's asset (or its error) comes with the file it was made from; the files it makes nothing
// of come as JSON alone, and the maker never sees a file that did not parse.
TEST_F(PrefetchDir, AnimationFilesComeWithWhatTheMakerMadeOfThem) {
    Write("anims/Unit.controller.json", R"({"layers": [{"states": [{"clip": "Unit/Run"}, {"clip": "Unit/Odd"}, {"clip": "Unit/Bad"}]}]})");
    Write("anims/Unit/Run.clip.json", R"({"length": 1})");
    Write("anims/Unit/Odd.clip.json", R"({"length": 2})");
    Write("anims/Unit/Bad.clip.json", "{\"length\": ");
    const std::string anims = (dir / "anims").string() + "/";
    // Atomic because the maker is called from the workers, and several may run at once.
    std::atomic<int> seenBad = 0;
    // The result is a pointer to const void, so the prefetch need not know the made type; whoever
    // takes it must cast back to exactly the type created here, const std::string.
    AnimMaker maker = [&](std::string_view kind, const std::string& name, const JsonLineDoc& doc) -> std::shared_ptr<const void> {
        if (name == "Unit/Bad") ++seenBad;
        if (kind != "clip") return nullptr;
        // Fail throws, so for Odd the return below is not reached and the exception is stored in
        // madeError.
        if (name == "Unit/Odd") doc.Fail(doc.root(), "odd");
        return std::make_shared<const std::string>(name + " " + doc.root().dump());
    };
    for (unsigned threads : {1u, 3u}) {
        SCOPED_TRACE(threads);
        AssetPrefetch p(dir.string(), {}, threads, {}, maker);
        p.Scan(R"({"controller": "Unit"})");
        std::optional<PrefetchedAnim> controller = p.TakeAnim(anims + "Unit.controller.json");
        ASSERT_TRUE(controller);
        EXPECT_FALSE(controller->made);
        EXPECT_FALSE(controller->madeError);
        std::optional<PrefetchedAnim> run = p.TakeAnim(anims + "Unit/Run.clip.json");
        ASSERT_TRUE(run && run->made);
        EXPECT_EQ(*std::static_pointer_cast<const std::string>(run->made), "Unit/Run {\"length\":1}");
        std::optional<PrefetchedAnim> odd = p.TakeAnim(anims + "Unit/Odd.clip.json");
        // The maker's error does not make TakeAnim throw: it is kept beside the result, and the
        // taker decides when to rethrow it.
        ASSERT_TRUE(odd && odd->madeError);
        EXPECT_FALSE(odd->made);
        try {
            std::rethrow_exception(odd->madeError);
        } catch (const AssetError& e) {
            EXPECT_EQ(std::string(e.what()), anims + "Unit/Odd.clip.json:1: odd");
        }
        // A file that does not parse has no document to hand over, so here TakeAnim itself throws.
        EXPECT_THROW(p.TakeAnim(anims + "Unit/Bad.clip.json"), AssetError);
    }
    EXPECT_EQ(seenBad, 0);
}

}  // namespace

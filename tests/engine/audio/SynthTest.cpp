/*
 * Checks that JSON sound recipes become clips with the right pitch, length, envelope and errors.
 * Make parses a recipe and validates it, but the samples are rendered on the first call to
 * samples(), and copies of a clip share that rendering. Length is known before rendering. The
 * later tests go through AudioClips, which finds recipes by name, caches the loaded clips and
 * rejects names that lead out of its folder.
 */
#include "engine/audio/AudioClips.h"
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace rs;

namespace {

AudioClip Make(const std::string& text) { return SynthesizeClip(JsonLineDoc::Parse(text, "r.json"), "r"); }

// Counts sign changes from one sample to the next, with 0 taken as positive. A sine crosses twice
// a cycle, so one second at 440 Hz gives about 880. The range is cut at the end of the clip.
int ZeroCrossings(const AudioClip& c, std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to && i < c.samples().size(); ++i)
        if ((c.samples()[i - 1] < 0) != (c.samples()[i] < 0)) ++n;
    return n;
}

std::string ErrorOf(const std::string& text) {
    try {
        Make(text);
    } catch (const AssetFileError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(Synth, NoteNames) {
    struct Row {
        const char* note;
        float hz;
    } rows[] = {{"A4", 440.f}, {"A3", 220.f}, {"C4", 261.63f}, {"C#4", 277.18f}, {"Db4", 277.18f},
                {"Bb2", 116.54f}, {"E1", 41.20f}, {"a5", 880.f}};
    for (auto& r : rows) EXPECT_NEAR(NoteFrequency(r.note), r.hz, 0.05f) << r.note;
    // A note that cannot be read gives a negative frequency and no exception, so callers have to
    // test the sign. A missing octave and a two-digit one are both refused.
    for (const char* bad : {"", "H4", "A", "A#", "C44", "x", "4A"}) EXPECT_LT(NoteFrequency(bad), 0) << bad;
}

TEST(Synth, SineHasItsPitchAndLength) {
    AudioClip c = Make(R"({"rate": 22050, "notes": [{"wave": "sine", "freq": 440, "dur": 1.0,
        "attack": 0, "decay": 0, "sustain": 1, "release": 0, "gain": 0.5}]})");
    EXPECT_EQ(c.sampleRate, 22050);
    EXPECT_NEAR(c.length(), 1.0f, 0.001f);
    EXPECT_NEAR(ZeroCrossings(c, 0, 22050), 880, 4);
    int peak = 0;
    for (auto s : c.samples()) peak = std::max(peak, std::abs(int(s)));
    EXPECT_NEAR(peak, 0.5 * 32767, 200);
}

TEST(Synth, PitchSweepFalls) {
    AudioClip c = Make(R"({"notes": [{"wave": "square", "freq": 2000, "to": 200, "dur": 0.5,
        "attack": 0, "decay": 0, "sustain": 1, "release": 0}]})");
    // Compares equal quarters, so the counts can be set against each other directly. The sweep
    // goes from 2000 to 200 Hz, and the factor of 3 leaves room for its shape.
    std::size_t q = c.samples().size() / 4;
    EXPECT_GT(ZeroCrossings(c, 0, q), 3 * ZeroCrossings(c, 3 * q, 4 * q));
}

TEST(Synth, EnvelopeDecaysToSilence) {
    AudioClip c = Make(R"({"notes": [{"wave": "noise", "dur": 0.1, "attack": 0.001, "decay": 0.05,
        "sustain": 0.2, "release": 0.2}]})");
    // The release comes after the note's duration: 0.1 + 0.2 = 0.3 s.
    EXPECT_NEAR(c.length(), 0.3f, 0.01f);
    auto energy = [&](std::size_t a, std::size_t b) {
        // Summed in double, because squares of 16-bit samples would soon overflow an int.
        double e = 0;
        for (std::size_t i = a; i < b; ++i) e += double(c.samples()[i]) * c.samples()[i];
        return e;
    };
    std::size_t n = c.samples().size();
    EXPECT_GT(energy(0, n / 10), 4 * energy(n / 2, n / 2 + n / 10));
    EXPECT_EQ(c.samples().back(), 0);
}

TEST(Synth, SameRecipeSameSamples) {
    const char* r = R"({"seed": 3, "notes": [{"wave": "noise", "dur": 0.05}]})";
    EXPECT_EQ(Make(r).samples(), Make(r).samples());
    // The seed alone differs, so it must be what drives the noise.
    EXPECT_NE(Make(r).samples(), Make(R"({"seed": 4, "notes": [{"wave": "noise", "dur": 0.05}]})").samples());
}

TEST(Synth, LoopingPatternLengthIsWholeSteps) {
    // 120 bpm, 4 steps a beat: a step is 0.125 s; 8 steps make one second.
    AudioClip c = Make(R"({"loop": true, "tempo": 120, "steps": 4, "tracks": [
        {"voice": {"wave": "sine", "release": 0.3}, "pattern": "C4 . E4 - G4+C5 . x ."}]})");
    EXPECT_TRUE(c.loop);
    // The 0.3 s release must not lengthen the clip, or the loop would drift off the beat.
    EXPECT_NEAR(c.length(), 1.0f, 0.001f);
    // The last note's release wraps round to the start, so the loop begins with sound.
    EXPECT_NE(c.samples()[10], 0);
}

TEST(Synth, BadRecipesNameTheLine) {
    struct Row {
        const char* text;
        const char* expected;
    } rows[] = {
        {"{\"notes\": [\n{\"wave\": \"sine\", \"freq\": 440},\n{\"wave\": \"sqare\", \"freq\": 1}]}",
         "r.json:3: \"wave\" should be one of"},
        {"{\"notes\": [\n{\"wave\": \"sine\",\n \"freq\": \"Q4\"}]}", "r.json:3: \"freq\": \"Q4\" is not a note"},
        {"{\"tracks\": [{\"voice\": {},\n \"pattern\": \"C4 . H2\"}]}", "r.json:2: \"H2\" in the pattern"},
        {"{\"notes\": []}", "r.json:1: the recipe makes no sound"},
        {"{\"notes\": [{\"dur\": 100}]}", "r.json:1: the recipe is 100.1 s long"},
        {"{\"notes\": [\n{\"dur\": -1}]}", "r.json:2: \"dur\" should be above 0"},
        {"{\"notes\": [{\"wave\": \"sine\", \"freq\": 0}]}", "\"freq\" should be above 0 Hz"},
    };
    // Searches anywhere in the message, unlike a prefix check, because the last row leaves out the
    // file and line.
    for (auto& r : rows) EXPECT_NE(ErrorOf(r.text).find(r.expected), std::string::npos) << ErrorOf(r.text);
}

TEST(Synth, EveryShippedRecipeBuilds) {
    // Empties the cache so that each first Load below builds its clip from the recipe.
    AudioClips::Clear();
    auto names = AudioClips::Names();
    // The named clip slots of a scene's sound list, the jingles and one music loop per setting.
    for (const char* n : {"CrystalCrush", "MineExplosion", "BulletHit", "Notification", "Button", "Star", "NoMoney",
                          "Teleport", "Coin", "Done", "Up", "HeroShoot", "HeroJump", "HeroFall", "HeroRun",
                          "AppearanceShield", "DisappearanceShield", "JetPack", "EnemyExplosion", "EnemyShoot",
                          "PlatformRun", "ElectroCrystal", "Win", "Lose", "MusicMeadow", "MusicDesert", "MusicSnow",
                          "MusicNight"})
        EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
    for (const auto& n : names) {
        AudioClipPtr c;
        EXPECT_NO_THROW(c = AudioClips::Load(n)) << n;
        ASSERT_TRUE(c) << n;
        EXPECT_GT(c->length(), 0.f) << n;
        // Compares pointers: the second Load has to return the same clip object, not an equal one.
        EXPECT_EQ(AudioClips::Load(n), c) << "cached";
        int peak = 0;
        for (auto s : c->samples()) peak = std::max(peak, std::abs(int(s)));
        // 1000 is about 3% of the 16-bit peak, enough to catch a recipe that builds but can hardly
        // be heard.
        EXPECT_GT(peak, 1000) << n << " is nearly silent";
    }
    for (const char* music : {"MusicMeadow", "MusicNight", "HeroRun"}) EXPECT_TRUE(AudioClips::Load(music)->loop);
}

TEST(Synth, SamplesAreRenderedOnceOnFirstUse) {
    const char* r = R"({"seed": 3, "notes": [{"wave": "noise", "freq": 300, "dur": 0.2, "cutoff": 2000}]})";
    AudioClip c = Make(r);
    EXPECT_FALSE(c.rendered());
    const float before = c.length();
    // The recipe sets no release, yet the clip is 0.05 s longer than its dur of 0.2. Reading the
    // length must not trigger the rendering.
    EXPECT_NEAR(before, 0.25f, 0.001f);
    // Copied before the first samples() call, so copy.rendered() turning true below proves that
    // the two share one rendering and not just a finished buffer.
    AudioClip copy = c;  // copies share the one rendering
    const auto& s = c.samples();
    EXPECT_TRUE(c.rendered());
    EXPECT_TRUE(copy.rendered());
    EXPECT_EQ(&copy.samples(), &s);
    EXPECT_EQ(s.size(), c.frames());
    EXPECT_EQ(c.length(), before);
    EXPECT_EQ(Make(r).samples(), s) << "the same recipe renders the same bytes";
}

TEST(Synth, BadRecipesFailAtLoadNotAtFirstPlay) {
    // ErrorOf never asks for samples, so an error seen here was raised while the recipe was being
    // read.
    EXPECT_NE(ErrorOf(R"({"notes": [{"wave": "sine", "freq": "Q9"}]})"), "");
}

TEST(Synth, ExplicitSamplesNeedNoRenderer) {
    AudioClip c;
    c.sampleRate = 1000;
    c.setSamples(std::vector<std::int16_t>(500, 7));
    EXPECT_TRUE(c.rendered());
    EXPECT_NEAR(c.length(), 0.5f, 1e-6f);
    EXPECT_EQ(c.samples().size(), 500u);
    // A clip without samples or renderer is valid and has length 0.
    AudioClip empty;
    EXPECT_TRUE(empty.samples().empty());
    EXPECT_EQ(empty.length(), 0.f);
}

TEST(Synth, ClipNamesStayInsideTheSoundsFolder) {
    EXPECT_THROW(AudioClips::Load("../build"), AssetFileError);
    EXPECT_THROW(AudioClips::Load("a/b"), AssetFileError);
    EXPECT_THROW(AudioClips::Load("NoSuchSound"), AssetFileError);
    // Get returns null where Load throws for the same missing name.
    EXPECT_EQ(AudioClips::Get("NoSuchSound"), nullptr);
}

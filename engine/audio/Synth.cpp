/*
 * Turns a JSON recipe into a clip in two phases. SynthesizeClip reads and checks the recipe at
 * once, flattening single notes and track patterns into one list of timed notes, each with its own
 * copy of the voice settings. It then hands the clip a renderer that owns that list and, when run,
 * has Render add each note into a float mix before converting it to 16-bit samples. One Noise
 * stream runs through the whole list, so note order affects the noise. Parsing counts on d.Fail to
 * throw, since the code after a failed check uses the value.
 */
#include "engine/audio/Synth.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <sstream>
#include <vector>

namespace rs {

// Counts from 1 and never hands out an id twice, even across threads; the OpenAL backend finds a
// clip's buffer by this id.
std::uint64_t NextAudioClipId() {
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}

namespace {

using json = nlohmann::json;
constexpr float kTwoPi = 6.28318530718f;
constexpr float kMaxLength = 60.f;  // seconds; longer recipes are a typo, not music

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct Voice {
    Wave wave = Wave::Sine;
    float freq = 440.f;
    float to = 0.f;  // pitch sweep target over the gate time; 0: none
    bool expCurve = true;
    float dur = 0.1f;  // gate time; the release follows it
    bool hasDur = false;
    float attack = 0.005f, decay = 0.05f, sustain = 0.7f, release = 0.05f;
    float gain = 0.5f;
    float duty = 0.5f;
    float cutoff = 0.f, cutoffTo = 0.f;  // low-pass (Hz); 0: off
    float vibRate = 0.f, vibDepth = 0.f;  // vibrato: Hz, fraction of the frequency
};

struct Note {
    Voice v;
    float at = 0.f;
};

// xorshift64*: a local stream, so building clips never disturbs the run's seeded random source.
struct Noise {
    // Must not be 0, since xorshift would then give 0 for ever.
    std::uint64_t s;
    float Next() {
        s ^= s >> 12, s ^= s << 25, s ^= s >> 27;
        std::uint64_t r = s * 2685821657736338717ull;
        // The top 24 bits fit a float exactly; dividing gives 0 up to but not including 1, which
        // is then stretched to -1 up to 1.
        return float(r >> 40) / float(1u << 24) * 2.f - 1.f;
    }
};

float ParseFreq(const JsonLineDoc& d, const json& v, const char* key) {
    if (v.is_number()) {
        if (v.get<float>() <= 0) d.Fail(v, fmt::format("\"{}\" should be above 0 Hz", key));
        return v.get<float>();
    }
    if (v.is_string()) {
        float f = NoteFrequency(v.get<std::string>());
        if (f < 0) d.Fail(v, fmt::format("\"{}\": \"{}\" is not a note (like \"A4\", \"C#3\")", key, v.get<std::string>()));
        return f;
    }
    d.Fail(v, fmt::format("\"{}\" should be a frequency or a note name", key));
}

Voice ParseVoice(const JsonLineDoc& d, const json& o, Voice v = {}) {
    if (!o.is_object()) d.Fail(o, "a note should be an object");
    if (const json* w = d.Find(o, "wave")) {
        static const std::pair<const char*, Wave> names[] = {
            {"sine", Wave::Sine}, {"square", Wave::Square}, {"saw", Wave::Saw},
            {"triangle", Wave::Triangle}, {"noise", Wave::Noise}};
        std::string s = w->is_string() ? w->get<std::string>() : "";
        auto it = std::find_if(std::begin(names), std::end(names), [&](auto& p) { return s == p.first; });
        if (it == std::end(names)) d.Fail(*w, "\"wave\" should be one of sine, square, saw, triangle, noise");
        v.wave = it->second;
        // Cleared before "freq" is read, so noise stays unpitched unless the recipe gives one;
        // Render then draws a new value each sample.
        if (v.wave == Wave::Noise) v.freq = 0;
    }
    if (const json* f = d.Find(o, "freq")) v.freq = ParseFreq(d, *f, "freq");
    if (const json* f = d.Find(o, "to")) v.to = ParseFreq(d, *f, "to");
    std::string curve = d.String(o, "curve", v.expCurve ? "exp" : "linear");
    if (curve != "exp" && curve != "linear") d.Fail(d.Require(o, "curve"), "\"curve\" should be \"exp\" or \"linear\"");
    v.expCurve = curve == "exp";
    if (d.Find(o, "dur")) {
        v.dur = d.Float(o, "dur");
        // Lets a track tell a given length from the default, which it replaces by the steps held.
        v.hasDur = true;
        if (v.dur <= 0) d.Fail(d.Require(o, "dur"), "\"dur\" should be above 0");
    }
    v.attack = d.Float(o, "attack", v.attack);
    v.decay = d.Float(o, "decay", v.decay);
    v.sustain = d.Float(o, "sustain", v.sustain);
    v.release = d.Float(o, "release", v.release);
    for (const char* k : {"attack", "decay", "sustain", "release"})
        if (d.Float(o, k, 0) < 0) d.Fail(d.Require(o, k), fmt::format("\"{}\" should not be negative", k));
    v.gain = d.Float(o, "gain", v.gain);
    v.duty = std::clamp(d.Float(o, "duty", v.duty), 0.01f, 0.99f);
    v.cutoff = d.Float(o, "cutoff", v.cutoff);
    v.cutoffTo = d.Float(o, "cutoffTo", v.cutoffTo);
    if (const json* vib = d.Find(o, "vibrato")) {
        v.vibRate = d.Float(*vib, "rate");
        v.vibDepth = d.Float(*vib, "depth");
    }
    if (v.wave != Wave::Noise && v.freq <= 0) d.Fail(o, "a tone needs \"freq\"");
    return v;
}

// Level at t seconds into the note: attack rises to 1, decay falls to sustain, and release fades
// out after dur. With the defaults, t = 0.03 is halfway through the decay and gives 0.85. The
// strict comparisons also skip an attack or decay of 0 before it could divide.
float Envelope(const Voice& v, float t) {
    auto gate = [&](float x) {
        if (x < v.attack) return x / v.attack;
        x -= v.attack;
        if (x < v.decay) return 1.f - (1.f - v.sustain) * x / v.decay;
        return v.sustain;
    };
    if (t < v.dur) return gate(t);
    if (v.release <= 0) return 0.f;
    // Fades from the level reached at the gate's end, not from sustain, so a gate shorter than the
    // attack makes no jump. With the defaults, t = 0.125 gives 0.7 * 0.5 = 0.35.
    return gate(v.dur) * std::max(0.f, 1.f - (t - v.dur) / v.release);
}

void Render(const Note& n, int rate, bool wrap, std::vector<float>& out, Noise& rng) {
    const Voice& v = n.v;
    const std::size_t total = out.size();
    if (total == 0) return;
    const std::size_t start = std::size_t(std::lround(n.at * float(rate)));
    const std::size_t count = std::size_t((v.dur + v.release) * float(rate));
    // One value is drawn for tones too, so adding any note before a noise note shifts the noise
    // that follows.
    float phase = 0.f, held = rng.Next(), lp1 = 0.f, lp2 = 0.f;
    for (std::size_t k = 0; k < count; ++k) {
        std::size_t idx = start + k;
        if (idx >= total) {
            if (!wrap) break;
            // Carries the tail round to the loop's start: in a 1000-sample clip, a 300-sample note
            // starting at 900 ends at sample 199.
            idx %= total;
        }
        float t = float(k) / float(rate);
        float u = std::min(t / v.dur, 1.f);
        float f = v.freq;
        // u stops at 1 when the gate ends, so the release holds the target pitch. Halfway from 400
        // to 100 Hz the exponential curve gives 200 Hz, the linear one 250.
        if (v.to > 0 && f > 0) f = v.expCurve ? f * std::pow(v.to / f, u) : f + (v.to - f) * u;
        if (v.vibRate > 0) f *= 1.f + v.vibDepth * std::sin(kTwoPi * v.vibRate * t);
        float prev = phase;
        // Phase is summed sample by sample, since computing it from f * t would make it jump while
        // a sweep or vibrato changes f.
        phase += f / float(rate);
        phase -= std::floor(phase);
        float x = 0.f;
        switch (v.wave) {
            case Wave::Sine: x = std::sin(kTwoPi * phase); break;
            case Wave::Square: x = phase < v.duty ? 1.f : -1.f; break;
            case Wave::Saw: x = 2.f * phase - 1.f; break;
            case Wave::Triangle: x = 1.f - 4.f * std::fabs(phase - 0.5f); break;
            case Wave::Noise:
                // A pitched noise holds each value for one period: low "freq" gives a rumble.
                if (f <= 0 || phase < prev) held = rng.Next();
                x = held;
                break;
        }
        if (v.cutoff > 0) {
            float fc = v.cutoffTo > 0 ? v.cutoff * std::pow(v.cutoffTo / v.cutoff, u) : v.cutoff;
            // Share of the gap to the input closed per sample: 1000 Hz at rate 22050 gives about
            // 0.25. Two such stages in a row cut the highs more steeply than one.
            float a = 1.f - std::exp(-kTwoPi * fc / float(rate));
            lp1 += a * (x - lp1);
            lp2 += a * (lp1 - lp2);
            x = lp2;
        }
        out[idx] += x * Envelope(v, t) * v.gain;
    }
}

}  // namespace

float NoteFrequency(const std::string& note) {
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A..G as semitones above C
    if (note.size() < 2) return -1;
    char l = char(std::toupper(static_cast<unsigned char>(note[0])));
    if (l < 'A' || l > 'G') return -1;
    int semi = base[l - 'A'];
    std::size_t i = 1;
    if (note[i] == '#') ++semi, ++i;
    else if (note[i] == 'b') --semi, ++i;
    if (i >= note.size()) return -1;
    int octave = 0;
    bool neg = note[i] == '-';
    if (neg) ++i;
    // Exactly one octave digit may remain, so "C10" and "C4x" are rejected.
    if (i >= note.size() || i + 1 < note.size() || !std::isdigit(static_cast<unsigned char>(note[i]))) return -1;
    octave = (note[i] - '0') * (neg ? -1 : 1);
    // Puts A4 at 69. "Bb2" gives 11 - 1 = 10, then 3 * 12 + 10 = 46, about 116.5 Hz; "Cb4" gives
    // 59, the same as B3.
    int midi = (octave + 1) * 12 + semi;
    return 440.f * std::pow(2.f, float(midi - 69) / 12.f);
}

AudioClip SynthesizeClip(const JsonLineDoc& d, const std::string& name) {
    const json& r = d.RootObject("a sound recipe");
    AudioClip clip;
    clip.name = name;
    clip.id = NextAudioClipId();
    clip.sampleRate = d.Int(r, "rate", 22050);
    if (clip.sampleRate < 8000 || clip.sampleRate > 48000) d.Fail(d.Require(r, "rate"), "\"rate\" should be 8000..48000");
    clip.loop = d.Bool(r, "loop", false);
    const float master = d.Float(r, "gain", 1.f);
    const float tempo = d.Float(r, "tempo", 120.f);
    const int steps = d.Int(r, "steps", 4);
    if (tempo <= 0 || steps <= 0) d.Fail(r, "\"tempo\" and \"steps\" should be above 0");
    // Seconds per step: the default 120 beats a minute and 4 steps a beat give 0.125.
    const float stepLen = 60.f / tempo / float(steps);

    std::vector<Note> notes;
    for (const json& n : d.Array(r, "notes")) {
        Note note{ParseVoice(d, n), d.Float(n, "at", 0.f)};
        if (note.at < 0) d.Fail(d.Require(n, "at"), "\"at\" should not be negative");
        notes.push_back(note);
    }
    float patternEnd = 0.f;
    for (const json& tr : d.Array(r, "tracks")) {
        Voice tmpl = ParseVoice(d, d.Object(tr, "voice"));
        const json& pat = d.Require(tr, "pattern");
        if (!pat.is_string()) d.Fail(pat, "\"pattern\" should be a string of steps");
        std::vector<std::string> tokens;
        std::istringstream ss(pat.get<std::string>());
        for (std::string t; ss >> t;) tokens.push_back(t);
        int repeat = d.Int(tr, "repeat", 1);
        for (int rep = 0; rep < std::max(repeat, 1); ++rep) {
            for (std::size_t i = 0; i < tokens.size(); ++i) {
                const std::string& t = tokens[i];
                if (t == "." || t == "-") continue;
                // Each "-" after a note extends it by a step, so "C2 - -" lasts 3 steps, 0.375 s
                // by default, unless the voice sets "dur". The hold stops at the pattern's end and
                // does not run into the next repeat.
                std::size_t held = 1;
                while (i + held < tokens.size() && tokens[i + held] == "-") ++held;
                float at = float(rep * tokens.size() + i) * stepLen;
                std::istringstream chord(t);
                for (std::string part; std::getline(chord, part, '+');) {
                    Note note{tmpl, at};
                    if (part != "x") {
                        note.v.freq = NoteFrequency(part);
                        if (note.v.freq < 0) d.Fail(pat, fmt::format("\"{}\" in the pattern is not a note, \".\", \"-\" or \"x\"", part));
                    }
                    if (!tmpl.hasDur) note.v.dur = float(held) * stepLen;
                    notes.push_back(note);
                }
            }
        }
        patternEnd = std::max(patternEnd, float(tokens.size() * std::size_t(std::max(repeat, 1))) * stepLen);
    }

    float length = d.Float(r, "length", 0.f);
    if (length <= 0) {
        // A loop with tracks ends on the step grid, leaving release tails to wrap; otherwise the
        // clip runs until the last note has faded.
        if (clip.loop && patternEnd > 0) length = patternEnd;
        for (const Note& n : notes)
            if (!clip.loop || patternEnd <= 0) length = std::max(length, n.at + n.v.dur + n.v.release);
    }
    if (length <= 0) d.Fail(r, "the recipe makes no sound: add \"notes\" or \"tracks\"");
    if (length > kMaxLength) d.Fail(r, fmt::format("the recipe is {:.1f} s long; at most {} s", length, kMaxLength));

    // The notes are checked now, so a bad recipe fails at load; the samples are rendered when
    // first needed.
    const std::size_t frames = std::size_t(length * float(clip.sampleRate));
    const std::uint64_t seed = std::uint64_t(d.Int(r, "seed", 1));
    // Owns or copies what it needs, because it can run after this function has returned; notes has
    // been moved from and must not be used below.
    clip.setRenderer(frames, [notes = std::move(notes), frames, seed, master, rate = clip.sampleRate, loop = clip.loop] {
        std::vector<float> mix(frames, 0.f);
        // The + 1 keeps seed 0 from giving a zero state.
        Noise rng{seed * 0x9E3779B97F4A7C15ull + 1};
        for (const Note& n : notes) Render(n, rate, loop, mix, rng);
        std::vector<std::int16_t> out(mix.size());
        // Notes add up freely, so the sum is clipped after the gain: 0.8 * 1.5 = 1.2 becomes 1,
        // sample 32767. Without the clamp it would not fit 16 bits.
        for (std::size_t i = 0; i < mix.size(); ++i)
            out[i] = std::int16_t(std::lround(std::clamp(mix[i] * master, -1.f, 1.f) * 32767.f));
        return out;
    });
    return clip;
}

}  // namespace rs

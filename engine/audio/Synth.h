#pragma once
// The sound synthesizer: builds a clip from a short JSON recipe.
//
// A recipe holds one-off notes and/or sequenced tracks; every note is an oscillator (sine,
// square, saw, triangle, noise) with an ADSR envelope, an optional pitch sweep, vibrato and a
// low-pass sweep. Tracks repeat a note template along a step pattern ("C2 . G1 x C3+E3+G3"),
// which is how the looping music is written. A looping recipe wraps note tails round to the
// start so the loop has no seam. Noise is seeded by the recipe, so a clip is the same every run.
#include "engine/audio/AudioClip.h"
#include "engine/io/JsonLineDoc.h"

#include <string>

namespace rs {

AudioClip SynthesizeClip(const JsonLineDoc& recipe, const std::string& name);  // throws AssetFileError

// Frequency in Hz of a note name such as "A4" (440), "C#3", "Bb2"; a negative value when the
// text is not a note.
float NoteFrequency(const std::string& note);

}  // namespace rs

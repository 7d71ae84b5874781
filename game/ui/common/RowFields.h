#pragma once
// Filling a list row's parts (its required fields).
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>

namespace rs::rows {

inline void SetText(Text& t, std::string s) { t.text = std::move(s); }
// Bars of a level without a requirement (0 kills asked) read full instead of NaN.
inline void SetBar(Slider& s, float v) { s.SetValue(std::isfinite(v) ? v : 1.f); }
inline float Ratio(int have, int want) { return want > 0 ? float(have) / float(want) : (have >= want ? 1.f : 0.f); }

}  // namespace rs::rows

#pragma once
// Filling a list row's optional parts: a row prefab may leave out any text, bar or marker.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>

namespace rs::rows {

inline void SetText(const Ref<Text>& t, std::string s) {
    if (Text* x = t.get()) x->text = std::move(s);
}
inline void Show(const Ref<GameObject>& g, bool on) {
    if (GameObject* x = g.get()) x->SetActive(on);
}
// Bars of a level without a requirement (0 kills asked) read full instead of NaN.
inline void SetBar(const Ref<Slider>& s, float v) {
    if (Slider* x = s.get()) x->SetValue(std::isfinite(v) ? v : 1.f);
}
inline float Ratio(int have, int want) { return want > 0 ? float(have) / float(want) : (have >= want ? 1.f : 0.f); }

}  // namespace rs::rows

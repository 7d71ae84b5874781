#pragma once
// Easing curves of the tween service: each maps linear progress t in [0, 1] to eased progress,
// with f(0) = 0 and f(1) = 1 exactly so a finished tween lands on its end value.
#include <cstdint>
#include <optional>
#include <string_view>

namespace rs {

enum class Ease : std::uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// The service's default, used wherever a caller does not choose one.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

float EaseValue(Ease ease, float t);

std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace rs

#pragma once
// Number texts of the menu screens.
#include "game/ui/common/ProgressText.h"

#include <optional>
#include <string>
#include <string_view>

namespace rs::menu {

std::string ValueText(int v);
// The shortest text that reads back as the same float: 1.5, 2, 0.35.
std::string ValueText(float v);
using rs::KiloText;
using rs::ProgressText;
// A whole number as a player types it: optional spaces and sign, digits, within 32 bits.
std::optional<int> ParseInt(std::string_view text);

}  // namespace rs::menu

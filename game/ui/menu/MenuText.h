#pragma once
// Number texts of the menu screens.
#include <optional>
#include <string>
#include <string_view>

namespace rs::menu {

std::string ValueText(int v);
// The shortest text that reads back as the same float: 1.5, 2, 0.35.
std::string ValueText(float v);
// A progress or goal figure: below 1000 as it is, else thousands to one decimal, halves to
// even, in the shortest form, with "K" (1.2K, 50K).
std::string KiloText(int n);
// "7/20", "1.2K/5K", "50K/50K".
std::string ProgressText(int shown, int goal);
// A whole number as a player types it: optional spaces and sign, digits, within 32 bits.
std::optional<int> ParseInt(std::string_view text);

}  // namespace rs::menu

#pragma once
// Progress figures of list rows, shared by the menu and the level's windows.
#include <string>

namespace rs {

// A progress or goal figure: below 1000 as it is, else thousands to one decimal, halves to
// even, in the shortest form, with "K" (1.2K, 50K).
std::string KiloText(int n);
// "7/20", "1.2K/5K", "50K/50K".
std::string ProgressText(int shown, int goal);

}  // namespace rs

/*
 * Turns numbers into text and typed text into numbers for the menu, reporting bad input as an
 * empty optional instead of an exception.
 */
#include "game/ui/menu/MenuText.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdlib>

namespace rs::menu {

std::string ValueText(int v) { return std::to_string(v); }

// The shortest text that reads back as the same float.
std::string ValueText(float v) { return fmt::format("{}", v); }


std::optional<int> ParseInt(std::string_view text) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    // std::from_chars accepts a minus but not a plus, so one plus is removed by hand: " +12 "
    // gives 12.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    int v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be used up, so "12a" is refused, as is a number too large for int.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

}  // namespace rs::menu

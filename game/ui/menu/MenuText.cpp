#include "game/ui/menu/MenuText.h"

#include <charconv>
#include <cstdlib>

namespace rs::menu {

std::string ValueText(int v) { return std::to_string(v); }

std::string ValueText(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string KiloText(int n) {
    // Tenths of a thousand, halves to even: 1250 -> 1.2K, 1350 -> 1.4K.
    long long a = std::llabs((long long)n), q = a / 100, r = a % 100;
    if (r > 50 || (r == 50 && q % 2 == 1)) ++q;
    std::string s = (n < 0 ? "-" : "") + std::to_string(q / 10);
    if (q % 10 != 0) s += "." + std::to_string(q % 10);
    return s + "K";
}

std::string ProgressText(int shown, int goal) {
    std::string progress = shown >= 1000 ? KiloText(shown) + "/" : std::to_string(shown) + "/";
    std::string target = goal < 1000 ? std::to_string(goal) : KiloText(goal);
    return progress + target;
}

std::optional<int> ParseInt(std::string_view text) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    int v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

}  // namespace rs::menu

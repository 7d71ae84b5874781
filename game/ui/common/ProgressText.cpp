/*
 * Formats progress figures, shortening those from 1000 up to thousands with a "K".
 */
#include "game/ui/common/ProgressText.h"

#include <cstdlib>

namespace rs {

std::string KiloText(int n) {
    // Tenths of a thousand, halves to even: 1250 -> 1.2K, 1350 -> 1.4K.
    long long a = std::llabs((long long)n), q = a / 100, r = a % 100;
    // 1250 gives q = 12 and r = 50; 12 is even, so it stays 1.2K, while 1251 has r = 51 and
    // becomes 1.3K.
    if (r > 50 || (r == 50 && q % 2 == 1)) ++q;
    std::string s = n < 0 ? "-" : "";
    s += std::to_string(q / 10);
    if (q % 10 != 0) {
        s += '.';
        s += std::to_string(q % 10);
    }
    s += 'K';
    return s;
}

std::string ProgressText(int shown, int goal) {
    std::string progress = shown >= 1000 ? KiloText(shown) + "/" : std::to_string(shown) + "/";
    std::string target = goal < 1000 ? std::to_string(goal) : KiloText(goal);
    return progress + target;
}

}  // namespace rs

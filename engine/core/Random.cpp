/*
 * Keeps one global generator state, which Seed() fills and NextU64() advances; Value() and both
 * Range() functions draw from NextU64().
 */
#include "engine/core/Random.h"

namespace rs::Random {
namespace {
// splitmix64 seeds xoshiro256**: small, fast and the same everywhere.
std::uint64_t s[4];
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
struct AutoSeed {
    // An all-zero state would yield zeros forever, so a default seed is set at static
    // initialisation.
    AutoSeed() { Seed(1); }
} autoSeed;
}  // namespace

void Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    for (auto& v : s) v = SplitMix(x);
}
std::uint64_t NextU64() {
    std::uint64_t r = Rotl(s[1] * 5, 7) * 9;
    std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return r;
}
// The top 24 bits fit a float exactly, so the largest result is 16777215/16777216, below 1.
float Value() { return float(NextU64() >> 40) * (1.0f / 16777216.0f); }
float Range(float min, float max) { return min + (max - min) * Value(); }
int Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened first, since the span of two ints can overflow int. For Range(3, 7) the span is 4,
    // and a draw of 10 gives 3 + 2 = 5.
    std::uint64_t span = std::uint64_t(std::int64_t(maxExclusive) - min);
    return int(std::int64_t(min) + std::int64_t(NextU64() % span));
}

}  // namespace rs::Random

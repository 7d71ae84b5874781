#pragma once
// The one seeded random source of a run (--seed), so a run is reproducible.
// Own distributions rather than <random>'s, whose results differ between standard libraries.
#include <cstdint>

namespace rs::Random {

void Seed(std::uint64_t seed);
std::uint64_t NextU64();
float Value();                     // [0, 1)
float Range(float min, float max); // [min, max)
int Range(int min, int maxExclusive);  // [min, max); returns min when the range is empty

}  // namespace rs::Random

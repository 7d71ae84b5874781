#pragma once
namespace rs {
// The sound a pickup plays when taken.
enum class SoundType : int { CrystalCrash = 0, Up = 1, Shield = 2 };
}  // namespace rs

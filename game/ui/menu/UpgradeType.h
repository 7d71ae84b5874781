#pragma once
// The four abilities a hero raises with crystals, in the order of the upgrade screen's tables.
namespace rs {

enum class UpgradeType { Lifes = 0, Damage = 1, Shield = 2, Rate = 3 };

}  // namespace rs

/*
 * Keeps the tag spellings in one place, so the code that sets a tag and the code that tests it
 * agree. Contact handlers pass these to CompareTag or compare them with an object's tag string.
 */
#pragma once
// The tag texts by which every contact is classified. Constants only.
namespace rs {

// These are plain character pointers: compare them through CompareTag or a std::string, since ==
// between two pointers compares addresses.
struct Tag {
    static constexpr const char* Untagged = "Untagged";
    static constexpr const char* Enemy = "Enemy";
    static constexpr const char* Bullet = "Bullet";
    static constexpr const char* BossBullet = "BossBullet";
    static constexpr const char* EnemyBullet = "EnemyBullet";
    static constexpr const char* Player = "Player";
    // The text differs from the constant's name; tagged objects must carry "JumpPlace".
    static constexpr const char* Jump = "JumpPlace";
    static constexpr const char* Dead = "Dead";
    static constexpr const char* StopSpot = "StopSpot";
    static constexpr const char* Laser = "Laser";
    static constexpr const char* EnmeyPart = "EnemyPart";
    static constexpr const char* Road = "Road";
    static constexpr const char* Crystal = "Crystal";
    static constexpr const char* ElectroCrystal = "ElectroCrystal";
    static constexpr const char* Heart = "Heart";
    static constexpr const char* Rate2X = "Rate2X";
    static constexpr const char* Shield = "Shield";
    static constexpr const char* Barrel = "Barrel";
    static constexpr const char* Mine = "Mine";
};

}  // namespace rs

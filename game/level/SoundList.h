#pragma once
// SoundList: the level's named sound clips. Each slot holds the name of a clip recipe under
// assets/sounds/; the defaults are the recipes of the same name, so a scene only sets the ones
// it changes.
#include "engine/audio/AudioClip.h"
#include "engine/reflect/Reflect.h"

#include <string>

namespace rs {

class SoundList : public Component {
    RS_COMPONENT(SoundList)
public:
    std::string CrystalCrush = "CrystalCrush";
    std::string MineExplosion = "MineExplosion";
    std::string BulletHit = "BulletHit";
    std::string Notification = "Notification";
    std::string Button = "Button";
    std::string Star = "Star";
    std::string NoMoney = "NoMoney";
    std::string Teleport = "Teleport";
    std::string Coin = "Coin";
    std::string Done = "Done";
    std::string Up = "Up";
    std::string HeroShoot = "HeroShoot";
    std::string HeroJump = "HeroJump";
    std::string HeroFall = "HeroFall";
    std::string HeroRun = "HeroRun";
    std::string AppearanceShield = "AppearanceShield";
    std::string DisappearanceShield = "DisappearanceShield";
    std::string JetPack = "JetPack";
    std::string EnemyExplosion = "EnemyExplosion";
    std::string EnemyShoot = "EnemyShoot";
    std::string PlatformRun = "PlatformRun";

    static void Reflect(TypeBuilder<SoundList>& t);

    // The clip of a slot's value; null (and one log line) when the recipe is missing.
    static AudioClipPtr Clip(const std::string& slot);
};

}  // namespace rs

#include "game/level/SoundList.h"

#include "engine/audio/AudioClips.h"

namespace rs {
RS_REGISTER(SoundList)

void SoundList::Reflect(TypeBuilder<SoundList>& t) {
    t.Field("CrystalCrush", &SoundList::CrystalCrush)
        .Field("MineExplosion", &SoundList::MineExplosion)
        .Field("BulletHit", &SoundList::BulletHit)
        .Field("Notification", &SoundList::Notification)
        .Field("Button", &SoundList::Button)
        .Field("Star", &SoundList::Star)
        .Field("NoMoney", &SoundList::NoMoney)
        .Field("Teleport", &SoundList::Teleport)
        .Field("Coin", &SoundList::Coin)
        .Field("Done", &SoundList::Done)
        .Field("Up", &SoundList::Up)
        .Field("HeroShoot", &SoundList::HeroShoot)
        .Field("HeroJump", &SoundList::HeroJump)
        .Field("HeroFall", &SoundList::HeroFall)
        .Field("HeroRun", &SoundList::HeroRun)
        .Field("AppearanceShield", &SoundList::AppearanceShield)
        .Field("DisappearanceShield", &SoundList::DisappearanceShield)
        .Field("JetPack", &SoundList::JetPack)
        .Field("EnemyExplosion", &SoundList::EnemyExplosion)
        .Field("EnemyShoot", &SoundList::EnemyShoot)
        .Field("PlatformRun", &SoundList::PlatformRun);
}

AudioClipPtr SoundList::Clip(const std::string& slot) { return slot.empty() ? nullptr : AudioClips::Get(slot); }

}  // namespace rs

/*
 * Exposes the sound slots to scene data and turns a slot's value into a clip. Callers read a slot
 * from the level's SoundList, then pass its text to the static Clip, which needs no instance and
 * so also accepts a literal name.
 */
#include "game/level/SoundList.h"

#include "engine/audio/AudioClips.h"

namespace rs {
RS_REGISTER(SoundList)

void SoundList::Reflect(TypeBuilder<SoundList>& t) {
    t.Field(RS_FIELD(CrystalCrush))
        .Field(RS_FIELD(MineExplosion))
        .Field(RS_FIELD(BulletHit))
        .Field(RS_FIELD(Notification))
        .Field(RS_FIELD(Button))
        .Field(RS_FIELD(Star))
        .Field(RS_FIELD(NoMoney))
        .Field(RS_FIELD(Teleport))
        .Field(RS_FIELD(Coin))
        .Field(RS_FIELD(Done))
        .Field(RS_FIELD(Up))
        .Field(RS_FIELD(HeroShoot))
        .Field(RS_FIELD(HeroJump))
        .Field(RS_FIELD(HeroFall))
        .Field(RS_FIELD(HeroRun))
        .Field(RS_FIELD(AppearanceShield))
        .Field(RS_FIELD(DisappearanceShield))
        .Field(RS_FIELD(JetPack))
        .Field(RS_FIELD(EnemyExplosion))
        .Field(RS_FIELD(EnemyShoot))
        .Field(RS_FIELD(PlatformRun));
}

// An empty slot gives null without asking AudioClips, so a scene can leave a sound out on purpose.
AudioClipPtr SoundList::Clip(const std::string& slot) { return slot.empty() ? nullptr : AudioClips::Get(slot); }

}  // namespace rs

/*
 * Ends a pickup once, either when the hero's solid collider touches it or when other code calls
 * PlayGetAnimation directly. Both routes share the _taken guard. The sound depends on the current
 * level and its audio objects, but the burst and the removal happen without them.
 */
#include "game/level/GetAnimation.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/AudioSourses.h"
#include "game/level/Level.h"
#include "game/level/SoundList.h"
#include "game/level/Tag.h"

namespace rs {
RS_REGISTER(GetAnimation)

void GetAnimation::Reflect(TypeBuilder<GetAnimation>& t) {
    t.Required(RS_FIELD(_particleSystem))
            .Enum(RS_FIELD(_soundType), {"CrystalCrash", "Up", "Shield"});
}

void GetAnimation::OnTriggerEnter(Collider& other) {
    // The hero's body, not its side or firing volumes.
    if (!other.gameObject().CompareTag(Tag::Player) || other.isTrigger()) return;
    PlayGetAnimation();
}

void GetAnimation::PlayGetAnimation() {
    if (_taken) return;  // two contacts in one step must not play it twice
    _taken = true;
    if (Level* level = Level::CurrentLevel.get()) {
        auto* sources = level->AudioSourses.get();
        auto* list = level->SoundList.get();
        if (sources && list) {
            // Stays null if no case matches or the chosen source is unset, and then the sound is
            // skipped.
            AudioSource* src = nullptr;
            std::string clip;
            switch (_soundType) {
                case SoundType::CrystalCrash: src = sources->SourceCrystal.get(), clip = list->CrystalCrush; break;
                case SoundType::Up: src = sources->SourseMine.get(), clip = list->Up; break;
                case SoundType::Shield: src = sources->SourseMine.get(), clip = list->AppearanceShield; break;
            }
            if (src) src->PlayOneShot(SoundList::Clip(clip));
        }
    }
    // Taken once, so the burst is still under this object.
    ParticleSystem& ps = *_particleSystem;
    // The burst has to leave this object before the Destroy below, or it would go too; it then
    // gets one second of its own.
    ps.transform().SetParent(nullptr, true);
    ps.Play();
    Destroy(&ps.gameObject(), 1.0f);
    Destroy(&gameObject());
}

}  // namespace rs

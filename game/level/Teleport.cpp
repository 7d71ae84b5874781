/*
 * Plays the sound first, then moves the entering object to the end point. With no end point set,
 * the sound still plays but nothing moves.
 */
#include "game/level/Teleport.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/Level.h"
#include "game/level/SoundList.h"

namespace rs {
RS_REGISTER(Teleport)

void Teleport::Reflect(TypeBuilder<Teleport>& t) {
    t.Field(RS_FIELD(_endPoint));
}

void Teleport::OnTriggerEnter(Collider& other) {
    if (auto* src = gameObject().GetComponent<AudioSource>()) {
        std::string clip = "Teleport";
        if (Level* level = Level::CurrentLevel.get(); level && level->SoundList) clip = level->SoundList->Teleport;
        src->PlayOneShot(SoundList::Clip(clip));
    }
    GameObject* end = _endPoint.get();
    if (!end) return;
    // A collider may belong to a child of a larger body, so the rigidbody's object is moved when
    // there is one, keeping the parts together.
    GameObject& who = other.attachedRigidbody() ? other.attachedRigidbody()->gameObject() : other.gameObject();
    who.transform().setPosition(end->transform().position());
}

}  // namespace rs

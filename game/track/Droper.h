#pragma once
// Droper: picks and spawns the item an exploding keg leaves behind — a fixed one, or one drawn
// by the items' chances. Across all droppers at most one item drops every 3 s (NotDrop); an item
// not picked up is removed after 10 s.
#include "engine/reflect/Reflect.h"

#include <string>
#include <vector>

namespace rs {

class Droper : public Component {
    RS_COMPONENT(Droper)
public:
    static constexpr float DROP_PAUSE = 3.0f;
    static constexpr float ITEM_LIFETIME = 10.0f;
    static inline bool NotDrop = false;

    std::vector<Ref<GameObject>> _dropItems;
    std::vector<float> _dropChanse;
    int _dropItemIndex = -1;

    static void Reflect(TypeBuilder<Droper>& t) {
        t.Field(RS_FIELD(_dropItems))
            .Field(RS_FIELD(_dropChanse))
            .Field(RS_FIELD(_dropItemIndex));
    }

    // The start-up check: the failure's message, or empty when the lists are sound.
    std::string Validate() const;
    // The index the chances give for a draw r in [0, 1).
    int ChooseIndex(float r) const;
    void DropItem();
    // The item of the last drop by this dropper (empty before one or once it is gone).
    GameObject* Dropped() const { return _dropped.get(); }

    void Start() override;
    void OnDisable() override;

private:
    void Drop(int index);
    Routine ClearNotDrop();

    Ref<GameObject> _dropped;
    bool _pauseRunning = false;
};

}  // namespace rs

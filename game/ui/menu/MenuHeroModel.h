#pragma once
// A hero shown on the menu stage. It borrows the look of the level's hero prefab (its body
// meshes only: nothing that moves, shoots or collides) so the shop shows the hero the player
// will run with; without the prefab the stand-in children of the scene stay.
#include "engine/reflect/Reflect.h"

#include <string>

namespace rs {

class MenuHeroModel : public Component {
    RS_COMPONENT(MenuHeroModel)
public:
    std::string _prefab;           // "prefabs/heroes/Hero0.json"
    std::string _bodyPath = "Model/Body";  // inside the prefab: the object whose children are the meshes
    float _breath = 0.015f;        // idle breathing, share of the height

    static void Reflect(TypeBuilder<MenuHeroModel>& t) {
        t.Field(RS_FIELD(_prefab)).Field(RS_FIELD(_bodyPath)).Field(RS_FIELD(_breath));
    }

    void Awake() override;
    void Start() override;
};

}  // namespace rs

#pragma once
// Scene and prefab files.
//
// A scene file is {"objects": [OBJECT...]}; a prefab file is one OBJECT. An OBJECT is
//   {"name": "Hero", "tag": "Player", "layer": 8, "active": true,
//    "position": [x,y,z], "rotation": [x,y,z] (Euler degrees) or [x,y,z,w], "scale": [x,y,z] or s,
//    "components": [{"type": "HeroMover", "enabled": true, "<field>": value, ...}],
//    "children": [OBJECT...]}
// or an instance of a prefab: {"prefab": "prefabs/Enemy.json", ...} where the other keys override
// the prefab's root (a listed component type that the prefab has gets its fields overridden,
// otherwise it is added) and "children" are added.
// References are object paths from a root of the same file ("Level/Hero", into prefab instances
// too), "." for the object itself, or "@prefabs/X.json" for a prefab asset.
// Every error names the file, line and column and what was expected.
#include "engine/core/Scene.h"
#include "engine/io/JsonDoc.h"

#include <string>
#include <vector>

namespace rs::SceneLoader {

// Adds the objects of a scene document to `scene` and wakes them. Throws AssetError; on error
// nothing of the file stays in the scene.
void LoadInto(Scene& scene, const JsonDoc& doc);
// Builds one object (a prefab document) in `scene`, not woken.
GameObject& BuildPrefab(Scene& scene, const JsonDoc& doc);

}  // namespace rs::SceneLoader

#pragma once
// Asset files: where they are, and the prefab cache. Asset paths are relative to the asset root
// ("prefabs/Crystal.json"); the root is the source tree's assets/ unless set otherwise.
#include "engine/core/GameObject.h"
#include "engine/io/JsonDoc.h"

#include <string>

namespace rs::Assets {

const std::string& Root();
void SetRoot(std::string dir);
std::string Path(const std::string& rel);  // absolute path of an asset
bool Exists(const std::string& rel);
// Rejects paths that climb out of the asset root ("../x") or are absolute.
bool IsSafeRelative(const std::string& rel);

// The root object of a prefab file, loaded once into the prefab store (never live).
// Throws AssetError.
GameObject& Prefab(const std::string& rel);
void ClearPrefabs();

}  // namespace rs::Assets

// libFuzzer driver for scene and prefab files: any text must load or fail with an AssetError
// naming its place, never crash, hang, overflow the stack or allocate beyond the file's size.
// Each input is loaded as a scene and as a prefab, in an engine of its own.
#include "engine/core/Engine.h"
#include "engine/io/JsonDoc.h"
#include "engine/io/SceneLoader.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    rs::JsonDoc doc;
    try {
        doc = rs::JsonDoc::Parse(text, "fuzz.json");
    } catch (const rs::AssetError&) {
        return 0;
    }
    rs::Engine engine;
    try {
        rs::SceneLoader::LoadInto(engine.scene(), doc);
    } catch (const rs::AssetError&) {
    }
    try {
        rs::SceneLoader::BuildPrefab(engine.prefabStore(), doc);
    } catch (const rs::AssetError&) {
    }
    return 0;
}

#pragma once
// FonChanger: recolours the background. Each call plays the next of its colour clips, which
// animate _newColor (and whatever else they key: the sky, the fog); while a change runs the
// colour is copied into the background material's "_TintColor" every frame. The road generator
// calls it once per season, skipping its first call; the menu calls it when the mode switches.
#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"

#include <string>
#include <vector>

namespace rs {

class ClipPlayer;

class FonChanger : public Component {
    RS_COMPONENT(FonChanger)
public:
    static constexpr const char* TINT_COLOR = "_TintColor";

    Color _newColor{1, 1, 1, 1};
    std::string _material;  // the background material, by name
    Ref<ClipPlayer> _animation;
    std::vector<std::string> _clips;  // clip names, in playing order
    float _timeChange = 2;

    static void Reflect(TypeBuilder<FonChanger>& t);

    void PlayNextAnimation(bool skipFirst);

    bool Playing() const { return _playingAnimation; }
    int ClipIndex() const { return _clipIndex; }
    Material* BackgroundMaterial() const { return _materialPtr.get(); }

    void Start() override;
    void Update() override;

private:
    Routine ChangeColor(std::string clip);

    MaterialPtr _materialPtr;
    int _clipIndex = 0;
    bool _playingAnimation = false;
    bool _firstIsPlaying = false;
};

}  // namespace rs

#pragma once
// The player's five settings; the store caches one record and keeps its values as preference keys.

namespace rs {

class SettingsData {
public:
    SettingsData(float levelSoundValue, float sensitivity, float soundValue, int quality, bool showFPS)
        : LevelSoundValue(levelSoundValue), Sensitivity(sensitivity), SoundValue(soundValue), Quality(quality),
          ShowFPS(showFPS) {}

    float LevelSoundValue;
    float Sensitivity;
    float SoundValue;
    int Quality;
    bool ShowFPS;

    friend bool operator==(const SettingsData&, const SettingsData&) = default;
};

}  // namespace rs

#pragma once
// A fresh install per test: empty data dir, fresh statics, a fresh engine. Relaunch() simulates a
// new process on the same data dir.
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/services/DataDir.h"
#include "../FreshGameFixture.h"
#include "engine/services/FileIO.h"
#include "engine/services/LengthPrefixed.h"
#include "engine/services/Prefs.h"
#include "game/GameStatics.h"
#include "game/data/PlayerData.h"
#include "game/data/Serializator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace rs::test {

class DataFixture : public FreshGameFixture {
protected:
    DataFixture() : FreshGameFixture(7) {}

    std::string File(const char* name) const { return dir + name; }
    bool Exists(const char* name) const { return std::filesystem::exists(File(name)); }
    void WriteRaw(const char* name, const std::vector<std::uint8_t>& bytes) { WriteFileAtomic(File(name), bytes); }

    std::vector<std::string> ErrorLog() const {
        if (!Exists(Serializator::FILE_NAME_ERROR_LOG)) return {};
        return lp::ReadAllRecords(ReadWholeFile(File(Serializator::FILE_NAME_ERROR_LOG)));
    }
    // Number of error-log entries reported with this location text.
    int LogCount(const std::string& text) const {
        int n = 0;
        for (auto& r : ErrorLog())
            if (r.find("\n TEXT: " + text + "\n") != std::string::npos) ++n;
        return n;
    }
};

}  // namespace rs::test

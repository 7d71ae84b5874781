// Save store costs: a player save (fourteen keys and two files) and store start-up on a fresh
// and on a full data dir. Goals: save under 5 ms, start-up under 10 ms.
#include "engine/core/Engine.h"
#include "engine/services/DataDir.h"
#include "engine/services/Prefs.h"
#include "game/GameStatics.h"
#include "game/data/PlayerData.h"
#include "game/data/Serializator.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

namespace {

// A fresh data dir and a fresh engine (the store's owner) on it; Relaunch() starts over on the
// same dir, as a new launch does.
struct TempDir {
    std::string dir = rs::DataDir::UseTempDir();
    std::unique_ptr<rs::Engine> engine = std::make_unique<rs::Engine>();
    void Relaunch() {
        engine.reset();
        rs::ResetStatics();
        engine = std::make_unique<rs::Engine>();
    }
    ~TempDir() {
        engine.reset();
        rs::ResetStatics();
        rs::DataDir::Reset();
        std::filesystem::remove_all(dir);
    }
};

void BM_PlayerDataSaveData(benchmark::State& state) {
    rs::ResetStatics();
    TempDir tmp;
    rs::PlayerData& p = rs::PlayerData::GetPlayerData();
    for (auto _ : state) {
        p.AddKill();
        p.SaveData();
    }
}
BENCHMARK(BM_PlayerDataSaveData)->Unit(benchmark::kMillisecond);

void BM_StoreStartUpFresh(benchmark::State& state) {
    for (auto _ : state) {
        rs::ResetStatics();
        TempDir tmp;  // made and removed outside the timed part
        auto start = std::chrono::steady_clock::now();
        rs::Serializator::Init();
        rs::Serializator::DeSerializeLevelsData();
        rs::PlayerData::GetPlayerData();
        benchmark::DoNotOptimize(rs::Serializator::DeSerializeHeroes());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_StoreStartUpFresh)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StoreStartUpFull(benchmark::State& state) {
    rs::ResetStatics();
    TempDir tmp;
    rs::Serializator::Init();
    for (int i = 1; i <= 40; ++i) rs::Serializator::SaveLevelData(rs::LevelData(9, 3, false, 9, 3, i));
    rs::Serializator::Serialize(rs::HeroData::InitialRoster(true));
    rs::PlayerData::GetPlayerData().SaveData();
    for (auto _ : state) {
        tmp.Relaunch();
        rs::Serializator::Init();
        rs::Serializator::DeSerializeLevelsData();
        rs::PlayerData::GetPlayerData();
        benchmark::DoNotOptimize(rs::Serializator::DeSerializeHeroes());
    }
}
BENCHMARK(BM_StoreStartUpFull)->Unit(benchmark::kMillisecond);

}  // namespace

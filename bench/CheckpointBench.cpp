// checkpoint: what a checkpoint costs the frame it is taken in (encoding on the main thread, the
// disk in the background) against a save that waits for the disk, on a player's profile.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "BenchFigure.h"
#include "data/BinaryDataStorage.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/io/BackgroundWriter.h"
#include "play/GameStageData.h"
#include "progression/LevelResult.h"
#include "scenes/SavedDataAssets.h"

namespace Bench {

namespace {

using Clock = std::chrono::steady_clock;
using Packs::DataManager::SavedRecord;
using Tolvaris::GameComponents::GameStageDataObject::GameStageData;
using Tolvaris::GameComponents::MapResultSavedObject::AllLevelResultData;

constexpr int kRuns = 31;  // each figure is the median of this many

// Every level won, a running game with a full board, and the settings and counters around them.
void FillProfile(Packs::DataManager::AbstractDataStorage& storage) {
    auto results = std::make_shared<AllLevelResultData>();
    for (int level = 0; level < 112; ++level) results->data.push_back({3, 1000 + level, level});
    storage.SetData("level_results", std::shared_ptr<SavedRecord>(results));
    auto stage = std::make_shared<GameStageData>();
    stage->levelIndex = 40;
    for (int i = 0; i < 120; ++i) stage->mapData.push_back({i % 9, i / 9, 1, 20 + i});
    storage.SetData("saved_game_stage", std::shared_ptr<SavedRecord>(stage));
    for (int i = 0; i < 200; ++i) storage.SetData("counter_" + std::to_string(i), int32_t{i});
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <class Action>
double Milliseconds(Action action) {
    const auto start = Clock::now();
    action();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}
}  // namespace

std::vector<BenchFigure> CheckpointBench() {
    const bool logWasOn = Platform::Log::IsEnabled();
    Platform::Log::SetEnabled(false);
    BrickVolley::RegisterSavedRecordTypes();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "brickvolley-checkpoint-bench";
    std::filesystem::create_directories(folder);
    const std::filesystem::path previous = Platform::Application::PersistentDataPath();
    Platform::Application::SetPersistentDataPath(folder);

    Packs::DataManager::BaseDataStorage::BinaryDataStorage storage;
    storage.fileName = "brickvolley.dat";
    FillProfile(storage);
    std::vector<double> inFrame, waiting;
    for (int run = 0; run < kRuns; ++run) {
        inFrame.push_back(Milliseconds([&] { storage.SaveDataSoon(true); }));
        Platform::BackgroundWriter::Flush();
        waiting.push_back(Milliseconds([&] { storage.SaveData(true); }));
    }

    if (!previous.empty()) Platform::Application::SetPersistentDataPath(previous);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    Platform::Log::SetEnabled(logWasOn);
    const double frame = Median(inFrame), sync = Median(waiting);
    return {{"checkpoint.frame_ms", frame, "ms"},
            {"checkpoint.waiting_save_ms", sync, "ms"},
            {"checkpoint.frame_share", frame / sync, "x"}};
}

}  // namespace Bench

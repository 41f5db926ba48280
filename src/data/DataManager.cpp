// Storage loads at creation; checkpoints at the end of a frame; forced saves on pause and at quit.
#include "data/DataManager.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/io/BackgroundWriter.h"
#include "platform/io/Prefs.h"

namespace Packs::DataManager {

namespace {
struct CheckpointRequests {
    bool now = false;   // save at the end of this frame
    bool turn = false;  // save once the turn interval allows
    std::vector<std::string> lastSaveProblems;
};

CheckpointRequests& Requests() {
    static CheckpointRequests requests;
    return requests;
}

// The player must hear about lost saving even with the debug log switched off.
void TellThePlayer(const std::string& problem) { std::fprintf(stderr, "brickvolley: %s\n", problem.c_str()); }
}  // namespace

void DataManager::RequestCheckpoint() { Requests().now = true; }
void DataManager::RequestTurnCheckpoint() { Requests().turn = true; }
const std::vector<std::string>& DataManager::LastSaveProblems() { return Requests().lastSaveProblems; }

void DataManager::Awake() {
    for (const auto& source : dataSources) {
        IDataStorage* storage = source.Value();
        if (!storage) break;  // the sources after an unresolved one are skipped
        storage->LoadData();
        if (const std::string problem = storage->SaveProblem(); !problem.empty()) TellThePlayer(problem);
    }
    callBackAfterLoadData.Invoke();
}

void DataManager::OnEnable() {
    // A desktop window closes without going to the background first.
    _quit = Platform::Connect(Platform::Application::OnQuit(), [this] { SaveAll(); });
}

void DataManager::OnDisable() { _quit.Reset(); }

void DataManager::LateUpdate() {
    CheckpointRequests& requests = Requests();
    const double now = Platform::Time::RealTime();
    const bool turnDue = requests.turn && now - _lastTurnCheckpoint >= turnCheckpointSeconds;
    if (!requests.now && !turnDue) return;
    if (requests.turn) _lastTurnCheckpoint = now;
    requests.now = false;
    requests.turn = false;
    Checkpoint();
}

void DataManager::OnApplicationPause(bool paused) {
    if (paused) SaveAll();
}

void DataManager::Checkpoint() {
    callBackBeforeSaveData.Invoke();
    // The day's keys (the daily missions' reset, the per-day counters) live in the preferences:
    // a kill must not bring back a reset that already ran.
    Platform::Prefs::SaveSoon();
    for (const auto& source : dataSources) {
        IDataStorage* storage = source.Value();
        if (!storage) return;
        storage->SaveDataSoon(true);
    }
}

bool DataManager::SaveAll() {
    callBackBeforeSaveData.Invoke();
    std::vector<std::string>& problems = Requests().lastSaveProblems;
    problems.clear();
    for (const auto& source : dataSources) {
        IDataStorage* storage = source.Value();
        if (!storage) {
            problems.push_back("a data storage could not be found; the ones after it were not saved");
            break;
        }
        storage->SaveData(true);
        std::string problem = storage->SaveProblem();
        // A bridge and its target report the same storage twice.
        if (!problem.empty() && std::find(problems.begin(), problems.end(), problem) == problems.end())
            problems.push_back(std::move(problem));
    }
    Platform::BackgroundWriter::Flush();
    return problems.empty();
}

}  // namespace Packs::DataManager

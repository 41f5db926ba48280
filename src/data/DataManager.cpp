// Storage loads at creation; forced saves on pause and at quit.
#include "data/DataManager.h"

#include "platform/core/Application.h"

namespace Packs::DataManager {

void DataManager::Awake() {
    for (const auto& source : dataSources) {
        IDataStorage* storage = source.Value();
        if (!storage) return;  // the sources after an unresolved one are skipped
        storage->LoadData();
    }
}

void DataManager::OnEnable() {
    // A desktop window closes without going to the background first.
    _quitToken = Platform::Application::OnQuit().Subscribe([this] { SaveAll(); });
}

void DataManager::OnDisable() { Platform::Application::OnQuit().Unsubscribe(_quitToken); }

void DataManager::OnApplicationPause(bool paused) {
    if (paused) SaveAll();
}

void DataManager::SaveAll() {
    callBackBeforeSaveData.Invoke();
    for (const auto& source : dataSources) {
        IDataStorage* storage = source.Value();
        if (!storage) return;
        storage->SaveData(true);
    }
}

}  // namespace Packs::DataManager

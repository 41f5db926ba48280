// Loads every storage when created; saves them all, forced, on pause and at quit.
#pragma once

#include <vector>

#include "data/IDataStorage.h"
#include "data/InterfaceObject.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Packs::DataManager {

class DataManager : public Platform::Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    // Raises callBackBeforeSaveData, then saves every source in order (forced).
    void SaveAll();

    Platform::BoundEvent<> callBackBeforeSaveData;                       // scenes store last values
    std::vector<InterfaceObject::InterfaceObject<IDataStorage>> dataSources;  // in load/save order

private:
    Platform::EventToken _quitToken = 0;  // the save at quit
};

}  // namespace Packs::DataManager

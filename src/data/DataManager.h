// Loads every storage when created; saves them all at checkpoints, on pause and at quit.
#pragma once

#include <string>
#include <vector>

#include "data/IDataStorage.h"
#include "data/InterfaceObject.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Packs::DataManager {

class DataManager : public Platform::Component {
public:
    // Progress the player must not lose (a level result, a purchase, a claim): every storage is
    // written at the end of this frame. Callable from anywhere, any time, also with no manager
    // alive (the next one to run picks it up). The disk work runs in the background.
    static void RequestCheckpoint();
    // A running game reached ready-to-shoot: saved like a checkpoint, but at most once every
    // turnCheckpointSeconds of real time; a request inside that time is saved when it is over.
    static void RequestTurnCheckpoint();
    // The problems of the last forced save (empty when it wrote everything), for the command line.
    static const std::vector<std::string>& LastSaveProblems();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    // Raises callBackBeforeSaveData, then saves every source in order, forced and at once. False
    // when a source could not be written (LastSaveProblems says why).
    bool SaveAll();
    // Raises callBackBeforeSaveData, then hands every source to the background writer (forced:
    // records changed in place do not mark their storage changed).
    void Checkpoint();

    Platform::BoundEvent<> callBackBeforeSaveData;                       // scenes store last values
    Platform::BoundEvent<> callBackAfterLoadData;                        // scenes check what was restored
    std::vector<InterfaceObject::InterfaceObject<IDataStorage>> dataSources;  // in load/save order
    float turnCheckpointSeconds = 3;  // the least real time between two turn checkpoints

private:
    Platform::ScopedConnection _quit;  // the save at quit
    double _lastTurnCheckpoint = -1e9;    // real time of the last turn checkpoint
};

}  // namespace Packs::DataManager

// A storage that forwards everything to the storage it is wired to.
#pragma once

#include "data/IDataStorage.h"
#include "data/InterfaceObject.h"
#include "platform/core/Asset.h"

namespace Packs::DataManager {

// Passes each storage call on to whatever storage target resolves to, looking it up again on every
// call, so rewiring target takes effect at once. When it cannot be resolved,
// InterfaceObject::Value logs an error and the call does nothing; Dict then gives null, which
// makes the inherited GetData return the caller's default.
class DataStorageBridge : public Platform::Asset, public IDataStorage {
public:
    void SaveData(bool forceSave) override {
        if (IDataStorage* t = target.Value()) t->SaveData(forceSave);
    }
    // Overridden because the inherited version would call SaveData here, and the target's own way
    // of saving later would never be used.
    void SaveDataSoon(bool forceSave) override {
        if (IDataStorage* t = target.Value()) t->SaveDataSoon(forceSave);
    }
    std::string SaveProblem() override {
        IDataStorage* t = target.Value();
        return t ? t->SaveProblem() : std::string();
    }
    void LoadData() override {
        if (IDataStorage* t = target.Value()) t->LoadData();
    }
    void DeleteAllData() override {
        if (IDataStorage* t = target.Value()) t->DeleteAllData();
    }
    void DeleteData(const std::string& key) override {
        if (IDataStorage* t = target.Value()) t->DeleteData(key);
    }
    void SetData(const std::string& key, DataValue value) override {
        if (IDataStorage* t = target.Value()) t->SetData(key, std::move(value));
    }
    BaseDataStorage::DataDict* Dict() override {
        IDataStorage* t = target.Value();
        return t ? t->Dict() : nullptr;
    }

    InterfaceObject::InterfaceObject<IDataStorage> target;  // the storage behind the bridge
};

}  // namespace Packs::DataManager

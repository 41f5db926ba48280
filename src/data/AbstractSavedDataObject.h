// A named persisted value: reads ask the storage, writes store and then announce the value.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <type_traits>

#include "data/DataValue.h"
#include "data/IDataStorage.h"
#include "data/InterfaceObject.h"
#include "platform/core/Asset.h"
#include "platform/core/Event.h"

namespace Packs::DataManager {

// The kind-independent face of every saved data object.
class IEventDataObject {
public:
    virtual ~IEventDataObject() = default;
    virtual std::string GetValueString() = 0;
    [[nodiscard]] virtual Platform::ScopedConnection SubscribeOnDataObjectChanged(std::function<void()> callback) = 0;
    virtual DataValue GetObjectValue() = 0;
};

// "True"/"False", plain numbers, text, or a record's type name.
std::string ValueText(const DataValue& value);

template <class T>
class AbstractSavedDataObject : public Platform::Asset, public IEventDataObject {
public:
    [[nodiscard]] Platform::ScopedConnection SubscribeOnDataObjectChanged(std::function<void()> callback) override {
        return Platform::Connect(OnDataObjectChanged, std::move(callback));
    }
    [[nodiscard]] Platform::ScopedConnection SubscribeOnDataChanged(std::function<void(T)> callback) {
        return Platform::Connect(OnDataChanged, std::move(callback));
    }

    DataValue GetObjectValue() override { return ToDataValue(Value()); }
    std::string GetValueString() override { return ValueText(GetObjectValue()); }

    // dataKey, or the asset's name when the key is empty.
    const std::string& DataKey() const { return dataKey.empty() ? Name() : dataKey; }

    // Nothing is cached: every read asks the storage (which remembers where the entry is, not
    // what it holds). Without a storage, the default.
    T Value() {
        IDataStorage* storage = sourceData.Value();
        return storage ? ReadFrom(*storage) : defaultValue;
    }
    // Stores, then raises OnDataChanged with the value, then OnDataObjectChanged; no comparison.
    void SetValue(T value) {
        IDataStorage* storage = sourceData.Value();
        if (!storage) return;
        storage->SetData(DataKey(), ToDataValue(value));
        OnDataChanged.Invoke(value);
        OnDataObjectChanged.Invoke();
    }

    InterfaceObject::InterfaceObject<IDataStorage> sourceData;  // the storage holding the value
    Platform::Event<> OnDataObjectChanged;                      // after every write
    Platform::Event<T> OnDataChanged;                           // after every write, with the value
    std::string dataKey;                                        // the entry's key; may be empty
    T defaultValue{};                                           // while the storage has no entry

protected:
    // One read of the entry; a value whose stored kind changed between builds reads older files here.
    virtual T ReadFrom(IDataStorage& storage) { return storage.GetData<T>(DataKey(), defaultValue, _lookup); }

    static DataValue ToDataValue(const T& value) {
        if constexpr (IsSharedRecord<T>::value) {
            return value ? DataValue(std::shared_ptr<SavedRecord>(value)) : DataValue(std::monostate{});
        } else {
            return DataValue(value);
        }
    }

private:
    BaseDataStorage::DataDict::Lookup _lookup;  // where the entry was at the last read
};

}  // namespace Packs::DataManager

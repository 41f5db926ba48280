// The in-memory dictionary of one storage: string keys (ordinal) to values of any kind.
#pragma once

#include <map>
#include <string>

#include "data/DataValue.h"
#include "platform/core/Log.h"

namespace Packs::DataManager::BaseDataStorage {

class IDataDict {
public:
    virtual ~IDataDict() = default;
    virtual void SetData(const std::string& key, DataValue value) = 0;
    virtual void DeleteData(const std::string& key) = 0;
};

class DataDict : public IDataDict {
public:
    // The stored value as T. Numbers and booleans must be stored as exactly T; a record or string
    // key holding an empty reference reads as empty. An absent key records the default (by
    // reference for records) and returns it. A value of another kind is a type mismatch: logged,
    // the default returned, the stored value kept.
    template <class T>
    T GetData(const std::string& dataKey, T defaultValue);

    void SetData(const std::string& key, DataValue value) override { _dict[key] = std::move(value); }
    void DeleteData(const std::string& key) override { _dict.erase(key); }

    bool Contains(const std::string& key) const { return _dict.contains(key); }
    const std::map<std::string, DataValue>& Entries() const { return _dict; }
    size_t Count() const { return _dict.size(); }

private:
    template <class T>
    static bool ReadAs(const DataValue& stored, T& out);

    std::map<std::string, DataValue> _dict;  // ordinal key order
};

template <class T>
bool DataDict::ReadAs(const DataValue& stored, T& out) {
    if constexpr (IsSharedRecord<T>::value) {
        if (std::holds_alternative<std::monostate>(stored)) {
            out = nullptr;
            return true;
        }
        const auto* record = std::get_if<std::shared_ptr<SavedRecord>>(&stored);
        if (!record) return false;
        if (!*record) {
            out = nullptr;
            return true;
        }
        out = std::dynamic_pointer_cast<typename T::element_type>(*record);
        return out != nullptr;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (std::holds_alternative<std::monostate>(stored)) {
            out.clear();
            return true;
        }
        const auto* text = std::get_if<std::string>(&stored);
        if (text) out = *text;
        return text != nullptr;
    } else {
        const auto* value = std::get_if<T>(&stored);
        if (value) out = *value;
        return value != nullptr;
    }
}

template <class T>
T DataDict::GetData(const std::string& dataKey, T defaultValue) {
    auto it = _dict.find(dataKey);
    if (it == _dict.end()) {
        if constexpr (IsSharedRecord<T>::value) {
            _dict.emplace(dataKey, defaultValue ? DataValue(std::shared_ptr<SavedRecord>(defaultValue))
                                                : DataValue(std::monostate{}));
        } else {
            _dict.emplace(dataKey, DataValue(defaultValue));
        }
        return defaultValue;
    }
    T out{};
    if (ReadAs(it->second, out)) return out;
    Platform::Log::Error("Type mismatch: '" + dataKey + "' holds " + KindName(it->second) + ", read as " +
                         KindNameOf<T>());
    return defaultValue;
}

}  // namespace Packs::DataManager::BaseDataStorage

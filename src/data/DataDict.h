// The in-memory dictionary of one storage: string keys (ordinal) to values of any kind.
#pragma once

#include <atomic>
#include <cstdint>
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
    using Entry = std::pair<const std::string, DataValue>;
    // Where a key was found last time, so that a value read every frame is not searched for by
    // its key every time. It holds while the dictionary is the same one and has lost no entry.
    struct Lookup {
        const DataDict* dict = nullptr;
        uint64_t generation = 0;
        const Entry* entry = nullptr;
    };

    DataDict() : _generation(NextGeneration()) {}
    DataDict(const DataDict& other) : _dict(other._dict), _generation(NextGeneration()) {}
    DataDict& operator=(const DataDict& other) {
        _dict = other._dict;
        _generation = NextGeneration();
        return *this;
    }

    // The stored value as T. Numbers and booleans must be stored as exactly T; a record or string
    // key holding an empty reference reads as empty. An absent key records the default (by
    // reference for records) and returns it. A value of another kind is a type mismatch: logged,
    // the default returned, the stored value kept.
    template <class T>
    T GetData(const std::string& dataKey, T defaultValue) {
        Lookup none;
        return GetData(dataKey, std::move(defaultValue), none);
    }
    // The same, starting from where the key was found last time and remembering it for the next.
    template <class T>
    T GetData(const std::string& dataKey, T defaultValue, Lookup& lookup);

    void SetData(const std::string& key, DataValue value) override { _dict[key] = std::move(value); }
    void DeleteData(const std::string& key) override {
        if (_dict.erase(key)) _generation = NextGeneration();
    }

    bool Contains(const std::string& key) const { return _dict.contains(key); }
    const std::map<std::string, DataValue>& Entries() const { return _dict; }
    size_t Count() const { return _dict.size(); }

private:
    template <class T>
    static bool ReadAs(const DataValue& stored, T& out);

    static uint64_t NextGeneration() {
        static std::atomic<uint64_t> last{0};
        return ++last;
    }

    std::map<std::string, DataValue> _dict;  // ordinal key order
    uint64_t _generation;                    // unique in the run; new whenever an entry goes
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
T DataDict::GetData(const std::string& dataKey, T defaultValue, Lookup& lookup) {
    const Entry* entry = nullptr;
    if (lookup.dict == this && lookup.generation == _generation && lookup.entry->first == dataKey) {
        entry = lookup.entry;
    } else if (auto it = _dict.find(dataKey); it != _dict.end()) {
        entry = &*it;
        lookup = {this, _generation, entry};
    }
    if (!entry) {
        if constexpr (IsSharedRecord<T>::value) {
            _dict.emplace(dataKey, defaultValue ? DataValue(std::shared_ptr<SavedRecord>(defaultValue))
                                                : DataValue(std::monostate{}));
        } else {
            _dict.emplace(dataKey, DataValue(defaultValue));
        }
        return defaultValue;
    }
    T out{};
    if (ReadAs(entry->second, out)) return out;
    Platform::Log::Error("Type mismatch: '" + dataKey + "' holds " + KindName(entry->second) + ", read as " +
                         KindNameOf<T>());
    return defaultValue;
}

}  // namespace Packs::DataManager::BaseDataStorage

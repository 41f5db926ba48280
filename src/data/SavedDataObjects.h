// The typed saved data objects: booleans, integers, floats, doubles, strings, colours.
#pragma once

#include <memory>
#include <string>

#include "data/AbstractSavedDataObject.h"
#include "data/SerializedColor.h"

namespace Packs::DataManager {

class SavedDataBoolObject : public AbstractSavedDataObject<bool> {
public:
    void InvertValue() { SetValue(!Value()); }
};

class SavedDataIntObject : public AbstractSavedDataObject<int32_t> {
public:
    // No overflow check; a negative amount subtracts.
    void AddInt(int32_t value) { SetValue(static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(Value()))); }
    // Shown one-based: a stored 0 reads "1".
    std::string GetValueString() override { return std::to_string(static_cast<int64_t>(Value()) + 1); }
};

class SavedDataFloatObject : public AbstractSavedDataObject<float> {};
class SavedDataDoubleObject : public AbstractSavedDataObject<double> {};
class SavedDataStringObject : public AbstractSavedDataObject<std::string> {};
class SavedDataColorObject : public AbstractSavedDataObject<std::shared_ptr<SerializedColor>> {};

}  // namespace Packs::DataManager

// Storages and saved values from their JSON description.
#include "scenes/SavedDataAssets.h"

#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "data/AbstractDataStorage.h"
#include "data/BinaryDataStorage.h"
#include "data/DataStorageBridge.h"
#include "data/JsonDataStorage.h"
#include "data/MoneyStoreObject.h"
#include "data/SavedDataObjects.h"
#include "platform/io/JsonFile.h"
#include "play/GameStageData.h"
#include "progression/MapResultSavedObject.h"
#include "services/NotificationDailySchedule.h"

namespace BrickVolley {

using nlohmann::json;
using namespace Packs::DataManager;

namespace {

// Storage classes by the name the configuration gives them.
std::unique_ptr<AbstractDataStorage> MakeStorage(const std::string& className) {
    // Turns the saved-data description into live objects: storages, bridges that point to them,
    // and values that know their storage and key. Classes are chosen by name, storages here and
    // values through the ValueMakers table. LoadSavedDataAssets works through the three lists in
    // that order, because each later entry finds its target by name in the registry. A faulty
    // entry adds a line to errors and is skipped, so the rest still loads. Ownership goes to the
    // registry, and callers get plain pointers to the storages.
    if (className == "JsonDataStorage") return std::make_unique<BaseDataStorage::JsonDataStorage>();
    if (className == "BinaryDataStorage") return std::make_unique<BaseDataStorage::BinaryDataStorage>();
    // LoadSavedDataAssets reports this null as an unknown class.
    return nullptr;
}

// Returns true when the entry has no default, leaving the one the object was constructed with;
// false means that error has been filled in.
template <class Saved, class Value>
bool ReadDefault(const json& entry, Saved& saved, std::string& error) {
    auto it = entry.find("default");
    if (it == entry.end()) return true;
    try {
        // Numbers convert between numeric kinds, so 2.7 read as int32_t becomes 2, while a text
        // where a number is expected throws and lands in the catch.
        saved.defaultValue = it->get<Value>();
        return true;
    } catch (const json::exception&) {
        error = "its default is not a " + KindNameOf<Value>();
        return false;
    }
}

using ValueMaker = std::function<std::unique_ptr<Platform::Object>(const json&, std::string&)>;

// Fixes the object class and its value type at compile time and hides both behind the common
// ValueMaker signature, so that the table can hold makers for different types.
template <class Saved, class Value>
ValueMaker PrimitiveMaker() {
    return [](const json& entry, std::string& error) -> std::unique_ptr<Platform::Object> {
        auto saved = std::make_unique<Saved>();
        // On failure the half-made object is destroyed here and the caller sees only null and the
        // error text.
        if (!ReadDefault<Saved, Value>(entry, *saved, error)) return nullptr;
        return saved;
    };
}

// The table is built on the first call and shared afterwards. Its keys are the class names the
// configuration may use. A new class needs an entry here, and if its value type is new, also a
// line in Wire.
const std::map<std::string, ValueMaker>& ValueMakers() {
    static const std::map<std::string, ValueMaker> makers{
        {"SavedDataBoolObject", PrimitiveMaker<SavedDataBoolObject, bool>()},
        {"SavedDataIntObject", PrimitiveMaker<SavedDataIntObject, int32_t>()},
        {"SavedDataFloatObject", PrimitiveMaker<SavedDataFloatObject, float>()},
        {"SavedDataDoubleObject", PrimitiveMaker<SavedDataDoubleObject, double>()},
        {"MoneyStoreObject", PrimitiveMaker<MoneyStoreObject, int32_t>()},
        {"SavedDataStringObject", PrimitiveMaker<SavedDataStringObject, std::string>()},
        {"SavedDataColorObject",
         [](const json& entry, std::string& error) -> std::unique_ptr<Platform::Object> {
             auto saved = std::make_unique<SavedDataColorObject>();
             auto it = entry.find("default");
             if (it != entry.end()) {
                 // Checked by hand because this maker does not go through ReadDefault; without it,
                 // get would throw out of the loader instead of reporting the entry.
                 if (!it->is_string()) {
                     error = "its default is not a colour text";
                     return nullptr;
                 }
                 // Every object gets a colour record of its own, so changing one default cannot
                 // alter another.
                 saved->defaultValue = std::make_shared<SerializedColor>(Platform::Color::FromHex(it->get<std::string>().c_str()));
             }
             return saved;
         }},
        {"MapResultSavedObject",
         [](const json&, std::string&) -> std::unique_ptr<Platform::Object> {
             return std::make_unique<Tolvaris::GameComponents::MapResultSavedObject::MapResultSavedObject>();
         }},
        {"GameStageDataObject",
         [](const json&, std::string&) -> std::unique_ptr<Platform::Object> {
             auto saved = std::make_unique<Tolvaris::GameComponents::GameStageDataObject::GameStageDataObject>();
             // Before anything is saved, the value must read as no saved game.
             saved->defaultValue = std::make_shared<Tolvaris::GameComponents::GameStageDataObject::GameStageData>();
             return saved;
         }},
    };
    return makers;
}

// A missing field and one that is not text both read as empty, which lets the loader test for
// emptiness alone.
std::string Text(const json& entry, const char* field) {
    auto it = entry.find(field);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Wires sourceData and dataKey, whatever the value's kind.
template <class T>
bool WireAs(Platform::Object& object, Platform::Object* storage, const std::string& key) {
    // The cast succeeds only when the object's value type is exactly T, which is how Wire finds
    // out the type of an object it knows only by its base.
    auto* saved = dynamic_cast<AbstractSavedDataObject<T>*>(&object);
    if (!saved) return false;
    saved->sourceData.objTarget = storage;
    saved->dataKey = key;
    return true;
}

// The || chain stops at the first type that fits. A value type without a line here would be left
// with neither sourceData nor dataKey.
void Wire(Platform::Object& object, Platform::Object* storage, const std::string& key) {
    WireAs<bool>(object, storage, key) || WireAs<int32_t>(object, storage, key) ||
        WireAs<float>(object, storage, key) || WireAs<double>(object, storage, key) ||
        WireAs<std::string>(object, storage, key) ||
        WireAs<std::shared_ptr<SerializedColor>>(object, storage, key) ||
        WireAs<std::shared_ptr<Tolvaris::GameComponents::MapResultSavedObject::AllLevelResultData>>(object, storage, key) ||
        WireAs<std::shared_ptr<Tolvaris::GameComponents::GameStageDataObject::GameStageData>>(object, storage, key);
}

}  // namespace

// Covers more than the table above: the notification schedule's records are registered too,
// although no maker here creates that object.
void RegisterSavedRecordTypes() {
    SavedRecordTypes::Register<SerializedColor>();
    Tolvaris::GameComponents::MapResultSavedObject::MapResultSavedObject::RegisterSavedTypes();
    Tolvaris::GameComponents::GameStageDataObject::GameStageDataObject::RegisterSavedTypes();
    Packs::NotificationManager::NotificationDailySchedule::RegisterSavedTypes();
}

std::vector<Platform::Object*> LoadSavedDataAssets(const std::filesystem::path& file, Platform::AssetRegistry& registry,
                                                   std::vector<std::string>& errors) {
    std::vector<Platform::Object*> storages;
    std::string error;
    const std::optional<json> read = Platform::ReadJsonObject(file, error);
    if (!read) {
        // Without a readable file there is nothing to go through, so the result is empty and
        // errors holds the single reason.
        errors.push_back(error);
        return storages;
    }
    const json& root = *read;
    // The test with contains has to come first, since operator[] on a constant json must not be
    // given a missing key. A missing list or one of the wrong type becomes an empty array, so its
    // loop does nothing.
    auto list = [&root](const char* name) { return root.contains(name) && root[name].is_array() ? root[name] : json::array(); };

    for (const json& entry : list("storages")) {
        const std::string name = Text(entry, "name");
        std::unique_ptr<AbstractDataStorage> storage = MakeStorage(Text(entry, "class"));
        if (name.empty() || !storage) {
            errors.push_back(file.string() + ": storage '" + name + "' has an unknown class '" + Text(entry, "class") + "'");
            continue;
        }
        storage->fileName = Text(entry, "fileName");
        // The name may not contain a folder: progress.dat passes, saves/progress.dat is refused.
        if (storage->fileName.empty() || storage->fileName.find('/') != std::string::npos) {
            errors.push_back(file.string() + ": storage '" + name + "' needs a plain file name");
            continue;
        }
        // The registry takes ownership, so the pointers in storages are good only as long as it
        // keeps the objects.
        storages.push_back(&registry.AddObject(name, std::move(storage)));
    }
    for (const json& entry : list("bridges")) {
        const std::string name = Text(entry, "name");
        // Looks among everything registered so far, so a bridge may also point to an earlier
        // bridge in the file, but not to a later one.
        Platform::Object* target = registry.Find<Platform::Object>(Text(entry, "target"));
        if (name.empty() || !target) {
            errors.push_back(file.string() + ": bridge '" + name + "' has no target storage");
            continue;
        }
        registry.Add<DataStorageBridge>(name).target.objTarget = target;
    }
    for (const json& entry : list("values")) {
        const std::string name = Text(entry, "name");
        auto maker = ValueMakers().find(Text(entry, "class"));
        Platform::Object* storage = registry.Find<Platform::Object>(Text(entry, "storage"));
        // dynamic_cast turns null into null, so this one test covers both a storage name that was
        // not found and an object that is not a storage.
        if (name.empty() || maker == ValueMakers().end() || !dynamic_cast<IDataStorage*>(storage)) {
            errors.push_back(file.string() + ": value '" + name + "' needs a known class and a storage");
            continue;
        }
        std::string error;
        std::unique_ptr<Platform::Object> value = maker->second(entry, error);
        if (!value) {
            errors.push_back(file.string() + ": value '" + name + "': " + error);
            continue;
        }
        // The value has been moved from at this point, so the wiring has to go through the
        // reference the registry returns.
        Platform::Object& added = registry.AddObject(name, std::move(value));
        Wire(added, storage, Text(entry, "key"));
    }
    return storages;
}

}  // namespace BrickVolley

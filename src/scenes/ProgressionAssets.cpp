// Reading the mission list and the ball themes, and wiring them to their saved values.
#include "scenes/ProgressionAssets.h"

#include <set>

#include "data/IDataStorage.h"
#include "platform/io/JsonFile.h"
#include "scenes/BallThemeLook.h"

namespace BrickVolley {

using Packs::Mission::MissionItem;
using Packs::Mission::MissionType;
using Tolvaris::GameComponents::BallThemeManager::BallTheme;

namespace {
// Tries the values 0 to 9 in turn and compares names, so a "type" in the mission file must be
// spelled exactly as MissionTypeName gives it. A type numbered above 9 is not found unless the
// bound is raised too.
std::optional<MissionType> MissionTypeNamed(const std::string& name) {
    for (int i = 0; i <= 9; ++i) {
        const auto type = static_cast<MissionType>(i);
        if (Packs::Mission::MissionTypeName(type) == name) return type;
    }
    return std::nullopt;
}

// Accepts '#' and six hex digits in either case: "#1A2b3C" passes, "#FFF" fails on its length of
// 4. The null json that stands in for an absent key is no string, so it gives nullopt too.
std::optional<Platform::Color> ColorOf(const nlohmann::json& value) {
    if (!value.is_string()) return std::nullopt;
    const std::string text = value.get<std::string>();
    // The search starts at index 1 because the '#' itself is not in the hex set.
    if (text.size() != 7 || text[0] != '#' || text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        return std::nullopt;
    return Platform::Color::FromHex(text.c_str());
}

// A number written as 5.0 fails, since it is not stored as an integer. The upper bound fits an
// int, so the later get<int>() calls on accepted values lose nothing.
bool IsCount(const nlohmann::json& value, int least) {
    return value.is_number_integer() && value.get<int64_t>() >= least && value.get<int64_t>() <= 100000000;
}
}  // namespace

ProgressionAssets::ProgressionAssets(const std::filesystem::path& configFolder, Platform::AssetRegistry& registry,
                                     std::vector<std::string>& errors) {
    _analytics.SetName("AnalyticController");
    _analytics.recordingOn = registry.Find<Packs::DataManager::SavedDataBoolObject>("AnalyticsOn");
    if (!_analytics.recordingOn) errors.push_back("saved value 'AnalyticsOn' is missing");
    _themes.SetName("BallThemeManager");
    _ballSprites.SetName("BallSpriteConfig");
    // Points at a member of this same object, so a copy would keep pointing into the original; the
    // header deletes copying.
    _ballSprites.ballThemeManager = &_themes;
    LoadThemes(configFolder / "themes.json", registry, errors);
    LoadMissions(configFolder / "missions.json", registry, errors);
}

// Without a usable file, storage or list this returns early, with no themes and no default set. A
// bad entry only adds an error and is skipped.
void ProgressionAssets::LoadThemes(const std::filesystem::path& file, Platform::AssetRegistry& registry,
                                   std::vector<std::string>& errors) {
    std::string error;
    const std::optional<nlohmann::json> root = Platform::ReadJsonObject(file, error);
    if (!root) {
        errors.push_back(error);
        return;
    }
    const std::string where = file.filename().string() + ": ";
    const nlohmann::json& storageName = (*root)["storage"];
    Platform::Object* storage = storageName.is_string() ? registry.Find<Platform::Object>(storageName.get<std::string>()) : nullptr;
    // A dynamic_cast of null gives null, so this one test covers a name that is no string, one the
    // registry lacks and an object that is no storage.
    if (!dynamic_cast<Packs::DataManager::IDataStorage*>(storage)) {
        errors.push_back(where + "\"storage\" names no storage");
        return;
    }
    _themes.dataStore.objTarget = storage;
    const nlohmann::json& list = (*root)["themes"];
    if (!list.is_array() || list.empty()) {
        errors.push_back(where + "no \"themes\" list");
        return;
    }
    std::set<std::string> ids;
    for (const nlohmann::json& entry : list) {
        // The is_object checks matter because json's value() throws on anything else. For such an
        // entry the id stays empty, and the condition below stops at id.empty() before it reaches
        // its own entry.value calls.
        const std::string id = entry.is_object() ? entry.value("id", "") : "";
        const std::optional<BallPattern> pattern = entry.is_object() ? BallThemeLook::PatternNamed(entry.value("pattern", "")) : std::nullopt;
        const auto base = entry.is_object() ? ColorOf(entry.value("base", nlohmann::json())) : std::nullopt;
        const auto detail = entry.is_object() ? ColorOf(entry.value("detail", nlohmann::json())) : std::nullopt;
        const auto rim = entry.is_object() ? ColorOf(entry.value("rim", nlohmann::json())) : std::nullopt;
        // A theme's id is a key of the data storage: it must not be a saved value's key or name.
        if (id.empty() || id == Tolvaris::GameComponents::BallThemeManager::BallThemeManager::kCurrentBallThemeKey ||
            ids.count(id) || registry.Contains(id) || !pattern || !base || !detail || !rim ||
            !entry.value("label", nlohmann::json()).is_string() || !entry.value("labelKey", nlohmann::json()).is_string() || !IsCount(entry.value("price", nlohmann::json()), 0) ||
            !IsCount(entry.value("oldPrice", nlohmann::json()), 0)) {
            errors.push_back(where + "theme " + std::to_string(_themeList.size() + 1) +
                             " needs a new id, a label and its labelKey, a price, an oldPrice, a known pattern and #RRGGBB base, detail and rim");
            continue;
        }
        // Added only once the entry has passed, so a rejected entry does not use up its id. Of two
        // valid entries with one id, the first is kept.
        ids.insert(id);
        const BallThemeLook look{*pattern, *base, *detail, *rim};
        auto theme = std::make_unique<BallTheme>();
        theme->SetName(id);
        theme->label = entry["label"].get<std::string>();
        theme->currentPrice = entry["price"].get<int>();
        theme->oldPrice = entry["oldPrice"].get<int>();
        // The sprites are held by unique_ptr, so the raw pointers given to the theme stay good
        // when the vector grows.
        _sprites.push_back(look.MakeSprite("Ball" + id, false));
        theme->normalSprite = _sprites.back().get();
        _sprites.push_back(look.MakeSprite("Ball" + id + "Special", true));
        theme->specialSprite = _sprites.back().get();
        // Pushed once per accepted theme, like _themeList, so that index i means the same theme in
        // both; UseTexts relies on it.
        _labelKeys.push_back(entry["labelKey"].get<std::string>());
        // The raw pointer must be taken before the move on the next line, which leaves theme null;
        // the BallTheme itself stays at its address.
        _themes.themes.push_back(theme.get());
        _themeList.push_back(std::move(theme));
    }
    const std::string defaultId = root->value("default", "");
    for (BallTheme* theme : _themes.themes) {
        if (theme->Id() == defaultId) _themes.defaultTheme = theme;
    }
    // An unknown default is reported, then the first accepted theme takes its place. When none was
    // accepted, the default stays unset.
    if (!_themes.defaultTheme) {
        errors.push_back(where + "\"default\" names no theme");
        if (!_themes.themes.empty()) _themes.defaultTheme = _themes.themes.front();
    }
}

// Both lists go through the same checks; one that is not an array is reported and the other is
// still read.
void ProgressionAssets::LoadMissions(const std::filesystem::path& file, Platform::AssetRegistry& registry,
                                     std::vector<std::string>& errors) {
    std::string error;
    const std::optional<nlohmann::json> root = Platform::ReadJsonObject(file, error);
    if (!root) {
        errors.push_back(error);
        return;
    }
    const std::string where = file.filename().string() + ": ";
    for (const auto& [listName, daily] : {std::pair<const char*, bool>{"daily", true}, {"main", false}}) {
        const nlohmann::json& list = (*root)[listName];
        if (!list.is_array()) {
            errors.push_back(where + "no \"" + listName + "\" list");
            continue;
        }
        for (const nlohmann::json& entry : list) {
            const std::optional<MissionType> type = entry.is_object() ? MissionTypeNamed(entry.value("type", "")) : std::nullopt;
            auto* progress = entry.is_object() ? registry.Find<Packs::DataManager::SavedDataIntObject>(entry.value("progress", ""))
                                               : nullptr;
            // The type must belong to the list it stands in: a daily type under "main" is
            // rejected. For an entry that is no object, type is empty and the test ends there,
            // before any entry.value call. A reward may be 0, but a target may not.
            if (!type || Packs::Mission::IsDailyMission(*type) != daily || !progress ||
                !entry.value("title", nlohmann::json()).is_string() || !IsCount(entry.value("target", nlohmann::json()), 1) ||
                !IsCount(entry.value("reward", nlohmann::json()), 0)) {
                errors.push_back(where + listName + " mission " + std::to_string((daily ? _daily : _main).size() + 1) +
                                 " needs a type of its list, a title (a text key), a target of 1 or more, a reward and a saved int "
                                 "\"progress\"");
                continue;
            }
            MissionItem mission;
#if __GNUC__ == 12 && !defined(__clang__)
// GCC 12 false positive: the value of a checked std::optional "may be used uninitialized".
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
            mission.type = *type;
#if __GNUC__ == 12 && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
            // This stays the text key; UseTexts writes the translated title to titleText.
            mission.title = entry["title"].get<std::string>();
            mission.limitEnd = entry["target"].get<int>();
            mission.reward = entry["reward"].get<int>();
            // Points at the registry's saved value, which several missions may share; Count allows
            // for that.
            mission.progress = progress;
            (daily ? _daily : _main).push_back(mission);
        }
    }
}

// Reads the stored keys and writes only labelText and titleText, so the keys survive for another
// call with a different catalog.
void ProgressionAssets::UseTexts(const Packs::TextLocalize::TextCatalog& texts) {
    for (size_t i = 0; i < _themeList.size(); ++i) _themeList[i]->labelText = texts.Find(_labelKeys[i]);
    for (auto* list : {&_daily, &_main}) {
        for (MissionItem& mission : *list) mission.titleText = texts.Find(mission.title);
    }
}

// Searches the daily missions before the main ones, each in file order. Callers must expect null.
Packs::DataManager::SavedDataIntObject* ProgressionAssets::CountOf(MissionType type) const {
    for (const auto* list : {&_daily, &_main}) {
        for (const MissionItem& mission : *list) {
            if (mission.type == type) return mission.progress;
        }
    }
    return nullptr;
}

// Adds the amount once per saved value, not once per mission. If two missions of a type share one
// value, with targets 10 and 50, an amount of 1 raises it by 1, not 2; missions with separate
// values each get their own 1.
void ProgressionAssets::Count(MissionType type, int amount) const {
    std::set<Packs::DataManager::SavedDataIntObject*> counted;
    for (const auto* list : {&_daily, &_main}) {
        for (const MissionItem& mission : *list) {
            // The type is compared first, so only matching missions enter the set; insert's second
            // is true only the first time a pointer is seen.
            if (mission.type == type && counted.insert(mission.progress).second)
                Packs::Mission::AddMissionProgress(mission.progress, amount);
        }
    }
}

}  // namespace BrickVolley

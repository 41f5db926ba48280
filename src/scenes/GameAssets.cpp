// Loading the configuration assets and wiring the ones that refer to each other.
#include "scenes/GameAssets.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/io/JsonFile.h"
#include "scenes/SavedDataAssets.h"

namespace BrickVolley {

using namespace Tolvaris::GameComponents;

// Loads the game's configuration and links its parts for the scenes. The constructor fills the
// registry of saved values first, then looks values up in it by name and builds the prefabs, block
// templates, levels, modes and progression on top, so its order matters. Load problems gather in
// one error list that is logged at the end, and loading goes on past them. Afterwards the object
// answers by mode or by name with its own map stores, records and checkers, and refills the
// endless process on request.
std::filesystem::path GameAssets::DefaultFolder() {
    // An installed game keeps its assets beside its binary's prefix (PREFIX/bin and
    // PREFIX/share/brickvolley/assets); a build tree has none there and reads the source tree's.
    static const std::filesystem::path folder = [] {
        std::error_code error;
        // On Linux this link names the running binary. The error_code overloads report failure
        // without throwing, so a link that can't be read or a missing config folder leads to
        // BV_ASSETS_DIR below.
        const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
        if (!error) {
            // For PREFIX/bin/game the parent path is PREFIX/bin, and the relative part is appended
            // to that; lexically_normal then folds any ".." steps.
            const std::filesystem::path installed = binary.parent_path() / BV_INSTALLED_ASSETS_RELATIVE;
            if (std::filesystem::is_directory(installed / "config", error)) return installed.lexically_normal();
        }
        return std::filesystem::path(BV_ASSETS_DIR);
    }();
    return folder;
}

// A missing value is recorded as an error but still returned as null, so the fields filled from
// here can be null after a faulty load.
template <class T>
T* GameAssets::Value(const char* name) {
    T* value = _registry.Find<T>(name);
    if (!value) _errors.push_back(std::string("saved value '") + name + "' is missing");
    return value;
}

GameAssets::GameAssets(const std::filesystem::path& assetsFolder) {
    const std::filesystem::path config = assetsFolder / "config";
    // The record types are registered before the saved data file is read.
    RegisterSavedRecordTypes();
    OnlineAssets::RegisterSavedTypes();
    // Fills the registry that every Value call below, and the name checks in LoadModes, search.
    _storages = LoadSavedDataAssets(config / "saved_data.json", _registry, _errors);
    _online = std::make_unique<OnlineAssets>(config / "online.json", _registry, _errors);

    std::string error;
    // On failure _layout keeps what it had and the reason joins the list. The one error string is
    // reused by the later loads, so it has to be copied into the list at once.
    if (auto layout = FieldLayout::Load(config / "field.json", error)) _layout = *layout;
    else _errors.push_back(error);

    _fieldValues.currentBallCount = Value<Packs::DataManager::SavedDataIntObject>("CannonBallCount");
    _fieldValues.needUpdateCanonPosition = Value<Packs::DataManager::SavedDataBoolObject>("NeedUpdateCanonPosition");
    _fieldValues.enableTripleBall = Value<Packs::DataManager::SavedDataBoolObject>("EnableTripleBall");
    _fieldValues.ballSpeed = Value<Packs::DataManager::SavedDataFloatObject>("BallSpeed");
    _gameValues.levelIndex = Value<Packs::DataManager::SavedDataIntObject>("CurrentLevelIndex");
    _gameValues.score = Value<Packs::DataManager::SavedDataIntObject>("Score");
    _gameValues.scoreInProgress = Value<Packs::DataManager::SavedDataIntObject>("ScoreInProgress");
    _gameValues.star = Value<Packs::DataManager::SavedDataIntObject>("Stars");
    _gameValues.maxScore = Value<Packs::DataManager::SavedDataIntObject>("MaxScore");
    _gameValues.bestScore = Value<Packs::DataManager::SavedDataIntObject>("BestScore");
    _gameValues.savedGameStage = Value<GameStageDataObject::GameStageDataObject>("SavedGameStage");
    _gameValues.levelResults = Value<MapResultSavedObject::MapResultSavedObject>("LevelResults");
    if (auto score = ScoreConfig::Load(config / "score.json", error)) _score = *score;
    else _errors.push_back(error);
    // Built from the layout and the field values, so both must be filled in by now.
    _prefabs = std::make_unique<FieldPrefabs>(_layout, _fieldValues);

    std::vector<BlockKind> kinds;
    if (!LoadBlockKinds(config / "blocks.json", kinds, error)) _errors.push_back(error);
    // Runs even when the kinds failed to load, because the lines below and EndlessProcess
    // dereference _blocks.
    _blocks = std::make_unique<BlockTemplates>(kinds, _layout);
    // These checkers point into _blocks, so replacing it would mean setting them again.
    _normalWin.blockAttributeDefine = &_blocks->AttributeDefine();
    _ball100Win.blockAttributeDefine = &_blocks->AttributeDefine();
    // Items reach the running game through its holder.
    _blocks->Actions().addBall = [this](int n) { _gameViewInstance.AddBall(n); };
    _blocks->Actions().attackAllBlocks = [this] { _gameViewInstance.AttackAllBlocks(); };

    _endlessProcess.SetName("ClassicGenerateProcess");
    _endlessProcess.normalGenerateProcess = &_levelProcess;
    LoadLevels(assetsFolder);
    LoadModes(config / "modes.json");
    _progression = std::make_unique<ProgressionAssets>(config, _registry, _errors);
    // Logs what has been gathered so far, so a loading step that adds errors belongs above this
    // loop.
    for (const std::string& e : _errors) Platform::Log::Error("Configuration: " + e);
}

MapGenerator::ClassicGenerateProcess& GameAssets::EndlessProcess() {
    // The same process object is handed out on every call, so it is emptied first; otherwise a
    // second call would list each view twice.
    _endlessProcess.listBlockView.clear();
    _endlessProcess.listItemView.clear();
    _endlessProcess.addBallItemView = nullptr;
    MapGenerator::BlockTypeToPrefabDefine& define = _blocks->Define();
    for (const BlockKind& kind : _blocks->Kinds()) {
        MapGenerator::BlockView* view = define.GetBlockView(kind.kind);
        // A kind without a view can't be placed and is passed over. The three flags below are
        // independent, so one kind may serve several roles, and the last endlessAddBall kind wins.
        if (!view) continue;
        if (kind.endlessRow) _endlessProcess.listBlockView.emplace_back(view);
        if (kind.endlessItem) _endlessProcess.listItemView.emplace_back(view);
        if (kind.endlessAddBall) _endlessProcess.addBallItemView = view;
    }
    // Only reported: the process is returned even when it lacks rows or the add-ball item.
    if (_endlessProcess.listBlockView.empty() || !_endlessProcess.addBallItemView.Get())
        Platform::Log::Error("Configuration: blocks.json: the endless rows need an endlessRow kind and an endlessAddBall kind");
    return _endlessProcess;
}

// Absent keys keep the defaults of ScoreConfig. A value of the wrong type throws inside the try
// block and becomes an error that starts with the file's name, and the half-filled config is
// dropped.
std::optional<ScoreConfig> ScoreConfig::Load(const std::filesystem::path& file, std::string& error) {
    const std::optional<nlohmann::json> read = Platform::ReadJsonObject(file, error);
    if (!read) return std::nullopt;
    const nlohmann::json& root = *read;
    ScoreConfig config;
    try {
        config.startScore = root.value("startScore", config.startScore);
        config.bonusStep = root.value("bonusStep", config.bonusStep);
        config.scoreAnimSpeed = root.value("scoreAnimSpeed", config.scoreAnimSpeed);
        if (root.contains("starShares")) config.starShares = root["starShares"].get<std::vector<float>>();
    } catch (const nlohmann::json::exception& e) {
        error = file.filename().string() + ": " + e.what();
        return std::nullopt;
    }
    return config;
}

MapStore::MapStore* GameAssets::MapsFor(MapGenerator::GameMode mode) {
    const MapGenerator::GameModeRecord* record = _modes.Find(mode);
    if (!record) return nullptr;
    switch (record->board) {
        case MapGenerator::GameModeRecord::Board::LevelMaps: return &_mapStore;
        case MapGenerator::GameModeRecord::Board::Ball100Maps: return &_ball100MapStore;
        // Endless rows come from a generator rather than map files, so null means either this kind
        // of mode or a mode without a record.
        case MapGenerator::GameModeRecord::Board::EndlessRows: break;
    }
    return nullptr;
}

const MapGenerator::GameModeRecord* GameAssets::ModeRecord(MapGenerator::GameMode mode) const {
    const MapGenerator::GameModeRecord* record = _modes.Find(mode);
    if (!record) Platform::Log::Error("Configuration: modes.json has no record of mode " + std::to_string(static_cast<int>(mode)));
    return record;
}

// Names must match exactly. The result points to a member of this object, shared by every caller
// that asks for the same name; null marks an unknown name, which LoadModes reports.
Checker::WinChecker::AbstractWinChecker* GameAssets::WinChecker(const std::string& name) {
    if (name == "NormalGameWinChecker") return &_normalWin;
    if (name == "Ball100WinChecker") return &_ball100Win;
    if (name == "ClassicWinChecker") return &_classicWin;
    return nullptr;
}

Checker::LooseChecker::AbstractLooseChecker* GameAssets::LooseChecker(const std::string& name) {
    if (name == "NormalGameLooseChecker") return &_normalLoose;
    if (name == "Ball100GameLooseChecker") return &_ball100Loose;
    return nullptr;
}

// Each record's names must lead somewhere: a checker, a saved value.
void GameAssets::LoadModes(const std::filesystem::path& file) {
    std::string error;
    std::optional<GameModes> modes = GameModes::Load(file, error);
    if (!modes) {
        _errors.push_back(error);
        return;
    }
    // The modes are replaced only after a successful load; a failure returns above and leaves them
    // and the start counts alone.
    _modes = std::move(*modes);
    _startBalls.countByMode.clear();
    for (const MapGenerator::GameModeRecord& r : _modes.All()) {
        const std::string place = "modes.json: " + r.name + ": ";
        // A bad name is reported but the record stays in use, so later lookups by that name can
        // still give null.
        if (!WinChecker(r.winChecker)) _errors.push_back(place + "no win checker is named " + r.winChecker);
        if (!LooseChecker(r.looseChecker)) _errors.push_back(place + "no loss checker is named " + r.looseChecker);
        if (!r.saveSlot.empty() && !_registry.Find<GameStageDataObject::GameStageDataObject>(r.saveSlot))
            _errors.push_back(place + "no saved game value is named " + r.saveSlot);
        // An empty name means the mode has no such value and passes, as with the save slot; the
        // checker names have no such exception.
        for (const std::string* value : {&r.levelIndexValue, &r.bestScoreValue}) {
            if (!value->empty() && !_registry.Find<Packs::DataManager::SavedDataIntObject>(*value))
                _errors.push_back(place + "no saved number is named " + *value);
        }
        _startBalls.countByMode[r.mode] = r.startBalls;
    }
}

void GameAssets::LoadMapFolder(const std::filesystem::path& folder, std::vector<std::unique_ptr<Platform::TextAsset>>& texts,
                               MapStore::MapStore& store) {
    std::string error;
    auto loaded = Platform::LoadTextAssets(folder, ".txt", &error);
    if (!loaded) {
        _errors.push_back(error);
        return;
    }
    // The texts move into the caller's vector first, so the store is given the list that stays
    // rather than the local one. A failed load returns before this and leaves both untouched.
    texts = std::move(*loaded);
    store.SetMapFiles(texts);
}

void GameAssets::LoadLevels(const std::filesystem::path& assetsFolder) {
    LoadMapFolder(assetsFolder / "levels", _levelTexts, _mapStore);
    LoadMapFolder(assetsFolder / "levels_ball100", _ball100Texts, _ball100MapStore);
    // A hundred-ball game is a board drawn at random each time the mode is launched.
    // The hundred-ball scene deals its boards itself (into its level index), so a retry replays one.
    _ball100MapStore.shuffleLevel = false;
    std::string error;
    const std::optional<nlohmann::json> root = Platform::ReadJsonObject(assetsFolder / "config" / "start_balls.json", error);
    // Points into root, so it is valid only while root lives; it is null when the file could not
    // be read or lacks the key.
    const nlohmann::json* counts = root && root->contains("ballCountByLevel") ? &(*root)["ballCountByLevel"] : nullptr;
    // The old counts are cleared only once a non-empty list is at hand, so a bad file leaves them
    // in place.
    if (counts && counts->is_array() && !counts->empty()) {
        _startBalls.ballCountByLevel.clear();
        // A bad entry becomes 1 instead of being skipped, so later levels keep their positions:
        // 10, "x", -3, 20 gives 10, 1, 1, 20.
        for (const auto& count : *counts)
            _startBalls.ballCountByLevel.push_back(count.is_number_integer() ? std::max(1, count.get<int>()) : 1);
    } else {
        // With a file that was read, the list itself is at fault; otherwise error holds the reason
        // the read failed.
        _errors.push_back(root ? "start_balls.json: no ballCountByLevel list" : error);
    }
}

}  // namespace BrickVolley

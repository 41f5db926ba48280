// Every configuration asset of the run, made from assets/config; outlives every scene.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/ClassicGenerateProcess.h"
#include "board/MapStore.h"
#include "platform/core/Asset.h"
#include "platform/io/TextAsset.h"
#include "play/Checkers.h"
#include "play/GameMode.h"
#include "play/GameView.h"
#include "progression/MapResultSavedObject.h"
#include "scenes/BlockTemplates.h"
#include "scenes/FieldLayout.h"
#include "scenes/GameModes.h"
#include "scenes/OnlineAssets.h"
#include "scenes/PlayField.h"
#include "scenes/ProgressionAssets.h"

namespace BrickVolley {

// The saved values the play scenes wire to the game.
struct GameValues {
    Packs::DataManager::SavedDataIntObject* levelIndex = nullptr;
    Packs::DataManager::SavedDataIntObject* score = nullptr;
    Packs::DataManager::SavedDataIntObject* scoreInProgress = nullptr;
    Packs::DataManager::SavedDataIntObject* star = nullptr;
    Packs::DataManager::SavedDataIntObject* maxScore = nullptr;
    Packs::DataManager::SavedDataIntObject* bestScore = nullptr;
    Tolvaris::GameComponents::GameStageDataObject::GameStageDataObject* savedGameStage = nullptr;
    Tolvaris::GameComponents::MapResultSavedObject::MapResultSavedObject* levelResults = nullptr;
};

// The score rule and the star shares of assets/config/score.json.
struct ScoreConfig {
    int startScore = 20;                       // the first block of a turn
    int bonusStep = 10;                        // each further block of the same turn
    std::vector<float> starShares{0.4f, 0.7f, 1.0f};  // of MaxScore, one per star
    float scoreAnimSpeed = 0.8f;               // full bars per second

    static std::optional<ScoreConfig> Load(const std::filesystem::path& file, std::string& error);
};

class GameAssets {
public:
    // Loads the assets folder; what cannot be read is reported in Errors() and logged.
    explicit GameAssets(const std::filesystem::path& assetsFolder);

    Platform::AssetRegistry& Registry() { return _registry; }
    const std::vector<std::string>& Errors() const { return _errors; }
    // The storages, in the order DataManager loads and saves them.
    const std::vector<Platform::Object*>& Storages() const { return _storages; }

    const FieldLayout& Layout() const { return _layout; }
    const FieldValues& Field() const { return _fieldValues; }
    const GameValues& Game() const { return _gameValues; }
    const ScoreConfig& Score() const { return _score; }
    const FieldPrefabs& Prefabs() const { return *_prefabs; }
    BlockTemplates& Blocks() { return *_blocks; }
    // The level maps of the normal mode, by level index.
    Tolvaris::GameComponents::MapStore::MapStore& Maps() { return _mapStore; }
    // The hundred-ball boards; each request draws one at random (MapAt reads a given one).
    Tolvaris::GameComponents::MapStore::MapStore& Ball100Maps() { return _ball100MapStore; }
    // The store a mode's games take their maps from; null for a mode of generated rows.
    Tolvaris::GameComponents::MapStore::MapStore* MapsFor(Tolvaris::GameComponents::MapGenerator::GameMode mode);
    // The mode records of assets/config/modes.json; empty when the file was refused.
    const GameModes& Modes() const { return _modes; }
    // The record of a mode; null, with an error line, for a mode without one.
    const Tolvaris::GameComponents::MapGenerator::GameModeRecord* ModeRecord(
        Tolvaris::GameComponents::MapGenerator::GameMode mode) const;
    // The checker assets by their names in the mode records; null when no checker has the name.
    Tolvaris::GameComponents::Checker::WinChecker::AbstractWinChecker* WinChecker(const std::string& name);
    Tolvaris::GameComponents::Checker::LooseChecker::AbstractLooseChecker* LooseChecker(const std::string& name);
    const Tolvaris::GameComponents::MapGenerator::StartBallCountConfig& StartBalls() const { return _startBalls; }
    Tolvaris::GameComponents::MapGenerator::NormalGenerateProcess& LevelProcess() { return _levelProcess; }
    // The endless rows, placed by the level process; its templates are looked up again at every
    // call, since they live in the engine's scenes.
    Tolvaris::GameComponents::MapGenerator::ClassicGenerateProcess& EndlessProcess();
    Tolvaris::GameComponents::GameView::GameViewInstance& GameViewHolder() { return _gameViewInstance; }
    Tolvaris::GameComponents::BallAddEffectView::BallAddEffectGeneratorInstance& GainHolder() { return _gainInstance; }
    Tolvaris::GameComponents::Checker::WinChecker::NormalGameWinChecker& NormalWin() { return _normalWin; }
    Tolvaris::GameComponents::Checker::WinChecker::Ball100WinChecker& Ball100Win() { return _ball100Win; }
    Tolvaris::GameComponents::Checker::WinChecker::ClassicWinChecker& ClassicWin() { return _classicWin; }
    Tolvaris::GameComponents::Checker::LooseChecker::NormalGameLooseChecker& NormalLoose() { return _normalLoose; }
    Tolvaris::GameComponents::Checker::LooseChecker::Ball100GameLooseChecker& Ball100Loose() { return _ball100Loose; }

    // Missions, ball themes and the analytics controller; one for the run.
    ProgressionAssets& Progression() { return *_progression; }

    // The score client, the download manager and the more-games store.
    OnlineAssets& Online() { return *_online; }

    // The shipped assets folder (the source tree's in development builds).
    static std::filesystem::path DefaultFolder();

private:
    template <class T>
    T* Value(const char* name);
    void LoadLevels(const std::filesystem::path& assetsFolder);
    void LoadModes(const std::filesystem::path& file);
    void LoadMapFolder(const std::filesystem::path& folder, std::vector<std::unique_ptr<Platform::TextAsset>>& texts,
                       Tolvaris::GameComponents::MapStore::MapStore& store);

    Platform::AssetRegistry _registry;         // owns the saved values and storages
    std::vector<std::string> _errors;          // what could not be made
    std::vector<Platform::Object*> _storages;  // in configuration order
    FieldLayout _layout;
    GameModes _modes;
    FieldValues _fieldValues;
    GameValues _gameValues;
    ScoreConfig _score;
    std::unique_ptr<FieldPrefabs> _prefabs;
    std::unique_ptr<OnlineAssets> _online;
    std::unique_ptr<BlockTemplates> _blocks;
    std::vector<std::unique_ptr<Platform::TextAsset>> _levelTexts;  // the level maps' texts
    Tolvaris::GameComponents::MapStore::MapStore _mapStore;
    std::vector<std::unique_ptr<Platform::TextAsset>> _ball100Texts;  // the hundred-ball boards' texts
    Tolvaris::GameComponents::MapStore::MapStore _ball100MapStore;
    Tolvaris::GameComponents::MapGenerator::StartBallCountConfig _startBalls;
    Tolvaris::GameComponents::MapGenerator::NormalGenerateProcess _levelProcess;
    Tolvaris::GameComponents::MapGenerator::ClassicGenerateProcess _endlessProcess;
    Tolvaris::GameComponents::GameView::GameViewInstance _gameViewInstance;
    Tolvaris::GameComponents::BallAddEffectView::BallAddEffectGeneratorInstance _gainInstance;
    Tolvaris::GameComponents::Checker::WinChecker::NormalGameWinChecker _normalWin;
    Tolvaris::GameComponents::Checker::WinChecker::Ball100WinChecker _ball100Win;
    Tolvaris::GameComponents::Checker::WinChecker::ClassicWinChecker _classicWin;
    Tolvaris::GameComponents::Checker::LooseChecker::NormalGameLooseChecker _normalLoose;
    Tolvaris::GameComponents::Checker::LooseChecker::Ball100GameLooseChecker _ball100Loose;
    std::unique_ptr<ProgressionAssets> _progression;
};

}  // namespace BrickVolley

// Driving a play scene frame by frame without a window.
#include "scenes/HeadlessGame.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "board/BlockView.h"
#include "data/AbstractDataStorage.h"
#include "platform/core/Application.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/device/AnalyticsService.h"
#include "platform/input/Input.h"
#include "platform/io/Prefs.h"
#include "scenes/SceneCatalog.h"
#include "services/AnalyticsInitialization.h"

namespace BrickVolley {

using namespace Tolvaris::GameComponents;
using MapGenerator::GameMode;

namespace {
// Safety net for Start and TimeBack: the game announces ready-to-shoot within a frame or two.
constexpr int kReadyFrameLimit = 600;
}  // namespace

// Sets the process-wide state before the engine exists, so clock, random sequence, input and data
// folder are in place when the scene is built. The clock is reset and the generator seeded here
// because an earlier game in the same process may have moved both on.
HeadlessGame::HeadlessGame(GameAssets& assets, const Options& options) : _assets(assets), _options(options) {
    Platform::Time::SetFixedFrameTime(Platform::Time::kDefaultFixedFrameTime);
    Platform::Time::Reset();
    Platform::Time::SetTimeScale(1);
    Platform::Random::Seed(options.seed);
    Platform::Input::Reset();
    Platform::Application::SetHeadless(true);
    Platform::Application::SetPersistentDataPath(options.dataFolder);
    Platform::Prefs::Open(options.dataFolder);
    _engine = std::make_unique<Platform::Engine>();
    _engine->AddSystem(_input);
    _engine->AddSystem(_physics);
    _engine->AddSystem(_ui);
}

HeadlessGame::~HeadlessGame() {
    // The scene goes (and saves at quit) before the preferences close.
    Platform::Application::OnQuit().Invoke();
    // Dropped by hand because the systems and _play are declared after _engine: members are
    // destroyed in reverse order, so otherwise the engine would go last, after the systems it was
    // given.
    _engine.reset();
    Platform::Prefs::Close();
    Platform::AnalyticsService::Flush();
}

// Checks the record and the map before the scene is loaded, so a bad level is refused with nothing
// built. After that the order matters: load, subscribe, run one frame, start the game, then step
// until ready-to-shoot is announced.
bool HeadlessGame::Start(std::string& error) {
    const GameMode mode = _options.mode;
    const MapGenerator::GameModeRecord* record = _assets.ModeRecord(mode);
    if (!record) {
        error = "mode " + std::to_string(static_cast<int>(mode)) + " has no record in modes.json";
        return false;
    }
    std::unique_ptr<MapStore::MapData> map;
    // A mode without a map store skips this block: its level index is not checked and StartGame
    // receives a null map.
    if (const MapStore::MapStore* maps = _assets.MapsFor(mode)) {
        // A board drawn at random is not a level the player passes.
        const char* what = record->board == MapGenerator::GameModeRecord::Board::Ball100Maps ? "board" : "level";
        // Indexes count from 0 but messages from 1: with 50 maps, index 50 is refused as "level 51
        // does not exist (the game has levels 1 to 50)".
        if (_options.levelIndex < 0 || _options.levelIndex >= maps->MapCount()) {
            error = std::string(what) + " " + std::to_string(_options.levelIndex + 1) + " does not exist (the game has " +
                    what + "s 1 to " + std::to_string(maps->MapCount()) + ")";
            return false;
        }
        // The given map, never a shuffled one: the same options play the same game.
        MapStore::MapReadResult read = maps->MapAt(_options.levelIndex);
        if (!read.HasMap()) {
            error = std::string(what) + " " + std::to_string(_options.levelIndex + 1) + " cannot be read: " + read.Error();
            return false;
        }
        map = read.TakeMap();
    }
    const std::string name = record->scene;
    // The builder fills _play while the scene loads, which is why _play.gameView is tested
    // straight afterwards as the sign of success.
    _engine->RegisterScene(name, [this, record](Platform::Scene& scene) { _play = BuildGameScene(scene, _assets, *record); });
    if (!_engine->LoadSceneNow(name) || !_play.gameView) {
        error = std::string("the scene ") + name + " could not be built";
        return false;
    }
    // Needs the _play built just above, and comes before the first frame so that no announcement
    // goes uncounted.
    TrackGame();
    Step();  // the scene's first frame: every component has started
    // The analytics start-up answers now, so that it never depends on how long a frame took.
    if (auto* analytics = _engine->FindObjectOfType<Packs::Analytics::AnalyticsInitialization>()) analytics->WaitForCheck();
    if (Packs::DataManager::SavedDataIntObject* level = _assets.Game().levelIndex) level->SetValue(_options.levelIndex);
    // Read after the scene's first frame, so only an announcement that follows StartGame ends the
    // wait.
    const int ready = _readyCount;
    _play.gameView->StartGame(map.get(), _options.levelIndex);
    for (int i = 0; i < kReadyFrameLimit && _readyCount == ready; ++i) Step();
    if (_readyCount == ready) {
        error = "the game did not become ready to shoot";
        return false;
    }
    return true;
}

// The counters are never set back, not even by Restore: callers remember a value and compare. The
// callbacks hold this pointer, one reason the game must not be copied or moved.
void HeadlessGame::TrackGame() {
    GameView::GameView& game = *_play.gameView;
    game.OnReadyToShoot.Subscribe([this] { ++_readyCount; });
    game.OnWin.Subscribe([this] { _outcome = GameOutcome::Won; });
    game.OnLoose.Subscribe([this] { _outcome = GameOutcome::Lost; });
    _play.field.mapGenerator->OnBlockExplode.Subscribe([this](MapGenerator::BlockView& block) {
        if (block.MaxHealth > 0) ++_destroyedCount;
    });
}

void HeadlessGame::Step(int frames) {
    for (int i = 0; i < frames; ++i) _engine->RunFrame(Platform::Time::kDefaultFixedFrameTime);
}

// Both counters are read before the shot, so whatever fires during TriggerShoot itself still
// belongs to this turn. If 12 blocks were broken before and 15 after, the report says 3.
TurnReport HeadlessGame::PlayTurn(float anglePercent) {
    TurnReport report;
    GameView::GameView& game = *_play.gameView;
    const int ready = _readyCount;
    const int destroyed = _destroyedCount;
    game.StartControlByUi();
    game.SetUiCastAnglePercent(anglePercent);
    game.TriggerShoot();
    // Interface control is held only around the shot, so the aim does not stay taken over while
    // the balls fly.
    game.CancelUiControl();
    StepUntilReady(ready, report);
    report.destroyed = _destroyedCount - destroyed;
    ++_turns;
    return report;
}

void HeadlessGame::StepUntilReady(int readyBefore, TurnReport& report) {
    // With a frame time of 0.02 s, for example, the recall comes at frame 6000 and the loop gives
    // up at 12000. Frames rise by one from the report's initial 0, so the equality test below is
    // met once at most.
    const int recallFrame = static_cast<int>(kTurnRecallSeconds / Platform::Time::kDefaultFixedFrameTime);
    // Past the recall, the balls come straight home; the second bound is never met by a sound game.
    while (_readyCount == readyBefore && report.frames < 2 * recallFrame) {
        Step();
        ++report.frames;
        if (report.frames == recallFrame) {
            report.recalled = true;
            _play.gameView->RecallBall();
        }
    }
}

HeadlessGame::Snapshot HeadlessGame::TakeSnapshot() {
    Snapshot snapshot;
    snapshot.stage = _play.gameView->GetGameStageData();
    snapshot.cannon = _play.field.canonView->WorldPosition();
    snapshot.turns = _turns;
    // An object that is not a data storage still gets an empty entry, because RestoreSavedValues
    // pairs entries with storages by position.
    for (Platform::Object* object : _assets.Storages()) {
        auto* storage = dynamic_cast<Packs::DataManager::AbstractDataStorage*>(object);
        snapshot.storages.push_back(storage ? storage->Snapshot() : std::nullopt);
    }
    snapshot.prefs = Platform::Prefs::Snapshot();
    return snapshot;
}

void HeadlessGame::RestoreSavedValues(const Snapshot& snapshot) {
    const std::vector<Platform::Object*>& storages = _assets.Storages();
    for (size_t i = 0; i < storages.size() && i < snapshot.storages.size(); ++i) {
        auto* storage = dynamic_cast<Packs::DataManager::AbstractDataStorage*>(storages[i]);
        if (storage && snapshot.storages[i]) storage->Restore(*snapshot.storages[i]);
    }
    Platform::Prefs::Restore(snapshot.prefs);
}

// Puts the outcome back to Running, so a snapshot should be of a game still in play. Its stage
// must not be null, as it is dereferenced.
void HeadlessGame::Restore(const Snapshot& snapshot) {
    const int ready = _readyCount;
    _outcome = GameOutcome::Running;
    _turns = snapshot.turns;
    // Done before the load so that the game reloads with the snapshot's saved values in place.
    RestoreSavedValues(snapshot);
    _play.gameView->LoadSavedGame(*snapshot.stage);
    // Set after the load, which could otherwise move the cannon again.
    _play.field.canonView->SetWorldPosition(snapshot.cannon);
    for (int i = 0; i < kReadyFrameLimit && _readyCount == ready; ++i) Step();
    // What the reload itself counted (a game start, the tripled count it keeps) goes too.
    RestoreSavedValues(snapshot);
}

// Switches storages, preferences and analytics together; whoever holds them must release them with
// false, as Trial does in its destructor.
void HeadlessGame::HoldRecords(bool held) {
    for (Platform::Object* object : _assets.Storages()) {
        if (auto* storage = dynamic_cast<Packs::DataManager::AbstractDataStorage*>(object)) storage->HoldSaves(held);
    }
    Platform::Prefs::HoldSaves(held);
    Platform::AnalyticsService::DiscardEvents(held);
}

// The snapshot is taken in the initialiser list, before the hold begins.
HeadlessGame::Trial::Trial(HeadlessGame& game) : _game(game), _start(game.TakeSnapshot()) { _game.HoldRecords(true); }

HeadlessGame::Trial::~Trial() {
    // A trial that played nothing, or was already taken back, skips the reload. The rewind comes
    // before the release, so the tried values are gone by the time saving is allowed again.
    if (_game.Turns() != _start.turns || _game.Outcome() != GameOutcome::Running) TakeBack();
    _game.HoldRecords(false);
}

void HeadlessGame::Trial::TakeBack() { _game.Restore(_start); }

// Does nothing for a lost or running game. Nothing remembers that it ran, so each further call on
// a won game logs again.
void HeadlessGame::LogResult() {
    if (_outcome != GameOutcome::Won) return;
    if (auto* level = _assets.Game().levelIndex) _assets.Progression().Analytics().LogCompleteLevel(level->Value());
}

// Reads the game's stored value, or gives 0 when the assets hold no score object; Stars does the
// same.
int HeadlessGame::Score() const { return _assets.Game().score ? _assets.Game().score->Value() : 0; }

int HeadlessGame::Stars() const { return _assets.Game().star ? _assets.Game().star->Value() : 0; }

int HeadlessGame::Balls() const { return _play.field.canonView->BallCountRemain(); }

int HeadlessGame::BottomSpace() const {
    const int space = _play.mapMover->CurrentSpaceWithBottom();
    // INT_MAX marks a board with nothing to clear. Test for -1 before comparing, since it sorts
    // below 0 free rows.
    return space == INT_MAX ? -1 : space;
}

int64_t HeadlessGame::RemainingHealth() const {
    const auto* requireClear = _assets.Blocks().AttributeDefine().requireClear;
    int64_t total = 0;
    for (const MapGenerator::BlockView* block : _play.field.mapGenerator->ActiveBlocks()) {
        if (block->HasAttribute(requireClear)) total += std::max(0, block->Health());
    }
    // Waiting blocks are plain data with no view yet, so the attribute is looked up on their
    // type's view; a type without one is skipped. Health below zero counts as 0: 5 and -2 on the
    // board with 7 waiting make 12.
    for (const MapStore::BlockData& waiting : _play.field.mapGenerator->ListBlockWaitToGenerate()) {
        const MapGenerator::BlockView* kind = _assets.Blocks().Define().GetBlockView(waiting.type);
        if (kind && kind->HasAttribute(requireClear)) total += std::max(0, waiting.health);
    }
    return total;
}

// With maxAngle 80, 0.25 gives 2 * 80 * 0.25 - 80 = -40 degrees; input beyond 0 to 1 is clamped,
// so 1.5 gives 80.
float HeadlessGame::AngleOf(float anglePercent) const {
    const float maxAngle = _play.gameView->maxAngle;
    return 2 * maxAngle * Platform::Mathf::Clamp01(anglePercent) - maxAngle;
}

// The inverse of AngleOf: with maxAngle 80, -40 gives 40 / 160 = 0.25. A maxAngle of 0 would
// divide by zero, so it yields the middle.
float HeadlessGame::PercentOf(float angleDegrees) const {
    const float maxAngle = _play.gameView->maxAngle;
    return maxAngle > 0 ? Platform::Mathf::Clamp01((angleDegrees + maxAngle) / (2 * maxAngle)) : 0.5f;
}

}  // namespace BrickVolley

// A start of the whole game for scene tests, and their fixture.
#include "support/GameRun.h"

#include "board/MapData.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/device/Screen.h"
#include "platform/io/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/widgets/UiTree.h"
#include "scenes/SceneCatalog.h"
#include "support/TestScoreServer.h"
#include "ui/Popup.h"

namespace TestSupport {

GameRun::GameRun(const std::filesystem::path& data, const std::filesystem::path& assetsFolder)
    : assets(assetsFolder), screens(BrickVolley::UiStyle::Shipped()) {
    // Screen, time, random seed, input and preferences are shared by the whole program, so
    // whatever an earlier run left in them is overwritten before the engine is built.
    Platform::Screen::SetSize(540, 960);
    Platform::Time::SetFixedFrameTime(Platform::Time::kDefaultFixedFrameTime);
    Platform::Time::Reset();
    Platform::Time::SetTimeScale(1);
    Platform::Random::Seed(TestWorld::kSeed);
    Platform::Input::Reset();
    Platform::Application::SetHeadless(true);
    Platform::Application::SetPersistentDataPath(data);
    Platform::Prefs::Open(data);
    engine = std::make_unique<Platform::Engine>();
    input.AddSource(script);
    engine->AddSystem(input);
    engine->AddSystem(physics);
    engine->AddSystem(layout);
    BrickVolley::RegisterScenes(*engine, assets, screens);
}

GameRun::~GameRun() {
    // The quit handlers save, so they must run while the engine and the open preferences still
    // exist.
    if (quits) Platform::Application::OnQuit().Invoke();
    // The engine was given references to the systems, which are declared after it and would be
    // destroyed before it. Releasing it here lets it go while they are still alive.
    engine.reset();
    Platform::Prefs::Close();
    Platform::Input::Reset();
    Platform::Time::SetTimeScale(1);
}

void GameRun::Open(const std::string& scene) {
    // A failed assertion leaves only this function: the frames below are skipped, but the calling
    // test runs on.
    ASSERT_TRUE(engine->LoadSceneNow(scene)) << scene;
    Step(3);
}

void GameRun::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine->RunFrame(Platform::Time::kDefaultFixedFrameTime);
}

bool GameRun::StepUntil(const std::function<bool()>& done, double seconds) {
    // Qualified to reach the free function, since the bare name would find this member.
    return TestSupport::StepUntil(*this, done, seconds);
}

Platform::SceneObject* GameRun::FindPath(const std::string& path) {
    Platform::SceneObject* at = engine->ActiveScene().FindRoot("Canvas");
    size_t start = 0;
    // Takes one name per round. For "PopupManager/PopupWin" the slash at 12 gives the first child,
    // the search resumes at 13, and the last name ends the loop. A missing name makes the pointer
    // null, which also ends it.
    while (at) {
        const size_t slash = path.find('/', start);
        at = at->FindChild(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return at;
}

std::optional<Platform::Vector2> GameRun::ScreenOf(const std::string& path) {
    Platform::SceneObject* object = FindPath(path);
    return object ? Platform::UiTree::ScreenCenter(*object) : std::nullopt;
}

void GameRun::Click(const std::string& path) {
    Platform::SceneObject* object = FindPath(path);
    ASSERT_NE(object, nullptr) << path;
    ClickAt(*object);
}

void GameRun::ClickAt(const Platform::SceneObject& object) {
    const auto at = Platform::UiTree::ScreenCenter(object);
    ASSERT_TRUE(at) << object.Name();
    // Scheduled for the coming frame, so it must be queued before the steps that play it.
    script.Click(Platform::Time::FrameCount() + 1, *at);
    Step(3);
}

void GameRun::Press(Platform::Key key) {
    script.Press(Platform::Time::FrameCount() + 1, key);
    Step(3);
}

bool GameRun::BonusShowing() {
    Platform::SceneObject* daily = FindPath("PopupManager/PopupDailyBonus");
    return daily && daily->ActiveSelf();
}

void GameRun::CloseDailyBonus() {
    if (!BonusShowing()) return;
    FindPath("PopupManager/PopupDailyBonus")->GetComponent<Packs::Popup::Popup>()->Close();
    Step(20);
}

Packs::DataManager::SavedDataIntObject* GameRun::SavedInt(const std::string& name) {
    return assets.Registry().Find<Packs::DataManager::SavedDataIntObject>(name);
}

void GameRun::Restart(const std::vector<Tolvaris::GameComponents::MapStore::BlockData>& blocks, int levelIndex) {
    Tolvaris::GameComponents::MapStore::MapData map;
    map.blockData = blocks;
    // The map is a local that lives until this function returns, so the pointer stays valid
    // through the frame stepped below.
    Game().StartGame(&map, levelIndex);
    Step();
}

void GameRun::StepUntilTurnEnds() {
    bool ready = false;
    // Only a signal raised after this point counts. If the game was already ready and no shot is
    // under way, the loop runs to its bound of 5000 frames and returns without reporting a
    // failure.
    auto readied = Game().SubscribeOnReadyToShoot([&ready] { ready = true; });
    for (int i = 0; i < 5000 && !ready; ++i) Step();
    // The callback writes to a local variable, so it is dropped as soon as the wait is over.
    readied.Reset();
    Step(2);
}

Platform::Vector2 GameRun::ScreenOfWorld(Platform::Vector2 world) {
    return Platform::Camera::Main()->WorldToScreenPoint({world.x, world.y, 0});
}

void GameRunTest::SetUp() { Platform::Log::SetEnabled(false); }

void GameRunTest::TearDown() {
    // Ends the run while logging is still off, so its quit handlers stay silent too.
    run.reset();
    Platform::Log::SetEnabled(true);
}

GameRun& GameRunTest::NewRun() {
    // Assigning alone would build the new run before destroying the old one, whose destructor
    // would then close the preferences the new run had just opened.
    run.reset();
    run = std::make_unique<GameRun>(data.Path());
    return *run;
}

GameRun& GameRunTest::Start(const std::string& scene) {
    NewRun().Open(scene);
    return *run;
}

}  // namespace TestSupport

// The level list's buttons, the start of a level from them, and the one resume at start-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/JsonDataStorage.h"
#include "data/SavedDataObjects.h"
#include "progression/GiftBoxView.h"
#include "progression/GiftMapStore.h"
#include "progression/MapResultSavedObject.h"
#include "screens/LevelItemUi.h"
#include "screens/LevelsManager.h"
#include "support/TestWorld.h"

using namespace Tolvaris::GameComponents;
using Platform::SceneObject;

namespace {

// Checks which look a level button takes, which levels it agrees to start, and when opening the
// menu jumps back into a saved game. The fixture wires one button to real saved values over a
// single storage, and its callbacks write into plain counters that the tests compare. The resume
// tests build on the same fixture and open a menu object repeatedly, counting how often the play
// scene is loaded. This store only supplies a number of levels and never any map content, which is
// enough because no board is built here.
class FixedMapCount : public MapStore::IMapStore {
public:
    MapStore::MapReadResult GetMapData(int) const override { return MapStore::MapReadResult::Nothing(); }
    int MapCount() const override { return 60; }
};

// The four saved objects share one storage and are kept apart only by their keys. Both the key and
// the storage must be set before a test saves or reads a value, which is why the constructor does
// it.
struct LevelSelection : ::testing::Test {
    LevelSelection() {
        storage.fileName = "save.json";
        results.dataKey = "level_results";
        levelIndex.dataKey = "current_level_index";
        starts.dataKey = "level_starts";
        stage.dataKey = "saved_game_stage";
        stage.defaultValue = std::make_shared<GameStageDataObject::GameStageData>();
        for (Packs::InterfaceObject::InterfaceObject<Packs::DataManager::IDataStorage>* source :
             {&results.sourceData, &levelIndex.sourceData, &starts.sourceData, &stage.sourceData})
            source->objTarget = &storage;
    }
    // Inclusive and zero-based: Pass(4) saves results for five levels, 0 to 4, and makes level 5
    // the next one. Stars cycle 1, 2, 3, so index 2 gets 3 and index 4 gets 2.
    void Pass(int upTo) {
        for (int i = 0; i <= upTo; ++i) results.SaveResult(MapResultSavedObject::LevelResult(1 + i % 3, 100, i));
    }
    // The looks are separate child objects, so each one's own active flag can be read without
    // regard to the others. The callbacks capture the fixture, whose counters therefore add up
    // over all the calls of one test.
    LevelItemUi& Item() {
        SceneObject& object = world.Create("Level");
        auto& item = object.AddComponent<LevelItemUi>();
        item.mapResultSavedObject = &results;
        item.levelIndexObject = &levelIndex;
        item.playTurnMode = &starts;
        item.giftMapStore = &gifts;
        item.currentGroup = &world.Create("Current", &object);
        item.inactiveGroup = &world.Create("Locked", &object);
        item.passedGroup = &world.Create("Passed", &object);
        SceneObject& box = world.Create("Gift", &object);
        item.giftBoxView = &box.AddComponent<GiftBoxInSelectLevelButton::GiftBoxView>();
        item.actionSetStar.Bind([this](int stars) { shownStars = stars; });
        item.actionSetLevelIndexString.Bind([this](const std::string& number) { shownNumber = number; });
        item.actionPlay.Bind([this] { ++plays; });
        item.actionRefused.Bind([this] { ++refusals; });
        return item;
    }
    // "next", "locked", "passed", "gift": the looks shown.
    static std::string Look(LevelItemUi& item) {
        // Every active look is appended in a fixed order, so two shown together would read \"next
        // gift \" and fail a comparison with either one alone.
        std::string look;
        if (item.currentGroup->ActiveSelf()) look += "next ";
        if (item.inactiveGroup->ActiveSelf()) look += "locked ";
        if (item.passedGroup->ActiveSelf()) look += "passed ";
        if (item.giftBoxView->Owner().ActiveSelf()) look += "gift ";
        return look;
    }

    TestSupport::TestWorld world;
    Packs::DataManager::BaseDataStorage::JsonDataStorage storage;
    MapResultSavedObject::MapResultSavedObject results;
    Packs::DataManager::SavedDataIntObject levelIndex, starts;
    GameStageDataObject::GameStageDataObject stage;
    GiftMapStore::GiftMapStore gifts;
    // Starts outside the range of star counts, so a button that never reports its stars can't pass
    // for one that reports 0.
    int shownStars = -1;
    std::string shownNumber;
    int plays = 0, refusals = 0;
};

TEST_F(LevelSelection, EachLevelShowsPassedNextGiftOrLocked) {
    Pass(4);
    LevelItemUi& item = Item();
    const struct {
        int index;
        std::string look;
        int stars;
    } cases[] = {{0, "passed ", 1}, {2, "passed ", 3}, {5, "next ", 0}, {6, "locked ", 0}, {9, "gift ", 0}, {19, "gift ", 0}, {4, "passed ", 2}};
    for (const auto& c : cases) {
        // The order of the cases matters: index 4 comes after two gift levels, so a gift box left
        // over from the previous level would show up in its look.
        item.UpdateUI(c.index);  // one pooled button shows one level after another
        EXPECT_EQ(Look(item), c.look) << c.index;
        EXPECT_EQ(shownStars, c.stars) << c.index;
        EXPECT_EQ(shownNumber, std::to_string(c.index + 1));
    }
}

TEST_F(LevelSelection, APassedOrTheNextLevelStartsAndALockedOneIsRefused) {
    Pass(4);
    LevelItemUi& item = Item();
    item.UpdateUI(2);
    item.TriggerPlayLevel();
    EXPECT_EQ(levelIndex.Value(), 2);
    item.UpdateUI(5);
    item.TriggerPlayLevel();
    EXPECT_EQ(levelIndex.Value(), 5);
    EXPECT_EQ(plays, 2);
    // Only accepted starts are counted: two so far, the same as the plays.
    EXPECT_EQ(starts.Value(), 2);
    for (int locked : {6, 9, 19}) {  // a gift box far ahead is no shortcut either
        item.UpdateUI(locked);
        item.TriggerPlayLevel();
    }
    EXPECT_EQ(levelIndex.Value(), 5);
    EXPECT_EQ(plays, 2);
    EXPECT_EQ(refusals, 3);
    item.unlockAllLevelForTest = true;
    // The button still shows index 19 from the last pass of the loop, so the same press that was
    // just refused now goes through.
    item.TriggerPlayLevel();
    EXPECT_EQ(levelIndex.Value(), 19);
}

// With levels 0 to 8 passed, index 9 is both a gift level and the next one, and being next takes
// precedence in the look.
TEST_F(LevelSelection, AGiftLevelThatIsTheNextOneStartsWithoutItsBox) {
    Pass(8);
    LevelItemUi& item = Item();
    item.UpdateUI(9);
    EXPECT_EQ(Look(item), "next ");
    item.TriggerPlayLevel();
    EXPECT_EQ(levelIndex.Value(), 9);
}

struct Resume : LevelSelection {
    Resume() {
        // The chance to resume belongs to the class, not to a menu object, so it would leak from
        // one test into another. It is renewed here and again in the destructor.
        LevelsManager::RearmAutoPlay();
        loader.gamePlayScenes[Tolvaris::GameComponents::MapGenerator::GameMode::Normal] = "Play";
        world.Engine().RegisterScene("Play", [this](Platform::Scene&) { ++playScenes; });
    }
    ~Resume() override { LevelsManager::RearmAutoPlay(); }
    // A menu opening: whether it went on into the play scene.
    bool OpenMenu() {
        const int before = playScenes;
        SceneObject& object = world.Create("LevelsManager");
        // Kept inactive while the fields are filled in, so that the manager wakes up with its
        // wiring complete at the second SetActive.
        object.SetActive(false);
        auto& manager = object.AddComponent<LevelsManager>();
        manager.mapStore = &maps;
        manager.levelIndex = &levelIndex;
        manager.gameStageDataObject = &stage;
        manager.sceneLoadManager = &loader;
        object.SetActive(true);
        object.Destroy();
        world.Step();
        return playScenes > before;
    }
    // Stores a new object on each call, leaving the default made by the fixture untouched.
    void SaveGameOf(int level) {
        auto saved = std::make_shared<GameStageDataObject::GameStageData>();
        saved->levelIndex = level;
        stage.SetValue(saved);
    }
    FixedMapCount maps;
    SceneLoadManager::SceneLoadManager loader;
    int playScenes = 0;
};

TEST_F(Resume, ASavedGameOfTheCurrentLevelOpensThePlaySceneOncePerRun) {
    levelIndex.SetValue(7);
    SaveGameOf(7);
    EXPECT_TRUE(OpenMenu());
    EXPECT_FALSE(OpenMenu());  // back in the menu later in the same run
    EXPECT_FALSE(LevelsManager::NeedAutoPlay());
}

TEST_F(Resume, AGameOfAnotherLevelOrNoGameDoesNotJumpAndSpendsTheChance) {
    levelIndex.SetValue(7);
    SaveGameOf(3);
    EXPECT_FALSE(OpenMenu());
    // This game does match the current level, yet the menu stays: the opening before it used up
    // the chance although it found nothing to resume.
    SaveGameOf(7);
    EXPECT_FALSE(OpenMenu());
    // Without renewing the chance, the last check would pass merely because it was already spent.
    LevelsManager::RearmAutoPlay();
    stage.SetValue(std::make_shared<GameStageDataObject::GameStageData>());  // levelIndex -1
    // Now the saved index and the current one are equal at -1, so a bare comparison of the two
    // would jump. No game must still mean no jump.
    levelIndex.SetValue(-1);
    EXPECT_FALSE(OpenMenu());
}

}  // namespace

// The lazily filled list: the grid's arithmetic, only visible items made, items released at the
// ends and reused while scrolling and drawn in their own cells, touching edges invisible, and the
// setup callback's cast check.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "ui/LazyLoadView.h"
#include "ui/UiTestWorld.h"

using namespace Packs::LazyLoadView;
using Platform::Vector2;

namespace {

// Checks a list that makes views only for the grid cells inside its window. The grid config turns
// an index into a position and a count into a content size, and the fixture builds a viewport, a
// content rect and a hidden template around it. SetupItems hands the list a count and a fill
// callback, the first fill comes with the next ui.Step, and ScrollBy then moves the content and
// asks for an update. Shown reads the result back and checks each item against its index. Build
// must run before SetupItems, because it creates the list.
class ItemView : public Packs::PoolerPack::ObjPooler {
public:
    // Stays -1 until the fill callback writes it, so an item shown without being filled fails the
    // index check in Shown.
    int index = -1;
};
class OtherView : public Packs::PoolerPack::ObjPooler {};

// All seven values differ, so mixing up two paddings or the two steps changes a result.
void Fill(VerticalGridViewConfig& grid) {
    grid.columnCount = 3;
    grid.spacing = {200, 220};
    grid.paddingTop = 10;
    grid.paddingLeft = 20;
    grid.paddingBottom = 30;
    grid.paddingRight = 5;
}

TEST(VerticalGridViewConfig, CellsFillRowsFromTheTopLeft) {
    VerticalGridViewConfig grid;
    Fill(grid);
    EXPECT_EQ(grid.GetAnchoredPosition(0), (Vector2{20, -10}));
    // Index 4 is row 1, column 1: x = 20 + 1 * 200 and y = -(10 + 1 * 220). Rows go down, so y is
    // negative.
    EXPECT_EQ(grid.GetAnchoredPosition(4), (Vector2{220, -230}));
    EXPECT_EQ(grid.GetAnchoredPosition(6), (Vector2{20, -450}));
    // Seven items need a third, partly filled row (3 * 220 = 660), while six fill exactly two. The
    // width counts all three columns whatever the number of items.
    EXPECT_EQ(grid.GetSize(7), (Vector2{20 + 5 + 600, 10 + 30 + 660}));
    EXPECT_EQ(grid.GetSize(6), (Vector2{625, 10 + 30 + 440}));
    EXPECT_EQ(grid.GetSize(0).y, 10 + 30 + 220);  // no items still take one row
    VerticalGridViewConfig column;
    Fill(column);
    column.columnCount = 1;
    // With a single column an empty list has no row at all, only the top and bottom padding,
    // unlike the three-column grid above.
    EXPECT_EQ(column.GetSize(0).y, 10 + 30);
}

struct ListFixture : ::testing::Test {
    // A window of 640 x viewHeight in the middle of the canvas, the content at its top left.
    void Build(float viewHeight, Packs::PoolerPack::ObjPooler* itemTemplate = nullptr) {
        Fill(grid);
        Platform::SceneObject& viewport = ui.Panel("Viewport", {0, 0}, {640, viewHeight});
        Platform::SceneObject& content = ui.world.Create("Content", &viewport);
        contentRect = &content.AddComponent<Platform::RectTransform>();
        // The pivot at the top left lets the content's y offset serve as the scroll distance:
        // raising it by 220 moves the content up by one row.
        contentRect->SetPivot({0, 1});
        if (!itemTemplate) {
            Platform::SceneObject& templateObject = itemPrefab.Instantiate(ui.canvas);
            itemTemplate = templateObject.GetComponent<ItemView>();
            // Hidden so that the template itself is not a visible item; the fill callback has to
            // activate each copy.
            templateObject.SetActive(false);
        }
        Platform::SceneObject& listObject = ui.world.Create("List", ui.canvas);
        list = &listObject.AddComponent<LazyLoadView>();
        list->viewPort = viewport.GetComponent<Platform::RectTransform>();
        list->contentStore = contentRect;
        list->listViewConfig.objTarget = &grid;
        list->itemTemplate.objTarget = itemTemplate;
    }
    void SetupItems(int count) {
        list->Setup<ItemView>(count, [this](int index, ItemView& item) {
            item.index = index;
            item.Active();
            ++fills;
        });
    }
    std::set<int> Shown() const {
        std::set<int> shown;
        // The map's key must match the index written by the callback, which catches a reused item
        // that was moved but not filled again. The cast holds only for lists built with an
        // ItemView template.
        for (const auto& [index, item] : list->ShowingItems()) {
            EXPECT_EQ(static_cast<ItemView*>(item)->index, index);
            EXPECT_TRUE(item->GetSceneObject().ActiveSelf());
            shown.insert(index);
        }
        return shown;
    }
    static std::set<int> Range(int from, int to) {
        std::set<int> range;
        for (int i = from; i <= to; ++i) range.insert(i);
        return range;
    }
    void ScrollBy(float y) {
        contentRect->SetAnchoredPosition(contentRect->AnchoredPosition() + Vector2{0, y});
        // The update is asked for directly, so a test can check the new rows without stepping a
        // frame.
        list->TriggerUpdateView();
    }

    UiTests::UiTestWorld ui;
    Platform::Prefab itemPrefab{"Item", [](Platform::SceneObject& root) {
                                    auto& rect = root.AddComponent<Platform::RectTransform>();
                                    rect.SetPivot({0, 1});
                                    // Items are 20 smaller than the grid step both ways, so row 0
                                    // covers 10 to 210 below the content's top and row 1 starts at
                                    // 230.
                                    rect.SetSizeDelta({180, 200});
                                    root.AddComponent<ItemView>();
                                }};
    VerticalGridViewConfig grid;
    Platform::RectTransform* contentRect = nullptr;
    LazyLoadView* list = nullptr;
    int fills = 0;
};

TEST_F(ListFixture, OnlyTheVisibleRowsAreMadeAtTheEndOfTheSetupFrame) {
    Build(500);
    SetupItems(300);
    EXPECT_TRUE(list->ShowingItems().empty());  // the layout settles first
    EXPECT_FLOAT_EQ(contentRect->Size().y, 10 + 30 + 220 * 100);
    ui.Step();
    EXPECT_EQ(Shown(), Range(0, 8));  // rows 0 to 2: row 2 starts 50 above the window's bottom
    EXPECT_EQ(contentRect->Owner().ChildCount(), 9u);
    EXPECT_EQ(list->ShowingItems().at(4)->GetSceneObject().GetComponent<Platform::RectTransform>()->AnchoredPosition(),
              (Vector2{220, -230}));
}

TEST_F(ListFixture, ScrollingReleasesTheTopRowAndReusesItsItemsForTheNewBottomRow) {
    Build(500);
    SetupItems(300);
    ui.Step();
    // The window now covers 220 to 720. Row 0 ends at 210 and leaves, row 3 starts at 670 and
    // enters, so three items are swapped for three.
    ScrollBy(220);
    EXPECT_EQ(Shown(), Range(3, 11));
    EXPECT_EQ(contentRect->Owner().ChildCount(), 9u);  // no new item was made
    ScrollBy(-220);
    EXPECT_EQ(Shown(), Range(0, 8));
    // All the way down and back: never more items than fit in the window.
    for (int row = 0; row < 98; ++row) ScrollBy(220);
    ASSERT_FALSE(Shown().empty());
    EXPECT_EQ(*Shown().rbegin(), 299);
    // After 98 rows the window starts at 21560. Row 97 ends at 21550 and is gone, which leaves
    // rows 98 and 99.
    EXPECT_EQ(*Shown().begin(), 294);  // the last two rows fill the top of the window
    EXPECT_LE(contentRect->Owner().ChildCount(), 12u);
    // Window arithmetic gives 9 first items, 3 for each single scroll and 97 * 3 on the way down,
    // 306 in all.
    EXPECT_GT(fills, 290);
}

// What is drawn: after the layout pass every shown item stands in its own cell, also when a
// recycled item was taken from far away in the frame of one long jump.
TEST_F(ListFixture, RecycledItemsAreDrawnInTheirCellsAfterAJumpOfAnyLength) {
    Build(500);
    SetupItems(300);
    ui.Step();
    for (const float jump : {220.0f * 1, 220.0f * 2, 220.0f * 40, 220.0f * 52, -220.0f * 60, -220.0f * 35}) {
        ScrollBy(jump);
        ui.Step();
        const std::optional<Platform::UiNode> content = Platform::UiTree::Locate(contentRect->Owner());
        ASSERT_TRUE(content);
        ASSERT_FALSE(Shown().empty());
        for (const auto& [index, item] : list->ShowingItems()) {
            const std::optional<Platform::UiNode> drawn = Platform::UiTree::Locate(item->GetSceneObject());
            ASSERT_TRUE(drawn);
            const Vector2 cell = grid.GetAnchoredPosition(index) * content->scaleFactor;
            EXPECT_NEAR(drawn->screen.x, content->screen.x + cell.x, 0.01f) << "item " << index << " after " << jump;
            EXPECT_NEAR(drawn->screen.y, content->screen.y - cell.y, 0.01f) << "item " << index << " after " << jump;
        }
    }
}

TEST_F(ListFixture, AnItemTouchingTheWindowsEdgeIsNotShown) {
    // Row 2 starts at 10 + 2 * 220 = 450.
    Build(450);  // row 2's top lies exactly on the window's bottom edge
    SetupItems(30);
    ui.Step();
    EXPECT_EQ(Shown(), Range(0, 5));
}

TEST_F(ListFixture, ATemplateOfAnotherClassIsReportedAndLeftUnfilled) {
    Platform::Prefab otherPrefab{"Other", [](Platform::SceneObject& root) {
                                     root.AddComponent<Platform::RectTransform>().SetSizeDelta({180, 200});
                                     root.AddComponent<OtherView>();
                                 }};
    Platform::SceneObject& templateObject = otherPrefab.Instantiate(ui.canvas);
    auto& other = *templateObject.GetComponent<OtherView>();
    templateObject.SetActive(false);
    // Setup asks for ItemView while the template holds an OtherView, so the callback must not run
    // on any item.
    Build(500, &other);
    Platform::LogCapture capture;
    SetupItems(3);
    ui.Step();
    EXPECT_EQ(fills, 0);
    EXPECT_GE(capture.Count("Wrong Cast!"), 1u);
}

TEST_F(ListFixture, NothingVisibleIsReported) {
    Build(500);
    Platform::LogCapture capture;
    SetupItems(6);
    // Moved between the setup and the frame that fills the list: six items give a content only 480
    // high, so at 5000 every row lies above the window.
    contentRect->SetAnchoredPosition({0, 5000});
    ui.Step();
    EXPECT_TRUE(list->ShowingItems().empty());
    EXPECT_TRUE(capture.Contains(Platform::LogLevel::Error, "Cannot Find An Item Need Show"));
}

}  // namespace

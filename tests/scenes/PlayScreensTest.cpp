// The play scenes as a player meets them, with scripted pointer input: aiming and firing, the
// pause popup, a win and its stars, a loss and its continue, and resuming after a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <tuple>
#include <thread>

#include "board/BlockView.h"
#include "data/DataManager.h"
#include "data/SavedDataObjects.h"
#include "data/SavedObjectViews.h"
#include "platform/core/Time.h"
#include "platform/device/AdScreen.h"
#include "platform/device/LinkOpener.h"
#include "platform/device/Screen.h"
#include "platform/io/BackgroundWriter.h"
#include "platform/input/Input.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/EventSystem.h"
#include "platform/widgets/LayoutGroup.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/UiTree.h"
#include "scenes/FieldLookViews.h"
#include "scenes/GameAssets.h"
#include "scenes/ScreenAssets.h"
#include "progression/PopupGetDiamondReward.h"
#include "screens/EndGamePopups.h"
#include "screens/GameController.h"
#include "screens/MenuPopups.h"
#include "screens/PlayAreaView.h"
#include "screens/PlayKeyboard.h"
#include "screens/PopupInGame.h"
#include "screens/RayCastPadView.h"
#include "services/localize/CurrentLanguage.h"
#include "services/localize/TextLocalize.h"
#include "ui/PopupManager.h"
#include "shooting/BallMoveSpeedController.h"
#include "support/GameRun.h"
#include "support/TestWorld.h"
#include "ui/KeyboardFocus.h"
#include "ui/ToastMessageView.h"

using namespace BrickVolley;
using namespace Tolvaris::GameComponents;
using MapStore::BlockData;
using Platform::SceneObject;
using TestSupport::GameRun;
using Platform::Vector2;

namespace {

// The third value of a BlockData, after column and row and before health: {4, 8, kSquare, 50} is a
// block in column 4 and row 8 with 50 health. Rows count upwards from the cannon line.
constexpr int kSquare = 1;

struct PlayScreens : TestSupport::GameRunTest {
    // Opens the level's play scene unless told otherwise.
    GameRun& Start(const std::string& scene = "NormalGamePlay") { return GameRunTest::Start(scene); }
    template <class T>
    bool Showing() {
        return run->Showing<T>();
    }
};

TEST_F(PlayScreens, OpeningThePlaySceneLaunchesTheSavedLevel) {
    GameRun& r = Start();
    EXPECT_FALSE(r.Generator().ActiveBlocks().empty());
    // A new game starts with the ball count listed for its level, entry 0 for the first one. The
    // at() would throw on an empty table instead of reading past its end.
    EXPECT_EQ(r.Canon().BallCountRemain(), r.assets.StartBalls().ballCountByLevel.at(0));
    EXPECT_EQ(r.assets.Game().savedGameStage->Value()->levelIndex, 0) << "saved at the first ready-to-shoot";
}

TEST_F(PlayScreens, AnOpenScreenRelabelsAtOnceWhenTheLanguageChanges) {
    using Packs::TextLocalize::CurrentLanguage;
    using Packs::TextLocalize::Language;
    GameRun& r = Start();
    CurrentLanguage::SetSelectedLanguage(Language::English);
    // The pause popup is opened first so that two open screens are tested together: the popup
    // itself and the bar of the play display behind it.
    r.Click("PopupManager/PopupInGame/TopBar/Pause");
    ASSERT_TRUE(Showing<Popups::PopupPause::PopupPause>());
    auto label = [&r](const std::string& path) {
        SceneObject* object = r.FindPath(path);
        return object ? object->GetComponent<Platform::Text>()->Content() : std::string("(none)");
    };
    const std::string pauseTitle = "PopupManager/PopupPause/Panel/Title/Label";
    const std::string resume = "PopupManager/PopupPause/Panel/Buttons/Resume/Label";
    const std::string levelTitle = "PopupManager/PopupInGame/TopBar/Label";
    EXPECT_EQ(label(pauseTitle), "PAUSED");
    EXPECT_EQ(label(resume), "RESUME");
    EXPECT_EQ(label(levelTitle), "LEVEL 1");
    const std::string score = "PopupManager/PopupInGame/TopBar/Score";
    EXPECT_EQ(label(score), "SCORE 0") << "the score in the top bar says what it is";
    // No frame is run between the change and the checks, so the labels have to be rewritten inside
    // this call. Captions with a number in them, the level and the score, must be built again with
    // their value and not just looked up.
    CurrentLanguage::SetSelectedLanguage(Language::Vietnamese);
    EXPECT_EQ(label(pauseTitle), "TẠM DỪNG");
    EXPECT_EQ(label(resume), "TIẾP TỤC");
    EXPECT_EQ(label(levelTitle), "MÀN 1");
    EXPECT_EQ(label(score), "ĐIỂM 0");
    CurrentLanguage::SetSelectedLanguage(Language::German);
    EXPECT_EQ(label(pauseTitle), "PAUSE");
    EXPECT_EQ(label(resume), "WEITER");
    // The language is set for the whole process, and other tests compare English captions, so it
    // is put back at the end.
    CurrentLanguage::SetSelectedLanguage(Language::English);
}

// How far in from its sides a rounded rectangle's edge lies at the height y: nothing along the
// straight part, up to the whole radius at its very top and bottom. The radius is drawn at most
// half the shorter side.
float CornerInset(const Platform::Rect& shape, float cornerRadius, float y) {
    // Half the shorter side is the most a corner can take: with a radius of 50 on a pill 200 wide
    // and 40 high, 20 is used.
    const float radius = std::min({cornerRadius, shape.width / 2, shape.height / 2});
    // How far y has gone past the end of the straight side. On a shape 40 high with a radius of
    // 10, the straight part reaches 10 either side of the middle. A y 16 above the middle is then
    // 6 into the corner, and the circle gives an inset of 10 - sqrt(100 - 36) = 2.
    const float intoCorner = std::abs(y - shape.Center().y) - (shape.height / 2 - radius);
    if (intoCorner <= 0) return 0;
    // At the tip and beyond it the whole radius counts. Without this, a y outside the shape would
    // put a negative number under the root and the inset would not be a number.
    if (intoCorner >= radius) return radius;
    return radius - std::sqrt(radius * radius - intoCorner * intoCorner);
}

// The drawn plain-colour image with round corners nearest around a label's box (on its object or
// above it, and over the box's middle): the chip, pill or panel whose corners would cut what it
// holds. A caption under a round button is not in it. Null when there is none.
const Platform::Image* RoundedShapeAround(const SceneObject& label, const Platform::Rect& box) {
    // The search starts at the label's own object and climbs to the root, so the innermost shape
    // wins when a chip lies inside a panel.
    for (const SceneObject* at = &label; at; at = at->Parent()) {
        const auto* image = at->GetComponent<Platform::Image>();
        // A picture, a disabled image or one with square corners cannot cut a line with a rounded
        // edge, so the search goes on to the parent.
        if (!image || !image->Enabled() || image->GetSprite() || image->CornerRadius() <= 0) continue;
        if (image->GetColor().a <= 0 && image->OutlineWidth() <= 0) continue;  // nothing drawn
        const Platform::Rect shape = at->GetComponent<Platform::RectTransform>()->CanvasRect();
        const Platform::Vector2 middle = box.Center();
        if (middle.x >= shape.x && middle.x <= shape.x + shape.width && middle.y >= shape.y && middle.y <= shape.y + shape.height) {
            return image;
        }
    }
    return nullptr;
}

// Each line of the label, placed as the label aligns it, inside the rounded shape around it.
void ExpectLinesInsideRoundedShape(const Platform::Text& text, const Platform::Rect& box, const Platform::Text::Layout& layout,
                                   const std::string& at) {
    const Platform::Image* shape = RoundedShapeAround(text.Owner(), box);
    if (!shape || layout.lines.empty()) return;
    const Platform::Rect outline = shape->Owner().GetComponent<Platform::RectTransform>()->CanvasRect();
    const float fontHeight = static_cast<float>(layout.blockHeight - layout.lineHeight * static_cast<int>(layout.lines.size() - 1));
    float top = box.y + box.height;  // of the first line
    // The y axis points up, so moving down is a subtraction. A block 60 high in a box 100 high
    // starts 20 below the box's top when centred and 40 below it when aligned to the bottom.
    if (text.VerticalAlign() == Platform::TextVerticalAlign::Middle) top -= (box.height - layout.blockHeight) / 2.0f;
    else if (text.VerticalAlign() == Platform::TextVerticalAlign::Bottom) top -= box.height - layout.blockHeight;
    for (size_t i = 0; i < layout.lines.size(); ++i, top -= layout.lineHeight) {
        const float bottom = top - fontHeight;
        const float width = static_cast<float>(layout.widths[i]);
        float left = box.x;
        if (text.Align() == Platform::TextAlign::Center) left += (box.width - width) / 2;
        else if (text.Align() == Platform::TextAlign::Right) left += box.width - width;
        const std::string line = at + " line '" + layout.lines[i] + "' in " + shape->Owner().Name();
        EXPECT_LE(top, outline.y + outline.height + 1) << line << " rises above its rounded shape";
        EXPECT_GE(bottom, outline.y - 1) << line << " hangs below its rounded shape";
        // A line has to clear the corner along its full height, so the larger of the insets at its
        // upper and lower edge counts. For a line near the top of the shape that is the upper one,
        // for a line near the bottom the lower one.
        const float inset = std::max(CornerInset(outline, shape->CornerRadius(), top),
                                     CornerInset(outline, shape->CornerRadius(), bottom));
        EXPECT_GE(left, outline.x + inset - 1) << line << " is cut by the rounded corners on the left";
        EXPECT_LE(left + width, outline.x + outline.width - inset + 1) << line << " is cut by the rounded corners on the right";
    }
}

// Every localised label shown now: its text in the language (never a key), inside its box, and
// clear of the round corners of the chip or panel it sits in.
void ExpectLabelsFit(GameRun& r, const std::string& where) {
    // Labels that are inactive now are not looked at, so the caller has to open a popup and run
    // the frames of its opening before it calls this.
    for (auto* localize : r.engine->FindAllActive<Packs::TextLocalize::TextLocalize>()) {
        const auto* text = localize->Owner().GetComponent<Platform::Text>();
        const auto* rect = localize->Owner().GetComponent<Platform::RectTransform>();
        if (!text || !rect) continue;
        const std::string& content = text->Content();
        // The parent's name goes into the message because many labels are themselves just called
        // Label.
        const std::string at = where + " " + localize->Owner().Parent()->Name() + ": '" + content + "'";
        EXPECT_FALSE(content.empty()) << at;
        // If the text is itself one of the known keys, the lookup gave the key back instead of a
        // translation.
        EXPECT_FALSE(r.screens.Ui().Texts().Contains(content)) << at << " shows its key";
        const Platform::Rect box = rect->CanvasRect();
        if (box.width <= 0 || box.height <= 0) continue;  // sized by its content
        const Platform::Text::Layout layout = text->LayOut(1, box.width, box.height);
        int widest = 0;
        for (int w : layout.widths) widest = std::max(widest, w);
        // One unit of slack is left for rounding, here and in the other layout checks.
        EXPECT_LE(widest, box.width + 1) << at << " is wider than its box";
        EXPECT_LE(layout.blockHeight, box.height + 1) << at << " is taller than its box";
        ExpectLinesInsideRoundedShape(*text, box, layout, at);
    }
}

bool Overlaps(const Platform::Rect& a, const Platform::Rect& b) {
    // Two rectangles that only share an edge do not count as overlapping, so a label may sit
    // directly against a picture or another label.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Where a label's lines are drawn in its box (the union of the lines as it aligns them); empty
// for an empty label or one sized by its content.
Platform::Rect DrawnText(const Platform::Text& text) {
    const Platform::Rect box = text.Owner().GetComponent<Platform::RectTransform>()->CanvasRect();
    // The caller tells this empty result by its zero width and leaves such a label out of the
    // comparison.
    if (text.Content().empty() || box.width <= 0 || box.height <= 0) return {};
    const Platform::Text::Layout& layout = text.LayOut(1, box.width, box.height);
    if (layout.lines.empty()) return {};
    // The widest line stands for the whole block, so the empty space beside a shorter line counts
    // as covered too.
    int widest = 0;
    for (int w : layout.widths) widest = std::max(widest, w);
    const float width = static_cast<float>(widest);
    const float height = static_cast<float>(layout.blockHeight);
    float left = box.x;
    if (text.Align() == Platform::TextAlign::Center) left += (box.width - width) / 2;
    else if (text.Align() == Platform::TextAlign::Right) left += box.width - width;
    // A rectangle's y is its lower edge. In a box 100 high at y 200, a text 40 high has its lower
    // edge at 260 when aligned to the top, 230 in the middle and 200 at the bottom.
    float bottom = box.y + box.height - height;  // top aligned
    if (text.VerticalAlign() == Platform::TextVerticalAlign::Middle) bottom = box.y + (box.height - height) / 2;
    else if (text.VerticalAlign() == Platform::TextVerticalAlign::Bottom) bottom = box.y;
    return {left, bottom, width, height};
}

// Inside every item of a list shown now (a child of a grid or column layout: a shop cell, a
// board row), the drawn labels cover neither a picture nor each other.
void ExpectListItemsClear(GameRun& r, const std::string& where) {
    for (auto* list : r.engine->FindAllActive<Platform::LayoutGroup>()) {
        const SceneObject& owner = list->Owner();
        for (size_t i = 0; i < owner.ChildCount(); ++i) {
            const SceneObject& item = owner.Child(i);
            if (!item.ActiveInHierarchy()) continue;
            std::vector<std::pair<const Platform::Text*, Platform::Rect>> texts;
            for (const auto* text : item.GetComponentsInChildren<Platform::Text>()) {
                // A disabled or fully transparent text draws nothing and so covers nothing.
                if (!text->Enabled() || text->GetColor().a <= 0) continue;
                const Platform::Rect drawn = DrawnText(*text);
                if (drawn.width > 0) texts.emplace_back(text, drawn);
            }
            for (const auto* image : item.GetComponentsInChildren<Platform::Image>()) {
                // Only an image with a sprite counts as a picture. Plain coloured chips and panels
                // lie behind their text on purpose and would be reported each time.
                if (!image->Enabled() || !image->GetSprite() || image->GetColor().a <= 0) continue;
                const Platform::Rect picture = image->Owner().GetComponent<Platform::RectTransform>()->CanvasRect();
                for (const auto& [text, drawn] : texts) {
                    EXPECT_FALSE(Overlaps(drawn, picture)) << where << " " << item.Name() << ": '" << text->Content() << "' covers the picture "
                                                           << image->Owner().Name();
                }
            }
            for (size_t a = 0; a < texts.size(); ++a) {
                // Starting at a + 1 compares each pair once and never a label with itself.
                for (size_t b = a + 1; b < texts.size(); ++b) {
                    EXPECT_FALSE(Overlaps(texts[a].second, texts[b].second))
                        << where << " " << item.Name() << ": '" << texts[a].first->Content() << "' and '" << texts[b].first->Content()
                        << "' cover each other";
                }
            }
        }
    }
}

// The longest toast a player can meet, raised now with nothing pressed: inside the window, its
// lines inside it, and over no button the player can press now (the topmost thing at its middle).
void ExpectToastClear(GameRun& r, const std::string& where) {
    const auto& texts = r.screens.Ui().Texts();
    std::string longest;
    for (const char* key : {"shop.notEnoughDiamonds", "shop.ballApplied", "levels.locked", "share.done", "leaderboard.nicknameEmpty",
                            "leaderboard.nicknameBadCharacters", "leaderboard.nicknameSent", "leaderboard.nicknameFailed"}) {
        const std::string text = texts.Text(key, {"Citron vert"});
        // Which text is the longest depends on the language, so it is picked anew on each call.
        // The argument is passed with each key, for those texts that have a place for it.
        if (text.size() > longest.size()) longest = text;
    }
    r.screens.Ui().Toasts().InvokeEventShowToast(longest);
    // One frame lets the toast be made and laid out before its rectangle is read.
    r.Step(1);
    const Platform::Vector2 canvas = Platform::RectTransform::CanvasSize();
    const auto views = r.engine->FindAllActive<Packs::ToastView::ToastMessageView>();
    ASSERT_FALSE(views.empty()) << where << ": no toast shown";
    for (auto* view : views) {
        const Platform::Rect toast = view->Owner().GetComponent<Platform::RectTransform>()->CanvasRect();
        const std::string at = where + " toast '" + longest + "'";
        EXPECT_GE(toast.x, -1) << at << " is wider than the window";
        EXPECT_LE(toast.x + toast.width, canvas.x + 1) << at << " is wider than the window";
        EXPECT_GE(toast.y, -1) << at;
        EXPECT_LE(toast.y + toast.height, canvas.y + 1) << at;
        const Platform::Rect drawn = DrawnText(*view->textView.Get());
        EXPECT_GE(drawn.x, toast.x - 1) << at << " runs out of its pill";
        EXPECT_LE(drawn.x + drawn.width, toast.x + toast.width + 1) << at << " runs out of its pill";
        EXPECT_LE(drawn.y + drawn.height, toast.y + toast.height + 1) << at << " runs out of its pill";
        for (auto* button : r.engine->FindAllActive<Platform::Button>()) {
            if (!button->IsInteractable()) continue;
            // A button is pressable now if the topmost object at its middle is the button itself
            // or something inside it. Buttons of the scene behind an open popup fail this and may
            // be covered, since a player could not press them anyway.
            const auto middle = Platform::UiTree::ScreenCenter(button->Owner());
            const SceneObject* hit = middle ? Platform::EventSystem::Current()->Raycast(*middle) : nullptr;
            if (!hit || (hit != &button->Owner() && !hit->IsChildOf(button->Owner()))) continue;  // not pressable now
            EXPECT_FALSE(Overlaps(toast, button->Owner().GetComponent<Platform::RectTransform>()->CanvasRect()))
                << at << " covers the button " << button->Owner().Parent()->Name() << "/" << button->Owner().Name();
        }
        // Taken away at once, so that the next call finds its own toast and no leftover lies over
        // the screens checked after this one.
        view->Inactive();
    }
}

// ExpectLabelsFit, then again with each switch shown now in its other state (a button with the
// saved on/off value it flips): an OFF caption can be longer than its ON. Each is flipped back.
void ExpectLabelsFitEitherWay(GameRun& r, const std::string& where) {
    ExpectLabelsFit(r, where);
    for (auto* view : r.engine->FindAllActive<Packs::SavedBoolObjectView::SavedBoolObjectView>()) {
        SceneObject& button = view->Owner();
        // Not each view of a saved switch is a button: one without a Button, or with no value to
        // show, has nothing to click and is passed over.
        if (!button.GetComponent<Platform::Button>() || !view->target) continue;
        const bool before = view->target->Value();
        r.ClickAt(button);
        EXPECT_NE(view->target->Value(), before) << where << " " << button.Name() << " did not switch";
        ExpectLabelsFit(r, where + " " + button.Name() + (before ? " off" : " on"));
        // Clicked back because the value is saved and shared: the next popup, and the next run on
        // the same data folder, would otherwise start with the switch turned over.
        r.ClickAt(button);
        EXPECT_EQ(view->target->Value(), before) << where << " " << button.Name() << " did not switch back";
    }
}

TEST_F(PlayScreens, EveryScreenAndPopupIsInTheLanguageAndFitsItsBoxes) {
    using Packs::TextLocalize::CurrentLanguage;
    using Packs::TextLocalize::Language;
    // Six languages by four scenes make 24 runs, each with the popups of its scene, so a check
    // added here is repeated many times over.
    for (Language language : {Language::English, Language::Vietnamese, Language::Spanish, Language::French,
                              Language::German, Language::Portuguese}) {
        for (const char* scene : {"Main", "NormalGamePlay", "ClassicGamePlay", "Ball100GamePlay"}) {
            const std::string where = Platform::SystemLanguageName(language) + " " + scene;
            GameRun& r = Start(scene);
            // The language is set after the scene is open, so the labels have to be rewritten in
            // place. The two frames that follow let the layouts settle around the new texts.
            CurrentLanguage::SetSelectedLanguage(language);
            r.Step(2);
            ExpectLabelsFitEitherWay(r, where);
            ExpectListItemsClear(r, where);
            ExpectToastClear(r, where);
            auto* manager = r.Find<Packs::Popup::PopupManager>();
            ASSERT_NE(manager, nullptr) << where;
            // The popups are collected before the first one is opened, so opening one cannot
            // disturb the walk over the manager's list. PopupInGame is left out because it is the
            // play display itself, which was checked with the scene.
            std::vector<Packs::Popup::Popup*> popups;
            for (const auto& popup : manager->ListPopup()) {
                if (popup.Get() && popup->Owner().Name() != "PopupInGame") popups.push_back(popup.Get());
            }
            for (Packs::Popup::Popup* popup : popups) {
                popup->Open();
                r.Step(30);
                ExpectLabelsFitEitherWay(r, where + " " + popup->Owner().Name());
                ExpectListItemsClear(r, where + " " + popup->Owner().Name());
                ExpectToastClear(r, where + " " + popup->Owner().Name());
                // Switched off directly and not closed, so there is no closing to wait for before
                // the next popup opens. The time scale is put back because the pause popup stops
                // the game's time, which would stay stopped for the popups after it.
                popup->Owner().SetActive(false);
                Platform::Time::SetTimeScale(1);
            }
        }
    }
    CurrentLanguage::SetSelectedLanguage(Language::English);
}

// The canvas rectangle of a world rectangle as the camera shows it now.
Platform::Rect CanvasOfWorld(Vector2 low, Vector2 high) {
    const Platform::Camera& camera = *Platform::Camera::Main();
    // Both corners are converted and the size is taken from their difference, so low must be the
    // lower left corner and high the upper right one. Otherwise the width or height comes out
    // negative and Overlaps no longer works. The result holds for the camera as it stands, so it
    // is asked for again after a resize.
    const Vector2 a = Screens::WorldToCanvas(camera, {low.x, low.y, 0});
    const Vector2 b = Screens::WorldToCanvas(camera, {high.x, high.y, 0});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

Platform::Rect CanvasRectOf(GameRun& r, const std::string& path) {
    SceneObject* object = r.FindPath(path);
    return object ? object->GetComponent<Platform::RectTransform>()->CanvasRect() : Platform::Rect{};
}

// A banner shown now: on one line inside its band, and, unless blocks crowd the cannon line, clear
// of every block; never over the cannon, its ball count or the line.
void ExpectBannerClear(GameRun& r, const std::string& name, bool blocksClear, const std::string& where) {
    SceneObject* banner = r.FindPath("PopupManager/PopupInGame/" + name);
    // A failed ASSERT in a helper leaves only the helper, here before the banner is used. The
    // calling test goes on with its next check.
    ASSERT_TRUE(banner && banner->ActiveInHierarchy()) << where << " " << name;
    const Platform::Rect band = banner->GetComponent<Platform::RectTransform>()->CanvasRect();
    const FieldLayout& field = r.assets.Layout();
    const BallCountLabel& count = *r.Find<BallCountLabel>();
    // The ball count may reach higher than the cannon, so the higher of the two upper edges bounds
    // the strip the banner must keep off. The strip spans the whole field and begins one line
    // width below its floor.
    const float cannonTop = std::max(field.shootPointHeight + field.look.cannonSize / 2,
                                     count.back->GetTransform().Position().y + count.back->Size().y / 2);
    const float half = field.HalfWidth();
    EXPECT_FALSE(Overlaps(band, CanvasOfWorld({-half, -field.look.lineWidth}, {half, cannonTop})))
        << where << " " << name << " covers the cannon line";
    if (blocksClear) {
        for (MapGenerator::BlockView* block : r.Generator().ActiveBlocks()) {
            if (!block->IsVisible()) continue;
            const Platform::Vector3 at = block->WorldPosition();
            // Half the drawn side of a block, which is smaller than its cell: a cell of 1 filled
            // to 0.9 reaches 0.45 either side of the block's middle.
            const float side = field.cellSize * field.look.blockFill / 2;
            EXPECT_FALSE(Overlaps(band, CanvasOfWorld({at.x - side, at.y - side}, {at.x + side, at.y + side})))
                << where << " " << name << " covers the block at " << block->GridPosition().x << ", " << block->GridPosition().y;
        }
    }
    const auto* text = banner->GetComponentInChildren<Platform::Text>();
    ASSERT_NE(text, nullptr);
    const Platform::Rect box = text->Owner().GetComponent<Platform::RectTransform>()->CanvasRect();
    const Platform::Text::Layout lines = text->LayOut(1, box.width, box.height);
    // A second line would not fit the band, so a translation that wraps is a failure even when it
    // stays clear of the blocks.
    EXPECT_EQ(lines.lines.size(), 1u) << where << " '" << text->Content() << "'";
    for (int w : lines.widths) EXPECT_LE(w, box.width + 1) << where << " '" << text->Content() << "'";
}

TEST_F(PlayScreens, BannersLieOnABandOverTheEmptyBoardAwayFromTheBlocksAndTheCannonLine) {
    using Packs::TextLocalize::CurrentLanguage;
    using Packs::TextLocalize::Language;
    for (Language language : {Language::English, Language::Vietnamese, Language::Spanish, Language::French,
                              Language::German, Language::Portuguese}) {
        for (const char* scene : {"NormalGamePlay", "ClassicGamePlay", "Ball100GamePlay"}) {
            const std::string where = Platform::SystemLanguageName(language) + " " + scene;
            GameRun& r = Start(scene);
            CurrentLanguage::SetSelectedLanguage(language);
            auto& display = *r.Find<Popups::PopupInGame::PopupInGame>();
            // The banners are raised directly, after the language was set, so the test neither
            // depends on when the game would show them nor checks a caption written in another
            // language.
            display.ShowStartAnim();
            r.Step(30);
            ExpectBannerClear(r, "StartAnim", true, where);
            display.ShowSpeedUpAnim();
            r.Step(30);
            ExpectBannerClear(r, "SpeedUp", true, where);
        }
    }
    CurrentLanguage::SetSelectedLanguage(Language::English);

    // Blocks down to two rows above the cannon line: no stretch is free, the band keeps off the line.
    GameRun& r = Start();
    std::vector<BlockData> crowded;
    // One block in each row from 2 to 11, stepping through the nine columns: row 8 uses column 8,
    // row 9 column 0 and row 11 column 2. No free row is left between them for a band to lie on.
    for (int row = 2; row < 12; ++row) crowded.push_back({row % 9, row, kSquare, 9});
    r.Restart(crowded);
    auto& display = *r.Find<Popups::PopupInGame::PopupInGame>();
    display.ShowStartAnim();
    display.ShowSpeedUpAnim();
    r.Step(30);
    ExpectBannerClear(r, "StartAnim", false, "crowded");
    ExpectBannerClear(r, "SpeedUp", false, "crowded");
}

TEST_F(PlayScreens, TheBarsTakeTheBoardsWidthAndKeepToItsEdgesOnEveryWindowShape) {
    GameRun& r = Start();
    const FieldLayout& field = r.assets.Layout();
    const float maxWidth = r.screens.Layout().playArea.maxWidth;
    struct Shape {
        int width;
        int height;
    };
    // The shapes run from tall and narrow to very wide. In a wide window the height limits the
    // board and leaves space at its sides; in a tall one the width does and leaves space above and
    // below.
    for (const Shape& s : {Shape{540, 960}, Shape{1600, 900}, Shape{2560, 1080}, Shape{540, 1400}, Shape{400, 1000},
                           Shape{1080, 1920}}) {
        Platform::Screen::SetSize(s.width, s.height);
        // The camera and the bars follow the window size when frames run, so nothing is measured
        // before these two.
        r.Step(2);
        const std::string what = std::to_string(s.width) + "x" + std::to_string(s.height);
        // The outer edge of the side walls: half the field plus the width of the line drawn around
        // it. The bars are compared with this drawn board and not with the bare field.
        const float wall = field.HalfWidth() + field.look.lineWidth;
        const Platform::Rect board = CanvasOfWorld({-wall, -field.look.lineWidth}, {wall, field.TopY() + field.look.lineWidth});
        const Platform::Rect top = CanvasRectOf(r, "PopupManager/PopupInGame/TopBar");
        const Platform::Rect bottom = CanvasRectOf(r, "PopupManager/PopupInGame/BottomBar");
        const Platform::Rect pad = CanvasRectOf(r, "PopupManager/PopupInGame/BottomBar/Ready/Pad");
        const Vector2 canvas = Platform::RectTransform::CanvasSize();
        for (const Platform::Rect& bar : {top, bottom}) {
            EXPECT_GE(bar.width, board.width - 1) << what;
            // A bar may stand out from the board by a tenth at the most: for a board 1000 wide it
            // may reach 1100, or less where the configured maximum width is smaller.
            EXPECT_LE(bar.width, std::min(maxWidth, board.width * 1.1f)) << what << ": wider than the board";
            EXPECT_NEAR(bar.Center().x, board.Center().x, 1) << what;
            EXPECT_GE(bar.x, -1) << what;
            EXPECT_LE(bar.x + bar.width, canvas.x + 1) << what;
        }
        EXPECT_LE(pad.width, bottom.width) << what;
        // On the board's edges: the bars never cover it, and no band of nothing lies between.
        EXPECT_GE(top.y, board.y + board.height - 1) << what;
        EXPECT_LE(top.y - (board.y + board.height), 40) << what << ": a band between the top bar and the board";
        EXPECT_LE(bottom.y + bottom.height, board.y + 1) << what;
        EXPECT_LE(board.y - (bottom.y + bottom.height), 60) << what << ": a band between the board and the bottom bar";
    }
}

TEST_F(PlayScreens, AResultPopupTakesTheBannersOffTheFieldAtOnce) {
    for (const char* popup : {"PopupWin", "PopupGameOver", "PopupRevive"}) {
        GameRun& r = Start();
        auto& display = *r.Find<Popups::PopupInGame::PopupInGame>();
        display.ShowStartAnim();
        display.ShowSpeedUpAnim();
        r.Step();
        SceneObject* result = r.FindPath(std::string("PopupManager/") + popup);
        ASSERT_NE(result, nullptr) << popup;
        result->GetComponent<Packs::Popup::Popup>()->Open();
        // A single frame, where other popups get thirty: the banners have to leave in the frame
        // the result opens and may not fade out under it.
        r.Step();
        for (const char* banner : {"StartAnim", "SpeedUp"}) {
            // Asked of the hierarchy and not of the banner alone, so it counts as gone too when an
            // object above it was switched off.
            EXPECT_FALSE(r.FindPath(std::string("PopupManager/PopupInGame/") + banner)->ActiveInHierarchy())
                << banner << " under " << popup;
        }
    }
}

TEST_F(PlayScreens, ThePaidActionsLieInTheBottomBarOffTheBoardOnEveryWindowShape) {
    const std::string ready = "PopupManager/PopupInGame/BottomBar/Ready/";
    for (const char* scene : {"NormalGamePlay", "ClassicGamePlay"}) {
        GameRun& r = Start(scene);
        const FieldLayout& field = r.assets.Layout();
        for (const Vector2 shape : {Vector2{540, 960}, Vector2{1600, 900}, Vector2{2560, 1080}, Vector2{540, 1400},
                                    Vector2{400, 1000}, Vector2{1080, 1920}}) {
            Platform::Screen::SetSize(static_cast<int>(shape.x), static_cast<int>(shape.y));
            r.Step(2);
            const std::string what = std::string(scene) + " " + std::to_string(static_cast<int>(shape.x)) + "x" +
                                     std::to_string(static_cast<int>(shape.y));
            const float wall = field.HalfWidth() + field.look.lineWidth;
            const Platform::Rect board = CanvasOfWorld({-wall, -field.look.lineWidth}, {wall, field.TopY() + field.look.lineWidth});
            const Platform::Rect bar = CanvasRectOf(r, "PopupManager/PopupInGame/BottomBar");
            const Platform::Rect pad = CanvasRectOf(r, ready + "Pad");
            for (const char* name : {"Undo", "TripleBalls", "Attack"}) {
                SceneObject* button = r.FindPath(ready + "PaidActions/" + name);
                ASSERT_TRUE(button && button->ActiveInHierarchy()) << what << " " << name;
                // The button with its price and badge: everything drawn for it.
                std::vector<Platform::Rect> parts{button->GetComponent<Platform::RectTransform>()->CanvasRect()};
                for (const char* part : {"Price", "Free", "Badge"}) {
                    // The price, the free mark and the badge can reach beyond the button's own
                    // rectangle, so the ones shown now are checked on their own. A part that is
                    // missing or hidden takes no room.
                    if (SceneObject* child = button->FindChild(part); child && child->ActiveInHierarchy()) {
                        parts.push_back(child->GetComponent<Platform::RectTransform>()->CanvasRect());
                    }
                }
                for (const Platform::Rect& rect : parts) {
                    EXPECT_FALSE(Overlaps(rect, board)) << what << " " << name << " lies on the board";
                    EXPECT_FALSE(Overlaps(rect, pad)) << what << " " << name << " lies on the pad";
                    EXPECT_GE(rect.x, bar.x - 1) << what << " " << name;
                    EXPECT_LE(rect.x + rect.width, bar.x + bar.width + 1) << what << " " << name;
                    EXPECT_GE(rect.y, bar.y - 1) << what << " " << name;
                    EXPECT_LE(rect.y + rect.height, bar.y + bar.height + 1) << what << " " << name;
                }
                const float pixels = Platform::Canvas::ScaleFactor();
                // The canvas is scaled to the window, so a size in canvas units says little about
                // what a finger or pointer meets. A button 96 units wide at a scale of 0.5 is 48
                // pixels wide and just passes. The first part is the button itself.
                EXPECT_GE(parts.front().width * pixels, 48) << what << " " << name << " too small to click";
                EXPECT_GE(parts.front().height * pixels, 40) << what << " " << name << " too small to click";
            }
            EXPECT_GE(pad.width, r.screens.Layout().paidActions.buttonSize.x * 2) << what << ": the pad left too narrow";
        }
    }
    GameRun& r = Start("Ball100GamePlay");
    // Null means that the object was not made for this mode at all, which is more than being
    // hidden.
    EXPECT_EQ(r.FindPath(ready + "PaidActions"), nullptr) << "the hundred-ball mode sells nothing";
}

TEST_F(PlayScreens, ThePaidActionsAnswerClicksInTheBarAndKeepTheirRules) {
    GameRun& r = Start();
    r.Restart({{4, 8, kSquare, 50}});
    auto& registry = r.assets.Registry();
    auto count = [&registry](const char* name) {
        return registry.Find<Packs::DataManager::SavedDataIntObject>(name)->Value();
    };
    const std::string paid = "PopupManager/PopupInGame/BottomBar/Ready/PaidActions/";
    r.Click(paid + "Undo");
    // The free use is still there, so the refused click charged nothing.
    EXPECT_EQ(count("FreeUndoCount"), 1) << "nothing to take back before a shot";
    r.Click(paid + "TripleBalls");
    EXPECT_EQ(count("FreeTripleBallCount"), 0);
    // A free use counts as a purchase: it uses up the free count, turns the tripling on and
    // announces it.
    EXPECT_TRUE(r.FindPath("PopupManager/PopupInGame/TripleShot")->ActiveInHierarchy()) << "a bought tripling is announced";
    EXPECT_TRUE(registry.Find<Packs::DataManager::SavedDataBoolObject>("EnableTripleBall")->Value());
    r.Click(paid + "Attack");
    EXPECT_EQ(count("FreeAttackCount"), 0);
    // The attack takes a moment to play, so the health is read a second and a half later.
    r.Step(90);
    EXPECT_LT(r.Generator().ActiveBlocks().front()->Health(), 50) << "the attack weakened the block";

    r.Game().TriggerShoot();
    r.Step(3);
    // The cannon first shoots its balls out and then waits while they bounce. Either state shows
    // that the shot was fired, whichever it has reached by now.
    ASSERT_TRUE(r.Canon().Shooting() || r.Canon().Bouncing());
    r.StepUntilTurnEnds();
    r.Click(paid + "Undo");
    EXPECT_EQ(count("FreeUndoCount"), 0) << "the shot was taken back";
}

TEST_F(PlayScreens, ADragAndReleaseOnTheFieldFiresAlongTheAim) {
    GameRun& r = Start();
    r.Restart({{0, 6, kSquare, 50}});
    const Vector2 from = r.Canon().ShootPoint();
    // Normalized, this is about (0.447, 0.894), the direction the clamped aim is compared with
    // below.
    const Vector2 aim = Vector2{0.5f, 1}.Normalized();
    uint64_t release = 0;
    // The drag begins straight above the cannon and ends four units along the aim, so the start
    // point would give another direction and the release point has to decide. The frame of the
    // release is written to release, and the loop below runs two frames past it.
    r.script.Drag(Platform::Time::FrameCount() + 1, r.ScreenOfWorld(from + Vector2{0, 3}), r.ScreenOfWorld(from + aim * 4), 6,
                  &release);
    while (Platform::Time::FrameCount() < release + 2) r.Step();
    ASSERT_TRUE(r.Canon().Shooting() || r.Canon().Bouncing());
    const Vector2 fired = r.Game().RayCastDirectionClamped();
    EXPECT_NEAR(fired.x, aim.x, 0.03f);
    EXPECT_NEAR(fired.y, aim.y, 0.03f);
}

TEST_F(PlayScreens, ThePadAimsAndFiresOnReleaseAndAVerticalDragCancels) {
    GameRun& r = Start();
    r.Restart({{0, 6, kSquare, 50}});
    const auto pad = r.ScreenOf("PopupManager/PopupInGame/BottomBar/Ready/Pad");
    // The position is optional and must exist before it is followed. It is used again for the
    // second drag, as the window and the layout stay the same.
    ASSERT_TRUE(pad);
    uint64_t release = 0;
    r.script.Drag(Platform::Time::FrameCount() + 1, *pad, *pad + Vector2{120, 0}, 6, &release);
    while (Platform::Time::FrameCount() < release + 2) r.Step();
    ASSERT_TRUE(r.Canon().Shooting() || r.Canon().Bouncing()) << "the release fired";
    EXPECT_GT(r.Game().RayCastDirectionClamped().x, 0.2f) << "aimed to the right";
    r.StepUntilTurnEnds();

    r.Restart({{0, 6, kSquare, 50}});
    r.script.Drag(Platform::Time::FrameCount() + 1, *pad, *pad + Vector2{40, -300}, 6, &release);
    while (Platform::Time::FrameCount() < release + 5) r.Step();
    // A pending shot counts as well: one that was accepted but waits to start would be missed by
    // looking at the cannon alone.
    EXPECT_FALSE(r.Canon().Shooting() || r.Canon().Bouncing() || r.Game().ShootPending()) << "a drag off the pad fired";
}

TEST_F(PlayScreens, ArrowsTurnAFineStepPerTapSpeedUpWhenHeldAndThePadRecentresEveryTurn) {
    GameRun& r = Start();
    r.Restart({{0, 6, kSquare, 50}});
    auto& keys = *r.Find<Screens::PlayKeyboard>();
    // The slider behind the pad holds a value from 0 to 1, where 0.5 is straight up.
    auto& pad = *r.Find<Popups::PopupInGame::RayCastPadView>()->slider.Get();
    r.script.Press(Platform::Time::FrameCount() + 1, Platform::Key::Right);
    r.Step(3);
    EXPECT_NEAR(r.Game().AngleRayCast(), keys.tapStepDegrees, 0.01f) << "one tap, one fine step";
    // A quick tap, its press and release in one frame, is a step too.
    const uint64_t tap = Platform::Time::FrameCount() + 1;
    // With press and release in the same frame, the key is not down at the end of any frame. The
    // step must therefore come from the change itself and not from asking whether the key is held.
    r.script.KeyChange(tap, Platform::Key::Right, true).KeyChange(tap, Platform::Key::Right, false);
    r.Step(3);
    EXPECT_NEAR(r.Game().AngleRayCast(), 2 * keys.tapStepDegrees, 0.01f) << "a quick tap, one fine step";
    // Three frames have run since tap was chosen, so tap + 3 is the coming frame. This tap to the
    // left takes the aim from two steps back to one, and the tap that begins the hold takes it to
    // zero.
    r.script.KeyChange(tap + 3, Platform::Key::Left, true).KeyChange(tap + 3, Platform::Key::Left, false);
    r.Step(3);

    // Held for a second: its tap brings the aim back to straight up, then nothing more until the
    // hold delay has passed, then a sweep that speeds up.
    const uint64_t down = Platform::Time::FrameCount() + 1;
    r.script.KeyChange(down, Platform::Key::Left, true).KeyChange(down + 60, Platform::Key::Left, false);
    std::vector<float> angles;  // after each frame of the hold
    for (int frame = 0; frame < 60; ++frame) {
        r.Step();
        angles.push_back(r.Game().AngleRayCast());
    }
    // After eleven frames the hold is still within its delay, so only its first tap has moved the
    // aim. A sweep that began too early would show here.
    EXPECT_NEAR(angles[10], 0, 0.01f);
    // The angle grows on this sweep to the left as it did for the taps to the right, so it is a
    // distance from straight up without a sign. Each speed is the change over ten frames, one span
    // soon after the delay and one at the end of the hold.
    const float earlySpeed = angles[35] - angles[25], lateSpeed = angles[59] - angles[49];
    EXPECT_GT(earlySpeed, 0.5f);
    EXPECT_GT(lateSpeed, 1.5f * earlySpeed) << "the sweep speeds up while held";
    EXPECT_LT(angles[59], 60) << "one second of holding stays well inside the arc";

    // The pad has to be off centre before the shot, or the check that it returns to the centre
    // would pass without anything having happened.
    ASSERT_NE(pad.NormalizedValue(), 0.5f);
    r.script.Press(Platform::Time::FrameCount() + 1, Platform::Key::Enter);
    r.Step(3);
    r.StepUntilTurnEnds();
    EXPECT_FLOAT_EQ(pad.NormalizedValue(), 0.5f) << "the pad shows straight up at the next ready-to-shoot";
}

// What a hundred-ball shot leaves behind, played at normal speed or fast-forwarded by presses.
struct ShotOutcome {
    int score = 0;
    int balls = 0;
    // Sorted before it is compared, so the order in which the generator lists its blocks makes no
    // difference.
    std::vector<std::tuple<int, int, int>> blocks;  // x, y and health
    // Compares the score, the balls and the blocks one after the other; a field added to the
    // struct takes part by itself.
    bool operator==(const ShotOutcome&) const = default;
};

ShotOutcome PlayHundredBallShot(GameRun& r, int presses) {
    r.Game().SetUiCastAnglePercent(0.37f);
    r.Game().TriggerShoot();
    // The presses come once the shot is running, because the speed belongs to a shot and returns
    // to normal with the next turn.
    r.Step(3);
    auto& fast = *r.Find<Screens::FastForward>();
    for (int i = 0; i < presses; ++i) fast.Press();
    // Each press moves on by one speed: none leaves 1 game frame per shown frame, one makes it 2
    // and two make it 4.
    EXPECT_EQ(Platform::Time::FramesPerShownFrame(), presses == 2 ? 4 : presses == 1 ? 2 : 1);
    bool ready = false;
    // The end of the turn is taken from the game's own event, so the same loop serves any speed
    // without counting frames.
    auto readied = r.Game().SubscribeOnReadyToShoot([&ready] { ready = true; });
    // One shown frame runs several game frames while the shot is fast-forwarded. Each game frame
    // keeps its length and only their number grows, which is why the outcome can be the same to
    // the last point.
    for (int i = 0; i < 20000 && !ready; ++i) r.engine->RunShownFrame(Platform::Time::kDefaultFixedFrameTime);
    // The handler refers to the local ready, so it is taken off before this function returns.
    readied.Reset();
    EXPECT_TRUE(ready);
    EXPECT_EQ(Platform::Time::FramesPerShownFrame(), 1) << "the next turn is at normal speed";
    ShotOutcome outcome{r.Game().score->Value(), r.Canon().BallCountRemain(), {}};
    EXPECT_EQ(r.Canon().ActiveBallCount(), 0);
    for (MapGenerator::BlockView* block : r.Generator().ActiveBlocks()) outcome.blocks.emplace_back(block->GridPosition().x, block->GridPosition().y, block->Health());
    std::sort(outcome.blocks.begin(), outcome.blocks.end());
    return outcome;
}

TEST_F(PlayScreens, AFastForwardedHundredBallShotEndsExactlyAsAtNormalSpeed) {
    const ShotOutcome normal = PlayHundredBallShot(Start("Ball100GamePlay"), 0);
    // The first run is ended before the second begins, so the two shots do not share a running
    // game.
    run.reset();
    const ShotOutcome fast = PlayHundredBallShot(Start("Ball100GamePlay"), 2);
    EXPECT_EQ(fast.balls, 100) << "no ball lost";
    // Two empty outcomes would be equal as well; a score above zero shows that the shot did hit
    // blocks.
    EXPECT_GT(normal.score, 0);
    EXPECT_TRUE(fast == normal) << "score " << fast.score << " against " << normal.score << ", blocks left " << fast.blocks.size()
                                << " against " << normal.blocks.size();
}

TEST_F(PlayScreens, TheFastButtonShowsTheSpeedTheShotRunsAt) {
    GameRun& r = Start();
    // A single block with 500 health cannot be cleared while the button is being tried, so no win
    // ends the shot early.
    r.Restart({{4, 12, kSquare, 500}});
    SceneObject* button = r.FindPath("PopupManager/PopupInGame/BottomBar/Shooting/FastForward");
    ASSERT_NE(button, nullptr);
    auto caption = [button] { return button->GetComponentInChildren<Platform::Text>()->Content(); };
    EXPECT_EQ(caption(), "FAST 1x");
    r.Game().SetUiCastAnglePercent(0.5f);
    r.Game().TriggerShoot();
    r.Step(3);
    ASSERT_TRUE(r.Canon().Shooting() || r.Canon().Bouncing());
    // The speeds go round from 1 to 2 to 4 and back to 1. The fourth press leaves 2x switched on,
    // so the 1x read after the turn shows a real reset.
    for (const char* next : {"FAST 2x", "FAST 4x", "FAST 1x", "FAST 2x"}) {
        r.Click("PopupManager/PopupInGame/BottomBar/Shooting/FastForward");
        EXPECT_EQ(caption(), next);
        // The caption is also compared with the speed in force, since a caption that counted its
        // own presses could run ahead of the game.
        EXPECT_EQ(caption(), "FAST " + std::to_string(Platform::Time::FramesPerShownFrame()) + "x");
    }
    r.StepUntilTurnEnds();
    EXPECT_EQ(caption(), "FAST 1x") << "every turn starts at normal speed";
}

// Where the game stands: score, balls, blocks with their health.
ShotOutcome PositionOf(GameRun& r) {
    // Uses the same form as the outcome of a shot, so two moments of a game can be compared with
    // ==, balls and health included.
    ShotOutcome p{r.Game().score->Value(), r.Canon().BallCountRemain(), {}};
    for (MapGenerator::BlockView* block : r.Generator().ActiveBlocks())
        p.blocks.emplace_back(block->GridPosition().x, block->GridPosition().y, block->Health());
    std::sort(p.blocks.begin(), p.blocks.end());
    return p;
}

const std::string kUndo = "PopupManager/PopupInGame/BottomBar/Ready/PaidActions/Undo";

// The undo button as the player sees it: usable, or dimmed and deaf to clicks.
bool UndoUsable(GameRun& r) {
    SceneObject* undo = r.FindPath(kUndo);
    const bool usable = undo->GetComponent<Platform::Button>()->IsInteractable();
    // The look and the behaviour must agree: full opacity exactly when the button takes clicks,
    // and anything less when it does not.
    EXPECT_EQ(undo->GetComponent<Platform::CanvasGroup>()->Alpha() == 1, usable) << "the look says otherwise";
    return usable;
}

void ShootAndWait(GameRun& r, float anglePercent) {
    r.Game().SetUiCastAnglePercent(anglePercent);
    r.Game().TriggerShoot();
    r.StepUntilTurnEnds();
}

TEST_F(PlayScreens, UndoTakesBackTheLastShotOnceAndChargesNothingWithNothingToTakeBack) {
    GameRun& r = Start();
    // The block in column 4 has one point of health and breaks on a straight shot, which gives a
    // score. The one in column 1 has 40 and stays, so the level is not won and there is a next
    // turn to take back from.
    r.Restart({{4, 8, kSquare, 1}, {1, 9, kSquare, 40}});
    const int cost = r.screens.Rewards().Economy().undo.cost;
    // Both means of payment are set to known values: one free use, and diamonds for exactly one
    // undo with 10 to spare. Each step below can then tell which of the two was charged.
    r.SavedInt("FreeUndoCount")->SetValue(1);
    r.SavedInt("Diamonds")->SetValue(cost + 10);
    const ShotOutcome start = PositionOf(r);

    // The first turn of a game.
    EXPECT_FALSE(UndoUsable(r));
    r.Click(kUndo);
    EXPECT_EQ(r.SavedInt("FreeUndoCount")->Value(), 1);
    EXPECT_EQ(r.Diamonds(), cost + 10);

    ShootAndWait(r, 0.5f);
    const ShotOutcome shot = PositionOf(r);
    ASSERT_GT(shot.score, 0);
    EXPECT_TRUE(UndoUsable(r));
    r.Click(kUndo);
    EXPECT_EQ(r.SavedInt("FreeUndoCount")->Value(), 0) << "the free use";
    EXPECT_EQ(r.Diamonds(), cost + 10);
    // The whole position has to return: the broken block, the score and the ball count.
    EXPECT_TRUE(PositionOf(r) == start) << "score " << PositionOf(r).score << ", balls " << PositionOf(r).balls;

    // Right after an undo.
    EXPECT_FALSE(UndoUsable(r));
    r.Click(kUndo);
    EXPECT_EQ(r.Diamonds(), cost + 10);
    EXPECT_TRUE(PositionOf(r) == start);

    // The next shot is taken back for diamonds.
    ShootAndWait(r, 0.3f);
    // The shot must have changed something, or the undo after it could pass by doing nothing.
    ASSERT_FALSE(PositionOf(r) == start);
    r.Click(kUndo);
    // The free use is gone, so the price is taken this time: cost + 10 less cost leaves 10.
    EXPECT_EQ(r.Diamonds(), 10);
    EXPECT_TRUE(PositionOf(r) == start);
}

TEST_F(PlayScreens, UndoSurvivesARestartAndAnOlderSaveResumesWithNothingToTakeBack) {
    ShotOutcome start, shot;
    {
        GameRun& r = Start();
        r.Restart({{4, 8, kSquare, 1}, {1, 9, kSquare, 40}});
        start = PositionOf(r);
        ShootAndWait(r, 0.5f);
        shot = PositionOf(r);
        ASSERT_GT(shot.score, 0);
    }
    GameRun& again = Start();  // a new run: everything read back from the disk
    // The position after the shot has to come back before the undo is tried, since the undo is
    // judged by how it differs from that position.
    ASSERT_TRUE(PositionOf(again) == shot);
    EXPECT_TRUE(UndoUsable(again));
    const int free = again.SavedInt("FreeUndoCount")->Value();
    again.Click(kUndo);
    EXPECT_TRUE(PositionOf(again) == start) << "score " << PositionOf(again).score;
    EXPECT_EQ(again.SavedInt("FreeUndoCount")->Value(), free - 1);
    EXPECT_FALSE(UndoUsable(again));
    // The open run is ended before its data file is replaced. Ending it saves, and a save after
    // the copy would write over the older file.
    run.reset();

    // A file of the build before undo was saved: its running game of level 1.
    std::filesystem::copy_file(TestSupport::TestDataPath("saves/float_diamonds_300.dat"), data.Path() / "brickvolley.dat",
                               std::filesystem::copy_options::overwrite_existing);
    GameRun& old = Start();
    ASSERT_EQ(old.assets.Game().levelIndex->Value(), 0);
    EXPECT_FALSE(old.Generator().ActiveBlocks().empty());
    // The older file holds a running game but no position from before its last shot, so the button
    // must be dimmed as in the first turn of a game.
    EXPECT_FALSE(UndoUsable(old));
    const int diamonds = old.Diamonds();
    const int oldFree = old.SavedInt("FreeUndoCount")->Value();
    old.Click(kUndo);
    // Both ways of paying are checked, because a refused undo may take neither the free use nor
    // diamonds.
    EXPECT_EQ(old.Diamonds(), diamonds);
    EXPECT_EQ(old.SavedInt("FreeUndoCount")->Value(), oldFree);
    EXPECT_FALSE(old.assets.Game().savedGameStage->Value()->enableTripleBall) << "a save without the tripling";
    EXPECT_FALSE(old.assets.Registry().Find<Packs::DataManager::SavedDataBoolObject>("EnableTripleBall")->Value());
    EXPECT_FALSE(old.FindPath("PopupManager/PopupInGame/TripleShot")->ActiveInHierarchy());
    EXPECT_EQ(old.Find<BallCountLabel>()->text->Content(), "x" + std::to_string(old.Canon().BallCountRemain()));
}

const std::string kTriple = "PopupManager/PopupInGame/BottomBar/Ready/PaidActions/TripleBalls";
const std::string kTripleBand = "PopupManager/PopupInGame/TripleShot";

bool TripleShown(GameRun& r) { return r.FindPath(kTripleBand)->ActiveInHierarchy(); }

bool Tripled(GameRun& r) { return r.assets.Registry().Find<Packs::DataManager::SavedDataBoolObject>("EnableTripleBall")->Value(); }

// The cannon's count label; none while it hides.
std::string CountShown(GameRun& r) {
    // Find gives nothing while the label is hidden, so an empty string here means that no count is
    // on show, which differs from x0.
    const BallCountLabel* label = r.Find<BallCountLabel>();
    return label ? label->text->Content() : "";
}

// Fires straight up and checks, once the balls are out, that the shot holds that many.
void ShotHolds(GameRun& r, int balls) {
    r.Game().SetUiCastAnglePercent(0.5f);
    r.Game().TriggerShoot();
    r.Step(3);
    ASSERT_TRUE(r.Canon().Shooting());
    // The count keeps the full number while the balls are out, and the label has to say the same.
    // A tripled shot with a base of 10 reads x30 for as long as it runs.
    EXPECT_EQ(r.Canon().BallCountRemain(), balls);
    EXPECT_EQ(CountShown(r), "x" + std::to_string(balls));
    r.StepUntilTurnEnds();
}

TEST_F(PlayScreens, AnEarnedOrBoughtTripleShotOutlivesAQuitOrAKillAndFiresThreeTimesItsBase) {
    const int cost = 50;
    // Two ways to get the tripling by two ways to end the run. A quit can save on its way out; a
    // kill leaves only what had been written before.
    for (const auto& [bought, quits] : {std::pair{true, true}, std::pair{true, false}, std::pair{false, true}, std::pair{false, false}}) {
        SCOPED_TRACE(std::string(bought ? "bought" : "earned") + (quits ? ", quit" : ", killed"));
        int base = 0;
        {
            GameRun& r = Start();
            if (bought) {
                r.Restart({{4, 12, kSquare, 500}});
                // The test counts with its own constant, so a changed price in the economy
                // settings shows up here and not as a puzzling balance further down.
                ASSERT_EQ(r.screens.Rewards().Economy().tripleBalls.cost, cost);
                r.SavedInt("FreeTripleBallCount")->SetValue(0);
                // Diamonds for one tripling and 5 more: the 5 must still be there after the
                // restart, neither charged again nor given back.
                r.SavedInt("Diamonds")->SetValue(cost + 5);
                base = r.Canon().BallCountRemain();
                r.Click(kTriple);
                ASSERT_EQ(r.Diamonds(), 5);
            } else {
                // Breaking the low block frees the rows up to the high one.
                r.Restart({{4, 8, kSquare, 1}, {1, 14, kSquare, 400}});
                // Every turn written as it ends: a kill inside the turn checkpoints' least time
                // loses that turn whatever it earned.
                r.Find<Packs::DataManager::DataManager>()->turnCheckpointSeconds = 0;
                // The straight shot breaks the low block at once. The other block is far up with
                // 400 health, so the level goes on and the rows freed by the shot earn the
                // tripling.
                ShootAndWait(r, 0.5f);
                // The count is already tripled when the turn is ready, so a third of it is the
                // base: 30 on show means 10.
                base = r.Canon().BallCountRemain() / 3;
            }
            ASSERT_TRUE(Tripled(r));
            ASSERT_GT(base, 0);
            ASSERT_EQ(r.Canon().BallCountRemain(), 3 * base);
            const auto saved = r.assets.Game().savedGameStage->Value();
            EXPECT_TRUE(saved->enableTripleBall);
            // The base and the flag are saved apart, and the resume multiplies once. Were the
            // tripled count saved beside the flag, it would be tripled again: a base of 10 would
            // come back as 90.
            EXPECT_EQ(saved->ballCountRemain, base) << "the base count is saved";
            // A kill once the checkpoints' writes are on the disk.
            if (!quits) Platform::BackgroundWriter::Flush();
            // Decides whether this run ends as a quit or as a kill once the next Start replaces
            // it, so it has to be set before that.
            run->quits = quits;
        }
        GameRun& again = Start();  // a new run: everything read back from the disk
        EXPECT_TRUE(Tripled(again));
        // Announced after the level's title, which shares its band.
        SceneObject* title = again.FindPath("PopupManager/PopupInGame/StartAnim");
        int frames = 0, together = 0;
        // The loop ends with the first frame that shows the tripling. The frame is still checked
        // for the title standing beside it, since both use the same band, and the count of frames
        // shows that the title had its time first.
        for (; frames < 600 && !TripleShown(again); ++frames) {
            again.Step();
            if (title->ActiveInHierarchy() && TripleShown(again)) ++together;
        }
        EXPECT_TRUE(TripleShown(again)) << "the resumed tripling is announced";
        EXPECT_GT(frames, 10) << "after the title";
        EXPECT_EQ(together, 0) << "one band at a time";
        EXPECT_EQ(again.Canon().BallCountRemain(), 3 * base) << "tripled once";
        EXPECT_EQ(CountShown(again), "x" + std::to_string(3 * base));
        if (bought) {
            EXPECT_EQ(again.Diamonds(), 5) << "paid once, kept";
        }
        ShotHolds(again, 3 * base);
        // The flag goes out with the shot it was meant for.
        EXPECT_FALSE(Tripled(again));
        if (bought) {
            EXPECT_EQ(again.Canon().BallCountRemain(), base) << "one tripled shot";
        }
    }
}

TEST_F(PlayScreens, ABoughtAttackOutlivesAQuitOrAKill) {
    const std::string attack = "PopupManager/PopupInGame/BottomBar/Ready/PaidActions/Attack";
    for (const bool quits : {true, false}) {
        SCOPED_TRACE(quits ? "quit" : "killed");
        ShotOutcome weakened;
        int diamonds = 0;
        {
            GameRun& r = Start();
            // A block with 400 health survives the attack, so the loss of health can be seen and
            // the level is not won by it.
            r.Restart({{4, 12, kSquare, 400}});
            // With no free use left, the attack has to be paid in diamonds, and the run after the
            // restart can be checked for charging again.
            r.SavedInt("FreeAttackCount")->SetValue(0);
            r.SavedInt("Diamonds")->SetValue(500);
            const ShotOutcome before = PositionOf(r);
            r.Click(attack);
            r.Step(90);
            weakened = PositionOf(r);
            ASSERT_NE(weakened, before) << "the attack weakened the blocks";
            diamonds = r.Diamonds();
            // The price itself does not matter here, only that something was paid. The exact
            // balance is compared after the restart.
            ASSERT_LT(diamonds, 500);
            // A kill once the writes asked for are on the disk.
            if (!quits) Platform::BackgroundWriter::Flush();
            run->quits = quits;
        }
        GameRun& again = Start();  // a new run: everything read back from the disk
        again.Step(30);
        // Blocks back at full health beside the lower balance would mean that the player had paid
        // for nothing.
        EXPECT_EQ(PositionOf(again), weakened) << "the blocks stay as paid for";
        EXPECT_EQ(again.Diamonds(), diamonds);
    }
}

TEST_F(PlayScreens, UndoKeepsATripleBoughtAfterTheShotThroughARestartOrGivesItsPriceBackWhenThePositionHasOne) {
    ShotOutcome start;
    int tripleCost = 0, undoCost = 0;
    {
        GameRun& r = Start();
        r.Restart({{4, 12, kSquare, 500}});
        undoCost = r.screens.Rewards().Economy().undo.cost;
        tripleCost = r.screens.Rewards().Economy().tripleBalls.cost;
        r.SavedInt("FreeUndoCount")->SetValue(1);
        r.SavedInt("FreeTripleBallCount")->SetValue(0);
        // The undo is free once and the tripling is not: buying the tripling leaves 10 diamonds,
        // and the undo must not touch them.
        r.SavedInt("Diamonds")->SetValue(tripleCost + 10);
        start = PositionOf(r);
        ShootAndWait(r, 0.5f);
        ASSERT_FALSE(Tripled(r));
        ASSERT_FALSE(PositionOf(r) == start);
        r.Click(kTriple);
        ASSERT_EQ(r.Diamonds(), 10);
    }
    GameRun& r = Start();  // a new run: everything read back from the disk
    std::vector<std::string> toasts;
    const Platform::ScopedConnection told =
        Platform::Connect(r.screens.Ui().Toasts().EventShowToast, [&toasts](const std::string& text) { toasts.push_back(text); });
    // Five seconds let the band announced at the resume come and go. The band seen after the undo
    // is then a new announcement and not the old one still standing.
    r.Step(300);
    ASSERT_TRUE(Tripled(r));
    ASSERT_FALSE(TripleShown(r)) << "the band has gone";
    r.Click(kUndo);
    EXPECT_EQ(r.SavedInt("FreeUndoCount")->Value(), 0);
    ShotOutcome back = PositionOf(r);
    // Score and blocks are compared one by one, because the ball count differs from the start on
    // purpose: the kept tripling makes it three times as large.
    EXPECT_EQ(back.score, start.score);
    EXPECT_EQ(back.blocks, start.blocks);
    EXPECT_TRUE(Tripled(r)) << "the bought triple is kept for the shot played again";
    EXPECT_TRUE(TripleShown(r));
    EXPECT_EQ(back.balls, 3 * start.balls) << "tripled once";
    EXPECT_EQ(CountShown(r), "x" + std::to_string(3 * start.balls));
    EXPECT_EQ(r.Diamonds(), 10);
    EXPECT_TRUE(toasts.empty());
    const auto saved = r.assets.Game().savedGameStage->Value();
    EXPECT_TRUE(saved->enableTripleBall);
    // The saved count is again the base, so a restart at this point would triple it once and not
    // twice.
    EXPECT_EQ(saved->ballCountRemain, start.balls);
    ShotHolds(r, 3 * start.balls);
    ASSERT_FALSE(Tripled(r));

    // Now the position before the shot has a tripled shot of its own: the bought one is paid back.
    r.SavedInt("Diamonds")->SetValue(tripleCost + undoCost + 10);
    r.Click(kTriple);
    // The last shot was itself tripled, so the position it began from already holds a tripling.
    // Going back to it with a second, bought one leaves one too many, and a shot cannot be tripled
    // twice.
    ASSERT_TRUE(Tripled(r));
    r.Click(kUndo);
    back = PositionOf(r);
    EXPECT_EQ(back.blocks, start.blocks);
    EXPECT_TRUE(Tripled(r));
    EXPECT_EQ(back.balls, 3 * start.balls) << "tripled once";
    // Buying the tripling leaves undoCost + 10, the undo then leaves 10, and the refund brings it
    // to tripleCost + 10. With a tripling at 50 diamonds that is 60.
    EXPECT_EQ(r.Diamonds(), tripleCost + 10) << "the undo paid, the triple given back";
    EXPECT_EQ(toasts, std::vector<std::string>{r.screens.Ui().Texts().Text("paid.tripleRefunded")});

    // An undo during a tripled shot gives back that turn's start, tripled.
    r.Game().SetUiCastAnglePercent(0.5f);
    r.Game().TriggerShoot();
    r.Step(20);
    ASSERT_TRUE(r.Canon().Shooting() || r.Canon().Bouncing());
    // Called on the game directly, because the undo button belongs to the bar shown when the
    // cannon is ready and this shot is still in the air.
    r.Game().TimeBackToLastShoot();
    r.Step();
    EXPECT_TRUE(Tripled(r));
    EXPECT_EQ(PositionOf(r).balls, 3 * start.balls);
}

TEST_F(PlayScreens, KeysWorkThePopupsEscapeBackTabAndArrowsFocusEnterPresses) {
    GameRun& r = Start();
    r.Restart({{0, 6, kSquare, 50}});
    auto key = [&r](Platform::Key k) {
        r.script.Press(Platform::Time::FrameCount() + 1, k);
        // Half a second for a popup to open or close, which also works while the pause holds the
        // game's time at zero.
        r.Step(30);
    };
    key(Platform::Key::Escape);
    ASSERT_TRUE(Showing<Popups::PopupPause::PopupPause>());
    EXPECT_EQ(Platform::Time::TimeScale(), 0);
    key(Platform::Key::Escape);
    EXPECT_FALSE(Showing<Popups::PopupPause::PopupPause>()) << "Escape goes back to the game";
    EXPECT_EQ(Platform::Time::TimeScale(), 1);

    key(Platform::Key::Escape);
    auto& focus = *r.Find<Packs::Popup::KeyboardFocus>();
    const std::vector<Platform::Button*> buttons = focus.Reachable();
    const auto retry = std::find_if(buttons.begin(), buttons.end(), [](Platform::Button* b) { return b->Owner().Name() == "Retry"; });
    ASSERT_NE(retry, buttons.end());
    // The walk below needs several buttons, or stepping on, stepping back and wrapping around
    // could not be told apart.
    ASSERT_GE(buttons.size(), 3u) << "the sound switch, resume, retry, menu";
    auto shiftTab = [&r] {
        const uint64_t frame = Platform::Time::FrameCount() + 1;
        // Shift goes down before Tab in the same frame and comes up two frames later, so it is
        // held when Tab is read.
        r.script.KeyChange(frame, Platform::Key::Shift, true).Press(frame, Platform::Key::Tab).KeyChange(frame + 2, Platform::Key::Shift, false);
        r.Step(30);
    };
    const Platform::Button* resume = r.Find<Popups::PopupPause::PopupPause>()->primaryButton.Get();
    const auto start = std::find(buttons.begin(), buttons.end(), resume);
    ASSERT_NE(start, buttons.end());
    key(Platform::Key::Tab);
    // The first Tab only shows where the focus is and does not move it. Starting on the default
    // button, the next Enter would do the same as without focus.
    EXPECT_EQ(focus.Focused(), resume) << "the first key shows the focus on the default button";
    key(Platform::Key::Tab);
    // If the default button is the last in reading order, the next one is the first again.
    EXPECT_EQ(focus.Focused(), start + 1 == buttons.end() ? buttons[0] : *(start + 1)) << "Tab steps on in reading order";
    shiftTab();
    EXPECT_EQ(focus.Focused(), resume) << "Shift+Tab steps back";
    // One step back for each button before the default one, which ends on the first whatever the
    // order is.
    for (auto b = buttons.begin(); b != start; ++b) shiftTab();
    EXPECT_EQ(focus.Focused(), buttons[0]);
    key(Platform::Key::Up);
    EXPECT_EQ(focus.Focused(), buttons.back()) << "the focus wraps around";
    key(Platform::Key::Tab);
    // The Tab before this loop wrapped from the last button to the first. From there it takes as
    // many steps as there are buttons before Retry.
    for (auto b = buttons.begin(); b != retry; ++b) key(Platform::Key::Tab);
    EXPECT_EQ(focus.Focused(), *retry);
    EXPECT_EQ(r.FindPath("FocusRing"), nullptr) << "the ring sits on the focused button, not on the canvas";
    EXPECT_NE((*retry)->Owner().FindChild("FocusRing"), nullptr);
    key(Platform::Key::Enter);  // retry
    EXPECT_FALSE(Showing<Popups::PopupPause::PopupPause>());
    // The focus must not keep a button of a popup that has closed, or the next Enter would press
    // something out of sight.
    EXPECT_EQ(focus.Focused(), nullptr);

    // With nothing focused, Enter is the popup's primary button: the revive's continue, which a
    // video pays; with no video loaded it is switched off and Enter does nothing.
    r.Restart({{0, 0, kSquare, 50}, {4, 5, kSquare, 50}});
    auto& revive = *r.Find<Packs::Popup::PopupManager>()->GetPopup<Popups::PopupRevive::PopupRevive>();
    revive.Open();
    r.Step(30);
    key(Platform::Key::Enter);
    EXPECT_TRUE(Showing<Popups::PopupRevive::PopupRevive>()) << "no video, no continue";
    // A continue would have cleared the lowest rows, so both blocks still standing show that Enter
    // did nothing.
    EXPECT_EQ(r.Generator().ActiveBlocks().size(), 2u);
    key(Platform::Key::Escape);
    EXPECT_TRUE(Showing<Popups::PopupGameOver::PopupGameOver>()) << "Escape declines the continue";
}

TEST_F(PlayScreens, ThePauseButtonDoesNotAimAndFreezesTheShotUntilResume) {
    GameRun& r = Start();
    // Strong blocks on both sides of the field keep the balls bouncing, so there is a shot in the
    // air to freeze.
    r.Restart({{0, 6, kSquare, 500}, {8, 6, kSquare, 500}});
    r.Game().SetUiCastAnglePercent(0.3f);
    r.Game().TriggerShoot();
    r.Step(20);
    ASSERT_TRUE(r.Canon().Bouncing());
    r.Click("PopupManager/PopupInGame/TopBar/Pause");
    EXPECT_TRUE(Showing<Popups::PopupPause::PopupPause>());
    EXPECT_EQ(Platform::Time::TimeScale(), 0);
    EXPECT_EQ(r.Game().CurrentControlMode, GameView::GameView::ControlMode::None) << "the press aimed";

    const auto* speed = r.Find<BallMoveSpeedController::BallMoveSpeedController>();
    const float speedBefore = speed->moveSpeed ? speed->moveSpeed->Value() : 0;
    const Vector2 cannon = r.Canon().WorldPosition();
    // The ball count, the cannon's place and the ball speed are noted while paused. Together they
    // would show a ball coming home, the cannon moving to it, or a speed-up timer running on.
    const int active = r.Canon().ActiveBallCount();
    r.Step(300);  // five seconds, frozen
    EXPECT_EQ(r.Canon().ActiveBallCount(), active);
    EXPECT_EQ(r.Canon().WorldPosition(), cannon);
    EXPECT_EQ(speed->moveSpeed ? speed->moveSpeed->Value() : 0, speedBefore) << "the speed-up counts scaled time";

    r.Click("PopupManager/PopupPause/Panel/Buttons/Resume");
    EXPECT_EQ(Platform::Time::TimeScale(), 1);
    r.StepUntilTurnEnds();
    EXPECT_FALSE(r.Canon().Bouncing());
    EXPECT_FALSE(Showing<Popups::PopupPause::PopupPause>());
}

TEST_F(PlayScreens, AWonLevelShowsItsStarsAndKeepsItsResult) {
    GameRun& r = Start();
    // A block with one point of health right above the cannon: the straight shot clears the board
    // and wins in one turn.
    r.Restart({{4, 0, kSquare, 1}});
    r.Game().SetUiCastAnglePercent(0.5f);
    r.Game().TriggerShoot();
    r.StepUntilTurnEnds();
    ASSERT_TRUE(Showing<Popups::PopupWin::PopupWin>());
    const int stars = r.assets.Game().star->Value();
    r.Step(120);  // the star row lights one star after the other
    auto* row = r.Find<Popups::PopupWin::ListStarView>();
    ASSERT_NE(row, nullptr);
    int lit = 0;
    for (const auto& star : row->listStar) lit += star->activeView->ActiveSelf() ? 1 : 0;
    // At least one star is lit even if the value is 0, so the expected number is raised to 1. The
    // saved result below is compared with the value as it is.
    EXPECT_EQ(lit, std::max(1, stars));
    const auto* result = r.assets.Game().levelResults->GetLevelResult(0);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->star, stars);
    EXPECT_EQ(r.assets.Game().savedGameStage->Value()->levelIndex, -1) << "a win clears the running game";

    r.Click("PopupManager/PopupWin/Panel/Buttons/Next");
    // Next moves on by one level: index 1 is level 2.
    EXPECT_EQ(r.assets.Game().levelIndex->Value(), 1);
    EXPECT_FALSE(r.Generator().ActiveBlocks().empty()) << "level 2 is on the board";
}

TEST_F(PlayScreens, EveryFifthWinAsksForARatingAMomentAfterTheWinPopupUntilThePlayerRated) {
    GameRun& r = Start();
    auto* wins = r.assets.Registry().Find<Packs::DataManager::SavedDataIntObject>("WinCount");
    ASSERT_NE(wins, nullptr);
    // Three wins are on record, so the two played in the loop are the fourth and the fifth.
    wins->SetValue(3);
    std::vector<std::string> opened;
    Platform::LinkOpener::SetOpener([&opened](const std::string& link) {
        opened.push_back(link);
        return 0;
    });
    // Wins number four and five: only the fifth asks.
    for (int win = 4; win <= 5; ++win) {
        r.Restart({{4, 0, kSquare, 1}});
        r.Game().SetUiCastAnglePercent(0.5f);
        r.Game().TriggerShoot();
        r.StepUntilTurnEnds();
        ASSERT_TRUE(Showing<Popups::PopupWin::PopupWin>());
        r.Step(100);  // past the ask's delay
        EXPECT_EQ(Showing<Popups::PopupRate::PopupRate>(), win == 5) << "win " << win;
        // The win popup is closed after the fourth win, so that the fifth opens it anew. After the
        // fifth it stays, because the rating question stands above it and is answered first.
        if (win == 4) r.Find<Packs::Popup::PopupManager>()->GetPopup<Popups::PopupWin::PopupWin>()->Close();
        r.Step(30);
    }
    EXPECT_EQ(wins->Value(), 5);
    r.Click("PopupManager/PopupRate/Panel/Buttons/RateNow");
    Platform::LinkOpener::SetOpener({});
    EXPECT_EQ(opened, std::vector<std::string>{r.screens.Services().Rate().GetLink()});
    r.Step(30);
    EXPECT_FALSE(Showing<Popups::PopupRate::PopupRate>());
    // Gone to the store page once: the tenth win does not ask.
    r.Find<Packs::Popup::PopupManager>()->GetPopup<Popups::PopupWin::PopupWin>()->Close();
    // The next win is the tenth, which by its number alone would ask again. Only the visit to the
    // store page can be what keeps the question away.
    wins->SetValue(9);
    r.Restart({{4, 0, kSquare, 1}});
    r.Game().SetUiCastAnglePercent(0.5f);
    r.Game().TriggerShoot();
    r.StepUntilTurnEnds();
    ASSERT_TRUE(Showing<Popups::PopupWin::PopupWin>());
    r.Step(100);
    EXPECT_EQ(wins->Value(), 10);
    EXPECT_FALSE(Showing<Popups::PopupRate::PopupRate>());
}

// Steps until done holds, giving the ads thread time; at most 20 s of the clock.
void WaitForAdsThread(GameRun& r, const std::function<bool()>& done) { r.StepUntil(done, 20); }

// Ads as a run with a window has them, quick: loads at once, a one-second video.
void StartQuickAds(GameRun& r, float fillRate) {
    ServiceAssets& services = r.screens.Services();
    Platform::Ads::StandInAdsSettings& settings = services.AdsService().Settings();
    settings.fillRate = fillRate;
    settings.loadSeconds = 0;
    settings.rewardedSeconds = 1;
    // The quick settings go in first, then the device services are allowed and then the ads start,
    // so the first load already uses the short times and the wanted fill rate.
    services.AllowDeviceServices(true);
    services.StartAds();
    // The queue asks for the video after 3 s; the answer comes from the ads thread, which a busy
    // machine may keep waiting (bounded by the clock, not by frames).
    WaitForAdsThread(r, [&services] { return services.Ads().RewardVideoReady(); });
    // The loaded event follows the ready state: let it reach the main thread.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    r.Step(2);
}

// Loses the running game on the next shot.
void LoseNextTurn(GameRun& r, int balls = 1) {
    GameStageDataObject::GameStageData near;
    near.levelIndex = 0;
    near.ballCountRemain = balls;
    near.bottomSpace = 1;
    near.maxScore = 100;
    // One block in each of the rows 0 to 3, with far more health than the shot can take off. The
    // one in row 0 loses the game when the turn ends. A continue clears the three lowest rows and
    // leaves the block of row 3.
    near.mapData = {{0, 0, kSquare, 900}, {1, 1, kSquare, 900}, {2, 2, kSquare, 900}, {3, 3, kSquare, 900}};
    // Loading a made-up stage puts the game next to its loss at once, without playing the turns
    // that lead there.
    r.Game().LoadSavedGame(near);
    r.Step();
    r.Game().SetUiCastAnglePercent(0.5f);
    r.Game().TriggerShoot();
    r.StepUntilTurnEnds();
}

TEST_F(PlayScreens, ALossOffersToContinueForAVideoWatchedToItsEnd) {
    GameRun& r = Start();
    StartQuickAds(r, 1);
    ASSERT_TRUE(r.screens.Services().Ads().RewardVideoReady());
    LoseNextTurn(r);
    ASSERT_TRUE(Showing<Popups::PopupRevive::PopupRevive>());
    r.Click("PopupManager/PopupRevive/Panel/Buttons/Continue");
    Platform::Ads::AdScreen* ad = Platform::Ads::AdScreen::Showing();
    ASSERT_NE(ad, nullptr) << "the continue shows a video";
    // The video lasts one second, 60 frames; fifteen more bring it surely past its end.
    r.Step(75);  // past the video's end
    EXPECT_TRUE(Showing<Popups::PopupRevive::PopupRevive>()) << "nothing goes on before the video closes";
    r.script.Click(Platform::Time::FrameCount() + 1, *Platform::UiTree::ScreenCenter(ad->CloseButton()->Owner()));
    // The close is answered on the ads thread, so the wait goes by the clock. A fixed number of
    // frames could run out before the answer comes.
    WaitForAdsThread(r, [this] { return !Showing<Popups::PopupRevive::PopupRevive>(); });
    r.Step(30);
    EXPECT_FALSE(Showing<Popups::PopupRevive::PopupRevive>());
    const auto blocks = r.Generator().ActiveBlocks();
    // Of four blocks, the one from row 3 remains, and with rows free below it the next shot does
    // not lose again.
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0]->GridPosition().y, 3);
    r.Game().SetUiCastAnglePercent(0.5f);
    r.Game().TriggerShoot();
    r.StepUntilTurnEnds();
    EXPECT_FALSE(Showing<Popups::PopupGameOver::PopupGameOver>());
}

TEST_F(PlayScreens, AfterAContinueInTheEndlessModeTheTripledShotIsAnnouncedAndCountedAsThreeTimesItsBase) {
    GameRun& r = Start("ClassicGamePlay");
    StartQuickAds(r, 1);
    LoseNextTurn(r, 10);
    ASSERT_TRUE(Showing<Popups::PopupRevive::PopupRevive>());
    r.Click("PopupManager/PopupRevive/Panel/Buttons/Continue");
    Platform::Ads::AdScreen* ad = Platform::Ads::AdScreen::Showing();
    ASSERT_NE(ad, nullptr);
    r.Step(75);
    r.script.Click(Platform::Time::FrameCount() + 1, *Platform::UiTree::ScreenCenter(ad->CloseButton()->Owner()));
    WaitForAdsThread(r, [this] { return !Showing<Popups::PopupRevive::PopupRevive>(); });
    r.Step(30);

    const BallCountLabel& label = *r.Find<BallCountLabel>();
    auto shown = [&label] { return label.text->Content(); };
    auto reads = [](int n) { return "x" + std::to_string(n); };
    SceneObject* banner = r.FindPath("PopupManager/PopupInGame/TripleShot");
    ASSERT_NE(banner, nullptr);
    auto* tripled = r.assets.Registry().Find<Packs::DataManager::SavedDataBoolObject>("EnableTripleBall");
    // The continue itself gives no tripling: the count is still the base of 10 and no band is up.
    EXPECT_EQ(shown(), reads(10));
    EXPECT_FALSE(banner->ActiveInHierarchy());

    // The shot after the continue frees the three rows it removed: the next one is tripled.
    int base = 0;
    bool ready = false;
    // The handler reads the count at the moment the turn gets ready, before the tripling is
    // applied. By the time ShootAndWait returns, the cannon holds three times that number.
    auto readied = r.Game().SubscribeOnReadyToShoot([&] {
        base = r.Canon().BallCountRemain();
        ready = true;
    });
    ShootAndWait(r, 0.5f);
    ASSERT_TRUE(tripled->Value());
    ASSERT_GE(base, 10);
    EXPECT_EQ(r.Canon().BallCountRemain(), 3 * base);
    EXPECT_EQ(shown(), reads(3 * base)) << "before the tripled shot";
    EXPECT_TRUE(banner->ActiveInHierarchy()) << "the tripling is announced";
    EXPECT_EQ(banner->GetComponentInChildren<Platform::Text>()->Content(), "TRIPLE SHOT");

    // Copied because the handler, still connected, writes the next turn's base over this one when
    // the shot ends.
    const int before = base;
    r.Game().SetUiCastAnglePercent(0.4f);
    r.Game().TriggerShoot();
    // Still true from the turn before, so it is cleared here, or the loop would end before its
    // first frame.
    ready = false;
    int frames = 0, wrong = 0;
    std::string firstWrong;
    for (; frames < 20000 && !ready; ++frames) {
        r.Step();
        // Left before the label is read: in the frame that ends the turn the count is already
        // divided again and would be taken for an error.
        if (ready) break;
        if (shown() != reads(3 * before) || !label.Owner().ActiveInHierarchy()) {
            if (wrong++ == 0) firstWrong = shown();
        }
    }
    readied.Reset();
    ASSERT_TRUE(ready);
    EXPECT_GT(frames, 30) << "a shot was played";
    EXPECT_EQ(wrong, 0) << "during the tripled shot the count read " << firstWrong;
    // After it: the balls come back divided by three, gains with them.
    EXPECT_FALSE(tripled->Value());
    // Ten balls go out as thirty and come back as ten. Balls picked up on the way can only add to
    // that, so the count may be higher but not lower.
    EXPECT_GE(r.Canon().BallCountRemain(), before);
    EXPECT_EQ(shown(), reads(r.Canon().BallCountRemain()));
}

TEST_F(PlayScreens, AVideoClosedEarlyLeavesTheRevivePopupAndNoAdMeansNoContinue) {
    GameRun& r = Start();
    StartQuickAds(r, 1);
    LoseNextTurn(r);
    ASSERT_TRUE(Showing<Popups::PopupRevive::PopupRevive>());
    r.Click("PopupManager/PopupRevive/Panel/Buttons/Continue");
    ASSERT_NE(Platform::Ads::AdScreen::Showing(), nullptr);
    // Ten frames are a sixth of the one-second video, well short of the reward.
    r.Step(10);
    // The next video will not load (no fill).
    r.screens.Services().AdsService().SetFillRate(0);
    // The fill rate was set to 0 before this close, because the next video is asked for once this
    // one has gone. In the other order it could still load and leave the button usable.
    Platform::Ads::AdScreen::Showing()->Close();
    SceneObject* button = r.FindPath("PopupManager/PopupRevive/Panel/Buttons/Continue");
    ASSERT_NE(button, nullptr);
    Platform::Text* caption = button->GetComponentInChildren<Platform::Text>();
    // Cancel and close come 0.2 s after the close reaches the game.
    const std::string noAd = r.screens.Ui().Texts().Text("ads.noAd");
    // The caption is the last visible sign that the cancel has arrived and no other video is
    // coming, so the test waits for it before it looks at the rest.
    WaitForAdsThread(r, [caption, &noAd] { return caption->Content() == noAd; });
    EXPECT_EQ(caption->Content(), noAd);
    EXPECT_TRUE(Showing<Popups::PopupRevive::PopupRevive>()) << "no reward, no continue";
    EXPECT_EQ(r.Generator().ActiveBlocks().size(), 4u);
    EXPECT_FALSE(r.screens.Services().Ads().RewardVideoReady());
    EXPECT_FALSE(button->GetComponent<Platform::Button>()->Interactable());
    // With no continue to be had, giving up is the way on, and it leads to the game over popup.
    r.Click("PopupManager/PopupRevive/Panel/Buttons/GiveUp");
    r.Step(30);
    EXPECT_TRUE(Showing<Popups::PopupGameOver::PopupGameOver>());
}

TEST_F(PlayScreens, EscapeDuringTheVideoClosesTheAdAndNotThePopupBehindIt) {
    GameRun& r = Start();
    StartQuickAds(r, 1);
    LoseNextTurn(r);
    ASSERT_TRUE(Showing<Popups::PopupRevive::PopupRevive>());
    r.Click("PopupManager/PopupRevive/Panel/Buttons/Continue");
    ASSERT_NE(Platform::Ads::AdScreen::Showing(), nullptr);
    r.script.Press(Platform::Time::FrameCount() + 1, Platform::Key::Escape);
    r.Step(3);
    EXPECT_EQ(Platform::Ads::AdScreen::Showing(), nullptr) << "Escape closes the ad";
    // Had the key reached the revive popup as well, it would have declined the continue, and game
    // over would be up by the end of these frames.
    r.Step(30);
    EXPECT_TRUE(Showing<Popups::PopupRevive::PopupRevive>()) << "and does not give up behind it";
    EXPECT_FALSE(Showing<Popups::PopupGameOver::PopupGameOver>());
}

TEST_F(PlayScreens, TheAddBallOfferPaysOnceForAVideoWatchedToItsEnd) {
    GameRun& r = Start();
    const char* offerPath = "PopupManager/PopupInGame/BottomBar/Ready/AddBallOffer";
    ASSERT_NE(r.FindPath(offerPath), nullptr);
    EXPECT_FALSE(r.FindPath(offerPath)->ActiveSelf()) << "no video yet";
    StartQuickAds(r, 1);
    ASSERT_TRUE(r.screens.Services().Ads().RewardVideoReady());
    // The offer appears once a video is ready and while its other conditions hold, so the
    // assertion prints the score to help tell why it did not.
    ASSERT_TRUE(r.FindPath(offerPath)->ActiveSelf()) << "nothing scored, a video ready, few diamonds: score "
                                                      << r.assets.Game().score->Value();
    // Read before the click, since the reward is measured as the change of the ball count.
    const int before = r.Canon().BallCountRemain();
    r.Click(offerPath);
    EXPECT_FALSE(r.FindPath(offerPath)->ActiveSelf()) << "the offer is used by the click";
    Platform::Ads::AdScreen* ad = Platform::Ads::AdScreen::Showing();
    ASSERT_NE(ad, nullptr);
    r.Step(75);
    ad->Close();
    WaitForAdsThread(r, [&r, before] { return r.Canon().BallCountRemain() != before; });
    EXPECT_EQ(r.Canon().BallCountRemain(), before + r.screens.Services().Placements().addBallCount);
    // Five seconds are time enough for another video to load. A ready video alone must not bring
    // the offer back in the same game.
    r.Step(300);
    EXPECT_FALSE(r.FindPath(offerPath)->ActiveSelf()) << "once per game";
}

// The diamond reward popup with an offer of 40, as the reward bar or a gift hands it over.
Popups::PopupGetDiamondReward::PopupGetDiamondReward& OfferDiamonds(GameRun& r) {
    // Raises the offer by its own trigger, so no level has to be won or reward bar filled for it.
    r.screens.Rewards().DiamondReward().TriggerReceiveDiamond(40);
    r.Step(30);
    return *r.Find<Packs::Popup::PopupManager>()->GetPopup<Popups::PopupGetDiamondReward::PopupGetDiamondReward>();
}

TEST_F(PlayScreens, AVideoWatchedToItsEndDoublesADiamondRewardOnce) {
    GameRun& r = Start();
    StartQuickAds(r, 1);
    auto& popup = OfferDiamonds(r);
    ASSERT_TRUE(popup.Showing());
    const int before = r.Diamonds();
    r.Click("PopupManager/PopupGetDiamondReward/Panel/Buttons/Double");
    Platform::Ads::AdScreen* ad = Platform::Ads::AdScreen::Showing();
    ASSERT_NE(ad, nullptr) << "the double shows a video";
    r.Step(75);
    EXPECT_EQ(r.Diamonds(), before) << "nothing is paid before the video closes";
    ad->Close();
    WaitForAdsThread(r, [&r, before] { return r.Diamonds() != before; });
    r.Step(30);
    // Twice the offer of 40, paid in one sum: the plain 40 must not come on top.
    EXPECT_EQ(r.Diamonds(), before + 80);
    EXPECT_FALSE(popup.Showing());
}

TEST_F(PlayScreens, WithoutAnAdTheDoubleSaysSoAndTheTakePaysTheOffer) {
    GameRun& r = Start();
    StartQuickAds(r, 1);
    auto& popup = OfferDiamonds(r);
    const int before = r.Diamonds();
    // Closed early: no double, and the next video finds no fill.
    r.Click("PopupManager/PopupGetDiamondReward/Panel/Buttons/Double");
    ASSERT_NE(Platform::Ads::AdScreen::Showing(), nullptr);
    r.screens.Services().AdsService().SetFillRate(0);
    Platform::Ads::AdScreen::Showing()->Close();
    SceneObject* button = r.FindPath("PopupManager/PopupGetDiamondReward/Panel/Buttons/Double");
    ASSERT_NE(button, nullptr);
    Platform::Text* caption = button->GetComponentInChildren<Platform::Text>();
    const std::string noAd = r.screens.Ui().Texts().Text("ads.noAd");
    WaitForAdsThread(r, [caption, &noAd] { return caption->Content() == noAd; });
    EXPECT_EQ(caption->Content(), noAd);
    EXPECT_FALSE(button->GetComponent<Platform::Button>()->Interactable());
    EXPECT_TRUE(popup.Showing());
    // A video left early pays nothing, not even the plain offer, which waits for the Take button.
    EXPECT_EQ(r.Diamonds(), before);
    r.Click("PopupManager/PopupGetDiamondReward/Panel/Buttons/Take");
    EXPECT_EQ(r.Diamonds(), before + 40);
}

TEST_F(PlayScreens, ClosingInTheMiddleOfALevelResumesItsLastReadyToShoot) {
    {
        GameRun& r = Start("Main");
        r.assets.Game().levelIndex->SetValue(3);
        // The scene is loaded directly after the level was chosen, so the test does not depend on
        // where level 3 stands in the menu's list.
        r.engine->LoadSceneNow("NormalGamePlay");
        r.Step(2);
        r.Game().SetUiCastAnglePercent(0.4f);
        r.Game().TriggerShoot();
        r.StepUntilTurnEnds();
    }
    const auto saved = run->assets.Game().savedGameStage->Value();
    ASSERT_EQ(saved->levelIndex, 3);
    // Score and block count are taken from the first run now, because the next Start replaces it.
    const int score = run->assets.Game().score->Value();
    ASSERT_GT(score, 0);
    const size_t blocks = saved->mapData.size();

    GameRun& again = Start("Main");  // a new run: everything read back from the disk
    again.engine->LoadSceneNow("NormalGamePlay");
    again.Step(2);
    EXPECT_EQ(again.assets.Game().levelIndex->Value(), 3);
    EXPECT_EQ(again.assets.Game().score->Value(), score);
    EXPECT_EQ(again.Canon().BallCountRemain(), saved->ballCountRemain);
    // The save holds the blocks on the field and those still waiting above it in one list, so the
    // two are added up before comparing.
    EXPECT_EQ(again.Generator().ActiveBlocks().size() + again.Generator().ListBlockWaitToGenerate().size(), blocks);
}

TEST_F(PlayScreens, ReloadingALevelStartsItFromItsMapEvenWhenSavedAndNoSaveWhenSavingIsOff) {
    GameRun& r = Start();
    r.Game().SetUiCastAnglePercent(0.4f);
    r.Game().TriggerShoot();
    r.StepUntilTurnEnds();
    // A score above zero shows that there is a game in progress, which the reload has to pass over
    // in favour of the level's map.
    ASSERT_GT(r.assets.Game().score->Value(), 0);
    r.screens.Loader().ReloadLevel();
    r.Step();
    EXPECT_EQ(r.assets.Game().score->Value(), 0) << "the level starts again";
    EXPECT_EQ(r.Canon().BallCountRemain(), r.assets.StartBalls().ballCountByLevel.at(0));

    auto* controller = r.Find<GameController::GameController>();
    controller->enableSaveStage = false;
    // Saving is switched off before the stage is cleared, so nothing can fill it again in between.
    // The -1 at the end then shows that the turn played after it wrote nothing.
    controller->ClearSavedGameStage();
    r.Game().SetUiCastAnglePercent(0.6f);
    r.Game().TriggerShoot();
    r.StepUntilTurnEnds();
    EXPECT_EQ(r.assets.Game().savedGameStage->Value()->levelIndex, -1) << "nothing saved";
}

TEST_F(PlayScreens, EachModeResumesOnlyItsOwnGame) {
    GameRun& r = Start();
    r.Game().SetUiCastAnglePercent(0.4f);
    r.Game().TriggerShoot();
    r.StepUntilTurnEnds();
    const int levelScore = r.assets.Game().score->Value();
    ASSERT_GT(levelScore, 0);

    // The scene changes within the same run, so the level's game has to be kept apart from the
    // endless one and cannot simply be read back after a restart.
    r.Open("ClassicGamePlay");
    const auto* endless = r.assets.ModeRecord(MapGenerator::GameMode::Classic);
    ASSERT_TRUE(endless && endless->startBalls);
    // A count or score carried over from the level would show here, because the endless mode has a
    // start count of its own.
    EXPECT_EQ(r.Canon().BallCountRemain(), *endless->startBalls) << "a fresh endless game";
    EXPECT_EQ(r.assets.Game().score->Value(), 0);
    r.Game().SetUiCastAnglePercent(0.6f);
    r.Game().TriggerShoot();
    r.StepUntilTurnEnds();
    const int endlessScore = r.assets.Game().score->Value();

    r.Open("Ball100GamePlay");
    EXPECT_EQ(r.Canon().BallCountRemain(), 100);
    EXPECT_EQ(r.assets.Game().score->Value(), 0);

    r.Open("NormalGamePlay");
    // The scenes in between saved their own games and must not have written over this one.
    EXPECT_EQ(r.assets.Game().score->Value(), levelScore) << "the level's own game again";
    r.Open("ClassicGamePlay");
    EXPECT_EQ(r.assets.Game().score->Value(), endlessScore) << "the endless game again";
}

TEST(DemoRun, WithoutADisplayTheGamePlaysADemoAndLeavesThePlayersDataAlone) {
    TestSupport::TempFolder data;
    std::string output;
    const std::string command = "--seed 2 --data-dir " + data.Path().string();
    // SDL's dummy driver opens no display. The variable is set in this process, and the game
    // started below inherits it.
    ASSERT_EQ(setenv("SDL_VIDEODRIVER", "dummy", 1), 0);
    EXPECT_EQ(TestSupport::RunBrickVolley(command, &output), 0) << output;
    EXPECT_NE(output.find("no display could be opened"), std::string::npos) << output;
    EXPECT_NE(output.find("\"result\":"), std::string::npos) << output;
    EXPECT_TRUE(std::filesystem::exists(data.Path() / "demo-last-frame.png")) << output;
    // The folder's lock file (empty, the one game per folder's) is no data of the player's.
    for (const auto& entry : std::filesystem::directory_iterator(data.Path())) {
        // What a demo may leave behind is its last picture and an empty lock file. Any other name
        // in the folder would be the player's data written by a demo.
        if (entry.path().filename() == "brickvolley.lock") EXPECT_EQ(entry.file_size(), 0u);
        else EXPECT_EQ(entry.path().filename(), "demo-last-frame.png") << "the demo wrote " << entry.path();
    }
}

}  // namespace


namespace {

// The texts shown under an object, in tree order.
std::vector<std::string> TextsUnder(const SceneObject& object) {
    std::vector<std::string> texts;
    for (Platform::Text* text : object.GetComponentsInChildren<Platform::Text>(true)) texts.push_back(text->Content());
    return texts;
}

bool Holds(const std::vector<std::string>& texts, const std::string& wanted) {
    return std::find(texts.begin(), texts.end(), wanted) != texts.end();
}

std::vector<std::tuple<int, int, int>> Field(GameRun& r) {
    std::vector<std::tuple<int, int, int>> blocks;
    // The blocks alone, without score and balls, for comparing two boards of which only the layout
    // matters.
    for (MapGenerator::BlockView* b : r.Generator().ActiveBlocks())
        blocks.emplace_back(b->GridPosition().x, b->GridPosition().y, b->Health());
    std::sort(blocks.begin(), blocks.end());
    return blocks;
}

TEST_F(PlayScreens, TheHundredBallModeNamesItsBoardSaysItIsOneShotAndRetriesTheSameBoard) {
    GameRun& r = Start("Ball100GamePlay");
    auto* board = r.assets.Registry().Find<Packs::DataManager::SavedDataIntObject>("Ball100Board");
    ASSERT_NE(board, nullptr);
    const SceneObject& display = *r.FindPath("PopupManager/PopupInGame");
    const std::vector<std::string> shown = TextsUnder(display);
    // The saved board counts from zero and the caption from one, so board 0 is announced as BOARD
    // 1.
    EXPECT_TRUE(Holds(shown, "100 BALLS · BOARD " + std::to_string(board->Value() + 1)));
    EXPECT_TRUE(Holds(shown, "One shot of 100 balls: clear the whole board to win"));

    auto& manager = *r.Find<Packs::Popup::PopupManager>();
    auto& over = *manager.GetPopup<Popups::PopupGameOver::PopupGameOver>();
    const int dealt = board->Value();
    // Taken before the popup opens, as the retry is compared with the board as it was dealt.
    const auto field = Field(r);
    over.Open();
    r.Step(30);
    EXPECT_TRUE(Holds(TextsUnder(over.Owner()), "NOT CLEARED"));
    r.Click("PopupManager/PopupGameOver/Panel/Buttons/Retry");
    r.Step(30);
    EXPECT_EQ(board->Value(), dealt);
    EXPECT_EQ(Field(r), field) << "a retry replays the same board";

    // The loss counts the blocks that had to be broken, items aside.
    constexpr int kAddBall = 3;
    r.Restart({{0, 5, kSquare, 50}, {3, 6, kSquare, 50}, {5, 5, kAddBall, 1}});
    over.Open();
    r.Step(30);
    // Three things lie on the board, but the third is an item that gives a ball and need not be
    // broken, so the popup counts two.
    EXPECT_TRUE(Holds(TextsUnder(over.Owner()), "2 blocks left on the board."));
    over.Close();
    r.Step(30);
    // One block: the singular.
    r.Restart({{0, 5, kSquare, 50}, {5, 5, kAddBall, 1}});
    over.Open();
    r.Step(30);
    EXPECT_TRUE(Holds(TextsUnder(over.Owner()), "1 block left on the board."));
    over.Close();
    r.Step(30);

    // Playing again deals a new board (24 of them: a few deals show a change).
    auto& win = *manager.GetPopup<Popups::PopupWin::PopupWin>();
    bool changed = false;
    // A new deal may by chance give the same board again, so up to six are tried and the first
    // change ends the loop.
    for (int deal = 0; deal < 6 && !changed; ++deal) {
        win.Open();
        r.Step(30);
        r.Click("PopupManager/PopupWin/Panel/Buttons/Next");
        r.Step(30);
        changed = board->Value() != dealt;
    }
    EXPECT_TRUE(changed);
    EXPECT_TRUE(Holds(TextsUnder(display), "100 BALLS · BOARD " + std::to_string(board->Value() + 1)));
}

TEST_F(PlayScreens, EndPopupsShowTheScoreAndTheBestOrANewBest) {
    GameRun& r = Start("ClassicGamePlay");
    auto& values = r.assets.Game();
    auto& over = *r.Find<Packs::Popup::PopupManager>()->GetPopup<Popups::PopupGameOver::PopupGameOver>();
    struct Case {
        int bestBefore;
        int score;
        std::string bestLine;
    };
    // A higher score is a new best, a lower one leaves the old, and an equal one, as with 0
    // against 0, is no new best either.
    const std::vector<Case> cases = {{100, 150, "NEW BEST!"}, {500, 150, "BEST 500"}, {0, 0, "BEST 0"}};
    for (const Case& c : cases) {
        values.bestScore->SetValue(c.bestBefore);
        r.Restart({{0, 6, kSquare, 50}});
        // The best is set before the restart and the score after it, so the game begins against
        // the old best. In the first case the saved best has risen to 150 with the score by the
        // time the popup opens, and the popup must still judge by the 100 from before.
        values.score->SetValue(c.score);  // the endless mode's best follows the score as it rises
        over.Open();
        r.Step(30);
        const std::vector<std::string> texts = TextsUnder(over.Owner());
        EXPECT_TRUE(Holds(texts, "SCORE " + std::to_string(c.score))) << c.score;
        EXPECT_TRUE(Holds(texts, c.bestLine)) << c.bestLine;
        over.Close();
        r.Step(30);
    }
}

}  // namespace

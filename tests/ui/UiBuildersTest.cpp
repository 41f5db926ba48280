// The UI builders: a popup's parts and size, its buttons, popups made from templates on request.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/FontLibrary.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/LayoutElement.h"
#include "scenes/UiAssets.h"
#include "scenes/UiBuilders.h"
#include "scenes/UiStyle.h"
#include "ui/ScaleAnimButtonTemplate.h"
#include "ui/ToastMessageView.h"
#include "UiTestWorld.h"

using namespace Platform;
using namespace BrickVolley;
using Packs::Popup::Popup;

namespace UiBuildersTests {

// A type of its own lets a test pick the popup made from the template out of the manager's
// children, and shows that the template builder accepts a derived class.
class ShopPopup : public Popup {};

// Each test hands Load a function that builds a small scene with the UI builders, keeps pointers
// to the parts it made, and inspects or presses them after the first frame.
struct BuildersFixture : ::testing::Test {
    // Runs before the members are destroyed, so the scene still exists while the fonts are closed.
    void TearDown() override { FontLibrary::Shutdown(); }
    // Builds a scene the way the scene builders do: nothing starts before it is all there.
    void Load(std::function<void(Scene&)> build) {
        ui.world.Engine().RegisterScene("Built", std::move(build));
        // A failure here returns from Load only and the calling test runs on. Pointers that the
        // build function should have set may then still be null.
        ASSERT_TRUE(ui.world.Engine().LoadSceneNow("Built"));
        ui.Step();
    }

    // Keys that read as their English texts, so the expectations below read as the screen does.
    static Packs::TextLocalize::TextCatalog TestTexts() {
        Packs::TextLocalize::TextCatalog texts;
        // Every caption, title and message used by the tests below has its key in this list. A new
        // one should be added here too.
        for (const char* key : {"GIFT", "A box of diamonds.", "OPEN", "Later", "PLAY", "Shop", "HELP", "OK", "SHOP",
                                "Balls and themes.", "Close", "BALL SHOP"})
            texts.Add(key, {{Packs::TextLocalize::Language::English, key}});
        return texts;
    }

    UiStyle style;
    Packs::TextLocalize::TextCatalog texts = TestTexts();
    // Made from style and texts, so both must be declared above it.
    UiAssets assets{style, texts};
    LogCapture capture;
    UiTests::UiTestWorld ui;  // after the assets its scenes point at
};

TEST_F(BuildersFixture, APopupHasItsTitleMessageContentAndButtonsInAPanelSizedToThem) {
    UiBuild::PopupParts parts;
    Popup* popup = nullptr;
    Load([&](Scene& scene) {
        SceneObject& canvas = UiBuild::MakeCanvas(scene, "Canvas", 0);
        auto& manager = UiBuild::MakePopupManager(canvas, assets);
        popup = &UiBuild::MakePopup(manager.Owner(),
                                    {"PopupGift", "GIFT", "A box of diamonds.", 150,
                                     {{"Open", "OPEN", UiBuild::ButtonRole::Primary, {}},
                                      {"Later", "Later", UiBuild::ButtonRole::Secondary, {}}}},
                                    assets, &parts);
        // Nothing in the test asks for this popup. Being the default when the manager is switched
        // on is enough for it to be showing after Load, so this must come before SetActive.
        manager.defaultPopup = popup;
        manager.Owner().SetActive(true);
    });
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->Showing());
    EXPECT_EQ(popup->animCloseTime, style.popupCloseTime);
    EXPECT_EQ(parts.title->Content(), "GIFT");
    EXPECT_EQ(parts.message->Content(), "A box of diamonds.");
    ASSERT_EQ(parts.buttons.size(), 2u);

    // The message's height is read back from its layout element, because it depends on the
    // measured text. It can only be bounded from below, by the size of one line.
    const float messageHeight = parts.message->Owner().Parent()->GetComponent<LayoutElement>()->PreferredHeight();
    EXPECT_GE(messageHeight, style.messageSize);
    // Two paddings and three gaps surround four blocks: title, message, the 150 of content, and
    // the buttons with their own gap between them. The title row is 1.5 times its font size,
    // rounded: a size of 51 gives 76.5 and so 77.
    const float expected = 2 * style.popupPadding + 3 * style.popupSpacing + std::round(style.titleSize * 1.5f) +
                           messageHeight + 150 + style.primaryHeight + style.buttonSpacing + style.secondaryHeight;
    const Rect panel = parts.panel->GetComponent<RectTransform>()->CanvasRect();
    EXPECT_FLOAT_EQ(panel.height, expected);
    EXPECT_FLOAT_EQ(panel.width, style.popupWidth);
    // Every part lies inside the panel, top to bottom in the options' order.
    float above = panel.y + panel.height;
    // Title and message are measured by the parent that holds the text, which is the block the
    // panel lays out. The buttons are measured directly.
    for (SceneObject* part : {parts.title->Owner().Parent(), parts.message->Owner().Parent(), parts.content,
                              &parts.buttons[0].button->Owner(), &parts.buttons[1].button->Owner()}) {
        const Rect r = part->GetComponent<RectTransform>()->CanvasRect();
        EXPECT_GE(r.x, panel.x + style.popupPadding - 0.5f) << part->Name();
        EXPECT_LE(r.x + r.width, panel.x + panel.width - style.popupPadding + 0.5f) << part->Name();
        // Y grows upwards, so y + height is a part's top edge. It may not rise above the bottom of
        // the part before, or above the panel's top for the first one, give or take half a unit.
        EXPECT_LE(r.y + r.height, above + 0.5f) << part->Name();
        EXPECT_GE(r.y, panel.y + style.popupPadding - 0.5f) << part->Name();
        // This part's bottom becomes the limit for the next one, which is what checks the order.
        above = r.y;
    }
}

TEST_F(BuildersFixture, ThePrimaryButtonIsFilledTheSecondaryOutlinedAndBothCarryTheTemplates) {
    UiBuild::ButtonParts primary;
    UiBuild::ButtonParts secondary;
    Load([&](Scene& scene) {
        SceneObject& canvas = UiBuild::MakeCanvas(scene, "Canvas", 0);
        primary = UiBuild::MakeButton(canvas, {"Play", "PLAY", UiBuild::ButtonRole::Primary}, assets);
        // The box gives a width of 400 and a height of 0. The size checked below is 400 by the
        // style's secondary height, so a zero height takes the one of the button's role.
        secondary = UiBuild::MakeButton(canvas, {"Shop", "Shop", UiBuild::ButtonRole::Secondary,
                                                 UiBuild::Box::At({0.5f, 0.5f}, {0, -300}, {400, 0})},
                                        assets);
    });
    const auto* fill = primary.button->Owner().GetComponent<Image>();
    EXPECT_EQ(fill->GetColor(), style.palette.primary);
    EXPECT_EQ(fill->OutlineWidth(), 0);
    EXPECT_EQ(primary.button->Owner().GetComponent<RectTransform>()->Size().y, style.primaryHeight);
    const auto* outline = secondary.button->Owner().GetComponent<Image>();
    // The secondary button's fill is fully transparent and only its outline is seen.
    EXPECT_EQ(outline->GetColor().a, 0);
    EXPECT_EQ(outline->OutlineWidth(), style.outlineWidth);
    EXPECT_EQ(secondary.button->Owner().GetComponent<RectTransform>()->Size(), (Vector2{400, style.secondaryHeight}));
    for (const auto& parts : {primary, secondary}) {
        ASSERT_EQ(parts.helper->elements.size(), 2u);
        // Compared by address: both buttons refer to the one sound and the one zoom owned by the
        // assets, sound first, and hold no copies.
        EXPECT_EQ(parts.helper->elements[0], &assets.PressSound());
        EXPECT_EQ(parts.helper->elements[1], &assets.PressZoom());
        EXPECT_GE(parts.caption->FontSize(), 28);
    }
}

TEST_F(BuildersFixture, APopupButtonWithoutAnActionClosesItsPopup) {
    Popup* popup = nullptr;
    UiBuild::PopupParts parts;
    Load([&](Scene& scene) {
        SceneObject& canvas = UiBuild::MakeCanvas(scene, "Canvas", 0);
        auto& manager = UiBuild::MakePopupManager(canvas, assets);
        // The empty message and zero content height leave a popup of title and button. The
        // button's last field, its action, is empty too, and that is the case under test.
        popup = &UiBuild::MakePopup(manager.Owner(), {"PopupHelp", "HELP", "", 0, {{"Ok", "OK", UiBuild::ButtonRole::Primary, {}}}},
                                    assets, &parts);
        manager.defaultPopup = popup;
        manager.Owner().SetActive(true);
    });
    // Half a second of frames lets the popup finish opening before it is pressed.
    ui.Step(30);
    const auto at = UiTree::ScreenCenter(parts.buttons[0].button->Owner());
    ASSERT_TRUE(at.has_value());
    ui.script.Click(ui.NextFrame(), *at);
    ui.Step(2);
    EXPECT_TRUE(popup->Closing());
    // Rounded up to whole frames, as a close time of 0.28 s is 16.8 frames and needs 17. Closing
    // had already begun during the two steps above.
    ui.Step(static_cast<int>(std::ceil(style.popupCloseTime * 60)));
    EXPECT_FALSE(popup->Showing());
    EXPECT_FLOAT_EQ(popup->GetComponent<CanvasGroup>()->Alpha(), 1);  // at rest again once hidden
}

TEST_F(BuildersFixture, APopupTemplateIsMadeUnderTheManagerWhenTheAssetAsksForIt) {
    // The callback gets the popup in its own type together with its parts. Here it replaces the
    // title's text entry, so the popup made later reads BALL SHOP although the options say SHOP.
    std::unique_ptr<Prefab> shop = UiBuild::MakePopupTemplate<ShopPopup>(
        {"PopupShop", "SHOP", "Balls and themes.", 0, {{"Close", "Close", UiBuild::ButtonRole::Secondary, {}}}}, assets,
        [this](ShopPopup&, UiBuild::PopupParts& parts) { parts.titleText->data = assets.Texts().Find("BALL SHOP"); });
    Packs::Popup::PopupManager* manager = nullptr;
    Load([&](Scene& scene) {
        SceneObject& canvas = UiBuild::MakeCanvas(scene, "Canvas", 0);
        manager = &UiBuild::MakePopupManager(canvas, assets);
        manager->Owner().SetActive(true);
    });
    // The test never passes the manager to the shared asset. The link is there once the manager is
    // active, and ShowPopup below depends on it.
    EXPECT_EQ(assets.Popups().PopupManager.Get(), manager);
    assets.Popups().ShowPopup(Packs::Popup::PopupTemplate(*shop));
    ShopPopup* made = nullptr;
    // No frame runs between the request and this search, so the popup must be made within
    // ShowPopup itself. Children without a ShopPopup give null and are passed over.
    for (size_t i = 0; i < manager->Owner().ChildCount() && !made; ++i)
        made = manager->Owner().Child(i).GetComponent<ShopPopup>();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->Showing());
    EXPECT_EQ(made->Owner().Name(), "PopupShop");
    EXPECT_EQ(made->Owner().FindChild("Panel")->FindChild("Title")->GetComponentInChildren<Text>()->Content(), "BALL SHOP");
    ui.Step(30);
    EXPECT_FLOAT_EQ(made->GetComponent<CanvasGroup>()->Alpha(), 1);
}

TEST_F(BuildersFixture, TheSharedZoomAndToastTimeComeFromTheStyle) {
    // A curve lasts until its last point, so the duration must equal that point's time.
    EXPECT_EQ(assets.PressZoom().curve.Duration(), style.zoomCurve.back().time);
    EXPECT_EQ(assets.PressZoom().resetWhenPointerUp, style.zoomResetWhenPointerUp);
    Packs::ToastView::ToastView* view = nullptr;
    Load([&](Scene& scene) { view = &UiBuild::MakeToastLayer(UiBuild::MakeCanvas(scene, "Canvas", 0), assets); });
    assets.Toasts().InvokeEventShowToast("Not Enough Diamonds");
    auto* pool = view->GetPooler();
    ASSERT_NE(pool, nullptr);
    const auto views = pool->GetListPoolerStore().at(0)->ListActive();
    ASSERT_EQ(views.size(), 1u);
    // The pool lists its views by a more general type, so the cast is needed to reach the toast's
    // text and show time.
    auto* message = dynamic_cast<Packs::ToastView::ToastMessageView*>(views[0]);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->showTime, style.toastShowTime);
    EXPECT_EQ(message->textView->Content(), "Not Enough Diamonds");
    // A toast that took raycasts would swallow presses meant for whatever lies under it.
    EXPECT_FALSE(message->Owner().GetComponent<Image>()->RaycastTarget());
}

}  // namespace UiBuildersTests

// The UiDemo scene: a look at the platform layer and the UI toolkit.
#include "scenes/UiDemoScene.h"

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "scenes/GameAssets.h"
#include "scenes/ProceduralSprites.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ContentSizeFitter.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/LayoutGroup.h"
#include "platform/widgets/RectMask2D.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "scenes/UiAssets.h"
#include "scenes/UiBuilders.h"
#include "scenes/UiStyle.h"
#include "services/SoundSet.h"
#include "ui/TextFormat.h"

namespace BrickVolley {

namespace {
// Greets with a toast once the scene runs, as any component would: through the shared asset.
class DemoWelcome : public Platform::Component {
public:
    // BuildUiDemo fills both pointers after adding the component; Start sends nothing if either is
    // still null.
    Packs::ToastView::ToastEvent* toastEvent = nullptr;
    const Packs::TextLocalize::TextLocalizeData* message = nullptr;
    void Start() override {
        if (toastEvent && message) toastEvent->InvokeEventShowToast(*message);
    }
};

// The demo's shared UI assets, made once for the run like every configuration asset.
UiAssets& DemoUiAssets() {
    // Built on the first call and kept until the program ends, so button handlers may hold a
    // reference to it even after their scene is gone.
    static UiAssets assets(UiStyle::Shipped());
    return assets;
}

// The game's sound set, read once for the run.
const Platform::AssetRegistry& DemoSounds() {
    // The lambda runs once, on the first call. Load errors are logged and do not stop the demo:
    // the registry is returned with whatever was loaded, so a lookup in it has to allow for a
    // missing clip.
    static const Platform::AssetRegistry sounds = [] {
        Platform::AssetRegistry registry;
        std::vector<std::string> errors;
        Packs::SoundManager::SoundSet::Load(GameAssets::DefaultFolder() / "config" / "sounds.json", registry, errors);
        for (const std::string& error : errors) Platform::Log::Error("Configuration: " + error);
        return registry;
    }();
    return sounds;
}
}  // namespace

// A look at the platform layer and the UI toolkit: a board of numbered blocks and balls in the
// world; a top bar, a settings panel with templated buttons, a slider and a scrolling list on a
// canvas over it; the level-complete popup opened at start, a pause popup and toasts.
void BuildUiDemo(Platform::Scene& scene) {
    using namespace Platform;
    namespace Ui = UiBuild;
    UiAssets& ui = DemoUiAssets();
    const UiPalette& palette = ui.Style().palette;
    const Color background = palette.background;
    const Color board = palette.board;
    const Color line = palette.line;
    const Color text = palette.text;
    const Color muted = palette.muted;
    const Color primary = palette.primary;
    const Color accent = palette.accent;
    const Color panel = palette.panel;
    // Four stops make three colour bands for the blocks, from low health to high; the particle
    // burst borrows the third stop.
    const Color gradient[4] = {primary, palette.violet, palette.pink, accent};

    auto& cameraObject = SceneObject::CreateIn(scene, "Main Camera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.SetOrthographicSize(9.6f);
    camera.SetBackgroundColor(background);

    // The world: a board with four rows of numbered blocks, an item, the cannon, an aim line
    // and a volley of balls, in world units (1 unit = 100 reference pixels).
    auto sprite = [&](const std::string& name, SceneObject* parent, ShapeKind shape, Vector2 at, Vector2 size, Color color,
                      int order) -> SceneObject& {
        // Positions are local to the parent. The orders used below stack the world: frame -2,
        // field -1, blocks and items 1, their numbers 2, cannon and aim dots 3, balls 4, particles
        // 5.
        auto& object = SceneObject::Create(name, parent);
        object.GetTransform().SetLocalPosition({at.x, at.y, 0});
        auto& renderer = object.AddComponent<SpriteRenderer>();
        renderer.SetSprite(&ProceduralSprites::Get(shape));
        renderer.SetSize(size);
        renderer.SetColor(color);
        renderer.SetSortingOrder(order);
        return object;
    };
    auto& field = SceneObject::CreateIn(scene, "Board");
    // The frame covers y 0.05 to 7.95 and the field 0.15 to 7.95, so the line colour shows as a
    // 0.1 border at the left, right and bottom, with none at the top.
    sprite("Frame", &field, ShapeKind::Square, {0, 4.0f}, {10.2f, 7.9f}, line, -2);
    sprite("Field", &field, ShapeKind::Square, {0, 4.05f}, {10.0f, 7.8f}, board, -1);
    // A positive entry is a block with that health, 0 an empty cell and -1 an extra-ball item.
    const int healths[4][9] = {{11, 39, 0, 39, 0, 38, -1, -1, 0},
                               {34, 0, 19, 0, 0, 0, 44, 26, 44},
                               {-1, 35, -1, 0, 15, 32, 37, 33, 43},
                               {10, 11, 29, 0, -1, 44, -1, 38, 0}};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 9; ++column) {
            const int health = healths[row][column];
            // Column 4 is centred on x = 0, so the columns run from -4.4 to 4.4 and the rows from
            // y = 7.35 down to 4.05. A step of 1.1 leaves a gap of 0.1 between blocks of size 1.
            const Vector2 at{(column - 4) * 1.1f, 7.35f - row * 1.1f};
            if (health < 0) {
                auto& item = sprite("AddBall", &field, ShapeKind::Ring, at, {0.62f, 0.62f}, primary, 1);
                auto& label = item.AddComponent<TextMesh>();
                label.SetContent("+1");
                label.SetFontSize(0.3f);
                label.SetColor(primary);
                label.SetSortingOrder(2);
            }
            // Catches the empty cells and also the items just made above, which must not get a
            // block on top of them.
            if (health <= 0) continue;
            // Maps health 8 to 46 onto 0 to 3, clamped at both ends. The whole part picks the band
            // and the rest is the blend: health 26 gives about 1.42, so band 1, 42 % of the way
            // from violet to pink.
            const float t = Mathf::Clamp01((health - 8) / 38.0f) * 3;
            // At health 46 or more t is exactly 3; the cap at 2 keeps band + 1 inside the four
            // stops, and the blend of 1 then gives the last colour.
            const int band = std::min(2, static_cast<int>(t));
            auto& block = sprite("Block", &field, ShapeKind::RoundedBlock, at, {1.0f, 1.0f},
                                 Color::Lerp(gradient[band], gradient[band + 1], t - band), 1);
            auto& number = block.AddComponent<TextMesh>();
            number.SetContent(std::to_string(health));
            number.SetFontSize(0.42f);
            number.SetColor(board);
            number.SetSortingOrder(2);
        }
    }
    const Vector2 cannonAt{0.3f, 0.45f};
    sprite("Cannon", &field, ShapeKind::Cannon, cannonAt, {0.7f, 0.7f}, text, 3);
    // Unit length, so the factors below are distances in world units.
    const Vector2 aim = Vector2{-1.4f, 3.6f}.Normalized();
    // Starting at 2 puts the first dot 0.6 from the cannon's middle, outside its 0.7 wide sprite.
    // The dots end at 3.6, and the larger bounce dot follows one step further, at 3.9.
    for (int i = 2; i <= 12; ++i) {
        sprite("Dot", &field, ShapeKind::Dot, cannonAt + aim * (0.3f * i), {0.11f, 0.11f}, Color{1, 1, 1, 0.6f}, 3);
    }
    sprite("Bounce", &field, ShapeKind::Dot, cannonAt + aim * 3.9f, {0.22f, 0.22f}, Color{1, 1, 1, 0.8f}, 3);
    // A volley on its way to the right wall and back.
    for (int i = 0; i < 20; ++i) {
        // Distance travelled by this ball, from 0.5 to 6.2. Both branches of the path meet at 5.0
        // in the offset (4.4, 2.35); beyond it x runs back while y keeps rising, so the last ball
        // is near (3.34, 2.91) from the cannon.
        const float along = 0.5f + i * 0.3f;
        const Vector2 path = along < 5.0f ? Vector2{along * 0.88f, along * 0.47f}
                                          : Vector2{4.4f - (along - 5.0f) * 0.88f, 2.35f + (along - 5.0f) * 0.47f};
        sprite("Ball", &field, ShapeKind::Ball, cannonAt + path, {0.18f, 0.18f}, text, 4);
    }
    auto& burst = SceneObject::Create("Burst", &field);
    burst.GetTransform().SetLocalPosition({-3.3f, 6.25f, 0});
    auto& particles = burst.AddComponent<ParticleSystem>();
    particles.SetColor(gradient[2]);
    particles.lifetime = 1.2f;  // long enough to be seen in a screenshot
    particles.SetSortingOrder(5);
    particles.Emit(12);

    // The canvas: a top bar, a settings panel, the popups and the toasts, in drawing order.
    auto& canvasObject = Ui::MakeCanvas(scene, "Canvas", 10);
    // The pivot is left at its default, the middle, so positions below are those of a rectangle's
    // centre. On a stretched axis the size is added to the anchors' span: -80 means 40 less on
    // either side.
    auto rect = [](SceneObject& object, Vector2 anchorMin, Vector2 anchorMax, Vector2 position, Vector2 size) -> RectTransform& {
        return Ui::Place(object, {anchorMin, anchorMax, position, size});
    };
    auto image = [&](const std::string& name, SceneObject& parent, Vector2 aMin, Vector2 aMax, Vector2 at, Vector2 size,
                     Color color, float radius) -> SceneObject& {
        // Returns the object rather than the image, so that children and further components can be
        // added to it.
        return Ui::MakePanel(parent, name, {aMin, aMax, at, size}, color, radius).Owner();
    };
    // Takes finished text, not a text key, so these labels do not follow the language. With no box
    // given, the label fills its parent.
    auto label = [&](SceneObject& parent, const std::string& content, float size, bool bold, Color color,
                     TextAlign align = TextAlign::Center) -> Text& {
        return Ui::MakeLabel(parent, {content, size, bold, color, align});
    };
    auto icon = [&](SceneObject& parent, ShapeKind shape, Vector2 size, Color color) {
        auto& object = SceneObject::Create("Icon", &parent);
        rect(object, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
        auto& img = object.AddComponent<Image>();
        img.SetSprite(&ProceduralSprites::Get(shape));
        img.SetColor(color);
        // Icons are decoration: a press on one has to reach the button underneath.
        img.SetRaycastTarget(false);
    };

    // Every templated button clicks through one sound source of the scene, with the game's click.
    const AudioClip* click = DemoSounds().Find<AudioClip>("Click");
    auto& speaker = SceneObject::CreateIn(scene, "Sound").AddComponent<AudioSource>();
    speaker.SetPlayOnAwake(false);
    // The press sound asset outlives the scene. Without clearing it, building the demo again would
    // add a second handler beside the one from the previous build.
    ui.PressSound().playSoundEvent.UnbindAll();
    // The handler can also outlive the speaker, hence the object pointer looked up at each press
    // instead of a plain reference. The clip is null when the sound set has no "Click", and the
    // press is then silent.
    ui.PressSound().playSoundEvent.Bind([source = ObjectPtr<AudioSource>(&speaker), click] {
        if (AudioSource* s = source.Get(); s && click) s->PlayOneShot(*click);
    });

    auto& topBar = SceneObject::Create("TopBar", &canvasObject);
    // Full width and 160 tall: with the centre 80 below the canvas's top edge, the bar touches
    // that edge.
    rect(topBar, {0, 1}, {1, 1}, {0, -80}, {0, 160});
    auto& pause = image("Pause", topBar, {0, 0.5f}, {0, 0.5f}, {90, 0}, {112, 112}, panel, 28);
    Button& pauseButton = pause.AddComponent<Button>();
    // This button is put together by hand, so it gets the shared press sound and zoom here;
    // MakeButton does that for the templated ones.
    pause.AddComponent<Packs::Popup::ButtonTemplateHelper::ButtonTemplateHelper>().elements = {&ui.PressSound(),
                                                                                               &ui.PressZoom()};
    icon(pause, ShapeKind::Pause, {56, 56}, text);
    auto& title = label(topBar, "UI DEMO", 56, true, text);
    // A radius of 44 is half the height of 88, which rounds the ends into a pill.
    auto& diamonds = image("Diamonds", topBar, {1, 0.5f}, {1, 0.5f}, {-150, 0}, {220, 88}, panel, 44);
    auto& gem = SceneObject::Create("Gem", &diamonds);
    rect(gem, {0, 0.5f}, {0, 0.5f}, {48, 0}, {52, 52}).Owner().AddComponent<Image>().SetSprite(
        &ProceduralSprites::Get(ShapeKind::Diamond));
    gem.GetComponent<Image>()->SetColor(primary);
    auto& count = label(diamonds, "1,250", 36, true, text);
    // Moves the label's left edge in by 64, so the number is centred in the remaining 156 of the
    // pill and sits to the right of the gem.
    count.Owner().GetComponent<RectTransform>()->SetOffsetMin({64, 0});

    // Anchored to the bottom edge: 860 tall around a centre at 490, the panel reaches from 60 to
    // 920 above it, with 40 free at either side.
    auto& settings = image("Settings", canvasObject, {0, 0}, {1, 0}, {0, 490}, {-80, 860}, panel, 40);
    auto& heading = SceneObject::Create("Heading", &settings);
    rect(heading, {0, 1}, {1, 1}, {0, -60}, {-80, 80});
    label(heading, "Settings", 48, true, text, TextAlign::Left);
    auto& volumeRow = SceneObject::Create("Volume", &settings);
    rect(volumeRow, {0, 1}, {1, 1}, {0, -160}, {-80, 80});
    label(volumeRow, "Volume", 36, false, muted, TextAlign::Left);
    auto& volumeValue = label(volumeRow, "70 %", 36, true, text, TextAlign::Right);
    // Fully transparent, it spans 25 % to 80 % of the row, between the caption on the left and the
    // value on the right, and holds the track, fill and handle.
    auto& sliderObject = image("Slider", volumeRow, {0.25f, 0.5f}, {0.8f, 0.5f}, {0, 0}, {0, 64}, Color{0, 0, 0, 0}, 0);
    image("Track", sliderObject, {0, 0.5f}, {1, 0.5f}, {0, 0}, {0, 16}, line, 8);
    auto& fillArea = SceneObject::Create("Fill Area", &sliderObject);
    rect(fillArea, {0, 0.5f}, {1, 0.5f}, {0, 0}, {0, 16});
    auto& fill = image("Fill", fillArea, {0, 0}, {1, 1}, {0, 0}, {0, 0}, primary, 8);
    auto& handleArea = SceneObject::Create("Handle Area", &sliderObject);
    rect(handleArea, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& handle = image("Handle", handleArea, {0, 0}, {0, 1}, {0, 0}, {56, 0}, text, 28);
    auto& slider = sliderObject.AddComponent<Slider>();
    slider.SetFillRect(fill.GetComponent<RectTransform>());
    slider.SetHandleRect(handle.GetComponent<RectTransform>());
    slider.SetTargetGraphic(handle.GetComponent<Image>());
    // Raises no change event, so this value and the "70 %" written into the label above have to be
    // kept in step by hand.
    slider.SetValueWithoutNotify(0.7f);
    // Rounds to whole percent: 0.704 shows as "70 %". The label is held by reference and must live
    // as long as the slider; both sit in the same row.
    slider.OnValueChanged.Subscribe([&volumeValue](float v) { volumeValue.SetContent(std::to_string(Mathf::RoundToInt(v * 100)) + " %"); });

    // A list of levels in a clipped, scrolling viewport.
    auto& list = image("Levels", settings, {0, 1}, {1, 1}, {0, -430}, {-80, 400}, board, 24);
    list.AddComponent<RectMask2D>();
    auto& content = SceneObject::Create("Content", &list);
    auto& contentRect = rect(content, {0, 1}, {1, 1}, {0, 0}, {0, 0});
    // With the pivot at the top edge, the height the size fitter gives the content extends
    // downwards, and the list begins at level 1.
    contentRect.SetPivot({0.5f, 1});
    auto& column = content.AddComponent<VerticalLayoutGroup>();
    column.SetPadding({16, 16, 16, 16});
    column.SetSpacing(12);
    content.AddComponent<ContentSizeFitter>().SetVerticalFit(FitMode::PreferredSize);
    // Fixed sample progress: levels 1 to 11 are won and show stars, 12 is the current one in bold
    // with neither stars nor lock, and 13 to 30 are locked, outlined instead of filled.
    for (int level = 1; level <= 30; ++level) {
        auto& row = image("Level " + std::to_string(level), content, {0, 1}, {1, 1}, {0, 0}, {0, 96},
                          level <= 12 ? panel : Color{0, 0, 0, 0}, 20);
        row.GetComponent<Image>()->SetOutlineWidth(level <= 12 ? 0 : 3);
        row.GetComponent<Image>()->SetOutlineColor(line);
        auto& pick = row.AddComponent<Button>();
        label(row, "Level " + std::to_string(level), 36, level == 12, level <= 12 ? text : muted, TextAlign::Left)
            .Owner().GetComponent<RectTransform>()->SetOffsetMin({32, 0});
        if (level < 12) {
            for (int star = 0; star < 3; ++star) {
                auto& mark = SceneObject::Create("Star", &row);
                // The stars sit 150, 98 and 46 in from the row's right edge; at 44 wide they are 8
                // apart.
                rect(mark, {1, 0.5f}, {1, 0.5f}, {-150.0f + star * 52, 0}, {44, 44});
                auto& img = mark.AddComponent<Image>();
                img.SetSprite(&ProceduralSprites::Get(ShapeKind::Star));
                // Varies the result between rows: level 1 lights two stars, level 2 three and
                // level 3 one.
                img.SetColor(star < 1 + level % 3 ? accent : line);
                img.SetRaycastTarget(false);
            }
        } else if (level > 12) {
            auto& lock = SceneObject::Create("Lock", &row);
            rect(lock, {1, 0.5f}, {1, 0.5f}, {-60, 0}, {44, 44});
            auto& img = lock.AddComponent<Image>();
            img.SetSprite(&ProceduralSprites::Get(ShapeKind::Lock));
            img.SetColor(muted);
            img.SetRaycastTarget(false);
        }
        // The level is copied because the loop variable changes and ends, while the title is a
        // label of the scene and is held by reference. Locked rows respond as well.
        pick.OnClick.Subscribe([&title, level] { title.SetContent("LEVEL " + std::to_string(level)); });
    }
    auto& scroll = list.AddComponent<ScrollRect>();
    scroll.SetContent(&contentRect);

    // The zero height takes the role's own. The two buttons share a line: this one covers -420 to
    // 20 from the panel's middle and the counter 60 to 420, leaving 40 between them.
    Ui::ButtonParts show = Ui::MakeButton(settings, {"ShowPopup", "demo.showPopup", Ui::ButtonRole::Primary,
                                                     Ui::Box::At({0.5f, 0}, {-200, 100}, {440, 0})}, ui);
    Ui::ButtonParts counter = Ui::MakeButton(settings, {"Counter", "demo.clicks", Ui::ButtonRole::Secondary,
                                                        Ui::Box::At({0.5f, 0}, {240, 100}, {360, 0})}, ui);
    counter.captionText->SetArguments({"0"});
    // The count lives inside the handler, which is why it is mutable, and starts at 0 again when
    // the scene is rebuilt. It has to agree with the "0" set as the caption's first argument.
    counter.button->OnClick.Subscribe([&ui, caption = counter.captionText, clicks = 0]() mutable {
        caption->SetArguments({std::to_string(++clicks)});
        // Presses 5, 10, 15 and so on also show a toast. The count is passed twice: as a number
        // for the plural and as grouped text to fill in.
        if (clicks % 5 == 0) ui.Toasts().InvokeEventShowToast(ui.Texts().Plural("demo.clicksToast", clicks, {Packs::FormatGrouped(clicks)}));
    });

    // The popups: the level-complete one opens when the manager starts; pause freezes game time.
    Packs::Popup::PopupManager& manager = Ui::MakePopupManager(canvasObject, ui);
    SceneObject& managerObject = manager.Owner();
    Ui::PopupParts win;
    // The 200 reserves room under the message for the stars added below, through the content
    // object returned in win. Replay has no handler, so it just closes the popup.
    auto& winPopup = Ui::MakePopup(managerObject,
                                   {"PopupWin", "win.title", "demo.winMessage", 200,
                                    {{"Next", "win.next", Ui::ButtonRole::Primary,
                                      [&ui](Packs::Popup::Popup& p) {
                                          // The toast is handed to Close as its callback instead
                                          // of being sent right away. Level 13 is the first locked
                                          // one in the list above.
                                          p.Close([&ui] { ui.Toasts().InvokeEventShowToast(ui.Texts().Text("demo.unlocked", {"13"})); });
                                      }},
                                     {"Replay", "common.retry", Ui::ButtonRole::Secondary, {}}}},
                                   ui, &win);
    // Two of three stars are lit. The middle one is larger and raised: its top is 95 above the
    // centre, just within the 100 that half of the reserved height allows.
    for (int star = 0; star < 3; ++star) {
        auto& mark = image("Star", *win.content, {0.5f, 0.5f}, {0.5f, 0.5f}, {(star - 1) * 170.0f, star == 1 ? 20.0f : -10.0f},
                           star == 1 ? Vector2{150, 150} : Vector2{120, 120}, star < 2 ? accent : line, 75);
        icon(mark, ShapeKind::Star, {64, 64}, board);
    }
    // Has to be set before the manager's object is switched on below, as the manager opens this
    // popup when it starts.
    manager.defaultPopup = &winPopup;
    auto& pausePopup = Ui::MakePopup(managerObject,
                                     {"PopupPause", "pause.title", "demo.pauseMessage", 0,
                                      {{"Resume", "pause.resume", Ui::ButtonRole::Primary,
                                        [](Packs::Popup::Popup& p) {
                                            p.Close();
                                            // Closing plays and waits on game time, so with the
                                            // scale left at 0 the popup would not finish closing.
                                            Time::SetTimeScale(1);
                                        }},
                                       {"Home", "common.menu", Ui::ButtonRole::Secondary,
                                        [](Packs::Popup::Popup&) {
                                            // Time runs again first, so the menu does not start frozen.
                                            Time::SetTimeScale(1);
                                            Scenes::LoadScene("Main");
                                        }}}},
                                     ui);
    // Both popups are now in place under the manager, which collects its children when it starts;
    // one added later would be missed by that.
    managerObject.SetActive(true);
    // Freezing the game in the same press does not hold up the popup, because its opening
    // animation plays in real time.
    pauseButton.OnClick.Subscribe([&pausePopup] {
        pausePopup.Open();
        Time::SetTimeScale(0);
    });
    // Like an editor-bound button: the popup named by its template, through the shared asset.
    show.button->onClick.Bind([&ui, &winPopup] { ui.Popups().ShowPopup(Packs::Popup::PopupTemplate(winPopup.Owner())); });

    // Added to the canvas after the popup manager, so that toasts are drawn over an open popup.
    Ui::MakeToastLayer(canvasObject, ui);
    auto& welcome = SceneObject::CreateIn(scene, "Welcome").AddComponent<DemoWelcome>();
    // The greeting is sent from Start, so both fields have to be filled here, before the scene
    // runs.
    welcome.toastEvent = &ui.Toasts();
    welcome.message = ui.Texts().Find("demo.welcome");
}

}  // namespace BrickVolley

// The UiDemo scene: a look at the platform layer.
#include "scenes/UiDemoScene.h"

#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ProceduralSprites.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace BrickVolley {

// A look at the platform layer: a board of numbered blocks and balls in the world, and panels,
// buttons, a slider, a scrolling list and a popup on a canvas over it.
void BuildUiDemo(Platform::Scene& scene) {
    using namespace Platform;
    const Color background = Color::FromHex("#10131F");
    const Color board = Color::FromHex("#161A2B");
    const Color line = Color::FromHex("#2A3150");
    const Color text = Color::FromHex("#F2F4F8");
    const Color muted = Color::FromHex("#8A93B2");
    const Color primary = Color::FromHex("#4CC2FF");
    const Color accent = Color::FromHex("#FFB547");
    const Color panel = Color::FromHex("#1E2338");
    const Color gradient[4] = {primary, Color::FromHex("#7C6CFF"), Color::FromHex("#FF5FA2"), accent};
    static const std::unique_ptr<AudioClip> click = AudioClip::Synthesize("Click", SoundRecipes::Click());

    auto& cameraObject = SceneObject::CreateIn(scene, "Main Camera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.SetOrthographicSize(9.6f);
    camera.SetBackgroundColor(background);

    // The world: a board with four rows of numbered blocks, an item, the cannon, an aim line
    // and a volley of balls, in world units (1 unit = 100 reference pixels).
    auto sprite = [&](const std::string& name, SceneObject* parent, ShapeKind shape, Vector2 at, Vector2 size, Color color,
                      int order) -> SceneObject& {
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
    sprite("Frame", &field, ShapeKind::Square, {0, 4.0f}, {10.2f, 7.9f}, line, -2);
    sprite("Field", &field, ShapeKind::Square, {0, 4.05f}, {10.0f, 7.8f}, board, -1);
    const int healths[4][9] = {{11, 39, 0, 39, 0, 38, -1, -1, 0},
                               {34, 0, 19, 0, 0, 0, 44, 26, 44},
                               {-1, 35, -1, 0, 15, 32, 37, 33, 43},
                               {10, 11, 29, 0, -1, 44, -1, 38, 0}};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 9; ++column) {
            const int health = healths[row][column];
            const Vector2 at{(column - 4) * 1.1f, 7.35f - row * 1.1f};
            if (health < 0) {
                auto& item = sprite("AddBall", &field, ShapeKind::Ring, at, {0.62f, 0.62f}, primary, 1);
                auto& label = item.AddComponent<TextMesh>();
                label.SetContent("+1");
                label.SetFontSize(0.3f);
                label.SetColor(primary);
                label.SetSortingOrder(2);
            }
            if (health <= 0) continue;
            const float t = Mathf::Clamp01((health - 8) / 38.0f) * 3;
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
    const Vector2 aim = Vector2{-1.4f, 3.6f}.Normalized();
    for (int i = 2; i <= 12; ++i) {
        sprite("Dot", &field, ShapeKind::Dot, cannonAt + aim * (0.3f * i), {0.11f, 0.11f}, Color{1, 1, 1, 0.6f}, 3);
    }
    sprite("Bounce", &field, ShapeKind::Dot, cannonAt + aim * 3.9f, {0.22f, 0.22f}, Color{1, 1, 1, 0.8f}, 3);
    // A volley on its way to the right wall and back.
    for (int i = 0; i < 20; ++i) {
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

    // The canvas: a top bar, a settings panel and a popup.
    auto& canvasObject = SceneObject::CreateIn(scene, "Canvas");
    auto& canvas = canvasObject.AddComponent<Canvas>();
    canvas.SetSortingOrder(10);
    SceneObject::CreateIn(scene, "EventSystem").AddComponent<EventSystem>();
    auto rect = [](SceneObject& object, Vector2 anchorMin, Vector2 anchorMax, Vector2 position, Vector2 size) -> RectTransform& {
        auto& r = object.AddComponent<RectTransform>();
        r.SetAnchors(anchorMin, anchorMax);
        r.SetAnchoredPosition(position);
        r.SetSizeDelta(size);
        return r;
    };
    auto image = [&](const std::string& name, SceneObject& parent, Vector2 aMin, Vector2 aMax, Vector2 at, Vector2 size,
                     Color color, float radius) -> SceneObject& {
        auto& object = SceneObject::Create(name, &parent);
        rect(object, aMin, aMax, at, size);
        auto& img = object.AddComponent<Image>();
        img.SetColor(color);
        img.SetCornerRadius(radius);
        return object;
    };
    auto label = [&](SceneObject& parent, const std::string& content, float size, bool bold, Color color,
                     TextAlign align = TextAlign::Center) -> Text& {
        auto& object = SceneObject::Create("Label", &parent);
        rect(object, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        auto& t = object.AddComponent<Text>();
        t.SetContent(content);
        t.SetFontSize(size);
        t.SetBold(bold);
        t.SetColor(color);
        t.SetAlign(align);
        return t;
    };
    auto button = [&](const std::string& name, SceneObject& parent, Vector2 anchor, Vector2 at, Vector2 size, bool filled,
                      const std::string& caption) -> Button& {
        auto& object = image(name, parent, anchor, anchor, at, size, filled ? primary : Color{0, 0, 0, 0}, size.y / 2);
        auto* img = object.GetComponent<Image>();
        img->SetOutlineWidth(filled ? 0 : 4);
        img->SetOutlineColor(line);
        auto& b = object.AddComponent<Button>();
        auto& sound = object.AddComponent<AudioSource>();
        sound.SetPlayOnAwake(false);
        b.OnClick.Subscribe([&sound] { sound.PlayOneShot(*click); });
        label(object, caption, 44, true, filled ? board : text);
        return b;
    };
    auto icon = [&](SceneObject& parent, ShapeKind shape, Vector2 size, Color color) {
        auto& object = SceneObject::Create("Icon", &parent);
        rect(object, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
        auto& img = object.AddComponent<Image>();
        img.SetSprite(&ProceduralSprites::Get(shape));
        img.SetColor(color);
        img.SetRaycastTarget(false);
    };

    auto& topBar = SceneObject::Create("TopBar", &canvasObject);
    rect(topBar, {0, 1}, {1, 1}, {0, -80}, {0, 160});
    auto& pause = image("Pause", topBar, {0, 0.5f}, {0, 0.5f}, {90, 0}, {112, 112}, panel, 28);
    pause.AddComponent<Button>();
    icon(pause, ShapeKind::Pause, {56, 56}, text);
    auto& title = label(topBar, "UI DEMO", 56, true, text);
    auto& diamonds = image("Diamonds", topBar, {1, 0.5f}, {1, 0.5f}, {-150, 0}, {220, 88}, panel, 44);
    auto& gem = SceneObject::Create("Gem", &diamonds);
    rect(gem, {0, 0.5f}, {0, 0.5f}, {48, 0}, {52, 52}).Owner().AddComponent<Image>().SetSprite(
        &ProceduralSprites::Get(ShapeKind::Diamond));
    gem.GetComponent<Image>()->SetColor(primary);
    auto& count = label(diamonds, "1,250", 36, true, text);
    count.Owner().GetComponent<RectTransform>()->SetOffsetMin({64, 0});

    auto& settings = image("Settings", canvasObject, {0, 0}, {1, 0}, {0, 490}, {-80, 860}, panel, 40);
    auto& heading = SceneObject::Create("Heading", &settings);
    rect(heading, {0, 1}, {1, 1}, {0, -60}, {-80, 80});
    auto& headingText = label(heading, "Settings", 48, true, text, TextAlign::Left);
    (void)headingText;
    auto& volumeRow = SceneObject::Create("Volume", &settings);
    rect(volumeRow, {0, 1}, {1, 1}, {0, -160}, {-80, 80});
    label(volumeRow, "Volume", 36, false, muted, TextAlign::Left);
    auto& volumeValue = label(volumeRow, "70 %", 36, true, text, TextAlign::Right);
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
    slider.SetValueWithoutNotify(0.7f);
    slider.OnValueChanged.Subscribe([&volumeValue](float v) { volumeValue.SetContent(std::to_string(Mathf::RoundToInt(v * 100)) + " %"); });

    // A list of levels in a clipped, scrolling viewport.
    auto& list = image("Levels", settings, {0, 1}, {1, 1}, {0, -430}, {-80, 400}, board, 24);
    list.AddComponent<RectMask2D>();
    auto& content = SceneObject::Create("Content", &list);
    auto& contentRect = rect(content, {0, 1}, {1, 1}, {0, 0}, {0, 0});
    contentRect.SetPivot({0.5f, 1});
    auto& column = content.AddComponent<VerticalLayoutGroup>();
    column.SetPadding({16, 16, 16, 16});
    column.SetSpacing(12);
    content.AddComponent<ContentSizeFitter>().SetVerticalFit(FitMode::PreferredSize);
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
                rect(mark, {1, 0.5f}, {1, 0.5f}, {-150.0f + star * 52, 0}, {44, 44});
                auto& img = mark.AddComponent<Image>();
                img.SetSprite(&ProceduralSprites::Get(ShapeKind::Star));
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
        pick.OnClick.Subscribe([&title, level] { title.SetContent("LEVEL " + std::to_string(level)); });
    }
    auto& scroll = list.AddComponent<ScrollRect>();
    scroll.SetContent(&contentRect);

    // The popup: a dimming backdrop and a rounded panel, shown by the primary button.
    auto& popup = SceneObject::Create("Popup", &canvasObject);
    rect(popup, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    popup.AddComponent<Image>().SetColor({0, 0, 0, 0.6f});
    auto& popupPanel = image("Panel", popup, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {880, 760}, panel, 40);
    auto& popupTitle = SceneObject::Create("Title", &popupPanel);
    rect(popupTitle, {0, 1}, {1, 1}, {0, -110}, {0, 100});
    label(popupTitle, "LEVEL COMPLETE", 56, true, text);
    for (int star = 0; star < 3; ++star) {
        auto& mark = image("Star", popupPanel, {0.5f, 0.5f}, {0.5f, 0.5f}, {(star - 1) * 170.0f, star == 1 ? 110.0f : 80.0f},
                           star == 1 ? Vector2{150, 150} : Vector2{120, 120}, star < 2 ? accent : line, 75);
        icon(mark, ShapeKind::Star, {64, 64}, board);
    }
    auto& score = SceneObject::Create("Score", &popupPanel);
    rect(score, {0, 0.5f}, {1, 0.5f}, {0, -40}, {0, 60});
    label(score, "Score 1,840", 36, false, muted);
    Button& next = button("Next", popupPanel, {0.5f, 0}, {0, 230}, {600, 128}, true, "NEXT LEVEL");
    Button& replay = button("Replay", popupPanel, {0.5f, 0}, {0, 90}, {360, 96}, false, "Replay");
    popup.SetActive(false);
    next.OnClick.Subscribe([&popup] { popup.SetActive(false); });
    replay.OnClick.Subscribe([&popup] { popup.SetActive(false); });

    Button& play = button("Play", settings, {0.5f, 0}, {-200, 100}, {440, 128}, true, "SHOW POPUP");
    Button& more = button("Counter", settings, {0.5f, 0}, {240, 100}, {360, 112}, false, "Clicks: 0");
    play.OnClick.Subscribe([&popup] { popup.SetActive(true); });
    auto& counterText = *more.Owner().GetComponentInChildren<Text>(true);
    more.OnClick.Subscribe([&counterText, clicks = 0]() mutable { counterText.SetContent("Clicks: " + std::to_string(++clicks)); });

    // The primary button breathes: a looping scale clip on an animator.
    static const auto pulseClip = [] {
        auto clip = std::make_unique<AnimationClip>("Pulse", 1.6f, true);
        clip->Scale("", {{0, {1, 1, 1}}, {0.8f, {1.05f, 1.05f, 1}}, {1.6f, {1, 1, 1}}}, KeyInterpolation::Smooth);
        return clip;
    }();
    static const auto pulse = [] {
        auto controller = std::make_unique<AnimatorController>("PlayButton");
        controller->AddState("Idle", pulseClip.get());
        return controller;
    }();
    play.Owner().AddComponent<Animator>().SetController(pulse.get());
}

}  // namespace BrickVolley

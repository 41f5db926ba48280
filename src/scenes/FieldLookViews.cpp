// The field's look components.
#include "scenes/FieldLookViews.h"

#include <algorithm>
#include <cmath>

#include "board/BlockView.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/device/Screen.h"
#include "platform/render/Camera.h"
#include "shooting/CameraController.h"
#include "shooting/CanonView.h"
#include "ui/CameraFixAspect.h"

namespace BrickVolley {

using Platform::Color;
using Platform::Vector2;
using Platform::Vector3;

namespace {
// DejaVu Sans Bold gives every digit the same advance, and "x" nearly the same, so a count or a
// health is as wide as its characters. Estimating keeps the fonts closed in runs that draw nothing
// (the headless player, the tests of the game).
constexpr float kBoldAdvance = 0.7f;  // of the font height

// Multiplies the byte count by the estimated advance, so it suits only one-byte characters such as
// digits and "x": "x42" at height 0.5 gives 3 * 0.7 * 0.5 = 1.05.
float TextWidth(const std::string& text, float fontSize) { return static_cast<float>(text.size()) * kBoldAdvance * fontSize; }
}  // namespace

// Health becomes a position along the list and the two colours around it are mixed. With three
// colours and a step of 10, health 15 gives 1.5, halfway between the second and third; 20 or more
// gives the third.
Color BlockLook::GradientColor(const std::vector<Color>& colors, int healthEachSprite, int health) {
    if (colors.empty()) return {};
    // A step of 0 or less counts as 1, which keeps the division below valid.
    const float step = static_cast<float>(std::max(1, healthEachSprite));
    const float at = std::clamp(health / step, 0.0f, static_cast<float>(colors.size() - 1));
    const size_t low = static_cast<size_t>(at);
    // At the end of the gradient, or with a single colour, there is no next entry to mix with.
    if (low + 1 >= colors.size()) return colors.back();
    return Color::Lerp(colors[low], colors[low + 1], at - low);
}

void BlockLook::SetHealth(int health) {
    if (health <= 0) return;
    // Stored even when the fill is gone, because BurstLook::Play reads it through CurrentColor.
    _color = GradientColor(colors, healthEachSprite, health);
    if (Platform::SpriteRenderer* face = fill.Get()) face->SetColor(_color);
}

void BlockLook::SetNumber(const std::string& text) {
    Platform::TextMesh* label = number.Get();
    if (!label) return;
    label->SetContent(text);
    // The estimated width depends only on the length, so going from 99 to 98 needs no new font
    // size, while 100 to 99 does. A later change of numberSize or numberWidth shows only once the
    // length changes.
    if (text.size() == _length) return;
    _length = text.size();
    const float width = TextWidth(text, numberSize);
    // With the defaults, "100" is 0.882 wide and shrinks to about 0.38. "10000" would need about
    // 0.23, so the minimum of 0.27 wins and the text runs wider than numberWidth.
    const float size = width > numberWidth ? numberSize * numberWidth / width : numberSize;
    label->SetFontSize(std::max(numberMinSize, size));
}

void FadeLook::OnEnable() {
    _age = 0;
    // The shape is rescaled every frame: its pictures are stretched, not made at each size.
    for (const Layer& layer : layers) {
        if (Platform::SpriteRenderer* renderer = layer.renderer.Get()) renderer->SetStretchOnScale(true);
    }
    // Sets the starting colours and scale at once; otherwise a look shown again would keep its
    // faded end state until the next Update.
    Apply(0);
}

void FadeLook::Update() {
    _age += Platform::Time::DeltaTime();
    // The cap at 1 matters: beyond it the squared curve in Apply would rise again and the layers
    // would reappear. A lifeTime of 0 or less jumps straight to the end state.
    Apply(lifeTime > 0 ? std::min(1.0f, _age / lifeTime) : 1.0f);
}

// Halfway through (t = 0.5) left is 0.25: the layers keep a quarter of their alpha and the shape
// has gone three quarters of the way to scaleTo.
void FadeLook::Apply(float t) {
    // Quick at first, slow at the end: the flash reads as a flash, not a dimming.
    const float left = (1 - t) * (1 - t);
    for (const Layer& layer : layers) {
        if (Platform::SpriteRenderer* renderer = layer.renderer.Get()) {
            // Works on a copy, so each frame fades from the configured alpha and not from the last
            // faded one.
            Color c = layer.color;
            c.a *= left;
            renderer->SetColor(c);
        }
    }
    if (Platform::SceneObject* target = shape.Get()) {
        const float grow = 1 - left;
        const Vector2 s = Vector2::Lerp(scaleFrom, scaleTo, grow);
        target->GetTransform().SetLocalScale({s.x, s.y, 1});
    }
}

void BurstLook::Play(const Tolvaris::GameComponents::MapGenerator::BlockView* block) {
    Platform::ParticleSystem* system = particles.Get();
    if (!system) return;
    const BlockLook* face = block ? block->GetComponent<BlockLook>() : nullptr;
    system->SetColor(face ? face->CurrentColor() : fallback);
    system->Clear();
    system->Play();
}

void BallTintView::SetColor(Color color) {
    // Any alpha above 0 becomes 1, so a colour saved half transparent still gives solid balls.
    _color = color.a > 0 ? Color{color.r, color.g, color.b, 1} : Color{};
    for (const auto& renderer : others) {
        if (Platform::SpriteRenderer* r = renderer.Get()) r->SetColor(_color);
    }
    Apply(0);
}

void BallTintView::SetSprite(const Platform::Sprite* sprite) {
    if (!sprite) return;
    _sprite = sprite;
    for (const auto& renderer : others) {
        if (Platform::SpriteRenderer* r = renderer.Get()) r->SetSprite(_sprite);
    }
    Apply(0);
}

// Dresses only balls added to the pool since the last call, which relies on new ones being
// appended at the end of the list.
void BallTintView::LateUpdate() { Apply(_tinted); }

void BallTintView::Apply(size_t from) {
    // Returning here leaves _tinted as it was. While that is 0, a later LateUpdate dresses the
    // template and the whole pool, so a colour set before the cannon view exists is not lost.
    if (!canonView || !canonView->ballView) return;
    auto& store = canonView->BallPool().GetPooler(canonView->ballView);
    const auto& balls = store.Views();
    auto dress = [this](Platform::SpriteRenderer* r) {
        if (!r) return;
        r->SetColor(_color);
        if (_sprite) r->SetSprite(_sprite);
    };
    if (from == 0) dress(canonView->ballView->GetComponent<Platform::SpriteRenderer>());
    for (size_t i = from; i < balls.size(); ++i) dress(balls[i]->GetSceneObject().GetComponent<Platform::SpriteRenderer>());
    _tinted = balls.size();
}

void BallCountLabel::SetCount(int count) {
    Platform::TextMesh* label = text.Get();
    if (!label) return;
    label->SetContent("x" + std::to_string(count));
    // Measured from the label's own content and font size, so it must follow SetContent.
    _halfWidth = TextWidth(label->Content(), label->FontSize()) / 2;
    if (Platform::SpriteRenderer* patch = back.Get())
        patch->SetSize({2 * (_halfWidth + padding), patch->Size().y});
    // The offset depends on the half width just computed, so the label moves at once.
    Place();
}

void BallCountLabel::LateUpdate() { Place(); }

void BallCountLabel::Place() {
    Platform::TextMesh* label = text.Get();
    if (!label) return;
    const float x = cannon ? cannon->GetTransform().Position().x : 0;
    // A small dead zone: aiming about straight up leaves the label where it was.
    constexpr float kTurn = 0.05f;
    const float aim = aimX ? aimX() : 0;
    // Within the dead zone neither branch runs and _side keeps its last value.
    if (aim > kTurn) _side = -1;
    else if (aim < -kTurn) _side = 1;
    // Comes after the aim test so that the field's edge wins: at x = 3.5 the label goes left even
    // when the aim is to the left.
    if (x > limitX) _side = -1;
    else if (x < -limitX) _side = 1;
    // With a half width of 0.5 and the default gap the centre lies 0.75 to either side, leaving
    // 0.25 before the text begins.
    const float at = _side * (gap + _halfWidth);
    for (Platform::Transform* transform : {&label->GetTransform(), back ? &back->GetTransform() : nullptr}) {
        if (!transform) continue;
        const Vector3 local = transform->LocalPosition();
        transform->SetLocalPosition({at, local.y, local.z});
    }
}

void CameraFitView::OnEnable() {
    _resized = Platform::Connect(Platform::Screen::OnSizeChanged(), [this] { LateUpdate(); });
}

// The callback captures this, so the connection must not stay active while the component is
// disabled.
void CameraFitView::OnDisable() { _resized.Reset(); }

void CameraFitView::LateUpdate() {
    const Platform::Camera* camera = fixAspect ? fixAspect->Camera() : nullptr;
    // Exact comparison works because _aspect is a copy of the same camera value, taken at the last
    // fit.
    if (camera && camera->Aspect() != _aspect) Refit();
}

void CameraFitView::Refit() {
    if (!fixAspect || !controller) return;
    // Written back before every UpdateView, so each fit starts from the wanted view and not from
    // the result of the previous one.
    fixAspect->referenceTarget = referenceTarget;
    fixAspect->match = match;
    controller->UpdateView();
    if (const Platform::Camera* camera = fixAspect->Camera()) _aspect = camera->Aspect();
}

void ScreenCover::LateUpdate() {
    const Platform::Camera* camera = Platform::Camera::Main();
    if (!camera) return;
    const float height = 2 * camera->OrthographicSize();
    // The extra unit leaves a margin of half a unit on every side: an orthographic size of 5 at
    // aspect 0.5 gives 6 by 11.
    const Vector2 size{height * camera->Aspect() + 1, height + 1};
    const Vector3 at = camera->GetTransform().Position();
    GetTransform().SetPosition({at.x, at.y, 0});
    for (const auto& renderer : renderers) {
        if (Platform::SpriteRenderer* r = renderer.Get()) r->SetSize(size);
    }
}

void GainMarkerLook::OnEnable() {
    const Platform::SceneObject* parent = Owner().Parent();
    GainMarkerStyle* style = parent ? parent->GetComponent<GainMarkerStyle>() : nullptr;
    // Taking the mark clears it, so one MarkNextAsGain serves one marker and has to come before
    // that marker is enabled. Without a style on the parent the marker shows as a ball coming
    // home.
    const bool isGain = style && style->TakeGain();
    if (Platform::SpriteRenderer* picture = ball.Get()) {
        picture->SetEnabled(!isGain);
        if (style && style->tint) {
            picture->SetColor(style->tint->CurrentColor());
            if (const Platform::Sprite* sprite = style->tint->CurrentSprite()) picture->SetSprite(sprite);
        }
    }
    if (Platform::TextMesh* text = gain.Get()) text->SetEnabled(isGain);
}

}  // namespace BrickVolley

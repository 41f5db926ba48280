// Building and running the full-screen ad.
#include "platform/device/AdScreen.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"

namespace Platform::Ads {

namespace {
// Above every canvas of the game.
constexpr int kSortingOrder = 30000;
// The ad network's own look, not the game's.
const Color kBackdrop{0.02f, 0.02f, 0.04f, 0.96f};
const Color kPanel = Color::FromHex("#1E2440");
const Color kText = Color::FromHex("#F2F4F8");
const Color kMuted = Color::FromHex("#8A93B2");
const Color kAccent = Color::FromHex("#FFB547");
const Color kTrack = Color::FromHex("#2A3150");

ObjectPtr<AdScreen> g_showing;

RectTransform& Rect(SceneObject& object, Vector2 anchorMin, Vector2 anchorMax, Vector2 position, Vector2 size) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

Image& Panel(SceneObject& parent, const std::string& name, Vector2 position, Vector2 size, Color color, float radius) {
    SceneObject& object = SceneObject::Create(name, &parent);
    Rect(object, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    auto& image = object.AddComponent<Image>();
    image.SetColor(color);
    image.SetCornerRadius(radius);
    return image;
}

// Labels are not raycast targets, so the caption lying over the close button leaves the press to
// the button's face.
Text& Label(SceneObject& parent, const std::string& content, Vector2 position, Vector2 size, float fontSize, bool bold,
            Color color) {
    SceneObject& object = SceneObject::Create("Label", &parent);
    Rect(object, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    auto& text = object.AddComponent<Text>();
    text.SetContent(content);
    text.SetFontSize(fontSize);
    text.SetBold(bold);
    text.SetColor(color);
    text.SetRaycastTarget(false);
    return text;
}

// Rounds up, so 4.2 s reads as 5 and the count shows 1 until the time is really over. Only the
// first "{0}" is replaced, and a pattern without one comes back unchanged.
std::string WithSeconds(std::string pattern, float seconds) {
    const std::string value = std::to_string(static_cast<int>(std::ceil(std::max(0.0f, seconds))));
    if (const size_t at = pattern.find("{0}"); at != std::string::npos) pattern.replace(at, 3, value);
    return pattern;
}
}  // namespace

AdScreen& AdScreen::Open(Options options) {
    // At most one ad shows at a time: opening another destroys the earlier one without calling its
    // onClosed.
    if (AdScreen* old = Showing()) old->Owner().Destroy();
    SceneObject& root = SceneObject::CreateIn(Engine::Current().KeptScene(), "AdScreen");
    // Stays inactive while it is put together, so activation comes only after the options, the
    // widgets and the first Refresh are in place.
    root.SetActive(false);
    root.AddComponent<Canvas>().SetSortingOrder(kSortingOrder);
    // The backdrop takes every touch, so nothing of the game is pressed through the ad.
    Image& backdrop = root.AddComponent<Image>();
    backdrop.SetColor(kBackdrop);
    AdScreen& screen = root.AddComponent<AdScreen>();
    screen._options = std::move(options);
    // A negative duration counts as 0, which ends the countdown on the first Update that reaches
    // it.
    screen._secondsLeft = std::max(0.0f, screen._options.seconds);
    const AdScreenTexts& texts = screen._options.texts;

    SceneObject& panel = Panel(root, "Panel", {0, 80}, {900, 900}, kPanel, 40).Owner();
    Label(panel, texts.title, {0, 370}, {820, 70}, 40, true, kMuted);
    Label(panel, texts.body, {0, 120}, {800, 260}, 44, true, kText).SetWrap(true);
    // Starts empty; Refresh writes the line before the screen is activated.
    screen._countdown = &Label(panel, "", {0, -150}, {820, 60}, 38, false, kAccent);
    Panel(panel, "Track", {0, -240}, {760, 20}, kTrack, 10).SetRaycastTarget(false);
    Image& fill = Panel(panel, "Progress", {0, -240}, {760, 20}, kAccent, 10);
    fill.SetRaycastTarget(false);
    fill.SetType(ImageType::Filled);
    fill.SetFillMethod(FillMethod::Horizontal);
    fill.SetFillAmount(0);
    screen._progress = &fill;

    Image& face = Panel(panel, "Close", {0, -370}, {420, 110}, kText, 55);
    auto& button = face.Owner().AddComponent<Button>();
    button.SetTargetGraphic(&face);
    // The lambda holds a reference, so it relies on the button not outliving the screen above it
    // in the object tree.
    button.OnClick.Subscribe([&screen] { screen.Close(); });
    screen._closeButton = &button;
    screen._closeCaption = &Label(face.Owner(), texts.close, {0, 0}, {400, 100}, 40, true, kPanel);

    g_showing = &screen;
    screen.Refresh();
    root.SetActive(true);
    return screen;
}

AdScreen* AdScreen::Showing() { return g_showing.Get(); }

// Must stay paired with the release in OnDisable, with the same owner passed to both, or the keys
// would remain held.
void AdScreen::OnEnable() { Input::HoldKeys(this); }

void AdScreen::OnDisable() { Input::ReleaseKeys(this); }

void AdScreen::Update() {
    if (Input::KeyDownFor(this, Key::Escape) || Input::KeyDownFor(this, Key::Enter) || Input::KeyDownFor(this, Key::Space)) {
        Close();
        return;
    }
    // Once the countdown has ended nothing on the screen changes any more, and this return also
    // keeps onFinished from being called again.
    if (_finished) return;
    // Real time: an ad opened over a paused game still runs.
    _secondsLeft = std::max(0.0f, _secondsLeft - Time::UnscaledDeltaTime());
    if (_secondsLeft <= 0) {
        // Set before the callback, so code called from it already sees IsFinished and CanClose as
        // true.
        _finished = true;
        if (_options.onFinished) _options.onFinished();
    }
    Refresh();
}

// Rewarded ads can be left at any moment, but leaving early means onFinished is not called,
// because only Update calls it at the end of the countdown.
bool AdScreen::CanClose() const { return _options.rewarded || _finished; }

void AdScreen::Close() {
    // Keys and the button both lead here, so the check belongs here and not only in the button's
    // interactable state. A second call after the owner is destroyed does nothing, which keeps
    // onClosed to one call.
    if (!CanClose() || Owner().IsDestroyed()) return;
    // Moved into a local so that calling it after Destroy no longer depends on this screen's
    // members.
    std::function<void()> closed = std::move(_options.onClosed);
    Owner().Destroy();
    if (closed) closed();
}

// Brings the widgets in line with _secondsLeft and _finished. It changes no state of its own, so
// it can be called at any time, and it skips a widget whose pointer is null.
void AdScreen::Refresh() {
    const AdScreenTexts& texts = _options.texts;
    if (Text* line = _countdown.Get()) {
        if (_options.rewarded) line->SetContent(_finished ? texts.rewardEarned : WithSeconds(texts.rewardCountdown, _secondsLeft));
        else line->SetContent(_finished ? std::string() : WithSeconds(texts.closeCountdown, _secondsLeft));
    }
    if (Image* bar = _progress.Get()) {
        const float total = _options.seconds;
        // A 5 s ad with 2 s left fills 1 - 2 / 5 = 0.6 of the bar. A duration of 0 or less shows
        // it full and avoids the division.
        bar->SetFillAmount(total > 0 ? 1 - _secondsLeft / total : 1);
    }
    if (Button* button = _closeButton.Get()) button->SetInteractable(CanClose());
}

}  // namespace Platform::Ads

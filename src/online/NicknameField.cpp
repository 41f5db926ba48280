// Typing into the nickname field.
#include "online/NicknameField.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/render/FontLibrary.h"
#include "platform/widgets/RectTransform.h"
#include "text/Utf8.h"

namespace Harnoth::GameComponents::LeaderBoard {

namespace Utf8 = BrickVolley::Utf8;

void NicknameField::Update() {
    if (!_focused) return;
    bool changed = false;
    const std::string& typed = Platform::Input::TypedText();
    if (!typed.empty()) {
        // As much of the typing as the nickname has room for; an accent typed after the last
        // letter still joins it.
        const std::string kept(Utf8::FirstCharacters(_value + typed, kMaxCharacters));
        changed = kept.size() > _value.size() && kept.size() <= BrickVolley::ScoreProtocol::kNicknameMaxBytes;
        if (changed) _value = kept;
    }
    if (Platform::Input::KeyDownFor(this, Platform::Key::Backspace) && !_value.empty()) {
        _value = Utf8::FirstCharacters(_value, Utf8::CharacterCount(_value) - 1);
        changed = true;
    }
    if (changed) Refresh();
    if (Platform::Input::KeyDownFor(this, Platform::Key::Enter)) Submit();
    else if (Platform::Input::KeyDownFor(this, Platform::Key::Escape)) Focus(false);
}

// The keys go back at the end of the frame in which the typing ended, so the key that ended it
// does not also press a button.
void NicknameField::LateUpdate() {
    if (!_releaseKeys) return;
    _releaseKeys = false;
    Platform::Input::ReleaseKeys(this);
}

void NicknameField::OnEnable() {
    ShowSaved();
    if (nickname) _saved = Platform::Connect(nickname->OnDataObjectChanged, [this] { ShowSaved(); });
}

void NicknameField::OnDisable() {
    _saved.Reset();
    Focus(false);
    _releaseKeys = false;
    Platform::Input::ReleaseKeys(this);
}

void NicknameField::ShowSaved() {
    if (nickname && !_focused) SetValue(nickname->Value());
}

void NicknameField::Focus(bool focused) {
    _focused = focused;
    _releaseKeys = !focused;
    if (focused) Platform::Input::HoldKeys(this);
    Refresh();
}

void NicknameField::SetValue(std::string value) {
    _value = Utf8::FirstCharacters(value, kMaxCharacters);
    Refresh();
}

void NicknameField::Submit() {
    Focus(false);
    if (onSubmit) onSubmit(_value);
}

void NicknameField::Refresh() {
    Platform::Text* text = label.Get();
    if (!text) return;
    if (_focused) {
        text->SetContent(Fitted(_value + "|"));
    } else {
        text->SetContent(Fitted(_value.empty() ? placeholder : _value));
    }
}

std::string NicknameField::Fitted(const std::string& text) const {
    const Platform::Text* shown = label.Get();
    const auto* rect = shown ? shown->Owner().GetComponent<Platform::RectTransform>() : nullptr;
    if (!rect) return text;
    const Platform::Rect box = rect->CanvasRect();
    if (box.width <= 0) return text;
    // At the smallest size the label may shrink to, on the canvas's scale.
    const float size = shown->BestFit() ? shown->MinFontSize() : shown->FontSize();
    const int pixels = std::max(Platform::FontLibrary::kMinPixelSize, static_cast<int>(std::lround(size)));
    auto fits = [&](const std::string& candidate) {
        return Platform::FontLibrary::Measure(candidate, pixels, shown->Bold()).x <= box.width;
    };
    if (fits(text)) return text;
    std::string_view rest = text;
    while (!rest.empty()) {
        rest.remove_prefix(Utf8::FirstCharacters(rest, 1).size());
        const std::string candidate = "…" + std::string(rest);
        if (fits(candidate)) return candidate;
    }
    return text;
}

}  // namespace Harnoth::GameComponents::LeaderBoard

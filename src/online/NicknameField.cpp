// Typing into the nickname field.
#include "online/NicknameField.h"

#include "platform/input/Input.h"

namespace Harnoth::GameComponents::LeaderBoard {

void NicknameField::Update() {
    if (!_focused) return;
    bool changed = false;
    const std::string& typed = Platform::Input::TypedText();
    if (!typed.empty() && _value.size() + typed.size() <= kMaxBytes) {
        _value += typed;
        changed = true;
    }
    if (Platform::Input::KeyDownFor(this, Platform::Key::Backspace) && !_value.empty()) {
        // Drops the whole last UTF-8 character.
        size_t cut = _value.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(_value[cut]) & 0xC0) == 0x80) --cut;
        _value.erase(cut);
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
    _value = value.substr(0, kMaxBytes);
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
        text->SetContent(_value + "|");
    } else {
        text->SetContent(_value.empty() ? placeholder : _value);
    }
}

}  // namespace Harnoth::GameComponents::LeaderBoard

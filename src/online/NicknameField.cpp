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
    if (Platform::Input::KeyDown(Platform::Key::Backspace) && !_value.empty()) {
        // Drops the whole last UTF-8 character.
        size_t cut = _value.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(_value[cut]) & 0xC0) == 0x80) --cut;
        _value.erase(cut);
        changed = true;
    }
    if (changed) Refresh();
    if (Platform::Input::KeyDown(Platform::Key::Enter)) Submit();
}

void NicknameField::Focus(bool focused) {
    _focused = focused;
    Refresh();
}

void NicknameField::SetValue(std::string value) {
    _value = value.substr(0, kMaxBytes);
    Refresh();
}

void NicknameField::Submit() {
    _focused = false;
    Refresh();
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

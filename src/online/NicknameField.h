// A one-line text field for the nickname: a tap focuses it, typed text goes in, Backspace takes
// the last character out, Enter (or the send button) hands the text on, Escape leaves it. While
// focused it has the keys (Platform::Input::HoldKeys), so they do not also press buttons.
#pragma once

#include <functional>
#include <string>

#include "data/SavedDataObjects.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/widgets/Text.h"

namespace Harnoth::GameComponents::LeaderBoard {

class NicknameField : public Platform::Component {
public:
    static constexpr size_t kMaxBytes = 64;  // typing stops here; the rules are checked on sending

    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void Focus(bool focused);
    bool Focused() const { return _focused; }
    const std::string& Value() const { return _value; }
    void SetValue(std::string value);
    void Submit();

    Platform::ObjectPtr<Platform::Text> label;           // shows the text, with a caret while focused
    std::string placeholder;                             // shown while empty and not focused
    Packs::DataManager::SavedDataStringObject* nickname = nullptr;  // the saved nickname, shown while not typing
    std::function<void(const std::string&)> onSubmit;    // Enter or the send button

private:
    void Refresh();

    void ShowSaved();

    std::string _value;
    bool _focused = false;
    bool _releaseKeys = false;          // give the keys back in this frame's LateUpdate
    Platform::ScopedConnection _saved;  // nickname's changes while enabled
};

}  // namespace Harnoth::GameComponents::LeaderBoard

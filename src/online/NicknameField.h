// A one-line text field for the nickname: a tap focuses it, typed text goes in up to the
// nickname's 16 characters, Backspace takes the last character out, Enter (or the send button)
// hands the text on, Escape leaves it. While focused it has the keys (Platform::Input::HoldKeys),
// so they do not also press buttons. A text wider than the label shows its end after an ellipsis.
#pragma once

#include <functional>
#include <string>

#include "data/SavedDataObjects.h"
#include "online/protocol/ScoreProtocol.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/widgets/Text.h"

namespace Harnoth::GameComponents::LeaderBoard {

class NicknameField : public Platform::Component {
public:
    // Typing stops here: characters as a reader counts them, the most a nickname may have.
    static constexpr size_t kMaxCharacters = BrickVolley::ScoreProtocol::kNicknameMaxChars;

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
    // The text, or its end after an ellipsis when the whole does not fit the label's width.
    std::string Fitted(const std::string& text) const;

    void ShowSaved();

    std::string _value;
    bool _focused = false;
    bool _releaseKeys = false;          // give the keys back in this frame's LateUpdate
    Platform::ScopedConnection _saved;  // nickname's changes while enabled
};

}  // namespace Harnoth::GameComponents::LeaderBoard

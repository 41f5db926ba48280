// A panel shown over the game: opened by showing its object, closed after its closing animation.
#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/FrameRoutine.h"
#include "platform/core/Object.h"
#include "platform/widgets/Button.h"

namespace Packs::Popup {

// States: hidden (not Showing), shown, closing (Showing while the close routine waits). Open and
// close are main-thread only; derived popups override the virtuals and call the base version
// (one that overrides a Close brings the other in with `using Popup::Close;`).
class Popup : public Platform::Component {
public:
    // Editor wiring.
    Platform::BoundEvent<> onOpen;            // raised at each open
    Platform::BoundEvent<> onClosed;          // raised when a close has finished
    float animCloseTime = 0;                  // seconds of game time a close waits; <= 0 closes at once
    Platform::BoundEvent<> triggerAnimClose;  // raised when a close starts: plays the closing animation

    // Keys: with nothing focused, Enter presses the default button (the primary one unless a
    // default is set: a question that ends or destroys something defaults to its safe answer), and
    // the focus starts there; Escape presses the back button (or closes the popup when it has
    // none). A popup that stays up under play, such as the in-game display, takes no keys.
    Platform::ObjectPtr<Platform::Button> primaryButton;
    Platform::ObjectPtr<Platform::Button> defaultButton;
    Platform::ObjectPtr<Platform::Button> backButton;
    bool takesKeys = true;

    // Code events, raised after their editor-bound twins.
    Platform::Event<> EventOnClose;
    Platform::Event<> EventOnOpen;

    // Moves the popup on top of its siblings, shows it, then OnOpen, onOpen and EventOnOpen.
    // Repeats every step on a popup that is already shown, and leaves a waiting close alone.
    virtual void Open();
    virtual void Close();
    // Refused with a warning (and actionClosed never called) while hidden or already closing.
    // With animCloseTime <= 0 the popup is hidden and actionClosed called before this returns.
    virtual void Close(std::function<void()> actionClosed);
    virtual void OnOpen() {}
    virtual void OnClose() {}
    // Called once by the manager that registers the popup, or that made it from a template.
    virtual void Init() {}

    // The popup's own object is switched on, whatever its parents are.
    bool Showing() const;
    bool Closing() const { return _closing; }

    // Waits animCloseTime seconds of game time (frozen at time scale 0), then finishes the close.
    Platform::FrameRoutine IeClose(std::function<void()> actionClosed);

    [[nodiscard]] Platform::ScopedConnection SubscribeEventOnClose(std::function<void()> callback);
    [[nodiscard]] Platform::ScopedConnection SubscribeEventOnOpen(std::function<void()> callback);

    void OnDisable() override;

private:
    void FinishClose(const std::function<void()>& actionClosed);

    bool _closing = false;    // a close routine is waiting
    bool _finishing = false;  // the close itself is hiding the object
};

}  // namespace Packs::Popup

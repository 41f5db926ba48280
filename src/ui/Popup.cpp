// Opening and closing popups.
#include "ui/Popup.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace Packs::Popup {

bool Popup::Showing() const { return Owner().ActiveSelf(); }

void Popup::Open() {
    Owner().SetAsLastSibling();
    Owner().SetActive(true);
    OnOpen();
    onOpen.Invoke();
    EventOnOpen.Invoke();
}

void Popup::Close() { Close({}); }

void Popup::Close(std::function<void()> actionClosed) {
    if (!Showing()) {
        Platform::Log::Warning("Cannot Close Because Showing = false!", this);
        return;
    }
    if (_closing) {
        Platform::Log::Warning("Cannot Close Because Closing = true!", this);
        return;
    }
    triggerAnimClose.Invoke();
    if (animCloseTime <= 0) {
        // Nothing to wait for: done here, so that it also works under a parent that is switched off.
        _closing = true;
        FinishClose(actionClosed);
        return;
    }
    StartRoutine(IeClose(std::move(actionClosed)));
}

Platform::FrameRoutine Popup::IeClose(std::function<void()> actionClosed) {
    _closing = true;
    if (animCloseTime > 0) co_await Platform::WaitSeconds(animCloseTime);
    FinishClose(actionClosed);
}

void Popup::FinishClose(const std::function<void()>& actionClosed) {
    OnClose();
    _finishing = true;
    Owner().SetActive(false);
    _finishing = false;
    onClosed.Invoke();
    EventOnClose.Invoke();
    _closing = false;
    if (actionClosed) actionClosed();
}

void Popup::OnDisable() {
    // Switching the object off stops a waiting close; the popup is then plainly hidden (or shown
    // again with its parent), never stuck refusing every later close.
    if (!_finishing && !Owner().ActiveInHierarchy()) _closing = false;
}

Platform::ScopedConnection Popup::SubscribeEventOnClose(std::function<void()> callback) {
    return Platform::Connect(EventOnClose, std::move(callback));
}

Platform::ScopedConnection Popup::SubscribeEventOnOpen(std::function<void()> callback) {
    return Platform::Connect(EventOnOpen, std::move(callback));
}

}  // namespace Packs::Popup

// Passing toast requests to the view.
#include "ui/ToastController.h"

#include "platform/core/Log.h"
#include "ui/ToastEvent.h"
#include "ui/ToastView.h"

namespace Packs::ToastView {

void ToastController::OnEnable() {
    if (!Require(toastEvent != nullptr, "a toast event (toastEvent)")) return;
    // The handler captures this, so the connection must not outlast the controller. OnDisable
    // drops it, and the next enable connects again.
    _showToast = Platform::Connect(toastEvent->EventShowToast, [this](const std::string& message) { OnEventShowToast(message); });
}

void ToastController::OnDisable() { _showToast.Reset(); }

void ToastController::OnEventShowToast(const std::string& message) {
    ToastView* view = toastView.Get();
    if (!view) {
        // The message is lost, not queued: a view assigned later shows only the toasts raised
        // after that.
        Platform::Log::Error("Toast dropped: the controller has no toast view", this);
        return;
    }
    view->ShowToast(message);
}

}  // namespace Packs::ToastView

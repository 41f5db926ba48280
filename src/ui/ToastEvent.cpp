// Toast requests.
#include "ui/ToastEvent.h"

namespace Packs::ToastView {

// Forwards a message to the current subscribers; without any, it is dropped.
void ToastEvent::InvokeEventShowToast(const std::string& message) {
    if (EventShowToast.HasSubscribers()) EventShowToast.Invoke(message);
}

}  // namespace Packs::ToastView

// A toast on screen for its time.
#include "ui/ToastMessageView.h"

namespace Packs::ToastView {

void ToastMessageView::Setup(const std::string& message) {
    if (Platform::Text* text = textView.Get()) text->SetContent(message);
    Active();
    StartRoutine(IeAutoHide());
}

Platform::FrameRoutine ToastMessageView::IeAutoHide() {
    co_await Platform::WaitSeconds(showTime);
    Inactive();
}

}  // namespace Packs::ToastView

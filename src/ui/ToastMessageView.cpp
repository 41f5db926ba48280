// A toast on screen for its time.
#include "ui/ToastMessageView.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/widgets/RectTransform.h"

namespace Packs::ToastView {

// The text goes in before FitToText, which measures the label's current content.
void ToastMessageView::Setup(const std::string& message) {
    if (Platform::Text* text = textView.Get()) text->SetContent(message);
    FitToText();
    Active();
    StartRoutine(IeAutoHide());
}

void ToastMessageView::FitToText() {
    Platform::Text* text = textView.Get();
    auto* rect = Owner().GetComponent<Platform::RectTransform>();
    if (!rect || !text) return;
    // The lower bound leaves the text at least one unit of width on a very narrow canvas. With the
    // default padding and margin, a canvas 1080 wide allows 1032: text preferring 300 gives a view
    // of 404, while text preferring 1200 is held to 1032 and wraps at 928.
    const float widest = std::max(2 * padding.x + 1, Platform::RectTransform::CanvasSize().x - 2 * sideMargin);
    const float width = std::min(widest, text->PreferredSize().x + 2 * padding.x);
    text->SetWrap(true);
    const float textWidth = width - 2 * padding.x;
    // The huge height keeps the layout from being limited vertically, so blockHeight covers all
    // the wrapped lines.
    const Platform::Text::Layout& layout = text->LayOut(1, textWidth, 1e6f);
    const float height = std::max(minHeight, static_cast<float>(layout.blockHeight) + 2 * padding.y);
    rect->SetSizeDelta({width, height});
    // A label of its own fills the view inside the padding.
    auto* labelRect = &text->Owner() == &Owner() ? nullptr : text->Owner().GetComponent<Platform::RectTransform>();
    if (!labelRect) return;
    labelRect->SetAnchors({0, 0}, {1, 1});
    labelRect->SetOffsetMin({padding.x, padding.y});
    labelRect->SetOffsetMax({-padding.x, -padding.y});
}

Platform::FrameRoutine ToastMessageView::IeAutoHide() {
    co_await Platform::WaitSeconds(showTime);
    Inactive();
}

}  // namespace Packs::ToastView

// Fill offsets from the percentage.
#include "ui/UIProgressBar.h"

#include "platform/core/Math.h"

// Setting a percentage stores it unclamped, then UpdateView derives the fill's edges from the
// frame width and padding. The first call also stretches the anchors, which makes the offsets
// insets from the parent's edges.
float UIProgressBar::MaxWidth() const {
    const Platform::RectTransform* frame = outer.Get();
    return frame ? frame->GetRect().width - padding.left - padding.right : 0;
}

void UIProgressBar::Init() {
    _inited = true;
    if (Platform::RectTransform* fill = inner.Get()) fill->SetAnchors({0, 0}, {1, 1});
}

void UIProgressBar::SetPercent(float percent) {
    if (!_inited) Init();
    currentPercent = percent;
    UpdateView();
}

void UIProgressBar::UpdateView() {
    Platform::RectTransform* fill = inner.Get();
    if (!fill) return;
    const float c = Platform::Mathf::Clamp01(currentPercent);
    fill->SetOffsetMin({padding.left, padding.bottom});
    // With width 200, side paddings 10 and 0.25, the right offset is -(135 + 10), leaving a fill
    // 45 wide.
    fill->SetOffsetMax({-(MaxWidth() * (1 - c) + padding.right), -padding.top});
}

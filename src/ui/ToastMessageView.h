// One shown toast: a pooled label that hides itself after showTime seconds of game time.
#pragma once

#include <string>

#include "platform/core/FrameRoutine.h"
#include "platform/core/Object.h"
#include "platform/widgets/Text.h"
#include "ui/ObjPooler.h"

namespace Packs::ToastView {

class ToastMessageView : public PoolerPack::ObjPooler {
public:
    Platform::ObjectPtr<Platform::Text> textView;  // editor: the label, a child filling the view
    float showTime = 2;                            // editor: seconds of game time on screen
    // The view's size follows its text: padding around it, at least minHeight tall, and never
    // wider than the window less sideMargin on each side (a longer message wraps onto more lines).
    Platform::Vector2 padding{52, 16};  // canvas units left and right, above and below
    float minHeight = 104;
    float sideMargin = 24;

    // Shows the message, sized to it, and starts the hiding countdown.
    void Setup(const std::string& message);
    // Waits showTime seconds of game time (frozen at time scale 0), then back to the pool.
    Platform::FrameRoutine IeAutoHide();

private:
    void FitToText();
};

}  // namespace Packs::ToastView

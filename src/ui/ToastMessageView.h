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
    Platform::ObjectPtr<Platform::Text> textView;  // editor: the label
    float showTime = 2;                            // editor: seconds of game time on screen

    // Shows the message and starts the hiding countdown.
    void Setup(const std::string& message);
    // Waits showTime seconds of game time (frozen at time scale 0), then back to the pool.
    Platform::FrameRoutine IeAutoHide();
};

}  // namespace Packs::ToastView

// The on-screen aiming pad: a slider that sets the running game's aim and fires on release.
#pragma once

#include "platform/core/Component.h"
#include "platform/widgets/EventHandlers.h"
#include "platform/widgets/Slider.h"
#include "play/GameView.h"

namespace Tolvaris::GameComponents::Popups::PopupInGame {

class RayCastPadView : public Platform::Component,
                       public Platform::IPointerDownHandler,
                       public Platform::IPointerUpHandler,
                       public Platform::IDragHandler {
public:
    // Straight up to begin with.
    void OnEnable() override;
    // Back to straight up; the pad shows this way at every ready-to-shoot.
    void Recentre();
    // Wired to the slider's value change: 0 the far left, 1 the far right.
    void SetAnglePercent(float percent);

    void OnPointerDown(Platform::PointerEventData& data) override;
    void OnPointerUp(Platform::PointerEventData& data) override;
    // Too far up or down from the press cancels the aim: the release then fires nothing.
    void OnDrag(Platform::PointerEventData& data) override;

    GameView::GameViewInstance* gameViewInstance = nullptr;
    Platform::ObjectPtr<Platform::Slider> slider;
    float maxDistanceYToControl = 160;  // screen pixels

private:
    GameView::GameView* Game() const { return gameViewInstance ? gameViewInstance->Instance() : nullptr; }
};

}  // namespace Tolvaris::GameComponents::Popups::PopupInGame

// The UI's frame phases: the event system's input handling, and the layout before drawing.
#pragma once

#include <vector>

#include "platform/core/Engine.h"

namespace Platform {

class Canvas;
class ContentSizeFitter;
class LayoutGroup;

class UiLayoutSystem : public EngineSystem {
public:
    // Input phase (add this system after InputSystem): the layout is brought up to date so that
    // hits match what is on screen, then the current event system handles the frame's pointer.
    void PollInput() override;
    // Layout phase: the canvas size follows the screen, each root canvas is placed, its content
    // fitted and its layout groups arranged from the top down, transforms follow rectangles,
    // then objects whose rectangle changed size are told.
    void Layout() override;

    // Places, fits, arranges and syncs one canvas (no size-change notices).
    static void ArrangeCanvas(Canvas& canvas);

private:
    struct Arrangement {
        int depth;                   // below the canvas
        ContentSizeFitter* fitter;   // one of the two is set
        LayoutGroup* group;
    };
    static void ArrangeCanvas(Canvas& canvas, std::vector<Arrangement>& steps);
    void ArrangeAll();

    std::vector<Canvas*> _canvases;   // this frame's root canvases, kept to spare allocations
    std::vector<Arrangement> _steps;  // the same for a canvas's arrangement
};

}  // namespace Platform

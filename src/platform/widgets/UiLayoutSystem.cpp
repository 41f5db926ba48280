// Layout of every canvas, size-change notifications and the event system's turn.
#include "platform/widgets/UiLayoutSystem.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ContentSizeFitter.h"
#include "platform/widgets/EventSystem.h"
#include "platform/widgets/LayoutGroup.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/UiTree.h"

namespace Platform {

namespace {
// How far below root the object is; -1 when it is not under root.
int DepthUnder(const SceneObject& object, const SceneObject& root) {
    int depth = 0;
    for (const SceneObject* at = &object; at; at = at->Parent(), ++depth) {
        if (at == &root) return depth;
    }
    return -1;
}
}  // namespace

void UiLayoutSystem::ArrangeCanvas(Canvas& canvas) {
    std::vector<Arrangement> steps;
    ArrangeCanvas(canvas, steps);
}

// Only objects with a fitter or a layout group have anything to arrange; they come from the
// engine's lists instead of a walk over every object. Parents go before children, and on one
// object its own size before its children's places.
void UiLayoutSystem::ArrangeCanvas(Canvas& canvas, std::vector<Arrangement>& steps) {
    canvas.PlaceRoot();
    steps.clear();
    const SceneObject& root = canvas.Owner();
    const Engine& engine = Engine::Current();
    for (ContentSizeFitter* fitter : engine.ActiveOfType<ContentSizeFitter>()) {
        if (const int depth = DepthUnder(fitter->Owner(), root); depth >= 0) steps.push_back({depth, fitter, nullptr});
    }
    for (LayoutGroup* group : engine.ActiveOfType<LayoutGroup>()) {
        if (const int depth = DepthUnder(group->Owner(), root); depth >= 0) steps.push_back({depth, nullptr, group});
    }
    std::stable_sort(steps.begin(), steps.end(), [](const Arrangement& a, const Arrangement& b) { return a.depth < b.depth; });
    // A fit or an arrangement may switch off or destroy one further down: that one is skipped.
    for (const Arrangement& step : steps) {
        if (step.fitter && step.fitter->IsActiveAndEnabled()) step.fitter->Fit();
        else if (step.group && step.group->IsActiveAndEnabled()) step.group->Arrange();
    }
    UiTree::SyncTransforms(canvas);
}

void UiLayoutSystem::ArrangeAll() {
    Canvas::UpdateCanvasSize();
    UiTree::RootCanvases(_canvases);
    for (Canvas* canvas : _canvases) ArrangeCanvas(*canvas, _steps);
}

void UiLayoutSystem::PollInput() {
    EventSystem* events = EventSystem::Current();
    if (!events) return;
    ArrangeAll();
    events->Process();
}

void UiLayoutSystem::Layout() {
    ArrangeAll();
    // A notice may switch off or destroy rectangles further down the list: those are skipped.
    for (RectTransform* rect : Engine::Current().ActiveOfType<RectTransform>()) {
        if (rect->IsActiveAndEnabled()) rect->CheckDimensions();
    }
    // What the notices changed is drawn this frame.
    UiTree::RootCanvases(_canvases);
    for (Canvas* canvas : _canvases) UiTree::SyncTransforms(*canvas);
}

}  // namespace Platform

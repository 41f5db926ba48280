// Layout of every canvas, size-change notifications and the event system's turn.
#include "platform/widgets/UiLayoutSystem.h"

#include "platform/core/SceneObject.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ContentSizeFitter.h"
#include "platform/widgets/EventSystem.h"
#include "platform/widgets/LayoutGroup.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/UiTree.h"

namespace Platform {

namespace {
// An object's own size first, then its children's places, then theirs.
void ArrangeFromTop(SceneObject& object) {
    if (ContentSizeFitter* fitter = object.GetComponent<ContentSizeFitter>(); fitter && fitter->Enabled()) fitter->Fit();
    if (LayoutGroup* group = object.GetComponent<LayoutGroup>(); group && group->Enabled()) group->Arrange();
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject& child = object.Child(i);
        if (child.ActiveSelf() && !child.IsDestroyed()) ArrangeFromTop(child);
    }
}
}  // namespace

void UiLayoutSystem::ArrangeAll() {
    Canvas::UpdateCanvasSize();
    UiTree::RootCanvases(_canvases);
    for (Canvas* canvas : _canvases) ArrangeCanvas(*canvas);
}

void UiLayoutSystem::ArrangeCanvas(Canvas& canvas) {
    canvas.PlaceRoot();
    ArrangeFromTop(canvas.Owner());
    UiTree::SyncTransforms(canvas);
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

// Taking a message view from the pool and putting it in place.
#include "ui/ToastView.h"

#include <cmath>
#include <optional>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/EventSystem.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/UiTree.h"
#include "ui/Popup.h"
#include "ui/ToastMessageView.h"

namespace Packs::ToastView {

namespace {
using Platform::Rect;
using Platform::SceneObject;

bool Overlaps(const Rect& a, const Rect& b, float clearance) {
    return a.x < b.x + b.width + clearance && b.x < a.x + a.width + clearance && a.y < b.y + b.height + clearance &&
           b.y < a.y + a.height + clearance;
}

bool InClosingPopup(const SceneObject& object) {
    for (const SceneObject* at = &object; at; at = at->Parent()) {
        if (const auto* popup = at->GetComponent<Popup::Popup>(); popup && popup->Closing()) return true;
    }
    return false;
}

// Whether the player can press the button now, or in a moment: shown, interactable and the
// topmost thing at its middle once the popups on their way out are gone (not under another
// popup's backdrop, nor scrolled out of its list).
bool Pressable(const Platform::Button& button) {
    if (!button.IsActiveAndEnabled() || !button.IsInteractable()) return false;
    const std::optional<Platform::Vector2> middle = Platform::UiTree::ScreenCenter(button.Owner());
    if (!middle) return false;
    const Platform::EventSystem* events = Platform::EventSystem::Current();
    if (!events) return true;
    for (const Platform::RaycastResult& hit : events->RaycastAll(*middle)) {
        if (!hit.object || InClosingPopup(*hit.object)) continue;
        return hit.object == &button.Owner() || hit.object->IsChildOf(button.Owner());
    }
    return false;
}

const SceneObject& Root(const SceneObject& object) {
    const SceneObject* at = &object;
    while (at->Parent()) at = at->Parent();
    return *at;
}
}  // namespace

ToastMessageView* ToastView::ShowToast(const std::string& message) {
    if (!_pooler) _pooler = std::make_unique<PoolerPack::Pooler>();
    ToastMessageView* tmpl = toastMessageView.Get();
    if (!tmpl) {
        Platform::Log::Error("Toast dropped: the toast view has no message template", this);
        return nullptr;
    }
    const SceneObject& templateObject = tmpl->Owner();
    ToastMessageView* view = _pooler->GetObj(tmpl, templateObject.Parent());
    if (!view) return nullptr;
    SceneObject& object = view->Owner();
    object.GetTransform().SetLocalScale({1, 1, 1});
    view->Setup(message);
    // Under a canvas the rectangle decides the place, and a copy starts with its builder's,
    // which the scene may have changed on the template since: take the template's. The size
    // follows the message.
    const auto* templateRect = templateObject.GetComponent<Platform::RectTransform>();
    auto* rect = object.GetComponent<Platform::RectTransform>();
    const Platform::Vector3 templatePosition = templateObject.GetTransform().LocalPosition();
    if (!templateRect || !rect) {
        object.GetTransform().SetLocalPosition(templatePosition);
        return view;
    }
    rect->SetAnchors(templateRect->AnchorMin(), templateRect->AnchorMax());
    rect->SetPivot(templateRect->Pivot());
    rect->SetAnchoredPosition(templateRect->AnchoredPosition());
    const Platform::EventSystem* events = Platform::EventSystem::Current();
    KeepOffButtons(object, events ? events->PressedObject() : nullptr);
    const Platform::Vector2 place = rect->LocalPivotPosition();
    object.GetTransform().SetLocalPosition({place.x, place.y, templatePosition.z});
    return view;
}

void ToastView::KeepOffButtons(SceneObject& toast, const SceneObject* raiser) const {
    auto* rect = toast.GetComponent<Platform::RectTransform>();
    const Rect start = rect->CanvasRect();
    std::vector<Rect> others;    // buttons it may never cover
    std::optional<Rect> raised;  // the button that asked for the toast
    for (const Platform::Button* button : Root(Owner()).GetComponentsInChildren<Platform::Button>()) {
        if (!Pressable(*button)) continue;
        const Rect area = button->Owner().GetComponent<Platform::RectTransform>()->CanvasRect();
        const bool isRaiser = raiser && (raiser == &button->Owner() || raiser->IsChildOf(button->Owner()));
        if (isRaiser) raised = area;
        else others.push_back(area);
    }
    const float canvasHeight = Platform::RectTransform::CanvasSize().y;
    auto clear = [&](float shift, bool avoidRaiser) {
        Rect moved = start;
        moved.y += shift;
        if (moved.y < 0 || moved.y + moved.height > canvasHeight) return false;
        for (const Rect& area : others) {
            if (Overlaps(moved, area, buttonClearance)) return false;
        }
        return !(avoidRaiser && raised && Overlaps(moved, *raised, buttonClearance));
    };
    // The nearest height to the usual place, below before above at equal distance.
    constexpr float kStep = 4;
    for (const bool avoidRaiser : {true, false}) {
        for (float distance = 0; distance <= canvasHeight; distance += kStep) {
            for (const float shift : {-distance, distance}) {
                if (!clear(shift, avoidRaiser)) continue;
                const Platform::Vector2 at = rect->AnchoredPosition();
                rect->SetAnchoredPosition({at.x, at.y + shift});
                return;
            }
        }
    }
}

}  // namespace Packs::ToastView

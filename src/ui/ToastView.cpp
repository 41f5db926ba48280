// Taking a message view from the pool and putting it in place.
#include "ui/ToastView.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/widgets/RectTransform.h"
#include "ui/ToastMessageView.h"

namespace Packs::ToastView {

ToastMessageView* ToastView::ShowToast(const std::string& message) {
    if (!_pooler) _pooler = std::make_unique<PoolerPack::Pooler>();
    ToastMessageView* tmpl = toastMessageView.Get();
    if (!tmpl) {
        Platform::Log::Error("Toast dropped: the toast view has no message template", this);
        return nullptr;
    }
    const Platform::SceneObject& templateObject = tmpl->Owner();
    ToastMessageView* view = _pooler->GetObj(tmpl, templateObject.Parent());
    if (!view) return nullptr;
    Platform::SceneObject& object = view->Owner();
    object.GetTransform().SetLocalScale({1, 1, 1});
    view->Setup(message);
    // Under a canvas the rectangle decides the place, and a copy starts with its builder's,
    // which the scene may have changed on the template since: take the template's.
    const auto* templateRect = templateObject.GetComponent<Platform::RectTransform>();
    auto* rect = object.GetComponent<Platform::RectTransform>();
    const Platform::Vector3 templatePosition = templateObject.GetTransform().LocalPosition();
    if (!templateRect || !rect) {
        object.GetTransform().SetLocalPosition(templatePosition);
        return view;
    }
    rect->SetAnchors(templateRect->AnchorMin(), templateRect->AnchorMax());
    rect->SetPivot(templateRect->Pivot());
    rect->SetSizeDelta(templateRect->SizeDelta());
    rect->SetAnchoredPosition(templateRect->AnchoredPosition());
    const Platform::Vector2 place = rect->LocalPivotPosition();
    object.GetTransform().SetLocalPosition({place.x, place.y, templatePosition.z});
    return view;
}

}  // namespace Packs::ToastView

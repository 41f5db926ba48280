// Shows each toast with its own pooled message view, at the place of the template or, when that
// would hide a button the player can press now, at the nearest height that hides none.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "ui/Pooler.h"

namespace Platform {
class SceneObject;
}

namespace Packs::ToastView {

class ToastMessageView;

class ToastView : public Platform::Component {
public:
    // Editor: the template, a message view placed where toasts appear, made by a prefab and
    // kept hidden. Copies run the template's builder.
    Platform::ObjectPtr<ToastMessageView> toastMessageView;
    float buttonClearance = 12;  // canvas units kept between a toast and a button

    // Every message gets its own view for its show time: several at once are all visible,
    // each hiding on its own schedule. A toast keeps off every button that can be pressed now
    // (the topmost thing at its middle, popups that are closing aside); only where no height is
    // free of them all may it lie over the button being pressed, the one that asked for it.
    // Returns the view, or null without a template.
    ToastMessageView* ShowToast(const std::string& message);

    PoolerPack::Pooler* GetPooler() const { return _pooler.get(); }

private:
    void KeepOffButtons(Platform::SceneObject& toast, const Platform::SceneObject* raiser) const;

    std::unique_ptr<PoolerPack::Pooler> _pooler;  // made on first use
};

}  // namespace Packs::ToastView

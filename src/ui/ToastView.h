// Shows each toast with its own pooled message view, at the place of the template.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "ui/Pooler.h"

namespace Packs::ToastView {

class ToastMessageView;

class ToastView : public Platform::Component {
public:
    // Editor: the template, a message view placed where toasts appear, made by a prefab and
    // kept hidden. Copies run the template's builder.
    Platform::ObjectPtr<ToastMessageView> toastMessageView;

    // Every message gets its own view for its show time: several at once are all visible at the
    // same place, each hiding on its own schedule. Returns the view, or null without a template.
    ToastMessageView* ShowToast(const std::string& message);

    PoolerPack::Pooler* GetPooler() const { return _pooler.get(); }

private:
    std::unique_ptr<PoolerPack::Pooler> _pooler;  // made on first use
};

}  // namespace Packs::ToastView

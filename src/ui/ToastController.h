// Listens to the toast asset while enabled and hands each message to the scene's toast view.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace Packs::ToastView {

class ToastEvent;
class ToastView;

class ToastController : public Platform::Component {
public:
    ToastEvent* toastEvent = nullptr;          // editor: the shared asset
    Platform::ObjectPtr<ToastView> toastView;  // editor: shows the messages

    void OnEventShowToast(const std::string& message);

    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::ScopedConnection _showToast;  // on toastEvent while enabled
};

}  // namespace Packs::ToastView

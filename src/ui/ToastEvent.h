// The shared asset through which any component shows a toast, without knowing the screen.
#pragma once

#include <concepts>
#include <string>

#include "platform/core/Asset.h"
#include "platform/core/Event.h"

namespace Packs::ToastView {

// A localised text asset: its text in the language selected now.
template <class T>
concept LocalizedText = requires(const T& text) {
    { text.GetText() } -> std::convertible_to<std::string>;
};

class ToastEvent : public Platform::Asset {
public:
    Platform::Event<const std::string&> EventShowToast;

    // Raises EventShowToast with the message when it has subscribers; otherwise nothing.
    void InvokeEventShowToast(const std::string& message);
    // The same with a localised text, looked up (in the language selected at the moment of the
    // request) only when someone listens.
    template <LocalizedText T>
    void InvokeEventShowToast(const T& text) {
        if (!EventShowToast.HasSubscribers()) return;
        const std::string message = text.GetText();
        EventShowToast.Invoke(message);
    }
};

}  // namespace Packs::ToastView

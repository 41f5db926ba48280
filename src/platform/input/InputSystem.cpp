// Polling the sources and applying the frame's input.
#include "platform/input/InputSystem.h"

#include "platform/input/Input.h"

namespace Platform {

void InputSystem::PollInput() {
    for (IInputSource* source : _sources) source->Poll();
    Input::BeginFrame();
}

}  // namespace Platform

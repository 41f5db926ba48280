// The input phase of a frame: sources queue their events, then the frame's state is applied.
#pragma once

#include <vector>

#include "platform/core/Engine.h"

namespace Platform {

// Where input comes from: the window's event pump, or a test script.
class IInputSource {
public:
    virtual ~IInputSource() = default;
    // Queues on Input whatever arrived for this frame.
    virtual void Poll() = 0;
};

class InputSystem : public EngineSystem {
public:
    // Sources must outlive the system or be removed first. Add this system before the UI's, so
    // the event system sees this frame's pointer.
    void AddSource(IInputSource& source) { _sources.push_back(&source); }
    void RemoveSource(IInputSource& source) { std::erase(_sources, &source); }
    void PollInput() override;

private:
    std::vector<IInputSource*> _sources;  // polled in the order added
};

}  // namespace Platform

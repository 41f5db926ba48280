// The start of every game, as board components that reset per game (block effects) see the game view.
#pragma once

#include <functional>

#include "platform/core/Event.h"

namespace Tolvaris::GameComponents::GameView {

// Implemented by the game view: raised for a new game, a resumed one and a time-back alike.
class IGameStartSource {
public:
    virtual ~IGameStartSource() = default;
    [[nodiscard]] virtual Platform::ScopedConnection SubscribeOnGameStart(std::function<void()> callback) = 0;
};

}  // namespace Tolvaris::GameComponents::GameView

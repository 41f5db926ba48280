// Fast-forward of a shot: each press speeds the game up (twice, then four times) for the rest of
// the turn; the next ready-to-shoot is at normal speed again.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "services/localize/TextLocalize.h"
#include "play/GameView.h"

namespace Screens {

class FastForward : public Platform::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    // The next speed of speeds, back to the first after the last; only while a shot runs.
    void Press();
    int Speed() const { return speeds.empty() ? 1 : speeds[_index]; }

    Tolvaris::GameComponents::GameView::GameView* gameView = nullptr;
    Packs::TextLocalize::TextLocalize* label = nullptr;  // shows the speed running now, as {0}
    std::vector<int> speeds = {1, 2, 4};

private:
    void Apply(size_t index);
    bool ShotRunning() const;

    size_t _index = 0;
    Platform::ScopedConnection _ready;  // every turn starts at normal speed
};

}  // namespace Screens

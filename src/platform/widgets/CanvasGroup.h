// Fades a UI subtree and switches its interaction and hit testing off as a whole.
#pragma once

#include "platform/core/Component.h"

namespace Platform {

class CanvasGroup : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha); }
    // Controls below accept input only when every group above allows it.
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    // False hides the subtree from the hit test (clicks go through to what is behind).
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { _blocksRaycasts = on; }
    // True makes this group start afresh instead of combining with the groups above.
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool on) { _ignoreParentGroups = on; }

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace Platform

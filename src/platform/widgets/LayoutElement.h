// Sizes an object asks of the layout group above it, or leaves it out of the layout.
#pragma once

#include "platform/core/Component.h"

namespace Platform {

class LayoutElement : public Component {
public:
    bool IgnoreLayout() const { return _ignoreLayout; }
    void SetIgnoreLayout(bool on) { _ignoreLayout = on; }
    // Canvas units; negative means not set (the object's own preference counts).
    float PreferredWidth() const { return _preferredWidth; }
    void SetPreferredWidth(float width) { _preferredWidth = width; }
    float PreferredHeight() const { return _preferredHeight; }
    void SetPreferredHeight(float height) { _preferredHeight = height; }
    // Share of the space left over that a stretching group gives this object (0: none).
    float FlexibleWidth() const { return _flexibleWidth; }
    void SetFlexibleWidth(float weight) { _flexibleWidth = weight; }
    float FlexibleHeight() const { return _flexibleHeight; }
    void SetFlexibleHeight(float weight) { _flexibleHeight = weight; }

private:
    bool _ignoreLayout = false;
    float _preferredWidth = -1;
    float _preferredHeight = -1;
    float _flexibleWidth = 0;
    float _flexibleHeight = 0;
};

}  // namespace Platform

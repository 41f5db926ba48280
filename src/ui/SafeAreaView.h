// Keeps a UI rectangle inside the screen's safe area by setting its anchors.
#pragma once

#include "platform/core/Component.h"

class SafeAreaView : public Platform::Component {
public:
    void OnRectTransformDimensionsChange() override;
};

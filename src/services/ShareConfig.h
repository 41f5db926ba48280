// Sharing the game's store link, with or without a screenshot of the frame.
#pragma once

#include <string>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/FrameRoutine.h"
#include "platform/core/Object.h"
#include "platform/device/ShareSheet.h"

namespace Packs::ShareConfig {

// The scene object the screenshot routine runs on.
class ShareConfigHelper : public Platform::Component {};

class ShareConfig : public Platform::Asset {
public:
    static constexpr const char* kImageFileName = "Image.png";

    void Share();
    // Waits for the end of the frame, so the picture holds the whole frame.
    void ShareWithScreenShoot();
    std::string GetLink() const;

    std::string subject;
    std::string iosLink;               // not read on this platform
    std::string storeDetailsAddress;  // the store page up to the application's identifier
    Platform::BoundEvent<> onShared;  // the player completed a share

private:
    ShareConfigHelper& Helper();
    Platform::FrameRoutine IeShareWithScreenShoot();
    void OnResult(Platform::ShareResult result, const std::string& appName);

    Platform::ObjectPtr<ShareConfigHelper> _shareConfigHelper;  // made on first use, per scene
};

}  // namespace Packs::ShareConfig

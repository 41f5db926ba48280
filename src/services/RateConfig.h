// Opening the game's store page so that the player can rate it.
#pragma once

#include <string>

#include "platform/core/Asset.h"
#include "platform/core/Event.h"

namespace Packs::RateConfig {

class RateConfig : public Platform::Asset {
public:
    static constexpr const char* kShowedRateAskKey = "Showed_Rate_Ask";

    // Opens the store link; onOpenRateLink fires unless the link was refused.
    void OpenRateLink();
    std::string GetLink() const;
    // True only when the preference holds 1.
    bool IosShowedRateAsk() const;
    void SetIosShowedRateAsk(bool value);

    std::string iosLink;              // not read on this platform
    std::string storeDetailsAddress;  // the store page up to the application's identifier
    Platform::BoundEvent<> onOpenRateLink;
};

}  // namespace Packs::RateConfig

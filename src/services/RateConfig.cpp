// The rate link and its remembered question.
#include "services/RateConfig.h"

#include "platform/device/LinkOpener.h"
#include "platform/io/Prefs.h"
#include "services/StoreLink.h"

namespace Packs::RateConfig {

// Builds the store link afresh from storeDetailsAddress at each request and keeps one yes-or-no
// flag as an integer preference, where a missing key reads as 0 and so as false.
std::string RateConfig::GetLink() const { return StoreLink(storeDetailsAddress); }

void RateConfig::OpenRateLink() {
    if (Platform::LinkOpener::Open(GetLink())) onOpenRateLink.Invoke();
}

bool RateConfig::IosShowedRateAsk() const { return Platform::Prefs::GetInt(kShowedRateAskKey, 0) == 1; }

void RateConfig::SetIosShowedRateAsk(bool value) { Platform::Prefs::SetInt(kShowedRateAskKey, value ? 1 : 0); }

}  // namespace Packs::RateConfig

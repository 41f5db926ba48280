// Opens one fixed web link in the system browser.
#pragma once

#include <string>

#include "platform/core/Asset.h"
#include "platform/core/Event.h"

namespace Packs::OpenLinkHelper {

class OpenLinkHelper : public Platform::Asset {
public:
    // Only http and https links open; anything else is refused with an error line and
    // onOpenLink does not fire.
    void OpenLink();

    Platform::BoundEvent<> onOpenLink;
    std::string link;
};

}  // namespace Packs::OpenLinkHelper

// The link's hand-over to the browser.
#include "services/OpenLinkHelper.h"

#include "platform/device/LinkOpener.h"

namespace Packs::OpenLinkHelper {

void OpenLinkHelper::OpenLink() {
    if (Platform::LinkOpener::Open(link)) onOpenLink.Invoke();
}

}  // namespace Packs::OpenLinkHelper

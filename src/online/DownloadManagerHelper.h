// The routine host: a component kept across scene loads on which assets start their routines.
#pragma once

#include "platform/core/Component.h"

namespace Harnoth::GameComponents::DownloadManager {

class DownloadManagerHelper : public Platform::Component {
public:
    // The live host, made (and kept across loads) on first use.
    static DownloadManagerHelper* Instance();
};

}  // namespace Harnoth::GameComponents::DownloadManager

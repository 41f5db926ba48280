// One process-wide routine host, found again while it lives.
#include "online/DownloadManagerHelper.h"

#include "platform/core/SceneObject.h"

namespace Harnoth::GameComponents::DownloadManager {

namespace {
// Hands out one shared routine host: Instance checks this pointer on each call, returns the host
// while it lives, and otherwise creates a new one that is kept across scene loads.
Platform::ObjectPtr<DownloadManagerHelper> instance;
}

DownloadManagerHelper* DownloadManagerHelper::Instance() {
    if (DownloadManagerHelper* live = instance.Get()) return live;
    Platform::SceneObject& object = Platform::SceneObject::Create("DownloadManagerHelper");
    instance = &object.AddComponent<DownloadManagerHelper>();
    object.KeepAcrossLoads();
    return instance.Get();
}

}  // namespace Harnoth::GameComponents::DownloadManager

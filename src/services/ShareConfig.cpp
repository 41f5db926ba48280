// Share requests and their answer.
#include "services/ShareConfig.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderSystem.h"
#include "services/StoreLink.h"

namespace Packs::ShareConfig {

// Both ways of sharing fill a request with the subject and the store link and end in OnResult,
// which logs each result but fires onShared for a completed share only. Share shows the sheet at
// once. The screenshot way has to wait for a frame to end, so it runs as a routine on a helper
// component in the scene.
std::string ShareConfig::GetLink() const { return StoreLink(storeDetailsAddress); }

void ShareConfig::OnResult(Platform::ShareResult result, const std::string& appName) {
    if (result == Platform::ShareResult::Shared) onShared.Invoke();
    Platform::Log::Info("Share result: " + Platform::ShareResultName(result) + ", selected app: " + appName, this);
}

void ShareConfig::Share() {
    Platform::ShareRequest request;
    request.subject = subject;
    request.text = GetLink();
    // The handler captures this, so the asset must still exist when the sheet answers.
    request.onResult = [this](Platform::ShareResult result, const std::string& app) { OnResult(result, app); };
    Platform::ShareSheet::Show(request);
}

ShareConfigHelper& ShareConfig::Helper() {
    // Get gives null before the first use and also after the helper was destroyed, so a later
    // scene gets a fresh one.
    if (ShareConfigHelper* helper = _shareConfigHelper.Get()) return *helper;
    ShareConfigHelper& helper = Platform::SceneObject::Create("ShareConfigHelper").AddComponent<ShareConfigHelper>();
    _shareConfigHelper = &helper;
    return helper;
}

void ShareConfig::ShareWithScreenShoot() { Helper().StartRoutine(IeShareWithScreenShoot()); }

Platform::FrameRoutine ShareConfig::IeShareWithScreenShoot() {
    co_await Platform::WaitEndOfFrame();
    Platform::ShareRequest request;
    request.subject = subject;
    request.text = GetLink();
    if (Platform::RenderSystem* render = Platform::RenderSystem::Current()) request.image = render->Capture();
    else Platform::Log::Warning("Share: nothing is drawn, the screenshot is left out", this);
    request.fileName = kImageFileName;
    request.onResult = [this](Platform::ShareResult result, const std::string& app) { OnResult(result, app); };
    Platform::ShareSheet::Show(request);
}

}  // namespace Packs::ShareConfig

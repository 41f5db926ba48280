// Applying the start-up settings.
#include "services/StartupConfig.h"

#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace Packs::StartupConfig {

// Pushes the scene's values into the application and the log before any start-up hook is invoked,
// so the hooks already run under these settings.
void StartupConfig::Awake() {
    Platform::Application::SetTargetFrameRate(targetFrameRate);
    Platform::Application::SetVSync(false);
    Platform::Application::SetRunInBackground(false);
    Platform::Log::SetEnabled(logEnabled);
    for (Platform::BoundEvent<>& hook : onInit) hook.Invoke();
}

}  // namespace Packs::StartupConfig

// The services object: notifications controller and daily schedule.
#include "scenes/SceneServices.h"

#include "data/SavedDataObjects.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "progression/AnalyticController.h"
#include "scenes/GameAssets.h"
#include "scenes/ProgressionAssets.h"
#include "scenes/ServiceAssets.h"
#include "scenes/UiAssets.h"
#include "services/NotificationController.h"
#include "services/NotificationDailySchedule.h"

namespace BrickVolley {

using namespace Packs::NotificationManager;

// Sets up the reminder objects for the run, starts the ads on request, and connects service events
// to analytics and toasts. Where device services are not allowed, AddSceneServices leaves before
// doing either. The notification object is made once and kept, while the ads are requested on each
// call with startAds set. WireServiceEvents stands apart from the scenes and belongs to the
// assets, so it is meant to run once.
void AddSceneServices(Platform::Scene& scene, GameAssets& assets, ServiceAssets& services, bool startAds) {
    if (!services.DeviceServicesAllowed()) return;
    if (!Platform::Engine::Current().FindObjectOfType<NotificationDailySchedule>()) {
        auto& object = Platform::SceneObject::CreateIn(scene, "Notifications");
        // Kept inactive while the components receive their fields, so that they come alive only at
        // SetActive(true), with everything in place.
        object.SetActive(false);
        auto& controller = object.AddComponent<NotificationController>();
        controller.notificationManager.objTarget = &services.Notifications();
        auto& schedule = object.AddComponent<NotificationDailySchedule>();
        schedule.dataStore.objTarget = assets.Registry().Find<Platform::Object>("GameDataStorage");
        schedule.notificationManager = &services.Notifications();
        schedule.notificationSetting = &services.Reminder();
        schedule.instanceObject = &services.Schedule();
        schedule.noticePerDay = services.NotificationSettings().noticePerDay;
        schedule.differentMin = services.NotificationSettings().differentMin;
        schedule.enableNotification = assets.Registry().Find<Packs::DataManager::SavedDataBoolObject>("NotificationOn");
        // Play periods are recorded whatever scene the player is in.
        object.KeepAcrossLoads();
        object.SetActive(true);
    }
    // Stands outside the block above, so a later scene can still ask for the ads when the
    // notification object already exists.
    if (startAds) services.StartAds();
}

void WireServiceEvents(GameAssets& assets, ServiceAssets& services, UiAssets& ui) {
    // Taken out as a pointer because the handlers run long after this function has returned.
    Packs::Analytics::AnalyticController* analytics = &assets.Progression().Analytics();
    services.Share().onShared.Bind([analytics] { analytics->LogShare(); });
    services.Share().onShared.Bind([&ui] {
        // The text is looked up at the moment of sharing; if there is no share.done entry, no
        // toast is shown.
        if (const Packs::TextLocalize::TextLocalizeData* done = ui.Texts().Find("share.done")) ui.Toasts().InvokeEventShowToast(*done);
    });
    services.Rate().onOpenRateLink.Bind([analytics] { analytics->LogOpenRateLink(); });
}

}  // namespace BrickVolley

// The configuration assets of the phone services: the ads manager over the stand-in ads service,
// the reminder settings, share and rate; read from assets/config/services.json.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/device/StandInAds.h"
#include "services/localize/TextCatalog.h"
#include "services/AdsManager.h"
#include "services/ButtonReward.h"
#include "services/NotificationDailyScheduleInstance.h"
#include "services/NotificationManager.h"
#include "services/NotificationSettings.h"
#include "services/RateConfig.h"
#include "services/ShareConfig.h"

namespace Platform {
class Scene;
}

namespace BrickVolley {

struct AdPlacementValues {
    int addBallCount = 3;               // balls the add-ball video pays
    int maxDiamondShowAddBallUi = 500;  // the offer shows below this many diamonds
};

struct NotificationValues {
    int noticePerDay = 2;
    int differentMin = 120;
};

// Made once for the run, before the engine, and outlives it.
class ServiceAssets {
public:
    // Problems with the file are logged ("Configuration: services.json: ..."); the values in error
    // keep their defaults.
    explicit ServiceAssets(const std::filesystem::path& file);
    ~ServiceAssets();

    Packs::AdsManager::AdsManager& Ads() { return _ads; }
    Packs::AdsManager::AdsController& AdsController() { return _adsController; }
    Platform::Ads::StandInAds& AdsService() { return *_service; }
    const AdPlacementValues& Placements() const { return _placements; }
    Packs::NotificationManager::NotificationManager& Notifications() { return _notifications; }
    Packs::NotificationManager::CustomNotificationSetting& Reminder() { return _reminder; }
    Packs::NotificationManager::NotificationDailyScheduleInstance& Schedule() { return _schedule; }
    const NotificationValues& NotificationSettings() const { return _notificationValues; }
    Packs::ShareConfig::ShareConfig& Share() { return _share; }
    Packs::RateConfig::RateConfig& Rate() { return _rate; }

    // Ads and reminders run only where allowed: a run with a window, or one that asked for them.
    // Tests and headless tools leave them off, so their frames and data folders stay the same.
    void AllowDeviceServices(bool allowed) { _adsAllowed = allowed; }
    bool DeviceServicesAllowed() const { return _adsAllowed; }
    // Overrides the stand-in's fill rate (0..1), for trying the game without ads to show.
    void SetAdFillRate(float rate) { _service->SetFillRate(rate); }
    // Once per run, from the first scene's start-up hooks: the ads manager's Init.
    void StartAds();
    bool AdsStarted() const { return _adsStarted; }

    // The full-screen ad speaks the player's language: its texts come from the catalog now and at
    // every language switch. The catalog must outlive these assets.
    void UseTexts(const Packs::TextLocalize::TextCatalog& texts);

    // The file's problems, as logged.
    const std::vector<std::string>& Errors() const { return _errors; }

private:
    void Load(const std::filesystem::path& file);
    void ApplyTexts();

    std::unique_ptr<Platform::Ads::StandInAds> _service;
    Packs::AdsManager::AdsManager _ads;  // after the service: its ads go before it
    Packs::AdsManager::AdsController _adsController;
    AdPlacementValues _placements;
    Packs::NotificationManager::AndroidChanelSetting _channel;
    Packs::NotificationManager::NotificationManager _notifications;
    Packs::NotificationManager::CustomNotificationSetting _reminder;
    Packs::NotificationManager::NotificationDailyScheduleInstance _schedule;
    NotificationValues _notificationValues;
    Packs::ShareConfig::ShareConfig _share;
    Packs::RateConfig::RateConfig _rate;
    bool _adsAllowed = false;  // see AllowDeviceServices
    bool _adsStarted = false;
    std::vector<std::string> _errors;
    const Packs::TextLocalize::TextCatalog* _texts = nullptr;  // see UseTexts
    Platform::ScopedConnection _languageChanged;
};

}  // namespace BrickVolley

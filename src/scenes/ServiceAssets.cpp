// Reading services.json into the services' assets.
#include "scenes/ServiceAssets.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/device/LinkOpener.h"
#include "platform/io/JsonFile.h"
#include "services/localize/CurrentLanguage.h"

namespace BrickVolley {

namespace {
using nlohmann::json;

// Reads one section's values, each checked for its kind and range; a bad one keeps its default.
class Reader {
public:
    // Keeps a pointer into root and a reference to errors, so both must outlive the reader. A
    // missing section is no error: _object stays null and each read leaves its default. A section
    // of the wrong kind is reported once here, and the reads after it stay quiet.
    Reader(const json& root, std::string section, std::vector<std::string>& errors)
        : _section(std::move(section)), _errors(errors) {
        auto it = root.find(_section);
        if (it == root.end()) return;
        if (it->is_object()) _object = &*it;
        else Fail("", "is not an object");
    }
    // Null when the section is absent or not an object.
    const json* Object() const { return _object; }

    void Bool(const char* key, bool& out) {
        if (const json* v = Find(key)) {
            if (v->is_boolean()) out = v->get<bool>();
            else Fail(key, "is not true or false");
        }
    }
    void Text(const char* key, std::string& out) {
        if (const json* v = Find(key)) {
            if (v->is_string()) out = v->get<std::string>();
            else Fail(key, "is not a text");
        }
    }
    // Both limits are allowed. The comparison is made on the double, before narrowing to float.
    void Number(const char* key, float& out, float min, float max) {
        if (const json* v = Find(key)) {
            if (v->is_number() && v->get<double>() >= min && v->get<double>() <= max) out = v->get<float>();
            else Fail(key, "is not a number from " + Show(min) + " to " + Show(max));
        }
    }
    void Integer(const char* key, int& out, int min, int max) {
        if (const json* v = Find(key)) {
            // Compared as 64 bits before narrowing, so 5000000000 is refused instead of wrapping
            // into an int that might pass. A value written as 5.0 is refused too, being a
            // floating-point number in JSON.
            if (v->is_number_integer() && v->get<int64_t>() >= min && v->get<int64_t>() <= max) out = v->get<int>();
            else Fail(key, "is not a whole number from " + std::to_string(min) + " to " + std::to_string(max));
        }
    }
    // An empty key names the section itself, as in "services.json: ads is not an object";
    // otherwise the key follows the section after a dot.
    void Fail(const std::string& key, const std::string& what) {
        _errors.push_back("services.json: " + _section + (key.empty() ? "" : "." + key) + " " + what);
    }

private:
    static std::string Show(float v) {
        std::string text = std::to_string(v);
        // to_string writes six decimals, so 0.5 arrives as "0.500000" and becomes "0.5". For 120
        // the trimming stops at the point, giving "120.", and the next line drops the point, so
        // the zero of 120 survives.
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    }
    // An absent section and an absent key both give null, which callers take as "keep the
    // default". A key explicitly set to null is found, and then reported as the wrong kind.
    const json* Find(const char* key) const {
        if (!_object) return nullptr;
        auto it = _object->find(key);
        return it == _object->end() ? nullptr : &*it;
    }

    std::string _section;
    std::vector<std::string>& _errors;
    const json* _object = nullptr;
};

Platform::Ads::StandInAdsSettings ReadStandIn(const json& root, std::vector<std::string>& errors) {
    Platform::Ads::StandInAdsSettings s;
    Reader r(root, "standInAds", errors);
    r.Number("fillRate", s.fillRate, 0, 1);
    r.Number("loadSeconds", s.loadSeconds, 0, 60);
    r.Number("rewardedSeconds", s.rewardedSeconds, 0.5f, 120);
    r.Number("interstitialSeconds", s.interstitialSeconds, 0, 120);
    r.Number("bannerHeightShare", s.bannerHeightShare, 0, 0.5f);
    return s;
}

// Keeps whatever is usable: a bad setting or language is reported and skipped while the rest are
// still read. Errors go through the caller's reader so that they carry its section name.
std::vector<Packs::NotificationManager::PushSettingForLanguage> ReadPushSettings(const json& list, Reader& r) {
    std::vector<Packs::NotificationManager::PushSettingForLanguage> languages;
    if (!list.is_array()) {
        r.Fail("pushSettings", "is not a list");
        return languages;
    }
    for (const json& entry : list) {
        Packs::NotificationManager::PushSettingForLanguage language;
        // The is_object test must come first, since value() throws on anything else. The empty
        // json() default makes an absent key fail the same kind test as a wrong one.
        if (!entry.is_object() || !entry.value("language", json()).is_string() || !entry.value("settings", json()).is_array()) {
            r.Fail("pushSettings", "holds an entry without a language and its settings");
            continue;
        }
        language.language = entry["language"].get<std::string>();
        for (const json& text : entry["settings"]) {
            if (!text.is_object() || !text.value("title", json()).is_string() || !text.value("text", json()).is_string()) {
                r.Fail("pushSettings", "of " + language.language + " holds a setting without a title and a text");
                continue;
            }
            language.settings.push_back({text["title"].get<std::string>(), text["text"].get<std::string>()});
        }
        // A language without a text could not send a reminder.
        if (language.settings.empty()) r.Fail("pushSettings", "of " + language.language + " has no title and text");
        else languages.push_back(std::move(language));
    }
    // Reached for an empty list as well as for one whose entries were all dropped.
    if (languages.empty()) r.Fail("pushSettings", "has no language with a title and a text");
    return languages;
}
}  // namespace

// Names and links between the assets are set before Load, which may replace the channel's name.
// The links point at members of this same object, so it must stay where it was built.
ServiceAssets::ServiceAssets(const std::filesystem::path& file) {
    _ads.SetName("AdsManager");
    _adsController.SetName("AdsController");
    _adsController.adsManager = &_ads;
    _channel.SetName("Daily reminders");
    _notifications.SetName("NotificationManager");
    _notifications.androidChanelSetting = &_channel;
    _reminder.SetName("CustomNotificationSetting");
    _schedule.SetName("NotificationDailyScheduleInstance");
    _share.SetName("ShareConfig");
    _rate.SetName("RateConfig");
    Load(file);
    for (const std::string& error : _errors) Platform::Log::Error("Configuration: " + error);
}

ServiceAssets::~ServiceAssets() = default;

// Fills the assets section by section and collects errors instead of stopping, so one bad value
// does not keep the others from being read.
void ServiceAssets::Load(const std::filesystem::path& file) {
    std::string error;
    const std::optional<json> read = Platform::ReadJsonObject(file, error);
    // An unreadable file becomes an empty object: all sections then count as absent, and the code
    // below still runs and creates the ad service.
    const json root = read ? *read : json::object();
    if (!read) _errors.push_back(error);

    // Made even when the file fails, because ApplyTexts uses _service without checking it.
    _service = std::make_unique<Platform::Ads::StandInAds>(ReadStandIn(root, _errors));
    _ads.mobileAds = _service.get();

    Reader ads(root, "ads", _errors);
    ads.Bool("enableAds", _ads.enableAds);
    ads.Bool("useTestAdUnitIds", _ads.useTestAdUnitIds);
    // Goes through an int so the range is checked before the cast to the enum. Starting from the
    // current position keeps it when the key is absent or refused.
    int position = static_cast<int>(_ads.bannerPosition);
    ads.Integer("bannerPosition", position, 0, 6);
    _ads.bannerPosition = static_cast<Platform::Ads::AdPosition>(position);
    ads.Text("androidBannerId", _ads.androidBannerId);
    ads.Text("androidInterstitialId", _ads.androidInterstitialId);
    ads.Text("androidRewardId", _ads.androidRewardId);
    ads.Text("androidRewardInterstitialId", _ads.androidRewardInterstitialId);
    ads.Text("iosBannerId", _ads.iosBannerId);
    ads.Text("iosInterstitialId", _ads.iosInterstitialId);
    ads.Text("iosRewardId", _ads.iosRewardId);
    ads.Text("iosRewardInterstitialId", _ads.iosRewardInterstitialId);
    ads.Integer("addBallCount", _placements.addBallCount, 1, 100);
    ads.Integer("maxDiamondShowAddBallUi", _placements.maxDiamondShowAddBallUi, 0, 1000000000);

    Reader notes(root, "notifications", _errors);
    notes.Integer("pushId", _reminder.pushId, 1, 1000000);
    notes.Integer("noticePerDay", _notificationValues.noticePerDay, 0, 24);
    notes.Integer("differentMin", _notificationValues.differentMin, 0, 24 * 60);
    if (const json* section = notes.Object()) {
        if (auto channel = section->find("channel"); channel != section->end()) {
            // Rooted at the notifications section, so errors in here are reported under "channel".
            Reader c(*section, "channel", _errors);
            // The name is reached through accessors, so it is read into a copy that starts as the
            // name given in the constructor.
            std::string name = _channel.Name();
            c.Text("name", name);
            _channel.SetName(name);
            c.Text("chanelId", _channel.chanelId);
            c.Text("chanelName", _channel.chanelName);
            c.Integer("importance", _channel.importance, 0, 4);
            c.Text("description", _channel.description);
        }
        if (auto list = section->find("pushSettings"); list != section->end()) _reminder.pushSettings = ReadPushSettings(*list, notes);
    }
    // Checked outside the section test, so it also covers a file without any notifications
    // section.
    if (_reminder.pushSettings.empty()) notes.Fail("pushSettings", "is missing: reminders cannot be sent");

    Reader share(root, "share", _errors);
    share.Text("subject", _share.subject);
    // Read into a copy first, so an address that is not a web link never reaches the share asset.
    std::string store = _share.storeDetailsAddress;
    share.Text("storeDetailsAddress", store);
    // The share and rate links open in the browser, which takes web addresses only.
    if (Platform::LinkOpener::IsWebLink(store)) _share.storeDetailsAddress = store;
    else share.Fail("storeDetailsAddress", "is not an http or https address: the share and rate links cannot open");
    // Copied after the check, so rating and sharing use the same address.
    _rate.storeDetailsAddress = _share.storeDetailsAddress;
}

// Keeps a pointer to the catalog, which must therefore outlive this object. The texts are filled
// at once, then again at each language change, so a running game switches its ad texts too.
void ServiceAssets::UseTexts(const Packs::TextLocalize::TextCatalog& texts) {
    _texts = &texts;
    ApplyTexts();
    _languageChanged = Platform::Connect(Packs::TextLocalize::CurrentLanguage::OnChangedLanguage,
                                         [this](Packs::TextLocalize::Language) { ApplyTexts(); });
}

void ServiceAssets::ApplyTexts() {
    if (!_texts) return;
    // A reference into the service's own settings: the assignments below change them in place.
    Platform::Ads::AdScreenTexts& texts = _service->Settings().texts;
    texts.title = _texts->Text("ads.screenTitle");
    texts.body = _texts->Text("ads.screenBody");
    texts.rewardCountdown = _texts->Text("ads.rewardIn");
    texts.rewardEarned = _texts->Text("ads.rewardEarned");
    texts.closeCountdown = _texts->Text("ads.closeIn");
    texts.close = _texts->Text("ads.close");
    _service->Settings().bannerText = _texts->Text("ads.banner");
}

// Initialises the ads at most once. A call made while ads are not allowed leaves _adsStarted
// false, so a later call can still start them.
void ServiceAssets::StartAds() {
    if (_adsStarted || !_adsAllowed) return;
    _adsStarted = true;
    _ads.Init();
}

}  // namespace BrickVolley

// The stand-in ads: fill decided on the main thread, results and events raised on the ads thread.
#include "platform/device/StandInAds.h"

#include <atomic>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/device/AdsWorker.h"
#include "platform/device/Screen.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"

namespace Platform::Ads {

namespace {
// Plays out the life of an ad without an ad network. A load draws its outcome at once on the
// caller's thread, and a job on the AdsWorker reports it after loadSeconds. Jobs capture shared
// blocks of handlers and flags instead of the ad object, so a queued job stays valid after the ad
// is gone. Full-screen formats pass their options to AdScreen::Open and turn its callbacks back
// into worker jobs, while a banner's jobs set flags that a scene component polls. Handlers are
// read without a lock, so they must be set before the first load or show.
constexpr const char* kNoFill = "No fill";
constexpr const char* kNotLoaded = "The ad is not loaded";
constexpr int kBannerSortingOrder = 29000;  // over the game, under a full-screen ad
// The one reward that both rewarded formats hand to the game.
const AdReward kReward{"Reward", 1};

// Main thread. The ads hold the thread weakly: it belongs to StandInAds alone, so it is never
// ended from one of its own jobs.
void Post(const std::weak_ptr<AdsWorker>& worker, std::function<void()> job, float seconds = 0) {
    // lock() keeps the worker alive for the length of the call, so it cannot vanish between the
    // test and After. Once the worker is gone, the job is dropped and its event is not raised.
    if (auto alive = worker.lock()) alive->After(seconds, std::move(job));
}

// Decided when the load starts, so a seeded run gets the same ads.
bool Fills(const StandInAdsSettings& settings) { return Random::Value() < settings.fillRate; }

// What a full-screen ad and its events share with the ads thread.
template <class Handlers>
struct AdState {
    Handlers handlers;                // set before the first load
    // Atomic because the load job sets it on the ads thread while IsLoaded and Show use it from
    // the game's side.
    std::atomic<bool> loaded{false};
    // Goes one way: nothing sets it back to false, so a destroyed ad stays silent even if it is
    // loaded again.
    std::atomic<bool> destroyed{false};
};

// The destroyed flag is tested when the job runs, not when it is queued, so an ad destroyed in
// between raises nothing. Callers name Handlers explicitly because it cannot be deduced from a
// lambda passed as a std::function.
template <class Handlers>
void Raise(const std::weak_ptr<AdsWorker>& worker, const std::shared_ptr<AdState<Handlers>>& state,
           std::function<void(Handlers&)> raise) {
    Post(worker, [state, raise = std::move(raise)] {
        if (!state->destroyed) raise(state->handlers);
    });
}

// Loading again drops an ad that was ready: loaded is cleared here and returns only with the new
// result. The job carries just the drawn bool, so it never reads the settings. With a fillRate of
// 0.25, a draw of 0.2 fills and a draw of 0.3 ends in onFailedToLoad.
template <class Handlers>
void StartLoad(const std::weak_ptr<AdsWorker>& worker, const StandInAdsSettings& settings,
               const std::shared_ptr<AdState<Handlers>>& state) {
    state->loaded = false;
    const bool fills = Fills(settings);
    Post(worker, [state, fills] {
        if (state->destroyed) return;
        if (fills) {
            // Set before the handler is called, so a handler that asks IsLoaded already gets true.
            state->loaded = true;
            if (state->handlers.onLoaded) state->handlers.onLoaded();
        } else if (state->handlers.onFailedToLoad) {
            state->handlers.onFailedToLoad(kNoFill);
        }
    }, settings.loadSeconds);
}

// Copies texts and length at the time of the show, so later changes to the settings leave an open
// screen alone. The callbacks are left empty for the caller to fill in.
AdScreen::Options ScreenOptions(const StandInAdsSettings& settings, bool rewarded) {
    AdScreen::Options options;
    options.texts = settings.texts;
    options.rewarded = rewarded;
    options.seconds = rewarded ? settings.rewardedSeconds : settings.interstitialSeconds;
    return options;
}

// The banner strip drawn at its anchor while the banner is loaded and shown.
class BannerStrip : public Component {
public:
    // Jobs on the ads thread only flip flags, and this brings the scene in line with them. The
    // component sits on the canvas root instead of the strip, because it switches the strip itself
    // off and on.
    void Update() override {
        SceneObject* strip = _strip.Get();
        if (!strip) return;
        const bool visible = state->loaded && state->visible && !state->destroyed;
        if (strip->ActiveSelf() != visible) strip->SetActive(visible);
        if (!visible) return;
        // Turns screen pixels into canvas units: 1000 pixels of height at a share of 0.078 give 78
        // pixels, which is 39 units at a scale factor of 2. The lower bound prevents a division by
        // zero.
        const float height = state->HeightPixels() / std::max(0.0001f, Canvas::ScaleFactor());
        // The anchors set in BuildStrip already span the full width, so only the height is given.
        strip->GetComponent<RectTransform>()->SetSizeDelta({0, height});
    }

    // Shared by the banner object, its strip and the queued jobs. As visible starts true, a banner
    // appears once it is loaded, without a call to Show.
    struct State {
        BannerHandlers handlers;
        std::atomic<bool> loaded{false};
        std::atomic<bool> visible{true};
        std::atomic<bool> destroyed{false};
        float heightShare = 0;  // of the screen's height
        // Reads the screen's height on each call, so the strip follows a resized window. The share
        // itself was copied when the banner was made.
        float HeightPixels() const { return std::round(heightShare * static_cast<float>(Screen::Height())); }
    };
    std::shared_ptr<State> state;
    ObjectPtr<SceneObject> _strip;
};

class StandInBanner : public IBannerAd {
public:
    StandInBanner(std::weak_ptr<AdsWorker> worker, std::shared_ptr<StandInAdsSettings> settings, AdPosition position)
        : _worker(std::move(worker)), _settings(std::move(settings)) {
        _state = std::make_shared<BannerStrip::State>();
        _state->heightShare = _settings->bannerHeightShare;
        BuildStrip(position);
    }
    // The canvas belongs to the kept scene, not to this object, so it has to be removed explicitly
    // when the banner is dropped.
    ~StandInBanner() override { Destroy(); }

    void SetHandlers(BannerHandlers handlers) override { _state->handlers = std::move(handlers); }
    void Load(const AdRequest&) override {
        // Takes the old banner off the screen at the next Update, until the new load has filled.
        _state->loaded = false;
        const bool fills = Fills(*_settings);
        Post(_worker, [state = _state, fills] {
            if (state->destroyed) return;
            if (fills) {
                state->loaded = true;
                if (state->handlers.onLoaded) state->handlers.onLoaded();
            } else if (state->handlers.onFailedToLoad) {
                state->handlers.onFailedToLoad(kNoFill);
            }
        }, _settings->loadSeconds);
    }
    // Show and Hide only flip the flag, and the strip follows at its next Update. Hiding keeps the
    // ad loaded, so Show brings it back without a new load.
    void Show() override { _state->visible = true; }
    void Hide() override { _state->visible = false; }
    // The flag goes first, so jobs still waiting find it set and raise nothing.
    void Destroy() override {
        _state->destroyed = true;
        if (SceneObject* object = _object.Get()) object->Destroy();
    }
    // Answers before the banner is loaded and while it is hidden too, so a layout can reserve the
    // room early. It is 0 only after Destroy.
    float HeightInPixels() const override { return _state->destroyed ? 0 : _state->HeightPixels(); }

private:
    // Without a current engine no strip is built, but loads still report their results.
    void BuildStrip(AdPosition position) {
        Engine* engine = Engine::TryCurrent();
        if (!engine) return;
        SceneObject& root = SceneObject::CreateIn(engine->KeptScene(), "AdBanner");
        // Kept inactive until the view has its state and strip, so that no component runs half set
        // up.
        root.SetActive(false);
        root.AddComponent<Canvas>().SetSortingOrder(kBannerSortingOrder);
        SceneObject& strip = SceneObject::Create("Strip", &root);
        const bool top = position == AdPosition::Top || position == AdPosition::TopLeft || position == AdPosition::TopRight;
        // One value serves as anchor and pivot, so the strip grows inwards from its edge: 1 hangs
        // it from the top, 0 stands it on the bottom. TopLeft gives the same as Top, since the
        // strip is as wide as the screen.
        const float y = position == AdPosition::Center ? 0.5f : (top ? 1.0f : 0.0f);
        auto& rect = strip.AddComponent<RectTransform>();
        rect.SetAnchors({0, y}, {1, y});
        rect.SetPivot({0.5f, y});
        auto& back = strip.AddComponent<Image>();
        back.SetColor(Color::FromHex("#F2F4F8"));
        auto& button = strip.AddComponent<Button>();
        button.SetTargetGraphic(&back);
        // Captures the worker and the state but not the banner, so a click does not depend on the
        // banner object still existing.
        button.OnClick.Subscribe([worker = _worker, state = _state] {
            Post(worker, [state] {
                if (!state->destroyed && state->handlers.onOpening) state->handlers.onOpening();
            });
        });
        SceneObject& label = SceneObject::Create("Label", &strip);
        auto& labelRect = label.AddComponent<RectTransform>();
        labelRect.SetAnchors({0, 0}, {1, 1});
        labelRect.SetSizeDelta({0, 0});
        auto& text = label.AddComponent<Text>();
        text.SetContent(_settings->bannerText);
        text.SetFontSize(30);
        text.SetColor(Color::FromHex("#10131F"));
        // The label covers the whole strip, so it is kept out of raycasts to leave presses to the
        // button's image.
        text.SetRaycastTarget(false);
        // Stays hidden until Update finds the banner loaded.
        strip.SetActive(false);
        auto& view = root.AddComponent<BannerStrip>();
        view.state = _state;
        view._strip = &strip;
        root.SetActive(true);
        _object = &root;
    }

    std::weak_ptr<AdsWorker> _worker;
    std::shared_ptr<StandInAdsSettings> _settings;
    std::shared_ptr<BannerStrip::State> _state;
    ObjectPtr<SceneObject> _object;  // the strip's canvas, in the kept objects
};

class StandInInterstitial : public IInterstitialAd {
public:
    using State = AdState<InterstitialHandlers>;
    StandInInterstitial(std::weak_ptr<AdsWorker> worker, std::shared_ptr<StandInAdsSettings> settings)
        : _worker(std::move(worker)), _settings(std::move(settings)), _state(std::make_shared<State>()) {}
    ~StandInInterstitial() override { Destroy(); }

    void SetHandlers(InterstitialHandlers handlers) override { _state->handlers = std::move(handlers); }
    void Load(const AdRequest&) override { StartLoad(_worker, *_settings, _state); }
    bool IsLoaded() const override { return _state->loaded && !_state->destroyed; }
    // An ad that is not loaded, or already destroyed, is skipped without any event, unlike the
    // rewarded video, which reports onFailedToShow.
    void Show() override {
        if (!IsLoaded()) return;
        // One load pays for one show: a second Show does nothing until Load has filled again.
        _state->loaded = false;
        AdScreen::Options options = ScreenOptions(*_settings, false);
        // Goes through Raise, so destroying the ad while its screen is open also suppresses
        // onClosed.
        options.onClosed = [worker = _worker, state = _state] {
            Raise<InterstitialHandlers>(worker, state, [](InterstitialHandlers& h) { if (h.onClosed) h.onClosed(); });
        };
        AdScreen::Open(std::move(options));
        Raise<InterstitialHandlers>(_worker, _state, [](InterstitialHandlers& h) { if (h.onOpening) h.onOpening(); });
    }
    void Destroy() override { _state->destroyed = true; }

private:
    std::weak_ptr<AdsWorker> _worker;
    std::shared_ptr<StandInAdsSettings> _settings;
    std::shared_ptr<State> _state;
};

class StandInRewarded : public IRewardedAd {
public:
    using State = AdState<RewardedHandlers>;
    StandInRewarded(std::weak_ptr<AdsWorker> worker, std::shared_ptr<StandInAdsSettings> settings)
        : _worker(std::move(worker)), _settings(std::move(settings)), _state(std::make_shared<State>()) {}
    // A replaced video raises nothing more.
    ~StandInRewarded() override { _state->destroyed = true; }

    void SetHandlers(RewardedHandlers handlers) override { _state->handlers = std::move(handlers); }
    void Load(const AdRequest&) override { StartLoad(_worker, *_settings, _state); }
    // Needs no test of destroyed, which is set only in the destructor here.
    bool IsLoaded() const override { return _state->loaded; }
    void Show() override {
        if (!IsLoaded()) {
            Raise<RewardedHandlers>(_worker, _state, [](RewardedHandlers& h) { if (h.onFailedToShow) h.onFailedToShow(kNotLoaded); });
            return;
        }
        _state->loaded = false;
        AdScreen::Options options = ScreenOptions(*_settings, true);
        // Events of a shown video reach the game even if a new video replaced this object.
        auto raise = [worker = _worker, handlers = _state->handlers](std::function<void(const RewardedHandlers&)> call) {
            // The handlers are the copy taken at Show and the destroyed flag is not asked. A later
            // SetHandlers therefore does not change who hears about this showing.
            Post(worker, [handlers, call] { call(handlers); });
        };
        options.onFinished = [raise] {
            raise([](const RewardedHandlers& h) { if (h.onUserEarnedReward) h.onUserEarnedReward(kReward); });
            raise([](const RewardedHandlers& h) { if (h.onPaid) h.onPaid(); });
        };
        options.onClosed = [raise] { raise([](const RewardedHandlers& h) { if (h.onClosed) h.onClosed(); }); };
        AdScreen::Open(std::move(options));
        raise([](const RewardedHandlers& h) { if (h.onOpening) h.onOpening(); });
    }

private:
    std::weak_ptr<AdsWorker> _worker;
    std::shared_ptr<StandInAdsSettings> _settings;
    std::shared_ptr<State> _state;
};

// Has no loaded flag: LoadRewardedInterstitial creates one only when the draw fills, so an
// existing object counts as loaded.
class StandInRewardedInterstitial : public IRewardedInterstitialAd {
public:
    StandInRewardedInterstitial(std::weak_ptr<AdsWorker> worker, std::shared_ptr<StandInAdsSettings> settings)
        : _worker(std::move(worker)), _settings(std::move(settings)) {}

    void SetHandlers(RewardedInterstitialHandlers handlers) override {
        // Makes a new block instead of overwriting the old one, because jobs of an earlier Show
        // may still be reading theirs on the ads thread.
        _handlers = std::make_shared<RewardedInterstitialHandlers>(std::move(handlers));
    }
    void Show(std::function<void(const AdReward& reward)> earned) override {
        AdScreen::Options options = ScreenOptions(*_settings, true);
        // Copying the pointer keeps the handlers alive after the ad is dropped. It is null if
        // SetHandlers was never called, hence the tests in the jobs.
        auto handlers = _handlers;
        options.onFinished = [worker = _worker, handlers, earned] {
            Post(worker, [handlers, earned] {
                if (earned) earned(kReward);
                if (handlers && handlers->onPaid) handlers->onPaid();
            });
        };
        options.onClosed = [worker = _worker, handlers] {
            Post(worker, [handlers] { if (handlers && handlers->onDismissed) handlers->onDismissed(); });
        };
        AdScreen::Open(std::move(options));
        Post(_worker, [handlers] {
            if (!handlers) return;
            if (handlers->onPresented) handlers->onPresented();
            if (handlers->onImpressionRecorded) handlers->onImpressionRecorded();
        });
    }

private:
    std::weak_ptr<AdsWorker> _worker;
    std::shared_ptr<StandInAdsSettings> _settings;
    std::shared_ptr<RewardedInterstitialHandlers> _handlers;  // read on the ads thread after Show
};
}  // namespace

StandInAds::StandInAds(StandInAdsSettings settings)
    : _settings(std::make_shared<StandInAdsSettings>(std::move(settings))), _worker(std::make_shared<AdsWorker>()) {}

// Stops the thread before the members go. The ads hold the worker weakly, so afterwards their
// posts are dropped.
StandInAds::~StandInAds() { _worker->Stop(); }

// Takes effect at the next draw; loads already waiting keep their outcome.
void StandInAds::SetFillRate(float rate) { _settings->fillRate = rate; }

void StandInAds::Initialize(std::function<void(const std::string& status)> done) {
    if (!done) return;
    // The status is copied now, so the ads thread does not touch the settings.
    _worker->Now([done, status = _settings->initStatus] { done(status); });
}

AdSize StandInAds::AdaptiveBannerSize() const {
    // Rounds as HeightPixels does, so both agree for the same share: at 1920 by 1080, 0.078 gives
    // 84.24 and thus 84 pixels.
    return {Screen::Width(), static_cast<int>(std::round(_settings->bannerHeightShare * static_cast<float>(Screen::Height())))};
}

// The unit id and the size are ignored: the strip spans the screen, and its height comes from the
// settings.
std::unique_ptr<IBannerAd> StandInAds::CreateBanner(const std::string&, AdSize, AdPosition position) {
    return std::make_unique<StandInBanner>(_worker, _settings, position);
}

std::unique_ptr<IInterstitialAd> StandInAds::CreateInterstitial(const std::string&) {
    return std::make_unique<StandInInterstitial>(_worker, _settings);
}

std::unique_ptr<IRewardedAd> StandInAds::CreateRewarded(const std::string&) {
    return std::make_unique<StandInRewarded>(_worker, _settings);
}

void StandInAds::LoadRewardedInterstitial(const std::string&, const AdRequest&, RewardedInterstitialResult result) {
    if (!result) return;
    const bool fills = Fills(*_settings);
    auto ad = fills ? std::make_shared<StandInRewardedInterstitial>(_worker, _settings) : nullptr;
    // The callback runs on the ads thread and gets either an ad with an empty text or null with
    // the "No fill" text. The job holds the ad until then.
    _worker->After(_settings->loadSeconds, [ad, result] { result(ad, ad ? std::string() : kNoFill); });
}

}  // namespace Platform::Ads

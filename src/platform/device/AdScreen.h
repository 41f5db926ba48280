// The stand-in ads service's full-screen ad: a countdown over the whole window and a close button.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace Platform::Ads {

// What the ad says; "{0}" in a countdown text becomes the seconds left.
struct AdScreenTexts {
    std::string title = "ADVERTISEMENT";
    std::string body = "Your game continues after this short break.";
    std::string rewardCountdown = "Reward in {0} s";
    std::string rewardEarned = "Reward earned!";
    std::string closeCountdown = "You can close this in {0} s";
    std::string close = "CLOSE";
};

class AdScreen : public Component {
public:
    struct Options {
        AdScreenTexts texts;
        float seconds = 5;      // real seconds until the end (the reward, or the close button)
        bool rewarded = false;  // rewarded: closable at once, pays at the end; else closable at the end
        std::function<void()> onFinished;  // the countdown reached its end
        std::function<void()> onClosed;    // the close button; the screen is gone after it
    };

    // Builds the screen over everything, in the objects kept across scene loads.
    static AdScreen& Open(Options options);
    // The screen showing now, or null.
    static AdScreen* Showing();

    // The screen holds the keys while it shows, so nothing behind it acts on them; Escape, Enter
    // and Space are its close button.
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // What the close button does; refused while it cannot be closed yet.
    void Close();
    bool CanClose() const;
    bool IsFinished() const { return _finished; }
    float SecondsLeft() const { return _secondsLeft; }
    Button* CloseButton() const { return _closeButton.Get(); }

private:
    void Refresh();

    Options _options;
    float _secondsLeft = 0;        // real seconds until the end
    bool _finished = false;        // the countdown reached its end
    ObjectPtr<Text> _countdown;    // the line that counts down
    ObjectPtr<Image> _progress;    // the bar that fills as time passes
    ObjectPtr<Button> _closeButton;
    ObjectPtr<Text> _closeCaption;
};

}  // namespace Platform::Ads

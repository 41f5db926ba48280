// The look of popups, buttons and toasts: palette, sizes and timings from assets/config/ui.json.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/AnimationCurve.h"

namespace BrickVolley {

struct UiPalette {
    Platform::Color background = Platform::Color::FromHex("#10131F");
    Platform::Color board = Platform::Color::FromHex("#161A2B");
    Platform::Color line = Platform::Color::FromHex("#2A3150");
    Platform::Color text = Platform::Color::FromHex("#F2F4F8");
    Platform::Color muted = Platform::Color::FromHex("#8A93B2");
    Platform::Color primary = Platform::Color::FromHex("#4CC2FF");
    Platform::Color accent = Platform::Color::FromHex("#FFB547");
    Platform::Color danger = Platform::Color::FromHex("#FF4D6D");
    Platform::Color panel = Platform::Color::FromHex("#1E2338");
    Platform::Color violet = Platform::Color::FromHex("#7C6CFF");  // the block gradient's middle colours
    Platform::Color pink = Platform::Color::FromHex("#FF5FA2");
};

// Reference pixels and seconds.
class UiStyle {
public:
    UiPalette palette;

    float popupCornerRadius = 40;
    float backdropAlpha = 0.6f;   // how much the backdrop darkens the screen
    float popupWidth = 880;
    float popupPadding = 56;
    float popupSpacing = 28;      // between title, content and buttons
    float titleSize = 56;
    float messageSize = 36;
    float popupOpenTime = 0.28f;  // real time
    float popupOpenScale = 0.86f; // the panel grows from this
    float popupCloseTime = 0.18f; // game time: the popups' animCloseTime
    float popupCloseScale = 0.92f;

    float primaryHeight = 128;
    float secondaryHeight = 104;
    float buttonSpacing = 20;
    float outlineWidth = 4;
    float captionSize = 44;
    float secondaryCaptionSize = 40;
    std::vector<Platform::AnimationCurve::Point> zoomCurve{{0, 1}, {0.07f, 0.9f}, {0.17f, 1.05f}, {0.26f, 1}};
    bool zoomResetWhenPointerUp = false;

    float toastShowTime = 2;  // game time
    float toastY = 300;       // the pill's middle above the bottom edge
    float toastHeight = 104;
    float toastPadding = 52;  // left and right of the text
    float toastTextSize = 36;
    Platform::Color toastBackground = Platform::Color::FromHex("#2A3150F2");

    Platform::AnimationCurve ZoomCurve() const { return Platform::AnimationCurve::LinearThrough(zoomCurve); }

    // Nothing, with the reason, when the file cannot be read or a value is missing its kind or
    // out of range; absent values keep the defaults above.
    static std::optional<UiStyle> Load(const std::filesystem::path& file, std::string& error);
    // The style of the shipped assets, or the defaults (the reason logged) when it cannot be read.
    static const UiStyle& Shipped();
};

}  // namespace BrickVolley

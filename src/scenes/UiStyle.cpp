// Reading and checking the UI style.
#include "scenes/UiStyle.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/io/JsonFile.h"
#include "scenes/ConfigReader.h"
#include "scenes/GameAssets.h"

namespace BrickVolley {

namespace {
using nlohmann::json;

// Turns a JSON file into a UiStyle, or into nothing plus a reason. Load starts from the struct's
// defaults and passes four sections through ConfigReader, which share one local style and one
// problem string that is judged only at the end. Shipped wraps Load for the shipped ui.json: it
// runs it once, keeps the result and falls back to the defaults on failure.
constexpr float kMinText = 28;  // nothing on screen smaller
}  // namespace

// The values go into a local style, so a caller gets a complete style or none, never one half
// filled.
std::optional<UiStyle> UiStyle::Load(const std::filesystem::path& file, std::string& error) {
    const std::optional<json> read = Platform::ReadJsonObject(file, error);
    if (!read) return std::nullopt;
    const json& root = *read;
    UiStyle s;
    std::string problem;
    ConfigReader(root, "palette", problem)
        .Colour("background", s.palette.background)
        .Colour("board", s.palette.board)
        .Colour("line", s.palette.line)
        .Colour("text", s.palette.text)
        .Colour("muted", s.palette.muted)
        .Colour("primary", s.palette.primary)
        .Colour("accent", s.palette.accent)
        .Colour("danger", s.palette.danger)
        .Colour("panel", s.palette.panel)
        .Colour("violet", s.palette.violet)
        .Colour("pink", s.palette.pink);
    // The two numbers after a field are its bounds. Text sizes start at kMinText, so a titleSize
    // of 20 falls outside its range of 28 to 200.
    ConfigReader(root, "popup", problem)
        .Number("cornerRadius", s.popupCornerRadius, 0, 200)
        .Number("backdropAlpha", s.backdropAlpha, 0, 1)
        .Number("width", s.popupWidth, 200, 1080)
        .Number("padding", s.popupPadding, 0, 300)
        .Number("spacing", s.popupSpacing, 0, 300)
        .Number("titleSize", s.titleSize, kMinText, 200)
        .Number("messageSize", s.messageSize, kMinText, 200)
        .Number("openTime", s.popupOpenTime, 0, 5)
        .Number("openScale", s.popupOpenScale, 0.1f, 2)
        .Number("closeTime", s.popupCloseTime, 0, 5)
        .Number("closeScale", s.popupCloseScale, 0.1f, 2);
    ConfigReader(root, "button", problem)
        .Number("primaryHeight", s.primaryHeight, 40, 400)
        .Number("secondaryHeight", s.secondaryHeight, 40, 400)
        .Number("spacing", s.buttonSpacing, 0, 200)
        .Number("outlineWidth", s.outlineWidth, 0, 40)
        .Number("captionSize", s.captionSize, kMinText, 200)
        .Number("secondaryCaptionSize", s.secondaryCaptionSize, kMinText, 200)
        .Curve("zoomCurve", s.zoomCurve)
        .Flag("resetWhenPointerUp", s.zoomResetWhenPointerUp);
    ConfigReader(root, "toast", problem)
        .Number("showTime", s.toastShowTime, 0.1f, 60)
        .Number("y", s.toastY, 0, 1920)
        .Number("height", s.toastHeight, 40, 400)
        .Number("padding", s.toastPadding, 0, 300)
        .Number("textSize", s.toastTextSize, kMinText, 200)
        .Colour("background", s.toastBackground);
    // One problem rejects the whole file, even when the other sections were read well.
    if (!problem.empty()) {
        error = file.filename().string() + ": " + problem;
        return std::nullopt;
    }
    return s;
}

const UiStyle& UiStyle::Shipped() {
    // Built on the first call, which therefore reads the disk. Later edits to the file are not
    // seen until a restart, and the returned reference stays valid between calls.
    static const UiStyle style = [] {
        std::string error;
        if (auto loaded = Load(GameAssets::DefaultFolder() / "config" / "ui.json", error)) return *loaded;
        Platform::Log::Error("Configuration: " + error);
        return UiStyle{};
    }();
    return style;
}

}  // namespace BrickVolley

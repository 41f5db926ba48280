// Reading and checking the play screens' layout.
#include "scenes/ScreenLayout.h"

#include "platform/core/Log.h"
#include "platform/io/JsonFile.h"
#include "scenes/ConfigReader.h"
#include "scenes/GameAssets.h"

namespace BrickVolley {

namespace {
// Turns the layout file into a ScreenLayout that is either wholly accepted or refused. Load passes
// each section through a ConfigReader with the allowed range of each value, and all readers report
// into one problem text. Only when that is empty does PaidActionsProblem compare values across
// sections. Shipped runs Load once and keeps the result, or the built-in defaults, for the rest of
// the run.
constexpr float kMinText = 28;   // nothing on screen smaller
constexpr float kMaxText = 200;
constexpr float kWide = 1080;    // the reference canvas
constexpr float kTall = 1920;
constexpr float kMinPadWidth = 320;  // narrower, the pad would aim in coarse steps

// The paid actions' buttons must leave the pad room and stay in the bar, under the hint.
std::string PaidActionsProblem(const ScreenLayout& l) {
    const PaidActionsLayout& a = l.paidActions;
    const BottomBarLayout& b = l.bottomBar;
    // The pad gets what the buttons leave of the canvas: rooms of 300 on both sides leave 1080 -
    // 600 = 480, which passes, while 400 on both sides leave 280, which is refused.
    const float pad = kWide - a.LeftRoom() - a.RightRoom();
    if (pad < kMinPadWidth) {
        // The cast cuts the fraction off, so a pad of 319.5 is reported as 319.
        return "paidActions leave the pad " + std::to_string(static_cast<int>(pad)) + " wide, under " +
               std::to_string(static_cast<int>(kMinPadWidth));
    }
    // hintY counts down from the bar's top to the hint's middle, while a.y counts up from its
    // bottom, so the hint's lower edge is converted first. Height 300, hintY 40 and hintHeight 40
    // give 240.
    const float hintBottom = b.height - b.hintY - b.hintHeight / 2;
    // The y is the buttons' middle. With a hint bottom of 240 and a height of 160, y 120 spans 40
    // to 200 and fits; y 170 reaches 250 and is refused, as is y 70, which starts at -10.
    if (a.y - a.buttonSize.y / 2 < 0 || a.y + a.buttonSize.y / 2 > hintBottom) {
        return "paidActions buttons at y " + std::to_string(static_cast<int>(a.y)) + " leave the bottom bar or cover its hint";
    }
    return {};
}
}  // namespace

// Returns nothing when the file cannot be read or a check fails, with the reason in error. Values
// are read into a local layout, so a caller never receives a half-read one.
std::optional<ScreenLayout> ScreenLayout::Load(const std::filesystem::path& file, std::string& error) {
    const std::optional<nlohmann::json> read = Platform::ReadJsonObject(file, error);
    if (!read) return std::nullopt;
    const nlohmann::json& root = *read;
    ScreenLayout l;
    // Shared by all the readers below; still empty after the last one means that no value was
    // refused.
    std::string problem;
    TopBarLayout& t = l.topBar;
    // Offsets that may go either way, such as scoreBarX, range over half the canvas on both sides,
    // -540 to 540; insets start at 0. Text sizes keep to the shared 28 to 200.
    ConfigReader(root, "topBar", problem)
        .Number("height", t.height, 60, 600)
        .Number("pauseX", t.pauseX, 0, kWide)
        .Number("iconButtonSize", t.iconButtonSize, 48, 400)
        .Number("titleY", t.titleY, 0, 600)
        .Point("titleSize", t.titleSize, 1, kWide)
        .Number("titleTextSize", t.titleTextSize, kMinText, kMaxText)
        .Number("scoreBarX", t.scoreBarX, -kWide / 2, kWide / 2)
        .Number("scoreBarY", t.scoreBarY, 0, 600)
        .Point("scoreBarSize", t.scoreBarSize, 1, kWide)
        .Number("starSize", t.starSize, 8, 300)
        .Number("sideInset", t.sideInset, 0, kWide / 2)
        .Point("scoreSize", t.scoreSize, 1, kWide)
        .Number("scoreTextSize", t.scoreTextSize, kMinText, kMaxText)
        .Point("endlessScoreSize", t.endlessScoreSize, 1, kWide)
        .Number("endlessScoreTextSize", t.endlessScoreTextSize, kMinText, kMaxText)
        .Point("bestSize", t.bestSize, 1, kWide)
        .Number("bestTextSize", t.bestTextSize, kMinText, kMaxText)
        .Number("diamondInset", t.diamondInset, 0, kWide / 2)
        .Number("diamondIconSize", t.diamondIconSize, 8, 300)
        .Number("diamondCountInset", t.diamondCountInset, 0, kWide / 2)
        .Point("diamondCountSize", t.diamondCountSize, 1, kWide)
        .Number("diamondCountTextSize", t.diamondCountTextSize, kMinText, kMaxText);
    BottomBarLayout& b = l.bottomBar;
    // These ranges look at one value at a time. How the bar's height and hint fit with the paid
    // buttons is left to PaidActionsProblem.
    ConfigReader(root, "bottomBar", problem)
        .Number("height", b.height, 60, 800)
        .Number("recallX", b.recallX, -kWide / 2, kWide / 2)
        .Number("recallWidth", b.recallWidth, 100, kWide)
        .Number("fastForwardX", b.fastForwardX, -kWide / 2, kWide / 2)
        .Number("fastForwardWidth", b.fastForwardWidth, 100, kWide)
        .Number("hintY", b.hintY, 0, 800)
        .Number("hintHeight", b.hintHeight, kMinText, 400)
        .Number("hintTextSize", b.hintTextSize, kMinText, kMaxText)
        .Number("padY", b.padY, 0, 800)
        .Number("padHeight", b.padHeight, 40, 400)
        .Number("padInset", b.padInset, 0, kWide / 2)
        .Number("padCornerRadius", b.padCornerRadius, 0, 200)
        .Number("trackInset", b.trackInset, 0, kWide / 2)
        .Number("trackHeight", b.trackHeight, 1, 100)
        .Number("handleWidth", b.handleWidth, 20, 400)
        .Number("handleInset", b.handleInset, 0, 200)
        .Number("handleCornerRadius", b.handleCornerRadius, 0, 200)
        .Number("handleIconSize", b.handleIconSize, 8, 300);
    PaidActionsLayout& a = l.paidActions;
    // The badge and price boxes may not be smaller than the smallest text they could hold.
    // disabledAlpha stops short of 0 and 1, so a disabled button can neither vanish nor be fully
    // opaque.
    ConfigReader(root, "paidActions", problem)
        .Point("buttonSize", a.buttonSize, 88, 400)
        .Number("cornerRadius", a.cornerRadius, 0, 200)
        .Number("y", a.y, 0, 800)
        .Number("edgeInset", a.edgeInset, 0, kWide / 4)
        .Number("gap", a.gap, 0, kWide / 4)
        .Number("padGap", a.padGap, 0, kWide / 4)
        .Number("iconSize", a.iconSize, 8, 300)
        .Number("iconY", a.iconY, -200, 200)
        .Number("badgeShift", a.badgeShift, 0, 200)
        .Point("badgeSize", a.badgeSize, kMinText, 400)
        .Number("priceY", a.priceY, 0, 400)
        .Point("priceSize", a.priceSize, kMinText, 400)
        .Number("textSize", a.textSize, kMinText, kMaxText)
        .Number("diamondSize", a.diamondSize, 8, 200)
        .Number("disabledAlpha", a.disabledAlpha, 0.1f, 0.9f);
    BannerLayout& n = l.banners;
    // seconds has a floor above 0 because the banner's pop and fade are spread over it.
    ConfigReader(root, "banners", problem)
        .Number("height", n.height, 60, 600)
        .Number("textSize", n.textSize, kMinText, 300)
        .Number("minTextSize", n.minTextSize, kMinText, 300)
        .Number("textInset", n.textInset, 0, kWide / 4)
        .Number("bandAlpha", n.bandAlpha, 0.3f, 1)
        .Number("seconds", n.seconds, 0.6f, 10)
        .Number("speedHeight", n.speedHeight, 40, 600)
        .Number("speedTextSize", n.speedTextSize, kMinText, kMaxText)
        .Number("cannonClear", n.cannonClear, 0, kTall / 4)
        .Number("blockClear", n.blockClear, 0, kTall / 4);
    // The upper limit lies well above the 1080 canvas, so a play area wider than the reference is
    // accepted.
    ConfigReader(root, "playArea", problem).Number("maxWidth", l.playArea.maxWidth, 600, 4000);
    PopupContentLayout& p = l.popups;
    // Star and firework positions may be negative, down to half the canvas height, while the
    // popups' heights may not.
    ConfigReader(root, "popups", problem)
        .Number("pauseHeight", p.pauseHeight, 0, kTall / 2)
        .Number("winHeight", p.winHeight, 0, kTall / 2)
        .Number("winScoreY", p.winScoreY, 0, kTall / 2)
        .Number("winScoreHeight", p.winScoreHeight, kMinText, 300)
        .Number("winScoreTextSize", p.winScoreTextSize, kMinText, kMaxText)
        .Number("resultLineGap", p.resultLineGap, 0, 300)
        .Number("loseHeight", p.loseHeight, 0, kTall / 2)
        .Number("starSpacing", p.starSpacing, 0, kWide / 2)
        .Number("starSize", p.starSize, 8, 400)
        .Number("middleStarSize", p.middleStarSize, 8, 400)
        .Number("starY", p.starY, -kTall / 2, kTall / 2)
        .Number("middleStarY", p.middleStarY, -kTall / 2, kTall / 2)
        .Points("fireworks", p.fireworks, -kTall / 2, kTall / 2)
        .Number("fireworkSize", p.fireworkSize, 8, 600)
        .Number("fireworkSizeStep", p.fireworkSizeStep, 0, 200);
    // These two values sit on the layout itself rather than in a section struct, although the file
    // groups them under winCount.
    ConfigReader(root, "winCount", problem)
        .Whole("reportEvery", l.winsBetweenReports, 0, 1000)
        .Number("rateAskSeconds", l.rateAskSeconds, 0, 60);
    // Runs only after the single ranges have passed, so it works on plausible numbers and a range
    // problem is the one reported.
    if (problem.empty()) problem = PaidActionsProblem(l);
    if (!problem.empty()) {
        // Only the file's name goes in front, without its folder, as in "screens.json: paidActions
        // leave the pad 280 wide, under 320".
        error = file.filename().string() + ": " + problem;
        return std::nullopt;
    }
    return l;
}

// The static local is filled on the first call and shared by later ones, so a change to the file
// shows only in the next run and a failure is logged once.
const ScreenLayout& ScreenLayout::Shipped() {
    static const ScreenLayout layout = [] {
        std::string error;
        if (auto loaded = Load(GameAssets::DefaultFolder() / "config" / "screens.json", error)) return *loaded;
        Platform::Log::Error("Configuration: " + error);
        // The defaults replace the whole layout; valid sections of a refused file are not used
        // either.
        return ScreenLayout{};
    }();
    return layout;
}

}  // namespace BrickVolley

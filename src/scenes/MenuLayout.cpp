// Reading the menu's layout.
#include "scenes/MenuLayout.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/io/JsonFile.h"
#include "scenes/ConfigReader.h"
#include "scenes/GameAssets.h"

namespace BrickVolley {

namespace {
// Reads the menu's layout from JSON over the built-in defaults and refuses the whole file if a
// check fails. Load starts from a default MenuLayout and takes the level list's values with plain
// lookups followed by explicit checks; the other sections go through ConfigReader with a lower and
// an upper limit per value. Failures inside the parsing block end as exceptions, which Load turns
// into an error text and an empty result. Shipped does this once per run for the game's own file
// and falls back to the defaults.
constexpr float kMinText = 28;   // nothing on screen smaller
constexpr float kMaxText = 200;

// A missing pair keeps the fallback, but a pair that is present must be right: [196, 196] is
// taken, while [196] or a text value throws. Call it where exceptions are caught, as in Load.
Platform::Vector2 ReadPair(const nlohmann::json& list, const char* name, Platform::Vector2 fallback) {
    if (!list.contains(name)) return fallback;
    const auto pair = list.at(name).get<std::vector<float>>();
    if (pair.size() != 2) throw std::invalid_argument(std::string(name) + " needs two numbers");
    return {pair[0], pair[1]};
}
}  // namespace

std::optional<MenuLayout> MenuLayout::Load(const std::filesystem::path& file, std::string& error) {
    // On failure the reason is already in error, filled by the reader.
    const std::optional<nlohmann::json> read = Platform::ReadJsonObject(file, error);
    if (!read) return std::nullopt;
    MenuLayout layout;
    try {
        // The member's own default is the fallback, here and below, so a file may leave out any
        // key it does not want to change.
        layout.columnWidth = read->value("columnWidth", layout.columnWidth);
        // A missing section becomes an empty object and all its defaults stand. A section of
        // another type makes the lookups below throw.
        const nlohmann::json list = read->value("levelList", nlohmann::json::object());
        layout.listTop = list.value("listTop", layout.listTop);
        layout.listBottom = list.value("listBottom", layout.listBottom);
        layout.columnCount = list.value("columnCount", layout.columnCount);
        layout.spacing = ReadPair(list, "spacing", layout.spacing);
        layout.itemSize = ReadPair(list, "itemSize", layout.itemSize);
        layout.paddingTop = list.value("paddingTop", layout.paddingTop);
        layout.paddingBottom = list.value("paddingBottom", layout.paddingBottom);
        layout.paddingLeft = list.value("paddingLeft", layout.paddingLeft);
        layout.paddingRight = list.value("paddingRight", layout.paddingRight);
        layout.languages = read->value("languages", layout.languages);
        // Leaving the key out keeps "en"; an empty list is refused because the settings' language
        // button needs a code to go to.
        if (layout.languages.empty()) throw std::invalid_argument("languages is empty");
        if (layout.columnCount < 1) throw std::invalid_argument("levelList.columnCount is below 1");
        // Spacing is the step from one cell to the next, not the gap between them: items of 172 at
        // a step of 196 leave 24 free. An item larger than the step would overlap its neighbour.
        if (layout.itemSize.x <= 0 || layout.itemSize.y <= 0 || layout.itemSize.x > layout.spacing.x ||
            layout.itemSize.y > layout.spacing.y)
            throw std::invalid_argument("levelList.itemSize must be above 0 and fit in spacing");
        // Both margins are taken from a reference height of 1920. The defaults use 640 + 430 =
        // 1070, leaving 850 for the list's window.
        if (layout.listTop + layout.listBottom >= 1920) throw std::invalid_argument("levelList leaves no room for the list");
        // Shared by all the readers below and looked at once, after the last section.
        std::string problem;
        ConfigReader(*read, "levelList", problem).Number("cornerRadius", layout.listCornerRadius, 0, 200);
        MenuTopBarLayout& top = layout.topBar;
        // Lengths measured from the middle or from one side stop at 540, half the reference width
        // of 1080; full widths may go up to 1080.
        ConfigReader(*read, "topBar", problem)
            .Number("height", top.height, 60, 600)
            .Number("titleX", top.titleX, 0, 540)
            .Point("titleSize", top.titleSize, kMinText, 1080)
            .Number("titleTextSize", top.titleTextSize, kMinText, kMaxText)
            .Number("diamondsX", top.diamondsX, 0, 540)
            .Point("diamondsSize", top.diamondsSize, kMinText, 1080);
        RewardBarLayout& r = layout.rewardBar;
        ConfigReader(*read, "rewardBar", problem)
            .Number("y", r.y, 0, 1920)
            .Point("size", r.size, kMinText, 1080)
            .Number("titleY", r.titleY, 0, 600)
            .Point("titleSize", r.titleSize, kMinText, 1080)
            .Number("titleTextSize", r.titleTextSize, kMinText, kMaxText)
            .Number("trackY", r.trackY, 0, 600)
            .Number("trackInset", r.trackInset, 0, 540)
            .Number("trackHeight", r.trackHeight, 2, 200)
            .Number("cornerRadius", r.cornerRadius, 0, 100);
        ProgressionRowLayout& g = layout.progressionRow;
        ConfigReader(*read, "progressionRow", problem)
            .Number("y", g.y, 0, 1920)
            .Point("size", g.size, kMinText, 1080)
            .Number("buttonX", g.buttonX, 0, 540);
        ConfigReader(*read, "playButton", problem)
            .Number("y", layout.playButton.y, 0, 1920)
            .Number("width", layout.playButton.width, 200, 1080);
        ButtonRowLayout& w = layout.buttonRow;
        ConfigReader(*read, "buttonRow", problem)
            .Number("y", w.y, 0, 1920)
            .Number("height", w.height, 60, 600)
            .Number("inset", w.inset, 0, 540)
            .Number("spacing", w.spacing, 0, 200)
            .Number("slotWidth", w.slotWidth, 48, 1080)
            .Number("buttonSize", w.buttonSize, 48, 400);
        // The limits above look at one value at a time, so how they fit together is checked here.
        // A button of 160 is within 48 to 400 but fails in a row 150 high. This throws at once, so
        // its message is reported in place of a range problem found earlier.
        if (w.buttonSize > w.slotWidth || w.buttonSize > w.height)
            throw std::invalid_argument("buttonRow.buttonSize must fit in its slot (slotWidth and height)");
        ModeRowLayout& m = layout.modeRow;
        ConfigReader(*read, "modeRow", problem)
            .Number("y", m.y, 0, 1920)
            .Number("width", m.width, 200, 1080)
            .Number("gap", m.gap, 0, 200)
            .Number("bestY", m.bestY, 0, 400)
            .Number("bestHeight", m.bestHeight, kMinText, 200)
            .Number("bestTextSize", m.bestTextSize, kMinText, kMaxText);
        HelpPopupLayout& h = layout.helpPopup;
        ConfigReader(*read, "helpPopup", problem)
            .Number("contentHeight", h.contentHeight, 200, 1400)
            .Number("pagesY", h.pagesY, 0, 1400)
            .Number("pagesHeight", h.pagesHeight, 100, 1400)
            .Number("textY", h.textY, 0, 1400)
            .Number("textHeight", h.textHeight, kMinText, 600)
            .Number("textSize", h.textSize, kMinText, kMaxText)
            .Number("lineSpacing", h.lineSpacing, 0.8f, 3)
            .Number("arrowX", h.arrowX, 0, 540)
            .Number("arrowY", h.arrowY, 0, 600)
            .Number("arrowSize", h.arrowSize, 48, 300)
            .Point("pageNumberSize", h.pageNumberSize, kMinText, 1080)
            .Number("pageNumberTextSize", h.pageNumberTextSize, kMinText, kMaxText);
        SettingsPopupLayout& t = layout.settingsPopup;
        ConfigReader(*read, "settingsPopup", problem)
            .Number("rowGap", t.rowGap, 0, 200)
            .Number("versionRoom", t.versionRoom, 0, 400)
            .Number("versionY", t.versionY, 0, 400)
            .Number("versionHeight", t.versionHeight, kMinText, 200)
            .Number("versionTextSize", t.versionTextSize, kMinText, kMaxText);
        // Both x values are offsets from the content's middle and may be negative: by default the
        // diamond is at -130 and the amount at 110.
        DailyPopupLayout& d = layout.dailyPopup;
        ConfigReader(*read, "dailyPopup", problem)
            .Number("contentHeight", d.contentHeight, 100, 1400)
            .Number("diamondX", d.diamondX, -540, 540)
            .Number("diamondSize", d.diamondSize, 16, 600)
            .Number("amountX", d.amountX, -540, 540)
            .Point("amountSize", d.amountSize, kMinText, 1080)
            .Number("amountTextSize", d.amountTextSize, kMinText, kMaxText);
        // A range problem takes the same way out as the checks above, so no partly read layout
        // leaves this function.
        if (!problem.empty()) throw std::invalid_argument(problem);
    } catch (const std::exception& e) {
        // Just the file's name goes in front, not its folder, as in "menu.json: languages is
        // empty".
        error = file.filename().string() + ": " + e.what();
        return std::nullopt;
    }
    return layout;
}

const MenuLayout& MenuLayout::Shipped() {
    // A function-local static: the file is read on the first call and the result, defaults
    // included, is kept for the run. Later edits to the file have no effect until the next start,
    // and a failure is logged once.
    static const MenuLayout shipped = [] {
        std::string error;
        if (auto layout = Load(GameAssets::DefaultFolder() / "config" / "menu.json", error)) return *layout;
        Platform::Log::Error("Configuration: " + error);
        // One bad value drops all of the file's settings, not just its own.
        return MenuLayout{};
    }();
    return shipped;
}

}  // namespace BrickVolley

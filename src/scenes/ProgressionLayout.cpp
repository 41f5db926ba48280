// Reading and checking the mission popup's and the ball shop's layout.
#include "scenes/ProgressionLayout.h"

#include "platform/core/Log.h"
#include "platform/io/JsonFile.h"
#include "scenes/ConfigReader.h"
#include "scenes/GameAssets.h"

namespace BrickVolley {

namespace {
// The smallest text size accepted from the file. BuildRowLook in ProgressionScreens.cpp passes the
// same 28 to SetMinFontSize as a plain number, so a change here has to be repeated there.
constexpr float kMinText = 28;  // nothing on screen smaller
constexpr float kMaxText = 200;

// A row's title, bar and reward must keep some room beside the claim button.
std::string RowProblem(const MissionsLayout& m) {
    // The claim button is centred on the row's height, so a taller one would stick out at the top
    // and the bottom. Equal heights pass; the defaults are 84 in 128.
    if (m.claimSize.y > m.rowHeight) return "missions.claimSize is taller than rowHeight";
    // The word's box is claimSize.x less claimedTextInset wide, by default 170 - 64 = 106. An
    // inset equal to the button's width would already leave 0, hence >= and not >.
    if (m.claimedTextInset >= m.claimSize.x) return "missions.claimedTextInset leaves the claimed mark no room for its word";
    // The empty string means no problem; Load tests for it with empty().
    return {};
}
}  // namespace

// Fills a layout that starts from the header's defaults and gives it back whole or not at all:
// after a problem the partly filled one is dropped.
std::optional<ProgressionLayout> ProgressionLayout::Load(const std::filesystem::path& file, std::string& error) {
    // The reader gets the caller's error string directly, so a failed read returns without adding
    // the file name that value problems get below.
    const std::optional<nlohmann::json> read = Platform::ReadJsonObject(file, error);
    if (!read) return std::nullopt;
    const nlohmann::json& root = *read;
    ProgressionLayout l;
    std::string problem;
    // Each call names a key, the field it fills, and the lowest and highest value accepted:
    // tabHeight has to lie between 48 and 300. badgeOffset is the one field of this section whose
    // range goes below zero, as the badge may sit inside the button's corner or past it. A new
    // field of MissionsLayout needs its own call here, or the file cannot change it.
    ConfigReader(root, "missions", problem)
        .Number("tabHeight", l.missions.tabHeight, 48, 300)
        .Number("tabTextSize", l.missions.tabTextSize, kMinText, kMaxText)
        .Number("tabGap", l.missions.tabGap, 0, 200)
        .Number("outlineWidth", l.missions.outlineWidth, 0, 20)
        .Number("rowHeight", l.missions.rowHeight, 60, 400)
        .Number("rowSpacing", l.missions.rowSpacing, 0, 200)
        .Number("rowCornerRadius", l.missions.rowCornerRadius, 0, 100)
        .Number("completeOutline", l.missions.completeOutline, 0, 20)
        .Number("padding", l.missions.padding, 0, 200)
        .Number("titleY", l.missions.titleY, 0, 200)
        .Number("titleHeight", l.missions.titleHeight, 28, 200)
        .Number("titleTextSize", l.missions.titleTextSize, kMinText, kMaxText)
        .Number("titleGap", l.missions.titleGap, 0, 400)
        .Number("textRoom", l.missions.textRoom, 0, 1000)
        .Number("barInset", l.missions.barInset, 0, 400)
        .Number("barY", l.missions.barY, 0, 200)
        .Number("barHeight", l.missions.barHeight, 2, 100)
        .Number("barCornerRadius", l.missions.barCornerRadius, 0, 50)
        .Number("countGap", l.missions.countGap, 0, 200)
        .Number("countY", l.missions.countY, 0, 200)
        .Point("countSize", l.missions.countSize, 28, 1080)
        .Number("countTextSize", l.missions.countTextSize, kMinText, kMaxText)
        .Number("rewardWidth", l.missions.rewardWidth, 28, 400)
        .Number("rewardHeight", l.missions.rewardHeight, 28, 200)
        .Number("rewardTextSize", l.missions.rewardTextSize, kMinText, kMaxText)
        .Number("rewardClaimGap", l.missions.rewardClaimGap, 0, 200)
        .Number("diamondSize", l.missions.diamondSize, 8, 200)
        .Number("diamondGap", l.missions.diamondGap, 0, 100)
        .Point("claimSize", l.missions.claimSize, 28, 1080)
        .Number("claimInset", l.missions.claimInset, 0, 200)
        .Number("claimTextSize", l.missions.claimTextSize, kMinText, kMaxText)
        .Number("checkX", l.missions.checkX, 0, 200)
        .Number("checkSize", l.missions.checkSize, 8, 200)
        .Number("claimedX", l.missions.claimedX, 0, 200)
        .Number("claimedTextInset", l.missions.claimedTextInset, 0, 400)
        .Number("claimedTextHeight", l.missions.claimedTextHeight, 28, 200)
        .Number("claimedTextSize", l.missions.claimedTextSize, kMinText, kMaxText)
        .Number("menuButtonWidth", l.missions.menuButtonWidth, 100, 1080)
        .Number("badgeOffset", l.missions.badgeOffset, -100, 100)
        .Number("badgeSize", l.missions.badgeSize, 8, 200);
    // Shares the problem string with the missions section. columns is read as a whole number from
    // 1 up because BuildShopPopup divides by it. ballY and nameY may be negative because they are
    // measured from the cell's top with y pointing up; lineY, priceY, priceDiamondY and oldPriceY
    // start at the cell's bottom and so begin at 0.
    ConfigReader(root, "shop", problem)
        .Number("balanceHeight", l.shop.balanceHeight, 28, 300)
        .Number("balanceDiamondX", l.shop.balanceDiamondX, -540, 540)
        .Number("balanceDiamondY", l.shop.balanceDiamondY, -300, 300)
        .Number("balanceDiamondSize", l.shop.balanceDiamondSize, 8, 200)
        .Number("balanceX", l.shop.balanceX, -540, 540)
        .Number("balanceWidth", l.shop.balanceWidth, 28, 1080)
        .Number("balanceTextSize", l.shop.balanceTextSize, kMinText, kMaxText)
        .Point("cellSize", l.shop.cellSize, 28, 1080)
        .Number("cellSpacing", l.shop.cellSpacing, 0, 200)
        .Whole("columns", l.shop.columns, 1, 12)
        .Number("cellCornerRadius", l.shop.cellCornerRadius, 0, 100)
        .Number("currentOutline", l.shop.currentOutline, 0, 20)
        .Number("ballY", l.shop.ballY, -500, 500)
        .Number("ballSize", l.shop.ballSize, 8, 400)
        .Number("nameY", l.shop.nameY, -500, 500)
        .Number("nameHeight", l.shop.nameHeight, 28, 200)
        .Number("nameTextSize", l.shop.nameTextSize, kMinText, kMaxText)
        .Number("textInset", l.shop.textInset, 0, 200)
        .Number("lineY", l.shop.lineY, 0, 200)
        .Number("inUseTextSize", l.shop.inUseTextSize, kMinText, kMaxText)
        .Number("useTextSize", l.shop.useTextSize, kMinText, kMaxText)
        .Number("priceDiamondX", l.shop.priceDiamondX, -200, 200)
        .Number("priceDiamondY", l.shop.priceDiamondY, 0, 200)
        .Number("priceDiamondSize", l.shop.priceDiamondSize, 8, 200)
        .Number("priceX", l.shop.priceX, -200, 200)
        .Number("priceY", l.shop.priceY, 0, 200)
        .Point("priceSize", l.shop.priceSize, 28, 1080)
        .Number("priceTextSize", l.shop.priceTextSize, kMinText, kMaxText)
        .Number("oldPriceY", l.shop.oldPriceY, 0, 300)
        .Point("oldPriceSize", l.shop.oldPriceSize, 28, 1080)
        .Number("oldPriceTextSize", l.shop.oldPriceTextSize, kMinText, kMaxText)
        .Point("strikeSize", l.shop.strikeSize, 1, 1080);
    // Compares fields with each other, so it has to wait until they are read. It is skipped when a
    // problem is already known, which keeps the earlier message.
    if (problem.empty()) problem = RowProblem(l.missions);
    if (!problem.empty()) {
        // Gives a text such as "progression_screens.json: missions.claimSize is taller than
        // rowHeight", with the file's name but not its folder.
        error = file.filename().string() + ": " + problem;
        return std::nullopt;
    }
    return l;
}

// Loads on the first call and hands out the same object from then on, so the screens can keep
// references into it. Edits to the file while the program runs have no effect.
const ProgressionLayout& ProgressionLayout::Shipped() {
    // The work sits in a lambda so that it is part of the static's initialisation, which the
    // language runs once even if several threads arrive together.
    static const ProgressionLayout layout = [] {
        std::string error;
        if (auto loaded = Load(GameAssets::DefaultFolder() / "config" / "progression_screens.json", error)) return *loaded;
        Platform::Log::Error("Configuration: " + error);
        // One bad value costs the whole file: the good values read beside it are given up for the
        // defaults too.
        return ProgressionLayout{};
    }();
    return layout;
}

}  // namespace BrickVolley

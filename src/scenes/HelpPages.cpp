// Reading and checking the help popup's pictures.
#include "scenes/HelpPages.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/io/JsonFile.h"
#include "scenes/ConfigReader.h"
#include "scenes/GameAssets.h"
#include "scenes/UiStyle.h"

namespace BrickVolley {

namespace {
using nlohmann::json;
using Kind = HelpPiece::Kind;

constexpr float kMinText = 28;  // nothing on screen smaller
constexpr float kMaxText = 200;
constexpr float kReach = 1080;  // pieces lie within the reference canvas

// The values "draw" may take. A new kind also needs its case of required keys in ReadPiece and its
// name in the error message there.
const std::pair<const char*, Kind> kKinds[] = {{"block", Kind::Block}, {"icon", Kind::Icon},   {"dots", Kind::Dots},
                                               {"cannon", Kind::Cannon}, {"line", Kind::Line}, {"label", Kind::Label},
                                               {"band", Kind::Band}};

// Names are matched exactly, capitals included, and a shape not listed here is refused.
const std::pair<const char*, ShapeKind> kShapes[] = {
    {"Square", ShapeKind::Square},   {"RoundedBlock", ShapeKind::RoundedBlock}, {"Ball", ShapeKind::Ball},
    {"Dot", ShapeKind::Dot},         {"Ring", ShapeKind::Ring},                 {"Star", ShapeKind::Star},
    {"Diamond", ShapeKind::Diamond}, {"GiftBox", ShapeKind::GiftBox},           {"Cannon", ShapeKind::Cannon},
    {"Pause", ShapeKind::Pause},     {"Play", ShapeKind::Play},                 {"Plus", ShapeKind::Plus},
    {"Minus", ShapeKind::Minus},     {"Close", ShapeKind::Close},               {"Home", ShapeKind::Home},
    {"Back", ShapeKind::Back},       {"Restart", ShapeKind::Restart},           {"Sound", ShapeKind::Sound},
    {"SoundOff", ShapeKind::SoundOff}, {"Music", ShapeKind::Music},             {"Settings", ShapeKind::Settings},
    {"Lock", ShapeKind::Lock},       {"Trophy", ShapeKind::Trophy},             {"Check", ShapeKind::Check},
    {"Lightning", ShapeKind::Lightning}, {"Clock", ShapeKind::Clock},           {"Video", ShapeKind::Video},
    {"Leaderboard", ShapeKind::Leaderboard}, {"Share", ShapeKind::Share},       {"Info", ShapeKind::Info},
    {"MoreGames", ShapeKind::MoreGames}, {"LaserHorizontal", ShapeKind::LaserHorizontal},
    {"LaserVertical", ShapeKind::LaserVertical}, {"LaserCross", ShapeKind::LaserCross}};

// Must list the same names as the table in PieceColour::Of: a name known only here would load
// without error and then be drawn in the fixed colour.
const char* const kPaletteNames[] = {"background", "board", "line", "text", "muted", "primary", "accent", "danger", "panel", "violet", "pink"};

// Returns a pointer into the table itself, valid for the whole run, or null for an unknown name or
// a value that is not a string. The loop binds by reference for that reason; a copy would leave
// the pointer dangling.
template <class T, size_t N>
const T* Named(const std::pair<const char*, T> (&table)[N], const json& value) {
    if (!value.is_string()) return nullptr;
    for (const auto& [name, item] : table) {
        if (value.get<std::string>() == name) return &item;
    }
    return nullptr;
}

// "primary", "#RRGGBB(AA)" or [r, g, b, a] from 0 to 1.
std::string ReadColour(const json& value, PieceColour& out) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        // A palette colour is kept as its name and looked up only in PieceColour::Of, so it
        // follows whichever palette is passed there.
        for (const char* name : kPaletteNames) {
            if (text == name) {
                out.paletteName = text;
                return {};
            }
        }
        // The reader works on a named section, so the single value is wrapped in a throwaway one.
        // Its message is used only as a pass or fail sign; the text returned at the end replaces
        // it.
        std::string problem;
        ConfigReader(json{{"c", {{"colour", value}}}}, "c", problem).Colour("colour", out.fixed);
        if (problem.empty()) return {};
    } else if (value.is_array() && value.size() == 4) {
        float parts[4];
        bool good = true;
        for (size_t i = 0; i < 4; ++i) {
            // Once one part is bad, good stays false and the number is no longer read, which
            // matters because get<float> throws on a text. [0.2, 1, 1, 1] passes, while [255, 0,
            // 0, 1] fails on its first part.
            good = good && value[i].is_number() && value[i].get<float>() >= 0 && value[i].get<float>() <= 1;
            if (good) parts[i] = value[i].get<float>();
        }
        if (good) {
            out.fixed = Platform::Color{parts[0], parts[1], parts[2], parts[3]};
            return {};
        }
    }
    // Reached by every rejected value, whether a malformed text, a list of the wrong length or
    // another type. It is the tail of a sentence: ReadPiece puts the place and ".colour " in
    // front.
    return "is " + value.dump() + ", not a palette name, #RRGGBB or [r, g, b, a] from 0 to 1";
}

// Returns the first problem found, or an empty text when the piece is good. On a problem the piece
// may be partly filled, so the caller must discard it.
std::string ReadPiece(const json& node, const std::string& place, HelpPiece& piece) {
    if (!node.is_object()) return place + " is not an object";
    const Kind* kind = node.contains("draw") ? Named(kKinds, node["draw"]) : nullptr;
    if (!kind) return place + ".draw is missing or not block, icon, dots, cannon, line, label or band";
    piece.kind = *kind;
    // The reader takes a document and a section name, so the piece is wrapped in a document whose
    // only section is its own place, such as "pages[2][0]".
    const json holder{{place, node}};
    std::string problem;
    ConfigReader read(holder, place.c_str(), problem);
    // Only the first missing key is reported, as later ones find problem already set. An icon
    // without a colour gives "pages[0][1].colour is missing".
    const auto need = [&](std::initializer_list<const char*> keys) {
        for (const char* key : keys) {
            if (problem.empty() && !node.contains(key)) problem = place + "." + key + " is missing";
        }
    };
    switch (piece.kind) {
        case Kind::Block: need({"at", "health", "colour"}); break;
        case Kind::Icon: need({"shape", "at", "size", "colour"}); break;
        case Kind::Dots: need({"from", "to", "count", "colour"}); break;
        case Kind::Cannon: need({"at"}); break;
        case Kind::Line: need({"y"}); break;
        case Kind::Label: need({"text", "at", "size", "textSize", "colour"}); break;
        case Kind::Band: need({"name", "y", "height", "colour", "cornerRadius"}); break;
    }
    // From here absent keys are passed over, since need has already asked for the required ones.
    // "from" is stored in the same field as "at", so dots start at piece.at and run to piece.to.
    read.Point("at", piece.at, -kReach, kReach).Point("from", piece.at, -kReach, kReach).Point("to", piece.to, -kReach, kReach);
    // The key "size" has two forms: a width and height for a label's box, a single number for
    // other kinds.
    if (piece.kind == Kind::Label) read.Point("size", piece.box, kMinText, kReach).Number("textSize", piece.textSize, kMinText, kMaxText);
    else read.Number("size", piece.size, 1, kReach);
    read.Whole("health", piece.health, 1, 9999)
        .Whole("count", piece.count, 1, 100)
        .Number("y", piece.y, -kReach, kReach)
        .Number("height", piece.height, 1, kReach)
        .Number("cornerRadius", piece.cornerRadius, 0, 200);
    if (!problem.empty()) return problem;
    if (node.contains("shape")) {
        const ShapeKind* shape = Named(kShapes, node["shape"]);
        if (!shape) return place + ".shape is " + node["shape"].dump() + ", not a sprite's name";
        piece.shape = *shape;
    }
    // Checked on any kind that carries these keys, even where they are not required. The key is
    // turned into a std::string before the comparison, because comparing two char pointers would
    // compare addresses.
    for (const char* key : {"text", "name"}) {
        if (!node.contains(key)) continue;
        if (!node[key].is_string() || node[key].get<std::string>().empty()) return place + "." + key + " is not a text or is empty";
        (std::string(key) == "text" ? piece.text : piece.name) = node[key].get<std::string>();
    }
    // Cannon and line pieces may leave the colour out and then keep the one HelpPiece starts with;
    // need has insisted on it for the other kinds.
    if (node.contains("colour")) {
        if (std::string bad = ReadColour(node["colour"], piece.colour); !bad.empty()) return place + ".colour " + bad;
    }
    return {};
}
}  // namespace

// A colour read as a fixed value never sets paletteName, so it matches no entry and falls through
// to fixed.
Platform::Color PieceColour::Of(const UiPalette& palette) const {
    const std::pair<const char*, const Platform::Color*> colours[] = {
        {"background", &palette.background}, {"board", &palette.board}, {"line", &palette.line},   {"text", &palette.text},
        {"muted", &palette.muted},           {"primary", &palette.primary}, {"accent", &palette.accent}, {"danger", &palette.danger},
        {"panel", &palette.panel},           {"violet", &palette.violet}, {"pink", &palette.pink}};
    for (const auto& [name, colour] : colours) {
        if (paletteName == name) return *colour;
    }
    return fixed;
}

// All or nothing: one bad piece rejects the whole file. Messages found here start with the file
// name, as in "help_pages.json: pages[1][0].at is missing", while a failure to read the file
// passes on the error from ReadJsonObject.
std::optional<HelpPages> HelpPages::Load(const std::filesystem::path& file, int pageCount, std::string& error) {
    const std::optional<json> read = Platform::ReadJsonObject(file, error);
    if (!read) return std::nullopt;
    const std::string fileName = file.filename().string();
    HelpPages result;
    std::string problem;
    HelpPieceSizes& s = result.sizes;
    // One problem text is shared by all steps, and the later ones run only while it is empty. A
    // size left out keeps the value HelpPieceSizes starts with.
    ConfigReader(*read, "pieces", problem)
        .Number("blockSize", s.blockSize, 8, kReach)
        .Number("blockCornerRadius", s.blockCornerRadius, 0, 200)
        .Number("blockTextSize", s.blockTextSize, kMinText, kMaxText)
        .Number("dotSize", s.dotSize, 1, 200)
        .Number("cannonSize", s.cannonSize, 8, kReach)
        .Point("lineSpan", s.lineSpan, 0, 1)
        .Number("lineHeight", s.lineHeight, 1, 100)
        .Number("lineCornerRadius", s.lineCornerRadius, 0, 50)
        .Point("bandSpan", s.bandSpan, 0, 1);
    const auto pages = read->find("pages");
    // The test for a missing key comes first, as the end iterator must not be dereferenced. The
    // count must match exactly: with pageCount 4, a list of 3 or 5 is refused.
    if (problem.empty() && (pages == read->end() || !pages->is_array() || static_cast<int>(pages->size()) != pageCount))
        problem = "pages is not a list of " + std::to_string(pageCount) + " pages";
    // The problem is tested before pages->size() for the same reason: pages may be the end
    // iterator when something has already failed.
    for (size_t i = 0; problem.empty() && i < pages->size(); ++i) {
        const std::string place = "pages[" + std::to_string(i) + "]";
        const json& page = (*pages)[i];
        if (!page.is_array()) {
            problem = place + " is not a list of pieces";
            break;
        }
        // The reference stays valid through the inner loop because result.pages grows only on the
        // next round.
        std::vector<HelpPiece>& pieces = result.pages.emplace_back();
        for (size_t j = 0; problem.empty() && j < page.size(); ++j)
            problem = ReadPiece(page[j], place + "[" + std::to_string(j) + "]", pieces.emplace_back());
    }
    if (!problem.empty()) {
        error = fileName + ": " + problem;
        return std::nullopt;
    }
    return result;
}

// The file is read once, on the first call, and that call's pageCount decides the result. Later
// calls get the same pages whatever count they pass, so callers should agree on it.
const HelpPages& HelpPages::Shipped(int pageCount) {
    static const HelpPages shipped = [pageCount] {
        std::string error;
        if (auto loaded = Load(GameAssets::DefaultFolder() / "config" / "help_pages.json", pageCount, error)) return *loaded;
        Platform::Log::Error("Configuration: " + error);
        // On failure the caller still gets pageCount empty pages, so going through them by index
        // works and the popup merely lacks pictures. The max keeps a negative count from becoming
        // a huge size_t: -1 gives no pages.
        HelpPages none;
        none.pages.resize(static_cast<size_t>(std::max(pageCount, 0)));
        return none;
    }();
    return shipped;
}

}  // namespace BrickVolley

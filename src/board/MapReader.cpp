// The level map text reader.
#include "board/MapReader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

namespace Tolvaris::GameComponents::MapStore {

// Parses a level text in stages: the text is cut into lines, the lines between layer markers are
// gathered into layers, and the two layers are then read row by row in step, types beside healths.
// The first fault found ends the read and comes back as a failed result with its message, and the
// partly filled map is dropped. Lines and rows are views into the caller's text, so that text must
// stay alive until Read returns.
MapReadResult MapReadResult::Success(std::unique_ptr<MapData> mapData) {
    MapReadResult result;
    result._mapData = std::move(mapData);
    return result;
}

MapReadResult MapReadResult::Nothing() { return MapReadResult(); }

MapReadResult MapReadResult::Failure(std::string message) {
    MapReadResult result;
    result._error = std::move(message);
    result._failed = true;
    return result;
}

namespace {

struct Row {
    std::string_view text;  // the row line as written
    int lineNumber = 0;     // 1-based line in the map text, for messages
};

using Layer = std::vector<Row>;

// One row's numbers, or the message of the first piece that is not one.
struct NumberRow {
    std::vector<int32_t> numbers;
    std::string error;
};

// A text that ends in a line break gives a last, empty line: "a\r\nb\r\n" becomes "a", "b" and "".
// A lone "\n" does not split and stays inside its line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(MapReader::kLineBreak, start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + MapReader::kLineBreak.size();
    }
}

// Lines before the first start marker and between layers are ignored. Inside a layer each line
// that is not a marker becomes a row, blank ones too, so a blank line there later counts as a row
// and fails in ParseRow. A marker must be the whole line.
std::vector<Layer> CollectLayers(const std::vector<std::string_view>& lines) {
    std::vector<Layer> layers;
    std::optional<Layer> inProgress;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line == MapReader::kLayerStart) {
            inProgress.emplace();  // an unclosed layer before it is dropped
        } else if (line == MapReader::kLayerEnd) {
            if (inProgress) layers.push_back(std::move(*inProgress));
            inProgress.reset();
        } else if (inProgress) {
            inProgress->push_back(Row{line, static_cast<int>(i) + 1});
        }
    }
    // A layer still open at the end of the text counts, so the last end marker may be left out.
    if (inProgress) layers.push_back(std::move(*inProgress));
    return layers;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view Trim(std::string_view piece) {
    while (!piece.empty() && IsBlank(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && IsBlank(piece.back())) piece.remove_suffix(1);
    return piece;
}

// Quotes the piece untrimmed, so the message shows it exactly as the text has it.
std::string NumberError(std::string_view piece, const Row& row, const char* what) {
    return "Data Format Wrong Because \"" + std::string(piece) + "\" " + what + " (line " +
           std::to_string(row.lineNumber) + ")";
}

// Blanks around the number and a leading sign are accepted; nothing else is.
std::optional<int32_t> ParsePiece(std::string_view piece, const Row& row, std::string& error) {
    std::string_view digits = Trim(piece);
    bool negative = false;
    // Only one sign is taken off: "+-5" leaves "-5" and a lone "-" leaves nothing, and both fail
    // the digit test below.
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        error = NumberError(piece, row, "Is Not A Number");
        return std::nullopt;
    }
    int64_t value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
        // Stopping here keeps the 64-bit value from overflowing on a long run of digits. The limit
        // is one above INT32_MAX so that -2147483648 can still be read; any larger magnitude fails
        // the range check below with either sign.
        if (value > int64_t{INT32_MAX} + 1) break;
    }
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) {
        error = NumberError(piece, row, "Is Out Of The Number Range");
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

// "1,0,25," loses its last character, has two commas left and so three pieces, and gives 1, 0 and
// 25. On failure the numbers read so far stay in the result, so callers must look at error first.
NumberRow ParseRow(const Row& row, int maxColumns) {
    NumberRow parsed;
    // Must come before the closing character is cut off, because size() - 1 would wrap around on
    // an empty row.
    if (row.text.empty()) {
        parsed.error = "Data Format Wrong Because Line " + std::to_string(row.lineNumber) + " Is Empty";
        return parsed;
    }
    const std::string_view body = row.text.substr(0, row.text.size() - 1);  // the closing comma, unread
    // Counting commas first rejects a row that is too wide before any number is parsed or stored.
    const size_t pieces = static_cast<size_t>(std::count(body.begin(), body.end(), ',')) + 1;
    if (pieces > static_cast<size_t>(maxColumns)) {
        parsed.error = "Data Format Wrong Because Line " + std::to_string(row.lineNumber) + " Has " +
                       std::to_string(pieces) + " Numbers, Wider Than " + std::to_string(maxColumns) + " Columns";
        return parsed;
    }
    size_t start = 0;
    while (true) {
        const size_t comma = body.find(',', start);
        const std::string_view piece = body.substr(start, comma == std::string_view::npos ? body.npos : comma - start);
        const std::optional<int32_t> number = ParsePiece(piece, row, parsed.error);
        if (!number) return parsed;
        parsed.numbers.push_back(*number);
        if (comma == std::string_view::npos) return parsed;
        start = comma + 1;
    }
}

}  // namespace

MapReadResult MapReader::Read(std::string_view text, const MapLimits& limits) {
    const std::vector<Layer> layers = CollectLayers(SplitLines(text));
    // Exactly two layers are accepted; a third is an error, not ignored.
    if (layers.size() != 2)
        return MapReadResult::Failure("Data Format Wrong Because Group Data Count = " + std::to_string(layers.size()));

    const Layer& types = layers[0];
    const Layer& healths = layers[1];
    // Equal row counts are what make healths[i] valid for each i in the loop below.
    if (types.size() != healths.size())
        return MapReadResult::Failure("Data Format Wrong Because LineType Count (" + std::to_string(types.size()) +
                                      ") != LineHealthCount (" + std::to_string(healths.size()) + ")");

    if (types.size() > static_cast<size_t>(limits.rows))
        return MapReadResult::Failure("Data Format Wrong Because The Layers Have " + std::to_string(types.size()) +
                                      " Rows, Taller Than " + std::to_string(limits.rows) + " Rows");

    auto mapData = std::make_unique<MapData>();
    const int rowCount = static_cast<int>(types.size());
    for (int i = 0; i < rowCount; ++i) {
        const NumberRow kinds = ParseRow(types[i], limits.columns);
        if (!kinds.error.empty()) return MapReadResult::Failure(kinds.error);
        const NumberRow health = ParseRow(healths[i], limits.columns);
        if (!health.error.empty()) return MapReadResult::Failure(health.error);
        // Keeps health.numbers[x] in range below. A longer health row is accepted and its extra
        // numbers are unused: types "1,2," with healths "5,6,7," ignore the 7.
        if (health.numbers.size() < kinds.numbers.size())
            return MapReadResult::Failure("Data Format Wrong Because Health Line " +
                                          std::to_string(healths[i].lineNumber) + " Has " +
                                          std::to_string(health.numbers.size()) + " Numbers For " +
                                          std::to_string(kinds.numbers.size()) + " Types");
        for (size_t x = 0; x < kinds.numbers.size(); ++x) {
            // Type 0 is an empty cell and makes no block. Its health must still be a valid number,
            // since the whole row was parsed above.
            if (kinds.numbers[x] == 0) continue;
            // The text lists the top row first while block rows count up from the bottom: with
            // three rows, i = 0 gives row 2 and i = 2 gives row 0.
            mapData->blockData.push_back(BlockData{static_cast<int32_t>(x), rowCount - 1 - i, kinds.numbers[x],
                                                   health.numbers[x]});
        }
    }
    return MapReadResult::Success(std::move(mapData));
}

}  // namespace Tolvaris::GameComponents::MapStore

// Reading the game mode records.
#include "scenes/GameModes.h"

#include <nlohmann/json.hpp>

#include "platform/io/JsonFile.h"

namespace BrickVolley {

namespace {
using nlohmann::json;
using Record = GameModes::Record;

// One record's fields by name; the first problem is kept, with the record's place.
class RecordReader {
public:
    // Keeps references to the node and the error text, so both must outlive the reader. The error
    // must start empty, or every read is skipped.
    RecordReader(const json& node, std::string place, std::string& error) : _node(node), _place(std::move(place)), _error(error) {}

    // Like the other readers, writes out only when the value is accepted and returns the reader
    // itself, so calls can be chained without a check after each.
    RecordReader& Text(const char* key, std::string& out, bool mayBeEmpty = false) {
        const json* value = Find(key);
        if (!value) return *this;
        if (!value->is_string() || (!mayBeEmpty && value->get<std::string>().empty()))
            return Fail(Path(key) + (mayBeEmpty ? " is not a text" : " is not a text or is empty"));
        out = value->get<std::string>();
        return *this;
    }
    RecordReader& Whole(const char* key, int& out, int min, int max) {
        const json* value = Find(key);
        if (!value) return *this;
        // Both bounds are allowed. Comparing as 64-bit refuses a value such as 3000000000 before
        // it is narrowed to int, and a number written as 2.0 is refused because it is not stored
        // as an integer.
        if (!value->is_number_integer() || value->get<int64_t>() < min || value->get<int64_t>() > max)
            return Fail(Path(key) + " is " + value->dump() + ", not a whole number from " + std::to_string(min) + " to " +
                        std::to_string(max));
        out = value->get<int>();
        return *this;
    }
    RecordReader& Flag(const char* key, bool& out) {
        const json* value = Find(key);
        if (!value) return *this;
        if (!value->is_boolean()) return Fail(Path(key) + " is not true or false");
        out = value->get<bool>();
        return *this;
    }
    // Compares the text with each allowed name, case included, and collects the names on the way
    // for the error message. A value that is not a string matches none and ends in the same
    // failure.
    template <class E>
    RecordReader& Choice(const char* key, E& out, std::initializer_list<std::pair<const char*, E>> choices) {
        const json* value = Find(key);
        if (!value) return *this;
        std::string names;
        for (const auto& [name, choice] : choices) {
            if (value->is_string() && value->get<std::string>() == name) {
                out = choice;
                return *this;
            }
            // The first name goes in without a separator, giving for example "NextLevel or
            // PlayAgain".
            names += names.empty() ? name : std::string(" or ") + name;
        }
        return Fail(Path(key) + " is " + value->dump() + ", not " + names);
    }
    RecordReader& StartBalls(std::optional<int>& out) {
        const json* value = Find("startBalls");
        if (!value) return *this;
        if (value->is_string() && value->get<std::string>() == "byLevel") {
            // An empty optional stands for "byLevel"; a number in the file fills it.
            out.reset();
            return *this;
        }
        if (!value->is_number_integer() || value->get<int64_t>() < 1 || value->get<int64_t>() > 1000)
            return Fail(Path("startBalls") + " is " + value->dump() + ", not \"byLevel\" or a count from 1 to 1000");
        out = value->get<int>();
        return *this;
    }

private:
    // Every reader fetches its value here. Once an error is set this returns null, which turns the
    // rest of the chain into no-ops.
    const json* Find(const char* key) {
        if (!_error.empty()) return nullptr;
        // Checked first because indexing a const json object with an absent key is undefined in
        // nlohmann::json. The node must be an object, which ReadRecord makes sure of.
        if (!_node.contains(key)) {
            Fail(Path(key) + " is missing");
            return nullptr;
        }
        return &_node[key];
    }
    std::string Path(const char* key) const { return _place + "." + key; }
    // Returns the reader so that a failing read can end with it in a single statement.
    RecordReader& Fail(const std::string& message) {
        if (_error.empty()) _error = message;
        return *this;
    }

    const json& _node;
    std::string _place;
    std::string& _error;
};

// Expects problem to be empty on entry, since an old message would make the reader skip every
// field.
std::optional<Record> ReadRecord(const json& node, const std::string& place, std::string& problem) {
    if (!node.is_object()) {
        problem = place + " is not an object";
        return std::nullopt;
    }
    Record r;
    // Read as a plain int because Whole writes to an int; it becomes the enum only once the whole
    // record has been accepted.
    int mode = 0;
    // Every key below must be present, even the texts that may be empty. With several faults in a
    // record, the order of the calls decides which one is reported.
    RecordReader(node, place, problem)
        .Whole("mode", mode, 0, 1000)
        .Text("name", r.name)
        .Text("scene", r.scene)
        .Text("titleKey", r.titleKey)
        .Text("menuButton", r.menuButton, true)
        .Text("levelTitleKey", r.levelTitleKey, true)
        .Text("winTitleKey", r.winTitleKey)
        .Text("winNextKey", r.winNextKey)
        .Text("loseTitleKey", r.loseTitleKey)
        .Text("loseMessageKey", r.loseMessageKey)
        .Text("hintKey", r.hintKey)
        .Choice("afterWin", r.afterWin, {{"NextLevel", Record::AfterWin::NextLevel}, {"PlayAgain", Record::AfterWin::PlayAgain}})
        .Text("winChecker", r.winChecker)
        .Text("looseChecker", r.looseChecker)
        .Choice("board", r.board,
                {{"LevelMaps", Record::Board::LevelMaps}, {"Ball100Maps", Record::Board::Ball100Maps},
                 {"EndlessRows", Record::Board::EndlessRows}})
        .Text("saveSlot", r.saveSlot, true)
        .Text("levelIndexValue", r.levelIndexValue, true)
        .Whole("revives", r.revives, 0, 100)
        .StartBalls(r.startBalls)
        .Choice("scoreView", r.scoreView, {{"StarBar", Record::ScoreView::StarBar}, {"ScoreAndBest", Record::ScoreView::ScoreAndBest}})
        .Text("bestScoreValue", r.bestScoreValue, true)
        .Flag("dealsBoards", r.dealsBoards)
        .Flag("offersPaidActions", r.offersPaidActions)
        .Flag("offersAddBalls", r.offersAddBalls)
        .Flag("recordsLevelResults", r.recordsLevelResults)
        .Text("startMission", r.startMission);
    // The chain runs to its end even after a failure, so this one test covers all fields and drops
    // a half-filled record.
    if (!problem.empty()) return std::nullopt;
    r.mode = static_cast<GameModes::Mode>(mode);
    return r;
}

// The first record other than the last one that shares its mode, name or scene.
std::string Clash(const std::vector<Record>& records) {
    // The list must not be empty. Load calls this after each record it adds, so every pair gets
    // compared once the whole list is read.
    const Record& last = records.back();
    // Written as i + 1 < size so that the last record is not compared with itself; a single record
    // has nothing to clash with.
    for (size_t i = 0; i + 1 < records.size(); ++i) {
        const Record& r = records[i];
        if (r.mode == last.mode) return "the mode " + std::to_string(static_cast<int>(last.mode));
        if (r.name == last.name) return "the name " + last.name;
        if (r.scene == last.scene) return "the scene " + last.scene;
    }
    // Empty text means no clash; otherwise the result is a phrase that Load puts into its message.
    return {};
}
}  // namespace

// All or nothing: one bad or clashing record refuses the whole file, and error then says why.
std::optional<GameModes> GameModes::Load(const std::filesystem::path& file, std::string& error) {
    const std::optional<json> read = Platform::ReadJsonObject(file, error);
    if (!read) return std::nullopt;
    const std::string fileName = file.filename().string();
    const auto modes = read->find("modes");
    // The end test comes first because the iterator may be dereferenced only when the key exists.
    // An empty list is refused too.
    if (modes == read->end() || !modes->is_array() || modes->empty()) {
        error = fileName + ": modes is missing or not a list of records";
        return std::nullopt;
    }
    GameModes result;
    for (size_t i = 0; i < modes->size(); ++i) {
        const std::string place = "modes[" + std::to_string(i) + "]";
        std::string problem;
        std::optional<Record> record = ReadRecord((*modes)[i], place, problem);
        if (!record) {
            // Joins the file name to the record's place and field, as in "modes.json:
            // modes[2].revives is missing".
            error = fileName + ": " + problem;
            return std::nullopt;
        }
        // Added before the check because Clash compares the last record with those ahead of it.
        result._records.push_back(std::move(*record));
        if (const std::string clash = Clash(result._records); !clash.empty()) {
            error = fileName + ": " + place + " has " + clash + " of an earlier record";
            return std::nullopt;
        }
    }
    return result;
}

// Load refuses duplicate modes, so the first match is the only one. The pointer leads into this
// object's own list and must not outlive it.
const GameModes::Record* GameModes::Find(Mode mode) const {
    for (const Record& r : _records) {
        if (r.mode == mode) return &r;
    }
    return nullptr;
}

// The match is exact, including case, and names are unique just as modes are.
const GameModes::Record* GameModes::FindByName(const std::string& name) const {
    for (const Record& r : _records) {
        if (r.name == name) return &r;
    }
    return nullptr;
}

std::string GameModes::Names(const char* separator) const {
    std::string names;
    // No separator goes before the first name. The test on names works because Load refuses an
    // empty name, so the text is empty only at the start.
    for (const Record& r : _records) names += (names.empty() ? "" : separator) + r.name;
    return names;
}

}  // namespace BrickVolley

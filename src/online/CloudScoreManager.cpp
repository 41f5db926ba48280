// The three requests of the score protocol and the lenient reading of the board answer.
#include "online/CloudScoreManager.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "online/DownloadManagerHelper.h"
#include "online/protocol/ScoreProtocol.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceIdentifier.h"
#include "platform/net/HttpClient.h"

namespace Harnoth::GameComponents::CloudScoreManager {

using DownloadManager::DownloadManagerHelper;
using nlohmann::json;
using Platform::Log;
namespace P = BrickVolley::ScoreProtocol;

namespace {
// Runs the score protocol as routines: a public call builds a coroutine and hands it to the
// routine host, and the coroutine sends through Send, waits for the operation and then reports
// through a callback. postedScore and playerName are the shared state: a submission or a rename
// writes them after the request has succeeded, while ParseTopScore writes playerName from the
// board answer. The helpers at the top turn loosely typed JSON into bounded integers and text.
// Lenient falls back to 0 for ranks and the player's own scores, whereas a refusal by Strict makes
// ParseTopScore reject the whole answer.
std::string Format(std::string pattern, const std::vector<std::string>& values) {
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string placeholder = "{" + std::to_string(i) + "}";
        for (size_t at = pattern.find(placeholder); at != std::string::npos; at = pattern.find(placeholder, at + values[i].size())) {
            pattern.replace(at, placeholder.size(), values[i]);
        }
    }
    return pattern;
}

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not expanded again. The searched text must not be empty: it would match at every position and
// the loop would not end.
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

// The limits are applied before the cast because converting a double outside the int32_t range is
// undefined behaviour. So 3e9 becomes 2147483647 and -2.9 becomes -2, while NaN and the infinities
// become 0 rather than a limit.
int32_t Clamp32(double value) {
    if (!std::isfinite(value)) return 0;
    value = std::trunc(value);
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// Absent or not a number: 0; a fraction is cut toward zero; numeric text counts as its number.
int32_t Lenient(const json& node, const char* key) {
    if (!node.is_object()) return 0;
    const auto it = node.find(key);
    if (it == node.end()) return 0;
    if (it->is_number()) return Clamp32(it->get<double>());
    if (it->is_string()) {
        try {
            size_t used = 0;
            const std::string text = it->get<std::string>();
            const double value = std::stod(text, &used);
            // stod stops quietly at the first character it cannot use, so the whole text must have
            // been consumed: "12.7" gives 12, but "12abc" uses 2 of 5 characters and gives 0.
            return used == text.size() ? Clamp32(value) : 0;
        } catch (const std::exception&) {
            // stod throws both for text that does not begin with a number and for a value too
            // large for a double.
            return 0;
        }
    }
    return 0;
}

// Text comes back without its JSON quotes; other values keep their JSON form, so a nickname sent
// as 42 reads "42". Absent and null both give empty text.
std::string TextOf(const json& node, const char* key) {
    if (!node.is_object()) return {};
    const auto it = node.find(key);
    if (it == node.end() || it->is_null()) return {};
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// A whole number as a JSON integer or as decimal digits; nothing otherwise.
std::optional<int32_t> Strict(const json& value) {
    // The library holds 5.0 as a floating-point value, so it fails this test and then the string
    // test, and is refused.
    if (value.is_number_integer()) {
        const auto number = value.get<int64_t>();
        // Out of range is refused here, not clamped as in Lenient: 3000000000 gives nothing.
        if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) return std::nullopt;
        return static_cast<int32_t>(number);
    }
    if (!value.is_string()) return std::nullopt;
    std::string text = value.get<std::string>();
    // The sign is taken off before parsing and put back on the result: "-12" is parsed as "12" and
    // returned as -12.
    const bool negative = !text.empty() && text[0] == '-';
    const std::string digits = negative ? text.substr(1) : text;
    const auto parsed = P::ParseScore(digits);
    if (!parsed) return std::nullopt;
    return negative ? -*parsed : *parsed;
}
}  // namespace

std::string CloudScoreManager::DeviceId() const {
    return deviceIdOverride.empty() ? Platform::DeviceIdentifier::Get() : deviceIdOverride;
}

void CloudScoreManager::ReportScore(Packs::DataManager::SavedDataIntObject& scoreSavedData) {
    ReportScore(scoreSavedData.Value());
}

void CloudScoreManager::ReportScore(int score, std::function<void(bool)> onDone) {
    DownloadManagerHelper::Instance()->StartRoutine(IePostScore(score, std::move(onDone)));
}

// The routine takes the name by value, so its frame owns a copy and the caller's string may go
// away while the request is running.
void CloudScoreManager::UpdateName(const std::string& newName, std::function<void(bool)> onDone) {
    DownloadManagerHelper::Instance()->StartRoutine(IeUpdateNickName(newName, std::move(onDone)));
}

void CloudScoreManager::GetTopScore(GotTopScore onGotTopScoreData, Failed onFailed) {
    const std::string deviceId = DeviceId();
    // An answer that cannot be read fails like an unreachable server, so the caller can say so
    // instead of waiting for boards that never come.
    auto parse = [this, onGotTopScoreData, onFailed](const std::string& body) {
        std::string error;
        const auto data = ParseTopScore(body, error);
        if (!data) {
            Log::Error(error);
            if (onFailed) onFailed();
            return;
        }
        if (onGotTopScoreData) onGotTopScoreData(*data);
    };
    // The callback exists twice: the copy inside parse serves an unreadable answer, the one moved
    // here serves a failed request. The routine takes only one of these paths, so the caller hears
    // of a failure once.
    DownloadManagerHelper::Instance()->StartRoutine(IeGetTopScore(deviceId, std::move(parse), std::move(onFailed)));
}

Platform::FrameRoutine CloudScoreManager::IePostScore(int score, std::function<void(bool)> onDone) {
    const int posted = postedScore ? postedScore->Value() : 0;
    Log::Info(Format("IePostScore: {0} | {1}", {std::to_string(posted), std::to_string(score)}));
    // A score that does not beat the confirmed one ends here without a request. With no
    // postedScore the comparison is against 0, so scores of 0 and below are not sent.
    if (posted >= score) {
        if (onDone) onDone(false);
        co_return;
    }
    const std::string nickname = playerName ? playerName->Value() : std::string();
    const std::string deviceId = DeviceId();

    const auto operation = SendForm(urlPost, {{P::kFieldScore, std::to_string(score)},
                                              {P::kFieldGameName, GAME_NAME},
                                              {P::kFieldDeviceId, deviceId},
                                              {P::kFieldNickname, nickname}});
    co_await Platform::WaitFor(operation);
    if (!operation->Result().ok) {
        Log::Info(operation->Result().error);
        if (onDone) onDone(false);
        co_return;
    }
    Log::Info("Score Form upload complete!");
    // The stored value is read again because another submission may have finished during the wait.
    // If 80 and 50 overlap and 80 ends first, max(80, 50) keeps 80.
    if (postedScore) postedScore->SetValue(std::max(postedScore->Value(), score));
    Log::Info(Format("Posted Score: {0} of DeviceID:{1}; Name:{2}", {std::to_string(score), deviceId, nickname}));
    if (onDone) onDone(true);
}

Platform::FrameRoutine CloudScoreManager::IeUpdateNickName(std::string newName, std::function<void(bool)> onDone) {
    const auto operation =
        SendForm(urlUpdateName, {{P::kFieldGameName, GAME_NAME}, {P::kFieldDeviceId, DeviceId()}, {P::kFieldNewNickname, newName}});
    co_await Platform::WaitFor(operation);
    if (!operation->Result().ok) {
        Log::Info(operation->Result().error);
        if (onDone) onDone(false);
        co_return;
    }
    Log::Info("Name Form upload complete!");
    // Stored only after success, so a failed rename leaves the old nickname in place; it comes
    // before onDone so that the callback already sees the new one.
    if (playerName) playerName->SetValue(newName);
    Log::Info("Updated Name: " + newName);
    if (onDone) onDone(true);
}

// The device identifier goes in last, so a "{0}" inside it stays as it is.
std::string CloudScoreManager::TopScoreUrl(const std::string& deviceId) const {
    return ReplaceAll(ReplaceAll(urlGetTop, "{0}", GAME_NAME), "{1}", deviceId);
}

// Both limits are set here, replacing whatever the request carried, so a new kind of request
// should also go through this method.
std::shared_ptr<Platform::HttpOperation> CloudScoreManager::Send(Platform::HttpRequest request) const {
    request.timeoutSeconds = timeOut;
    request.maxBodyBytes = maxBodyBytes;
    return Platform::HttpClient::Send(std::move(request));
}

std::shared_ptr<Platform::HttpOperation> CloudScoreManager::SendForm(const std::string& url, Form form) const {
    Platform::HttpRequest request;
    request.method = Platform::HttpRequest::Method::PostForm;
    request.url = url;
    request.form = std::move(form);
    return Send(std::move(request));
}

Platform::FrameRoutine CloudScoreManager::IeGetTopScore(std::string deviceId, GotJson onGotJson, Failed onFailed) {
    Platform::HttpRequest request;
    request.url = TopScoreUrl(deviceId);
    const auto operation = Send(std::move(request));
    co_await Platform::WaitFor(operation);
    // A reference into the operation, valid because the routine's frame holds the shared pointer
    // until it ends.
    const Platform::HttpResult& result = operation->Result();
    if (!result.ok) {
        if (onFailed) onFailed();
        Log::Info(result.error);
        co_return;
    }
    if (onGotJson) onGotJson(result.body);
}

std::optional<TopScoreDataType> CloudScoreManager::ParseTopScore(const std::string& body, std::string& error) {
    Log::Info("DownloadManagerHelper: $" + body);
    // With exceptions switched off, malformed text yields a discarded value, which must be tested
    // before any other use.
    const json root = json::parse(body, nullptr, false);
    if (root.is_discarded()) {
        error = "The leaderboard answer is not JSON";
        return std::nullopt;
    }
    // Without a data object this is null, and the readers below then give zeros, empty text and
    // empty boards, so the answer still counts as read.
    const json data = root.is_object() && root.contains(P::kKeyData) ? root[P::kKeyData] : json();
    // This happens before the boards are checked, so an entry rejected further down does not undo
    // the new name.
    if (playerName) playerName->SetValue(TextOf(data, P::kKeyNickname));
    const std::string name = playerName ? playerName->Value() : TextOf(data, P::kKeyNickname);
    const int32_t posted = postedScore ? postedScore->Value() : 0;

    std::vector<TopScoreData> spans;
    for (size_t s = 0; s < P::kSpanCount; ++s) {
        const P::SpanKeys& keys = P::KeysOf(static_cast<P::Span>(s));
        TopScoreData span;
        // The all-time rank comes under its own key when the server sends one; otherwise the
        // all-time score key is read, as older servers expect.
        const bool allTime = static_cast<P::Span>(s) == P::Span::AllTime;
        const char* rankKey = allTime && !(data.is_object() && data.contains(keys.userRank)) ? keys.userScore : keys.userRank;
        const int32_t userScore = Lenient(data, keys.userScore);
        // A positive server score wins even when it is lower than the local one: with 120 posted
        // locally, a server score of 90 shows 90, and 0 or a missing score shows 120.
        span.userScore = {Lenient(data, rankKey), userScore > 0 ? userScore : posted, name};
        const json board = data.is_object() && data.contains(keys.board) ? data[keys.board] : json();
        // A missing board, or one that is not an array, leaves this span's list empty; it is not
        // an error.
        if (board.is_array()) {
            for (const json& entry : board) {
                // An entry without a usable score fails the whole answer, while a missing rank or
                // nickname below merely becomes 0 or empty text.
                const auto score = entry.is_object() && entry.contains(keys.entryScore) ? Strict(entry[keys.entryScore]) : std::nullopt;
                if (!score) {
                    error = std::string("A leaderboard entry of ") + keys.board + " has no whole score under " + keys.entryScore;
                    return std::nullopt;
                }
                span.topScores.push_back({Lenient(entry, P::kKeyRank), *score, TextOf(entry, P::kKeyNickname)});
            }
        }
        spans.push_back(std::move(span));
    }
    // Relies on kSpanCount being at least four and on the Span values following the order of the
    // constructor's parameters.
    return TopScoreDataType(std::move(spans[0]), std::move(spans[1]), std::move(spans[2]), std::move(spans[3]));
}

}  // namespace Harnoth::GameComponents::CloudScoreManager

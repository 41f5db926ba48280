// The game's client of the score server: submits a best score, changes the nickname, fetches
// the four boards. Requests run as routines on the routine host and never block a frame.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/SavedDataObjects.h"
#include "online/TopScoreData.h"
#include "platform/core/Asset.h"
#include "platform/core/FrameRoutine.h"
#include "platform/net/HttpClient.h"

namespace Harnoth::GameComponents::CloudScoreManager {

class CloudScoreManager : public Platform::Asset {
public:
    using GotTopScore = std::function<void(const TopScoreDataType&)>;
    using Failed = std::function<void()>;
    using GotJson = std::function<void(const std::string&)>;

    std::string DeviceId() const;

    void ReportScore(Packs::DataManager::SavedDataIntObject& scoreSavedData);
    // onDone (optional) learns whether the server took a new best score.
    void ReportScore(int score, std::function<void(bool)> onDone = {});
    // onDone (optional) learns whether the server took the name.
    void UpdateName(const std::string& newName, std::function<void(bool)> onDone = {});
    // Callbacks run on the main thread, at most once each; unset ones are skipped.
    void GetTopScore(GotTopScore onGotTopScoreData, Failed onFailed);

    Platform::FrameRoutine IePostScore(int score, std::function<void(bool)> onDone = {});
    Platform::FrameRoutine IeGetTopScore(std::string deviceId, GotJson onGotJson, Failed onFailed);
    Platform::FrameRoutine IeUpdateNickName(std::string newName, std::function<void(bool)> onDone = {});

    // The answer's boards; nothing (the reason in error) for a body that is not JSON or an entry
    // whose span score is not an integer. Overwrites playerName with the server's nickname first.
    std::optional<TopScoreDataType> ParseTopScore(const std::string& body, std::string& error);
    // urlGetTop with every "{0}" replaced by GAME_NAME, then every "{1}" by the device identifier.
    std::string TopScoreUrl(const std::string& deviceId) const;

    Packs::DataManager::SavedDataIntObject* postedScore = nullptr;    // best score the server confirmed
    Packs::DataManager::SavedDataStringObject* playerName = nullptr;  // nickname as the server holds it
    std::string GAME_NAME;                                            // the game on the score server
    std::string urlPost;                                              // score submission
    std::string urlUpdateName;                                        // nickname change
    std::string urlGetTop;                                            // board fetch, with {0} and {1}
    int timeOut = 10;                                                 // seconds, every request
    size_t maxBodyBytes = 1 << 20;                                    // larger answers are failures
    std::string deviceIdOverride;                                     // tests: a second player

private:
    using Form = std::vector<std::pair<std::string, std::string>>;

    // With this manager's time-out and answer limit.
    std::shared_ptr<Platform::HttpOperation> Send(Platform::HttpRequest request) const;
    std::shared_ptr<Platform::HttpOperation> SendForm(const std::string& url, Form form) const;
};

}  // namespace Harnoth::GameComponents::CloudScoreManager

// The leaderboard popup: four boards (today, week, month, all time) chosen by tabs, the player's
// own line under the list, and the nickname line where the player renames themself. The boards
// held are shown at once and fetched again at each opening; a board that could not be fetched
// again stays on screen under an offline notice with the time it was fetched.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "online/CloudScoreManager.h"
#include "online/TopPlayerItem.h"
#include "platform/core/Event.h"
#include "platform/core/Transform.h"
#include "platform/device/LocalDateTime.h"
#include "platform/widgets/Text.h"
#include "ui/Popup.h"
#include "ui/ToastEvent.h"

namespace Harnoth::GameComponents::LeaderBoard {

// The popup's own words, from the texts of the current language.
struct LeaderBoardTexts {
    std::string offline;           // the boards could not be fetched
    std::string offlineSince;      // over boards from before: "{0}" is when they were fetched
    std::string loading;           // a fetch is under way
    std::string nicknameEmpty;     // the refusals of a nickname, by their reason
    std::string nicknameTooLong;
    std::string nicknameBadCharacters;
    std::string nicknameSent;      // the server took the new nickname
    std::string nicknameFailed;    // the server could not be reached
};

class PopupLeaderBoard : public Packs::Popup::Popup {
public:
    enum class ScoreTimeSpan : int32_t { Today = 0, Week = 1, Month = 2, AllTime = 3 };

    // Hides the own line, then the base opening, which shows the board held (with the own line)
    // through the tabs; the boards are then fetched again.
    void Open() override;
    using Popup::Close;
    void TriggerClose();
    void showToast(const std::string& message);

    void UpdateViewToday() { UpdateView(ScoreTimeSpan::Today); }
    void UpdateViewWeek() { UpdateView(ScoreTimeSpan::Week); }
    void UpdateViewThisMonth() { UpdateView(ScoreTimeSpan::Month); }
    void UpdateViewAllTime() { UpdateView(ScoreTimeSpan::AllTime); }
    // Fetches first when nothing is held; nothing on screen changes until the data arrives.
    void UpdateView(ScoreTimeSpan timeSpan);
    // On success the boards held are replaced and callBack runs; on failure the boards held stay,
    // under the offline notice, or the list says it cannot be reached when none are held.
    void DownloadData(std::function<void()> callBack);
    // Null while nothing is held; a value outside the enumeration throws std::invalid_argument.
    const CloudScoreManager::TopScoreData* GetTopScore(ScoreTimeSpan timeSpan) const;
    void ClearChilds();
    // While shown, fetches the boards again and shows the one on screen anew (after the player's
    // own score or name changed on the server); the boards held stay until the answer comes.
    void Refresh();

    // Checks the nickname rules; a refusal is a toast with the reason and sends nothing. After the
    // server took it, the boards are fetched again so that every line shows the new name.
    void ChangeNickname(const std::string& typed);

    CloudScoreManager::CloudScoreManager* cloudScoreManager = nullptr;  // the score client
    Packs::ToastView::ToastEvent* toastEvent = nullptr;                  // toasts
    Platform::BoundEvent<> actionClose;                                  // after a close was asked
    Platform::ObjectPtr<Platform::SceneObject> gridRoot;                 // parent of the rows
    Platform::ObjectPtr<TopPlayerItem> _playerItemUi;                    // the row template
    Platform::ObjectPtr<Platform::Text> txtMyNo;
    Platform::ObjectPtr<Platform::Text> txtMyPlayerName;
    Platform::ObjectPtr<Platform::Text> txtMyScore;
    Platform::ObjectPtr<Platform::SceneObject> myScoreView;  // the panel of the own line
    Platform::ObjectPtr<Platform::Text> statusText;          // offline or loading; empty when the boards show
    Platform::ObjectPtr<Platform::Text> offlineNotice;       // says the boards shown are from before, and when
    Platform::ObjectPtr<Platform::SceneObject> offlineNoticeView;  // shown only then; the notice's own object unless set
    LeaderBoardTexts texts;
    std::optional<CloudScoreManager::TopScoreDataType> DownloadedData;  // kept for the popup's life

private:
    void SetStatus(const std::string& text);
    void ShowOfflineNotice(bool show);
    // When the boards held were fetched: the time of day, with the date before it on another day.
    std::string FetchedWhen() const;

    Platform::LocalDateTime _fetchedAt;  // when DownloadedData came

    ScoreTimeSpan _shownSpan = ScoreTimeSpan::Today;  // the board last asked for
};

}  // namespace Harnoth::GameComponents::LeaderBoard

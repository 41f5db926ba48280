// Showing the boards, fetching them once, and the nickname change.
#include "online/PopupLeaderBoard.h"

#include <stdexcept>

#include "online/protocol/ScoreProtocol.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/core/SceneObject.h"
#include "ui/TextFormat.h"

namespace Harnoth::GameComponents::LeaderBoard {

using Platform::Log;

namespace {
// Draws the held boards and keeps them fresh. UpdateView draws one span from DownloadedData; with
// nothing held it first starts DownloadData, which stores the answer and then calls back into
// UpdateView. Refresh fetches behind a board already on screen, and ChangeNickname ends in Refresh
// once the server took the name. Answers arrive later, so callbacks hold an ObjectPtr and check it
// before touching the popup.
std::string ReplaceFirst(std::string text, const std::string& what, const std::string& with) {
    // A text without the placeholder comes back unchanged, so a translation lacking "{0}" still
    // shows, only without the time.
    if (const size_t at = text.find(what); at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}
}  // namespace

void PopupLeaderBoard::Open() {
    // Hidden first: the opening already shows a board held, with its own line.
    if (auto* view = myScoreView.Get()) view->SetActive(false);
    Popup::Open();
    // With nothing held, the first UpdateView does the fetching itself, so no second request is
    // started here.
    if (DownloadedData) Refresh();
}

void PopupLeaderBoard::TriggerClose() {
    Close();
    actionClose.Invoke();
}

void PopupLeaderBoard::showToast(const std::string& message) {
    if (toastEvent) toastEvent->InvokeEventShowToast(message);
}

void PopupLeaderBoard::SetStatus(const std::string& text) {
    if (auto* label = statusText.Get()) {
        label->SetContent(text);
        // Hides the label's whole object on an empty text, so SetStatus({}) is how the line is
        // taken away.
        label->Owner().SetActive(!text.empty());
    }
}

void PopupLeaderBoard::UpdateView(ScoreTimeSpan timeSpan) {
    _shownSpan = timeSpan;
    if (!DownloadedData) {
        SetStatus(texts.loading);
        // The second pass does not fetch again, because DownloadData fills DownloadedData before
        // it runs this callback. The plain this is valid there, since DownloadData first checks
        // that the popup still exists.
        DownloadData([this, timeSpan] { UpdateView(timeSpan); });
        return;
    }
    SetStatus({});
    // Not null here: DownloadedData was checked above.
    const CloudScoreManager::TopScoreData* data = GetTopScore(timeSpan);
    // Takes out every child of the grid, so the row template has to live somewhere else.
    ClearChilds();
    TopPlayerItem* rowTemplate = _playerItemUi.Get();
    Platform::SceneObject* grid = gridRoot.Get();
    for (const CloudScoreManager::ScoreData& line : data->topScores) {
        // Leaves the loop, not the method: without a template or grid the player's own line is
        // still filled in below.
        if (!rowTemplate || !grid) break;
        Platform::SceneObject* made = Platform::Instantiate(rowTemplate->Owner(), grid);
        if (!made) break;
        made->GetTransform().SetLocalPosition({0, 0, 0});
        made->GetTransform().SetLocalScale({1, 1, 1});
        if (auto* row = made->GetComponent<TopPlayerItem>()) row->Setup(line.rank, line.name, line.score);
    }
    if (auto* label = txtMyNo.Get()) label->SetContent(Packs::FormatGrouped(data->userScore.rank));
    if (auto* label = txtMyScore.Get()) label->SetContent(Packs::FormatGrouped(data->userScore.score));
    if (auto* label = txtMyPlayerName.Get()) label->SetContent(data->userScore.name);
    // A player without a score in this span has 0 and gets no own line, although its labels were
    // just written.
    if (auto* view = myScoreView.Get()) view->SetActive(data->userScore.score > 0);
}

void PopupLeaderBoard::ShowOfflineNotice(bool show) {
    auto* notice = offlineNotice.Get();
    if (!notice) return;
    if (show) notice->SetContent(ReplaceFirst(texts.offlineSince, "{0}", FetchedWhen()));
    Platform::SceneObject* view = offlineNoticeView.Get();
    (view ? *view : notice->Owner()).SetActive(show);
}

std::string PopupLeaderBoard::FetchedWhen() const {
    const std::string stamp = _fetchedAt.ToString();  // "yyyy-MM-dd HH:mm:ss"
    // Compares calendar days, not hours: boards fetched at 23:50 and looked at by 00:10 already
    // carry their date.
    const bool today = Platform::LocalDateTime::Now().Midnight() == _fetchedAt.Midnight();
    // From "2024-03-05 14:07:09" this takes "14:07" today and "2024-03-05 14:07" on another day;
    // the seconds are dropped in both.
    return today ? stamp.substr(11, 5) : stamp.substr(0, 16);
}

void PopupLeaderBoard::DownloadData(std::function<void()> callBack) {
    if (!cloudScoreManager) return;
    Platform::ObjectPtr<PopupLeaderBoard> self(this);
    cloudScoreManager->GetTopScore(
        [self, callBack](const CloudScoreManager::TopScoreDataType& data) {
            // The request outlives a popup that is destroyed meanwhile.
            PopupLeaderBoard* popup = self.Get();
            if (!popup) return;
            // Stored before callBack runs, because UpdateView looks at DownloadedData to decide
            // between drawing and fetching.
            popup->DownloadedData = data;
            popup->_fetchedAt = Platform::LocalDateTime::Now();
            popup->ShowOfflineNotice(false);
            if (callBack) callBack();
        },
        [self] {
            // No server is an everyday condition; an answer that does not read was logged as an error.
            Log::Warning("Failed To Download Top Score!");
            PopupLeaderBoard* popup = self.Get();
            if (!popup) return;
            // callBack does not run on a failure, so rows already on screen are left as they are.
            if (popup->DownloadedData) popup->ShowOfflineNotice(true);
            else popup->SetStatus(popup->texts.offline);
        });
}

// The pointer leads into DownloadedData, so use it at once and do not keep it past the next fetch.
const CloudScoreManager::TopScoreData* PopupLeaderBoard::GetTopScore(ScoreTimeSpan timeSpan) const {
    if (!DownloadedData) return nullptr;
    switch (timeSpan) {
    case ScoreTimeSpan::Today: return &DownloadedData->today;
    case ScoreTimeSpan::Week: return &DownloadedData->week;
    case ScoreTimeSpan::Month: return &DownloadedData->month;
    case ScoreTimeSpan::AllTime: return &DownloadedData->allTime;
    }
    throw std::invalid_argument("timeSpan");
}

void PopupLeaderBoard::ClearChilds() {
    Platform::SceneObject* grid = gridRoot.Get();
    if (!grid) return;
    Platform::SceneObject& root = *grid;
    // Goes from the last child to the first, so a child that leaves the list at once does not
    // shift those still to come.
    for (size_t i = root.ChildCount(); i-- > 0;) root.Child(i).Destroy();
}

void PopupLeaderBoard::ChangeNickname(const std::string& typed) {
    using BrickVolley::ScoreProtocol::NicknameRefusal;
    NicknameRefusal refusal = NicknameRefusal::Empty;
    // Yields the name with the spaces around it removed, and that form is sent: " Ann " goes out
    // as "Ann".
    const auto nickname = BrickVolley::ScoreProtocol::NormalizeNickname(typed, nullptr, &refusal);
    if (!nickname) {
        switch (refusal) {
            case NicknameRefusal::Empty: showToast(texts.nicknameEmpty); break;
            case NicknameRefusal::TooLong: showToast(texts.nicknameTooLong); break;
            case NicknameRefusal::BadCharacters: showToast(texts.nicknameBadCharacters); break;
        }
        return;
    }
    if (!cloudScoreManager) return;
    Platform::ObjectPtr<PopupLeaderBoard> self(this);
    cloudScoreManager->UpdateName(*nickname, [self](bool sent) {
        PopupLeaderBoard* popup = self.Get();
        if (!popup) return;
        popup->showToast(sent ? popup->texts.nicknameSent : popup->texts.nicknameFailed);
        // The toast appears even if the popup was closed meanwhile; Refresh then returns without
        // fetching.
        if (sent) popup->Refresh();
    });
}

void PopupLeaderBoard::Refresh() {
    if (!Showing()) return;
    if (!DownloadedData) {
        UpdateView(_shownSpan);
        return;
    }
    Platform::ObjectPtr<PopupLeaderBoard> self(this);
    DownloadData([self] {
        // Showing is asked again because the popup may have closed during the fetch; the new
        // boards are held anyway. _shownSpan is read now, not at the request, so a tab chosen
        // meanwhile is the one redrawn.
        if (PopupLeaderBoard* popup = self.Get(); popup && popup->Showing()) popup->UpdateView(popup->_shownSpan);
    });
}

}  // namespace Harnoth::GameComponents::LeaderBoard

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

void PopupLeaderBoard::Open() {
    Popup::Open();
    if (auto* view = myScoreView.Get()) view->SetActive(false);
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
        label->Owner().SetActive(!text.empty());
    }
}

void PopupLeaderBoard::UpdateView(ScoreTimeSpan timeSpan) {
    _shownSpan = timeSpan;
    if (!DownloadedData) {
        SetStatus(texts.loading);
        DownloadData([this, timeSpan] { UpdateView(timeSpan); });
        return;
    }
    SetStatus({});
    const CloudScoreManager::TopScoreData* data = GetTopScore(timeSpan);
    ClearChilds();
    TopPlayerItem* rowTemplate = _playerItemUi.Get();
    Platform::SceneObject* grid = gridRoot.Get();
    for (const CloudScoreManager::ScoreData& line : data->topScores) {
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
    if (auto* view = myScoreView.Get()) view->SetActive(data->userScore.score > 0);
}

void PopupLeaderBoard::DownloadData(std::function<void()> callBack) {
    if (!cloudScoreManager) return;
    Platform::ObjectPtr<PopupLeaderBoard> self(this);
    cloudScoreManager->GetTopScore(
        [self, callBack](const CloudScoreManager::TopScoreDataType& data) {
            // The request outlives a popup that is destroyed meanwhile.
            PopupLeaderBoard* popup = self.Get();
            if (!popup) return;
            popup->DownloadedData = data;
            if (callBack) callBack();
        },
        [self] {
            // No server is an everyday condition; an answer that does not read was logged as an error.
            Log::Warning("Failed To Download Top Score!");
            if (PopupLeaderBoard* popup = self.Get()) popup->SetStatus(popup->texts.offline);
        });
}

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
    for (size_t i = root.ChildCount(); i-- > 0;) root.Child(i).Destroy();
}

void PopupLeaderBoard::ChangeNickname(const std::string& typed) {
    std::string reason;
    const auto nickname = BrickVolley::ScoreProtocol::NormalizeNickname(typed, &reason);
    if (!nickname) {
        showToast(texts.nicknameRefused + " " + reason);
        return;
    }
    if (!cloudScoreManager) return;
    Platform::ObjectPtr<PopupLeaderBoard> self(this);
    cloudScoreManager->UpdateName(*nickname, [self](bool sent) {
        PopupLeaderBoard* popup = self.Get();
        if (!popup) return;
        popup->showToast(sent ? popup->texts.nicknameSent : popup->texts.nicknameFailed);
        if (sent) popup->Refresh();
    });
}

void PopupLeaderBoard::Refresh() {
    DownloadedData.reset();
    if (Showing()) UpdateView(_shownSpan);
}

}  // namespace Harnoth::GameComponents::LeaderBoard

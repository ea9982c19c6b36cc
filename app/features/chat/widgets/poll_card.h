#pragma once
// Polls in chat: the card under a poll message (its option rows, counts and bars, the footer
// with "See votes" and "Close poll"), the voters sheet, the close confirmation and the
// start-poll sheet.
#include "quillmere_api_client/model/message_dto.h"
#include "quillmere_api_client/model/poll_dto.h"

#include <QWidget>

#include <QCoro/QCoroTask>

namespace qm {

class ChatController;

class PollCard : public QWidget
{
    Q_OBJECT
public:
    PollCard(ChatController* controller, qm::api::MessageDto message, QWidget* parent = nullptr);

private:
    void rebuild();

    ChatController* _c;
    qm::api::MessageDto _message;
    QWidget* _body = nullptr;
};

// "Poll · Anonymous · Choose any" and the like.
QString pollHeadLine(bool anonymous, bool multipleChoice);
// The footer's text of a loaded poll (or the loading hint when none).
QString pollFooterText(const std::optional<qm::api::PollDto>& full, const std::optional<QDateTime>& closesAt,
                       bool closed);

[[nodiscard]] QCoro::Task<> showStartPollSheet(ChatController* controller);
[[nodiscard]] QCoro::Task<> showVoters(qm::api::PollDto poll);

} // namespace qm

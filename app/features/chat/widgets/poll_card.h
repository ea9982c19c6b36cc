#pragma once
// Polls in chat: the card under a poll message (its option rows, counts and bars, the footer
// with "See votes" and "Close poll"), the voters sheet, the close confirmation and the
// start-poll sheet.
#include "quillmere_api_client/model/message_dto.h"
#include "quillmere_api_client/model/poll_dto.h"

#include <QWidget>

#include <functional>
#include <optional>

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

// One option of a poll's card: its mark (a box for multiple choice, a radio button for one), its
// label and, when a count is given, the count with a bar behind the row over count ÷ total of its
// width. A tap runs its action while it is enabled.
class PollOptionRow : public QWidget
{
    Q_OBJECT
public:
    PollOptionRow(QString label, bool chosen, bool multiple, std::optional<qint64> count, qint64 total,
                  bool enabled, std::function<void()> onTap, QWidget* parent = nullptr);
    QString label() const { return _label; }
    bool chosen() const { return _chosen; }
    // None while the results are hidden: no count and no bar.
    std::optional<qint64> count() const { return _count; }
    // The share of the row's width under its bar (0: no bar).
    double barShare() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QString _label;
    bool _chosen;
    bool _multiple;
    std::optional<qint64> _count;
    qint64 _total;
    std::function<void()> _onTap;
};

// "Poll · Anonymous · Choose any" and the like.
QString pollHeadLine(bool anonymous, bool multipleChoice);
// The footer's text of a loaded poll (or the loading hint when none).
QString pollFooterText(const std::optional<qm::api::PollDto>& full, const std::optional<QDateTime>& closesAt,
                       bool closed);

[[nodiscard]] QCoro::Task<> showStartPollSheet(ChatController* controller);
[[nodiscard]] QCoro::Task<> showVoters(qm::api::PollDto poll);

} // namespace qm

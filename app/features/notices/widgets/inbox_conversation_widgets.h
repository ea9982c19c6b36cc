#pragma once
// The pieces every conversation screen places below its own header:
//   InboxConversationHeading  a rule on each side of a short text;
//   InboxConversationList     the conversation itself, as a long list: a head row (the screen's
//                             header, spinner, error, "Show earlier", the empty text) and one
//                             InboxBubble per message, built only in sight;
//   InboxBubble               one message: own messages right on the primary colour, others left
//                             on the card colour with a thin border; at most 80 % of the width;
//   InboxComposer             the field (1 to 5 lines, Enter is a new line, Ctrl+Enter sends, at
//                             most 2000 characters) and the send button.
// They follow the conversation's observables; server texts are plain text, bodies selectable.
#include "quillmere_api_client/model/inbox_about_dto.h"
#include "quillmere_api_client/model/inbox_message_dto.h"

#include "app/core/screen/layout.h"
#include "platform/state/rx.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace qm {

class QMTextArea;

class InboxConversation;
class NoticeLabel;
class QMButton;
class QMLongList;

class InboxConversationHeading : public QWidget
{
    Q_OBJECT
public:
    explicit InboxConversationHeading(const QString& text, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const;

private:
    NoticeLabel* _label;
};

class InboxBubble : public QWidget
{
    Q_OBJECT
public:
    explicit InboxBubble(bool teamView, QWidget* parent = nullptr);
    void show(const qm::api::InboxMessageDto& message);
    bool mine() const { return _mine; }
    // The width the bubble takes without wrapping a line (a word-wrapped label's size hint is a
    // costly guess, so it is worked out from the text), remembered until what it shows changes.
    int naturalWidth() const;

    // The sender line: "You" or the author ("Someone" without one), then " · " and the time.
    static QString senderLine(const qm::api::InboxMessageDto& message, const QString& timeLabel);
    // The member's wording of an about-reference.
    static QString memberSentence(const qm::api::InboxAboutDto& about);
    // The state box of an about-reference, for the service team; empty without a state.
    static QString statePill(const qm::api::InboxAboutDto& about);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void applyColours();
    bool _teamView;
    bool _mine = false;
    std::optional<bool> _colouredFor; // the side the styles were made for
    mutable int _naturalWidth = -1;
    NoticeLabel* _about;
    QWidget* _stateBox;
    NoticeLabel* _state;
    NoticeLabel* _body;
    NoticeLabel* _sender;
};

// The conversation as a long list (rows built only in sight): its first row is the head — the
// screen's own header (added to header()) and the conversation's state: a spinner while the first
// load runs with nothing shown, the error, "Show earlier" (or its spinner), the empty text — then
// one bubble per message. The list opens at the newest message and follows new ones while it shows
// the end; older messages coming in leave the messages in sight where they were, even while the
// head is at the top. Each change of the messages hands the model only what changed: messages
// added after or before the held ones are inserted, anything else replaces the rows, keeping the
// widgets and heights of rows equal to before.
class InboxConversationList : public QWidget
{
    Q_OBJECT
public:
    static const QString headId;

    InboxConversationList(std::shared_ptr<InboxConversation> conversation, const QString& emptyText,
                          bool teamView = false, Space gap = Space::m, QWidget* parent = nullptr);
    // Where a screen puts its own header, above the conversation.
    QVBoxLayout* header() const { return _header; }
    QMLongList* list() const { return _list; }
    // The head row's widget (the header and the conversation's state).
    QWidget* head() const { return _head; }
    // While `shown` answers false the conversation's state (spinner, error, "Show earlier", the
    // empty text) stays hidden; it follows the observables `shown` reads.
    void setStateShown(std::function<bool()> shown);

private:
    void show(const std::vector<qm::api::InboxMessageDto>& messages);
    void headChanged();

    std::shared_ptr<InboxConversation> _conversation;
    QMLongList* _list;
    QWidget* _head;
    QVBoxLayout* _header;
    // Shared with the head's bindings, which may outlive this widget's members while it goes.
    std::shared_ptr<Rx<bool>> _stateShown = std::make_shared<Rx<bool>>(true);
    quint64 _headRevision = 0;
    bool _headChangePending = false;
};

class InboxComposer : public QWidget
{
    Q_OBJECT
public:
    InboxComposer(std::shared_ptr<InboxConversation> conversation, const QString& hint,
                  std::optional<QString> note, const QString& fieldKey, const QString& sendKey,
                  QWidget* parent = nullptr);
    // The kit's multi-line field: Enter starts a new line, Ctrl+Enter sends; one line growing to
    // five; at most 2000 UTF-16 code units (what is typed or pasted past them is cut).
    QMTextArea* field() const { return _field; }
    void setHint(const QString& hint);
    void setNote(std::optional<QString> note);

private:
    void send();
    std::shared_ptr<InboxConversation> _conversation;
    QMTextArea* _field;
    QMButton* _send;
    NoticeLabel* _note;
};

} // namespace qm

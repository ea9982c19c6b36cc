#pragma once
// The pieces every conversation screen places below its own header:
//   InboxConversationHeading  a rule on each side of a short text;
//   InboxConversationPart     the conversation itself (spinner, error, "Show earlier", the empty
//                             text, one InboxBubble per message);
//   InboxBubble               one message: own messages right on the primary colour, others left
//                             on the card colour with a thin border; at most 80 % of the width;
//   InboxComposer             the field (1 to 5 lines, Enter is a new line, Ctrl+Enter sends, at
//                             most 2000 characters) and the send button.
// They follow the conversation's observables; server texts are plain text, bodies selectable.
#include "quillmere_api_client/model/inbox_about_dto.h"
#include "quillmere_api_client/model/inbox_message_dto.h"

#include <QPlainTextEdit>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace qm {

class InboxConversation;
class KeyedSection;
class NoticeLabel;
class QMButton;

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
    InboxBubble(const qm::api::InboxMessageDto& message, bool teamView, QWidget* parent = nullptr);
    void show(const qm::api::InboxMessageDto& message);
    bool mine() const { return _mine; }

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
    NoticeLabel* _about;
    QWidget* _stateBox;
    NoticeLabel* _state;
    NoticeLabel* _body;
    NoticeLabel* _sender;
};

// One row of the conversation: the bubble at its side, at most 80 % of the row's width.
class InboxBubbleRow : public QWidget
{
    Q_OBJECT
public:
    InboxBubbleRow(const qm::api::InboxMessageDto& message, bool teamView, QWidget* parent = nullptr);
    InboxBubble* bubble() const { return _bubble; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    int bubbleWidthFor(int width) const;
    InboxBubble* _bubble;
};

class InboxConversationPart : public QWidget
{
    Q_OBJECT
public:
    InboxConversationPart(std::shared_ptr<InboxConversation> conversation, const QString& emptyText,
                          bool teamView = false, QWidget* parent = nullptr);
    KeyedSection* bubbles() const { return _bubbles; }

private:
    std::shared_ptr<InboxConversation> _conversation;
    KeyedSection* _bubbles;
};

// The message field: Enter starts a new line, Ctrl+Enter asks to send; grows from one line to
// five; holds at most 2000 UTF-16 code units.
class InboxComposerField : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit InboxComposerField(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void sendRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void clip();
    void fit();
    bool _clipping = false;
};

class InboxComposer : public QWidget
{
    Q_OBJECT
public:
    InboxComposer(std::shared_ptr<InboxConversation> conversation, const QString& hint,
                  std::optional<QString> note, const QString& fieldKey, const QString& sendKey,
                  QWidget* parent = nullptr);
    InboxComposerField* field() const { return _field; }
    void setHint(const QString& hint);
    void setNote(std::optional<QString> note);

private:
    void send();
    std::shared_ptr<InboxConversation> _conversation;
    InboxComposerField* _field;
    QMButton* _send;
    NoticeLabel* _note;
};

} // namespace qm

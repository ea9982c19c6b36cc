#include "app/features/chat/widgets/poll_card.h"

#include "app/core/common/time_labels.h"
#include "app/core/screen/bind.h"
#include "app/core/widgets/confirm_dialog.h"
#include "app/features/chat/controllers/chat_controller.h"
#include "app/features/chat/poll_draft.h"
#include "app/features/chat/widgets/chat_parts.h"
#include "platform/state/async.h"
#include "platform/state/overlays.h"
#include "theme/theme_host.h"
#include "widgets/qm_bottom_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_dropdown.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"
#include "widgets/qm_overlay_scaffold.h"
#include "widgets/qm_switch.h"
#include "widgets/qm_text_field.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

Q_LOGGING_CATEGORY(lcChatPolls, "qm.chat.polls", QtWarningMsg)

namespace {

bool pollFlag(const std::optional<bool>& b) { return b.value_or(false); }

} // namespace

PollOptionRow::PollOptionRow(QString label, bool chosen, bool multiple, std::optional<qint64> count, qint64 total,
                             bool enabled, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent),
      _label(std::move(label)),
      _chosen(chosen),
      _multiple(multiple),
      _count(count),
      _total(total),
      _onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("pollOption"));
    setEnabled(enabled);
    setFixedHeight(36);
    setAccessibleName(_count ? _label + QStringLiteral(", ") + QString::number(*_count) : _label);
    if (enabled) setCursor(Qt::PointingHandCursor);
    connect(&ThemeHost::instance(), &ThemeHost::themeChanged, this, qOverload<>(&QWidget::update));
}

double PollOptionRow::barShare() const
{
    if (!_count || _total <= 0) return 0.0;
    return std::clamp(double(*_count) / double(_total), 0.0, 1.0);
}

void PollOptionRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppTheme& t = activeTheme();
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(clip, t.colorScheme.surface);
    p.setClipPath(clip);
    if (barShare() > 0) {
        QColor bar = t.colorScheme.primary;
        bar.setAlphaF(_chosen ? 0.22 : 0.12);
        p.fillRect(QRectF(0, 0, width() * barShare(), height()), bar);
    }
    const QColor mark = _chosen ? chatcolors::accent(t) : chatcolors::secondary(t);
    const QRectF box(10, (height() - 18) / 2.0, 18, 18);
    if (_multiple) {
        paintIcon(p, _chosen ? QMIconKind::checkBox : QMIconKind::checkBoxOutline, box, mark);
    } else {
        paintIcon(p, _chosen ? QMIconKind::radioFilled : QMIconKind::radioEmpty, box, mark);
    }
    p.setPen(t.colorScheme.onSurface);
    p.setFont(t.textTheme.bodyMedium.font(ThemeHost::instance().textScale()));
    const QRectF text(36, 0, width() - 36 - 48, height());
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
               fontMetrics().elidedText(_label, Qt::ElideRight, int(text.width())));
    if (_count) {
        QFont f = t.textTheme.labelLarge.withTabularFigures().font(ThemeHost::instance().textScale());
        p.setFont(f);
        p.drawText(QRectF(width() - 44, 0, 36, height()), Qt::AlignVCenter | Qt::AlignRight,
                   QString::number(*_count));
    }
}

void PollOptionRow::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && isEnabled() && _onTap) _onTap();
}

namespace {

QCoro::Task<> confirmClose(ChatController* controller, QString messageId)
{
    QPointer<ChatController> guard(controller);
    auto ask = showConfirmDialog(ConfirmDialogRequest{
        QStringLiteral("Close this poll?"),
                       QStringLiteral("Nobody can vote after it closes, and everyone can see the result."),
                                      QStringLiteral("Cancel"), QStringLiteral("Close poll")});
    const auto sure = co_await std::move(ask);
    if (sure && *sure && guard) guard->launch(guard->closePoll(messageId));
}

} // namespace

QString pollHeadLine(bool anonymous, bool multipleChoice)
{
    return QStringLiteral("Poll · ") +
                          (anonymous ? QStringLiteral("Anonymous") : QStringLiteral("Names shown")) +
                           QStringLiteral(" · ") + (multipleChoice ? QStringLiteral("Choose any")
                                                                   : QStringLiteral("Choose one"));
}

QString pollFooterText(const std::optional<qm::api::PollDto>& full, const std::optional<QDateTime>& closesAt,
                       bool closed)
{
    if (!full) return QStringLiteral("Tap an option to load the poll");
    QStringList parts;
    parts << QString::number(full->votersCount.value_or(0)) +
                 QStringLiteral(" of ") + QString::number(full->electorateSize.value_or(0)) +
                                QStringLiteral(" have voted");
    if (closed) {
        parts << QStringLiteral("Closed");
    } else if (closesAt) {
        parts << QStringLiteral("Closes ") + TimeLabels::pattern(*closesAt, QStringLiteral("EEE d MMM, HH:mm"));
    }
    if (!closed && !pollFlag(full->resultsVisible)) parts << QStringLiteral("Vote to see the result");
    return parts.join(QStringLiteral(" · "));
}

PollCard::PollCard(ChatController* controller, qm::api::MessageDto message, QWidget* parent)
    : QWidget(parent), _c(controller), _message(std::move(message))
{
    setObjectName(QStringLiteral("pollCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    _body = new QWidget;
    column->addWidget(_body);
    if (_message.id) {
        const QString id = *_message.id;
        QPointer<ChatController> c(controller);
        QTimer::singleShot(0, this, [c, id] {
            if (c) c->launch(c->loadPoll(id));
        });
    }
    // Drawn again whenever the controller's polls change; the binding ends with the card.
    autorun(this, [this] {
        _c->polls.value();
        rebuild();
    });
}

void PollCard::rebuild()
{
    // Every widget of the last drawing goes, also those in nested rows (the footer's).
    for (QWidget* old : _body->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        old->hide();
        old->deleteLater();
    }
    delete _body->layout();
    auto* column = new QVBoxLayout(_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    std::optional<qm::api::PollDto> full;
    if (_message.id) {
        const auto& polls = _c->polls.peek();
        if (auto found = polls.find(*_message.id); found != polls.end()) full = found->second;
    }
    const auto& summary = _message.poll;
    const bool multiple =
        full && full->multipleChoice ? *full->multipleChoice : (summary && pollFlag(summary->multipleChoice));
    const bool anonymous =
        full && full->anonymous ? *full->anonymous : (summary && pollFlag(summary->anonymous));
    const bool closed = full && full->status == qm::api::PollDtoStatusEnum::CLOSED;
    const bool results = full && pollFlag(full->resultsVisible);
    const auto chosen = full ? full->myOptionIds.value_or(std::vector<QString>{}) : std::vector<QString>{};
    const qint64 total = full ? full->votersCount.value_or(0) : 0;

    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    head->addWidget(
        new ChatIconView(ChatIcon::poll, 16, [](const AppTheme& t) { return chatcolors::accent(t); }));
    auto* headText = new QMLabel(pollHeadLine(anonymous, multiple), [](const AppTheme& t) {
        return t.textTheme.labelMedium.withColor(chatcolors::accent(t));
    });
    headText->setObjectName(QStringLiteral("pollHead"));
    head->addWidget(headText);
    head->addStretch();
    column->addLayout(head);
    const QString question = _message.body && !_message.body->isEmpty() ? *_message.body
                             : full && full->question                   ? *full->question
                                                                        : QString();
    auto* q = new QMLabel(question, [](const AppTheme& t) { return t.textTheme.titleSmall; });
    q->setTextFormat(Qt::PlainText);
    q->setWordWrap(true);
    column->addWidget(q);
    QPointer<ChatController> c(_c);
    const std::optional<QString> messageId = _message.id;
    if (full && full->options) {
        for (const auto& option : *full->options) {
            const bool isChosen =
                option.id && std::find(chosen.begin(), chosen.end(), *option.id) != chosen.end();
            const bool enabled = pollFlag(full->canVote) && messageId && option.id;
            const QString optionId = option.id.value_or(QString());
            column->addWidget(new PollOptionRow(option.label.value_or(QString()), isChosen, multiple,
                                            results ? option.votes : std::nullopt, total, enabled,
                                            [c, messageId, optionId] {
                                                if (c) c->launch(c->toggleOption(*messageId, optionId));
                                            }));
        }
    } else if (summary && summary->options) {
        for (const auto& option : *summary->options)
            column->addWidget(new PollOptionRow(option.label.value_or(QString()), false, multiple, std::nullopt,
                                            0, bool(messageId), [c, messageId] {
                                                if (c) c->launch(c->loadPoll(*messageId, true));
                                            }));
    }
    const std::optional<QDateTime> closesAt =
        full && full->closesAt         ? std::optional(full->closesAt->toQDateTime())
        : summary && summary->closesAt ? std::optional(summary->closesAt->toQDateTime())
                                       : std::nullopt;
    auto* footer = new QHBoxLayout;
    footer->setSpacing(8);
    auto* footerText = chatSmallLabel(pollFooterText(full, closesAt, closed));
    footerText->setObjectName(QStringLiteral("pollFooter"));
    footer->addWidget(footerText, 1);
    if (full && results && !anonymous && total >= 1) {
        const qm::api::PollDto shown = *full;
        auto* votes = new QMButton(
            QStringLiteral("See votes"),
                [shown] { detach(showVoters(shown), lcChatPolls(), QStringLiteral("show a poll's voters")); },
                QMButtonVariant::text);
        votes->setObjectName(QStringLiteral("pollSeeVotes"));
        votes->setCompact(true);
        footer->addWidget(votes);
    }
    if (full && pollFlag(full->canClose) && messageId) {
        const QString id = *messageId;
        auto* close = new QMButton(
            QStringLiteral("Close poll"),
                           [c, id] {
                               if (c)
                                   detach(confirmClose(c.data(), id), lcChatPolls(),
                                          QStringLiteral("close a poll"));
                           },
                           QMButtonVariant::text);
        close->setObjectName(QStringLiteral("pollClose"));
        close->setCompact(true);
        footer->addWidget(close);
    }
    column->addLayout(footer);
    updateGeometry();
}

QCoro::Task<> showVoters(qm::api::PollDto poll)
{
    auto sheet = showBottomSheet<bool>([poll](OverlayResult<bool>) -> QWidget* {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("pollVotersSheet"));
        auto* column = new QVBoxLayout(content);
        column->setSpacing(4);
        auto* title = new QMLabel(poll.question.value_or(QStringLiteral("Poll")), [](const AppTheme& t) {
            return t.textTheme.titleMedium;
        });
        title->setWordWrap(true);
        column->addWidget(title);
        for (const auto& option : poll.options.value_or(std::vector<qm::api::PollOptionDto>{})) {
            const qint64 votes = option.votes.value_or(0);
            column->addWidget(new QMLabel(
                option.label.value_or(QString()) +
                QStringLiteral(" · ") + (votes == 1
                              ? QStringLiteral("1 vote") : QString::number(votes) + QStringLiteral(" votes")),
                              [](const AppTheme& t) { return t.textTheme.labelLarge; }));
            QStringList names;
            for (const auto& voter : option.voters.value_or(std::vector<qm::api::ChatMemberDto>{}))
                names << voter.name.value_or(QStringLiteral("Someone"));
            QLabel* line = names.isEmpty()
                ? chatSmallLabel(QStringLiteral("Nobody yet"))
                : new QMLabel(names.join(QStringLiteral(", ")),
                                         [](const AppTheme& t) { return t.textTheme.bodyMedium; });
            line->setWordWrap(true);
            line->setTextFormat(Qt::PlainText);
            column->addWidget(line);
            column->addSpacing(12);
        }
        column->addStretch();
        return new QMSheetBody(content, true);
    });
    co_await std::move(sheet);
}

// ---- the start-poll sheet

namespace {

class StartPollSheet : public QWidget
{
public:
    StartPollSheet(ChatController* controller, OverlayResult<bool> done)
        : _c(controller), _done(done), _clientId(ChatController::newPollId())
    {
        setObjectName(QStringLiteral("startPollSheet"));
        auto* form = new QWidget;
        auto* column = new QVBoxLayout(form);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        if (!controller->oversight.peek())
            column->addWidget(chatSmallLabel(
                QStringLiteral("Tutors can't see this poll unless the question starts with @tutor.")));
        _question =
            new QMTextField(QStringLiteral("Question"), QStringLiteral("Which day for the revision class?"));
        _question->setObjectName(QStringLiteral("poll-question"));
        _question->lineEdit()->setMaxLength(300);
        column->addWidget(_question);
        _options = new QVBoxLayout;
        _options->setSpacing(4);
        column->addLayout(_options);
        _add = new QMButton(
            QStringLiteral("Add an option"),
                           [this] {
                               _texts.push_back(QString());
                               rebuildOptions();
                           },
                           QMButtonVariant::text);
        _add->setIconKind(QMIconKind::add);
        _add->setObjectName(QStringLiteral("pollAddOption"));
        column->addWidget(_add, 0, Qt::AlignLeft);
        _multiple = new QMSwitch(QStringLiteral("Let people choose more than one"));
        _multiple->setObjectName(QStringLiteral("pollMultiple"));
        column->addWidget(_multiple);
        _anonymous = new QMSwitch(QStringLiteral("Anonymous"));
        _anonymous->setObjectName(QStringLiteral("pollAnonymous"));
        column->addWidget(_anonymous);
        _anonymousNote = chatSmallLabel(QString());
        column->addWidget(_anonymousNote);
        connect(_anonymous, &QAbstractButton::toggled, this, [this] { noteAnonymous(); });
        noteAnonymous();
        _closes = new QMDropdown(QStringLiteral("Closes"));
        _closes->setObjectName(QStringLiteral("pollCloses"));
        for (const auto& choice : pollClosingChoices())
            _closes->addItem(choice.label);
        auto* closesRow = new QHBoxLayout;
        closesRow->addWidget(
            new QMLabel(QStringLiteral("Closes"), [](const AppTheme& t) { return t.textTheme.labelLarge; }));
        closesRow->addWidget(_closes, 1);
        column->addLayout(closesRow);
        column->addWidget(chatSmallLabel(QStringLiteral(
            "Results show to each person once they have voted, so early votes do not steer later ones.")));
        _problem = new QMLabel(QString(), [](const AppTheme& t) {
            return t.textTheme.bodySmall.withColor(chatcolors::failureRed);
        });
        _problem->setObjectName(QStringLiteral("pollProblem"));
        _problem->setWordWrap(true);
        _problem->hide();
        column->addWidget(_problem);
        _send = new QMButton(QStringLiteral("Send poll"), [this] { submit(); });
        _send->setObjectName(QStringLiteral("pollSend"));
        _send->setFullWidth(true);
        // The title stays on top and Send poll at the foot in any window; only the form scrolls.
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(new QMOverlayScaffold(QStringLiteral("Start a poll"), form, _send));
        _texts = {QString(), QString()};
        rebuildOptions();
    }

private:
    void noteAnonymous()
    {
        _anonymousNote->setText(
            _anonymous->isChecked()
            ? QStringLiteral("Nobody can see who chose what — not you, and not the tutors.")
            : QStringLiteral("Everyone can see who chose what once they have voted."));
    }
    void rebuildOptions()
    {
        QLayoutItem* item;
        while ((item = _options->takeAt(0))) {
            if (QWidget* gone = item->widget()) {
                gone->hide();
                gone->deleteLater();
            }
            if (item->layout()) {
                QLayoutItem* inner;
                while ((inner = item->layout()->takeAt(0))) {
                    if (inner->widget()) inner->widget()->deleteLater();
                    delete inner;
                }
            }
            delete item;
        }
        for (int i = 0; i < int(_texts.size()); ++i) {
            auto* row = new QHBoxLayout;
            auto* field = new QMTextField(QStringLiteral("Option ") + QString::number(i + 1));
            field->setObjectName(QStringLiteral("poll-option-") + QString::number(i));
            field->lineEdit()->setMaxLength(100);
            field->setText(_texts[std::size_t(i)]);
            connect(field->lineEdit(), &QLineEdit::textChanged, this,
                    [this, i](const QString& text) { _texts[std::size_t(i)] = text; });
            row->addWidget(field, 1);
            if (_texts.size() > 2) {
                auto* remove = new QMButton(
                    QString(),
                    [this, i] {
                        _texts.erase(_texts.begin() + i);
                        QTimer::singleShot(0, this, [this] { rebuildOptions(); });
                    },
                    QMButtonVariant::text);
                remove->setIconKind(QMIconKind::close);
                remove->setToolTip(QStringLiteral("Remove option ") + QString::number(i + 1));
                remove->setObjectName(QStringLiteral("pollRemoveOption"));
                row->addWidget(remove);
            }
            _options->addLayout(row);
        }
        _add->setVisible(_texts.size() < 10);
    }
    void submit()
    {
        if (_sending) return;
        const auto problem = pollDraftProblem(_question->text(), _texts);
        if (problem) {
            showProblem(*problem);
            return;
        }
        ChatEngine::NewPoll poll;
        poll.question = _question->text();
        for (const auto& t : _texts)
            if (!t.trimmed().isEmpty()) poll.options.push_back(t.trimmed());
        poll.multipleChoice = _multiple->isChecked();
        poll.anonymous = _anonymous->isChecked();
        const auto& choice = pollClosingChoices()[std::size_t(std::max(0, _closes->currentIndex()))];
        if (choice.duration)
            poll.closesAt = QDateTime::currentDateTime().addSecs(choice.duration->count() * 3600);
        poll.clientMessageId = _clientId; // every try of this sheet is one poll
        _sending = true;
        _send->setBusy(true);
        QPointer<StartPollSheet> self(this);
        run(self, _c, poll);
    }
    static void run(QPointer<StartPollSheet> self, QPointer<ChatController> c, ChatEngine::NewPoll poll)
    {
        if (!c) return;
        auto job = [](Job<std::optional<QString>> inner, QPointer<StartPollSheet> sheet) -> Job<> {
            const std::optional<QString> problem = co_await std::move(inner);
            if (!sheet) co_return;
            sheet->_sending = false;
            sheet->_send->setBusy(false);
            if (!problem) {
                sheet->_done.finish(true);
            } else {
                sheet->showProblem(*problem);
            }
        };
        c->launch(job(c->startPoll(poll), self));
    }
    void showProblem(const QString& text)
    {
        _problem->setText(text);
        _problem->show();
    }

    QPointer<ChatController> _c;
    OverlayResult<bool> _done;
    QString _clientId;
    QMTextField* _question;
    QVBoxLayout* _options;
    QMButton* _add;
    QMSwitch* _multiple;
    QMSwitch* _anonymous;
    QLabel* _anonymousNote;
    QComboBox* _closes;
    QLabel* _problem;
    QMButton* _send;
    std::vector<QString> _texts;
    bool _sending = false;
};

} // namespace

QCoro::Task<> showStartPollSheet(ChatController* controller)
{
    QPointer<ChatController> c(controller);
    auto sheet = showBottomSheet<bool>([c](OverlayResult<bool> done) -> QWidget* {
        return new StartPollSheet(c.data(), done);
    });
    co_await std::move(sheet);
}

} // namespace qm

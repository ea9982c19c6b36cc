// The sheets of MessagePersonController: the person search, the requester picker, and the
// message form both lead to.
#include "app/core/common/time_labels.h"
#include "app/core/screen/bind.h"
#include "app/core/shared_ui/message_person_controller.h"
#include "app/core/shared_ui/notice_kit.h"
#include "app/core/widgets/value_words.h"
#include "platform/state/clock.h"
#include "platform/state/overlays.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_text_area.h"
#include "widgets/qm_text_field.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kSheetMaxWidth = 640;
constexpr double kSheetMaxHeight = 0.85;
constexpr int kSheetPadding = 12;

QString shortDate(const qm::api::Instant& at)
{
    return TimeLabels::pattern(at.toQDateTime(), QStringLiteral("d MMM"));
}
QString monthYear(const qm::api::Instant& at)
{
    return TimeLabels::pattern(at.toQDateTime(), QStringLiteral("MMM y"));
}

QWidget* personTile(const qm::api::MessagePersonDto& person, const QString& relation,
                    const std::optional<qm::api::Instant>& relatedAt, bool showDetails,
                    std::function<void()> onTap)
{
    const bool can = MessagePersonController::canBeMessaged(person);
    auto* inner = new QWidget;
    auto* v = new QVBoxLayout(inner);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(px(Space::xxs));
    v->addWidget(noticeText(person.name.value_or(QString()), noticeTitleSmall()));
    if (person.email) v->addWidget(noticeText(*person.email, noticeSmallSecondary()));
    QStringList pieces;
    if (!relation.isEmpty()) pieces << relation;
    if (relatedAt) pieces << shortDate(*relatedAt);
    if (showDetails) {
        for (const QString& role : person.roles.value_or(std::vector<QString>{}))
            pieces << roleWords(role);
        if (person.joinedAt) pieces << QStringLiteral("Joined ") + monthYear(*person.joinedAt);
    }
    if (!pieces.isEmpty())
        v->addWidget(noticeText(pieces.join(QStringLiteral(" · ")), noticeSmallSecondary()));
    if (!can) {
        v->addWidget(noticeText(
            MessagePersonController::cannotReason(person.cannotMessageReason), [](const AppTheme& t) {
                return t.textTheme.bodySmall.withColor(errorTextColor(t.colorScheme.brightness));
            }));
    } else if (person.threadId && person.lastMessageAt) {
        v->addWidget(noticeText(
            showDetails
            ? QStringLiteral("Conversation · ") +
                             TimeLabels::when(person.lastMessageAt->toQDateTime(), Clock::instance().now())
            : QStringLiteral("Last message from Quillmere · ") + shortDate(*person.lastMessageAt),
                             noticeSmallSecondary()));
    }
    auto* card = noticeCard(inner, 12, can ? std::move(onTap) : std::function<void()>());
    card->setObjectName(QStringLiteral("person-") + person.userId.value_or(QString()));
    if (!can) {
        card->setEnabled(false);
        auto* fade = new QGraphicsOpacityEffect(card);
        fade->setOpacity(0.5);
        card->setGraphicsEffect(fade);
    }
    return card;
}

// The message form: who, what it is about, the text, Cancel and Send.
QWidget* messageForm(std::shared_ptr<MessagePersonController> controller, OverlayResult<bool> done)
{
    MessagePersonController* c = controller.get();
    std::weak_ptr<MessagePersonController> weak = controller;
    const qm::api::MessagePersonDto person = c->chosenPerson.peek().value_or(qm::api::MessagePersonDto{});
    const QString first = firstWordOf(person.name, QStringLiteral("They"));
    auto* form = new QWidget;
    auto* v = new QVBoxLayout(form);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(px(Space::s));
    if (person.email) v->addWidget(noticeText(*person.email, noticeSmallSecondary()));
    auto* about = new QMButton(
        QString(),
        [weak] {
            if (auto p = weak.lock()) p->removeAbout();
        },
        QMButtonVariant::secondary);
    about->setCompact(true);
    about->setTrailingIconKind(QMIconKind::close);
    about->setObjectName(QStringLiteral("message-about-tag"));
    bindText(about,
             [c]() -> QString { return QStringLiteral("About: ") + c->aboutChipText().value_or(QString()); });
    bindVisible(about, [c] { return c->aboutChipText().has_value() && c->aboutType() && c->aboutRef(); });
    v->addWidget(about, 0, Qt::AlignLeft);
    if (person.threadId && person.lastMessageAt) {
        auto* last =
            noticeText(QStringLiteral("Last message from Quillmere · ") + shortDate(*person.lastMessageAt),
                                      noticeSmallSecondary());
        auto* open = new QMButton(
            QStringLiteral("Open conversation ›"),
                           [weak, done, person] {
                               done.finish(true);
                               if (auto p = weak.lock()) p->openConversation(person);
                           },
                           QMButtonVariant::text);
        open->setCompact(true);
        open->setObjectName(QStringLiteral("message-open-conversation"));
        v->addWidget(noticeRow({last, open}, 0, Space::s));
    }
    auto* area = new QMTextArea(QStringLiteral("Message"), QStringLiteral("Write to ") + first + QStringLiteral("…"));
    area->setLines(3, 6);
    area->setMaxLength(MessagePersonController::maxMessage, QMTextArea::Limit::cut);
    area->editor()->setObjectName(QStringLiteral("message-field"));
    area->setText(c->messageText.peek());
    QObject::connect(area, &QMTextArea::textChanged, area, [weak](const QString& text) {
        if (auto p = weak.lock()) p->messageText.set(text);
    });
    v->addWidget(area);
    v->addWidget(noticeText(first + QStringLiteral(" sees this as from Quillmere, not from you."),
                                                   noticeSmallSecondary()));
    auto* cancel = new QMButton(
        QStringLiteral("Cancel"), [done] { done.dismiss(); }, QMButtonVariant::text);
    cancel->setObjectName(QStringLiteral("message-cancel"));
    auto* send = new QMButton(QStringLiteral("Send"), {}, QMButtonVariant::primary);
    send->setObjectName(QStringLiteral("message-send"));
    send->setOnPressed([weak, done] {
        auto p = weak.lock();
        if (!p) return;
        auto run = [](std::shared_ptr<MessagePersonController> c, OverlayResult<bool> result) -> Job<> {
            auto post = c->send();
            const bool ok = co_await std::move(post);
            if (ok) result.finish(true);
        };
        p->launch(run(p, done));
    });
    bindEnabled(send, [c] { return c->canSend(); });
    bindProperty(send, &QMButton::setBusy, [c] { return c->sending(); });
    auto* buttons = new QWidget;
    auto* h = new QHBoxLayout(buttons);
    h->setContentsMargins(0, 0, 0, 0);
    h->addStretch(1);
    h->addWidget(cancel);
    h->addWidget(send);
    v->addWidget(buttons);
    QTimer::singleShot(0, area, [area] { area->editor()->setFocus(Qt::OtherFocusReason); });
    return form;
}

class SheetFrame : public QWidget
{
public:
    SheetFrame()
    {
        setObjectName(QStringLiteral("message-sheet"));
        setMaximumWidth(kSheetMaxWidth);
        _back = new QMIconButton(QMIconKind::arrowBack, QString());
        _back->setObjectName(QStringLiteral("message-back"));
        _title = noticeText(QString(), [](const AppTheme& t) { return t.textTheme.titleMedium; });
        _title->setObjectName(QStringLiteral("message-sheet-title"));
        _body = new QWidget;
        _bodyLayout = new QVBoxLayout(_body);
        _bodyLayout->setContentsMargins(0, 0, 0, 0);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(kSheetPadding, kSheetPadding, kSheetPadding, kSheetPadding);
        layout->setSpacing(px(Space::m));
        layout->addWidget(noticeRow({_back, _title}, 1, Space::s));
        layout->addWidget(_body, 1);
    }
    void setContent(const QString& title, std::optional<QString> backTip, std::function<void()> back,
                    QWidget* body)
    {
        _title->setPlainText(title);
        _back->setVisible(backTip.has_value());
        _back->setToolTip(backTip.value_or(QString()));
        _back->setAccessibleName(backTip.value_or(QString()));
        QObject::disconnect(_back, &QAbstractButton::clicked, nullptr, nullptr);
        if (back) QObject::connect(_back, &QAbstractButton::clicked, _back, back);
        while (QLayoutItem* item = _bodyLayout->takeAt(0)) {
            if (QWidget* w = item->widget()) {
                w->hide();
                w->deleteLater();
            }
            delete item;
        }
        _bodyLayout->addWidget(body);
    }
    QSize sizeHint() const override
    {
        QSize hint = QWidget::sizeHint();
        if (parentWidget() && parentWidget()->window())
            hint.setHeight(std::min(hint.height(), int(window()->height() * kSheetMaxHeight)));
        hint.setWidth(kSheetMaxWidth);
        return hint;
    }

private:
    QMIconButton* _back;
    NoticeLabel* _title;
    QWidget* _body;
    QVBoxLayout* _bodyLayout;
};

QScrollArea* sheetScroll(QWidget* content)
{
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    scroll->setMinimumHeight(240);
    // The sheet's surface shows through, in both themes.
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return scroll;
}

QWidget* searchList(std::shared_ptr<MessagePersonController> controller, OverlayResult<bool> done,
                    std::function<void(qm::api::MessagePersonDto)> onExisting)
{
    MessagePersonController* c = controller.get();
    std::weak_ptr<MessagePersonController> weak = controller;
    auto* list = new QWidget;
    auto* v = new QVBoxLayout(list);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(px(Space::s));
    auto* field = new QMTextField(QStringLiteral("Name or email"));
    field->lineEdit()->setObjectName(QStringLiteral("person-search-field"));
    field->setLeadingIcon(QMIconKind::search);
    QObject::connect(field->lineEdit(), &QLineEdit::textChanged, field, [weak](const QString& text) {
        if (auto p = weak.lock()) p->onQueryChanged(text);
    });
    QTimer::singleShot(0, field, [field] { field->lineEdit()->setFocus(Qt::OtherFocusReason); });
    v->addWidget(field);
    auto* hint =
        noticeText(QStringLiteral("Type at least 2 letters of a name or an email."), noticeSecondary());
    hint->setObjectName(QStringLiteral("person-search-hint"));
    bindVisible(hint, [c] { return c->query().size() < 2; });
    auto* error = noticeText(QString(), noticeSecondary());
    error->setObjectName(QStringLiteral("person-search-error"));
    bindText(error, [c]() -> QString { return c->searchError().value_or(QString()); });
    bindVisible(error, [c] { return c->query().size() >= 2 && c->searchError().has_value(); });
    auto* spinner = new QMSpinner(24, 3);
    bindVisible(spinner, [c] {
        return c->query().size() >= 2 && !c->searchError() && c->searching() && c->results().empty();
    });
    auto* nobody = noticeText(QString(), noticeSecondary());
    nobody->setObjectName(QStringLiteral("person-search-nobody"));
    bindText(nobody, [c]() -> QString {
        return QStringLiteral("Nobody matches “") + c->query() + QStringLiteral("”.");
    });
    bindVisible(nobody, [c] {
        return c->query().size() >= 2 && !c->searchError() && !c->searching() && c->results().empty();
    });
    auto* people =
        bindList(c->results,
                 ListRows<qm::api::MessagePersonDto>{
                     .key = [](const qm::api::MessagePersonDto& p) { return p.userId.value_or(QString()); },
                     .create = [weak, done, onExisting](const qm::api::MessagePersonDto& p) -> QWidget* {
                         return personTile(p, QString(), std::nullopt, true, [weak, done, onExisting, p] {
                             auto c = weak.lock();
                             if (!c) return;
                             if (p.threadId) {
                                 done.finish(true);
                                 if (onExisting) onExisting(p);
                             } else {
                                 c->choose(p);
                             }
                         });
                     },
                 });
    people->rowLayout()->setSpacing(px(Space::xs));
    bindVisible(people, [c] { return c->query().size() >= 2 && !c->searchError() && !c->results().empty(); });
    auto* more = new QMButton(
        QStringLiteral("Show more"),
                       [weak] {
                           if (auto p = weak.lock()) p->launch(p->moreResults());
                       },
                       QMButtonVariant::text);
    more->setObjectName(QStringLiteral("person-search-more"));
    bindVisible(more, [c] {
        return c->query().size() >= 2 && !c->searchError() && !c->results().empty() &&
               c->nextPage() < c->pageCount();
    });
    auto* content = new QWidget;
    auto* cv = new QVBoxLayout(content);
    cv->setContentsMargins(0, 0, 0, 0);
    cv->addWidget(hint);
    cv->addWidget(error);
    cv->addWidget(spinner, 0, Qt::AlignHCenter);
    cv->addWidget(nobody);
    cv->addWidget(people);
    cv->addWidget(more, 0, Qt::AlignHCenter);
    cv->addStretch(1);
    v->addWidget(sheetScroll(content), 1);
    return list;
}

QWidget* requesterList(std::shared_ptr<MessagePersonController> controller)
{
    MessagePersonController* c = controller.get();
    std::weak_ptr<MessagePersonController> weak = controller;
    auto* stack = new QStackedWidget;
    stack->addWidget(noticeCentredSpinner(24));
    auto* error = noticeText(QString(), noticeSecondary());
    error->setObjectName(QStringLiteral("message-row-error"));
    bindText(error, [c]() -> QString { return c->rowError().value_or(QString()); });
    stack->addWidget(error);
    auto* content = new QWidget;
    auto* cv = new QVBoxLayout(content);
    cv->setContentsMargins(0, 0, 0, 0);
    cv->setSpacing(px(Space::xs));
    auto* nobody =
        noticeText(QStringLiteral("Nobody can be messaged about this one. The person may have deleted their "
                                             "account, or can’t sign in."),
                                  noticeSecondary());
    nobody->setObjectName(QStringLiteral("message-nobody"));
    bindVisible(nobody, [c] {
        for (const auto& row : c->rowPeople())
            if (row.person && row.person->canMessage.value_or(false)) return false;
        return true;
    });
    auto* rows = bindList(
        [c] {
            std::vector<qm::api::RequestPersonDto> withPerson;
            for (const auto& row : c->rowPeople())
                if (row.person) withPerson.push_back(row);
            return withPerson;
        },
        ListRows<qm::api::RequestPersonDto>{
            .key = [](const qm::api::RequestPersonDto& r) { return r.person->userId.value_or(QString()); },
            .create = [weak](const qm::api::RequestPersonDto& r) -> QWidget* {
                const qm::api::MessagePersonDto person = *r.person;
                return personTile(person, MessagePersonController::relationLabel(r.relation), r.relatedAt,
                                  false, [weak, person] {
                                      if (auto p = weak.lock()) p->choose(person);
                                  });
            },
        });
    rows->rowLayout()->setSpacing(px(Space::xs));
    cv->addWidget(nobody);
    cv->addWidget(rows);
    cv->addStretch(1);
    stack->addWidget(sheetScroll(content));
    bindProperty(stack, &QStackedWidget::setCurrentIndex, [c] {
        if (c->rowLoading()) return 0;
        if (c->rowError()) return 1;
        return 2;
    });
    return stack;
}

// Shows the frame and keeps its content in step with the chosen person.
QWidget* sheet(std::shared_ptr<MessagePersonController> controller, OverlayResult<bool> done, bool requester,
               std::function<void(qm::api::MessagePersonDto)> onExisting)
{
    auto* frame = new SheetFrame;
    MessagePersonController* c = controller.get();
    std::weak_ptr<MessagePersonController> weak = controller;
    QPointer<SheetFrame> guard(frame);
    autorun(frame, [guard, c, weak, done, requester, onExisting] {
        const auto person = c->chosenPerson();
        const bool several = c->rowHasSeveral();
        auto p = weak.lock();
        if (!guard || !p) return;
        auto back = [weak] {
            if (auto x = weak.lock()) x->backToList();
        };
        if (person) {
            const QString title = QStringLiteral("Message ") + person->name.value_or(QString());
            std::optional<QString> tip;
            if (!requester)
                tip = QStringLiteral("Back to the search");
            else if (several)
                tip = QStringLiteral("Back to the list");
            guard->setContent(title, tip, back, messageForm(p, done));
        } else if (requester) {
            guard->setContent(QStringLiteral("Who do you want to message?"), std::nullopt, {},
                                             requesterList(p));
        } else {
            guard->setContent(QStringLiteral("Message a person"), std::nullopt, {},
                                             searchList(p, done, onExisting));
        }
    });
    return frame;
}

} // namespace

QCoro::Task<> openPersonSearch(std::shared_ptr<MessagePersonController> controller,
                               std::function<void(qm::api::MessagePersonDto)> onExisting)
{
    controller->reset();
    // The sheet keeps the overlay's own card (its surface and corners come with its name).
    OverlayOptions options;
    // Made first, then awaited: no lambda inside the co_await expression.
    auto shown = showBottomSheet<bool>(
        [controller, onExisting](OverlayResult<bool> done) -> QWidget* {
            return sheet(controller, done, false, onExisting);
        },
        options);
    co_await std::move(shown);
}

QCoro::Task<> openRequesterPicker(std::shared_ptr<MessagePersonController> controller, QString targetType,
                                  QString targetId)
{
    controller->launch(controller->loadRowPeople(targetType, targetId));
    // The sheet keeps the overlay's own card (its surface and corners come with its name).
    OverlayOptions options;
    auto shown = showBottomSheet<bool>(
        [controller](OverlayResult<bool> done) -> QWidget* { return sheet(controller, done, true, {}); },
        options);
    co_await std::move(shown);
}

} // namespace qm

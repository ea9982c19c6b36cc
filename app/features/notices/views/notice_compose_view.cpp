#include "app/features/notices/views/notice_compose_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/notice_kit.h"
#include "app/features/notices/controllers/notice_compose_controller.h"
#include "app/features/notices/notice_labels.h"
#include "app/features/notices/widgets/inbox_conversation_widgets.h"
#include "platform/state/binding.h"
#include "theme/theme_host.h"
#include "widgets/device_handover.h"
#include "widgets/qm_button.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_progress_bar.h"
#include "widgets/qm_text_area.h"
#include "widgets/qm_text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kComposeCourseIndent = 16;
constexpr int kComposeMinLines = 5;
constexpr int kComposeMaxLines = 12;
constexpr int kComposeFormMaxWidth = 1200;

NoticeLabel* composeSection(const QString& text)
{
    auto* label = noticeText(
        text, [](const AppTheme& t) { return t.textTheme.labelLarge.withColor(noticeSecondaryColour(t)); });
    label->setWordWrap(false);
    return label;
}

QString composeCounter(const QString& text, int most)
{
    return QString::number(text.size()) + QStringLiteral("/") + QString::number(most);
}

// The message input: plain text, at most 2000 UTF-16 units (longer input is cut as typed), 5 to
// 12 lines high, with its counter under it.
QMTextArea* composeMessageArea()
{
    auto* area = new QMTextArea(QStringLiteral("Message"));
    area->setLines(kComposeMinLines, kComposeMaxLines);
    area->setMaxLength(NoticeComposeController::maxBody, QMTextArea::Limit::cut);
    return area;
}

// One class or course to send to: the kit's checkbox row (its name, and where it is below),
// courses set in under their class. The tick follows the controller, which may refuse one.
class ComposeTargetRow : public QWidget
{
public:
    ComposeTargetRow(const qm::api::NoticeTargetDto& target,
                     std::weak_ptr<NoticeComposeController> controller)
        : _controller(std::move(controller))
    {
        _row = new QMCheckRow(NoticeLabels::targetName(target), NoticeLabels::target(target));
        _layout = new QHBoxLayout(this);
        _layout->setSpacing(0);
        _layout->addWidget(_row, 1);
        connect(_row, &QAbstractButton::clicked, this, [this] { toggle(); });
        show(target);
        if (auto c = _controller.lock()) {
            NoticeComposeController* raw = c.get();
            QPointer<QMCheckRow> row(_row);
            autorun(this, [raw, row, this] {
                if (row) row->setChecked(raw->isChosen(_target));
            });
        }
    }
    void show(const qm::api::NoticeTargetDto& target)
    {
        _target = target;
        _row->setObjectName(QStringLiteral("notice-target-") + target.spaceId.value_or(QString()));
        const QString name = NoticeLabels::targetName(target);
        if (_row->text() != name) {
            _row->setText(name);
            _row->setAccessibleName(name);
            _row->titleLabel()->setText(name);
        }
        _row->setSecondary(NoticeLabels::target(target)); // lays the row out again
        const int indent = NoticeLabels::isCourse(target.kind) ? kComposeCourseIndent : 0;
        _layout->setContentsMargins(indent, 0, 0, 0);
        if (auto c = _controller.lock()) _row->setChecked(c->isChosen(target));
    }

private:
    void toggle()
    {
        if (auto c = _controller.lock()) {
            c->toggle(_target);
            _row->setChecked(c->isChosen(_target));
        }
    }
    std::weak_ptr<NoticeComposeController> _controller;
    qm::api::NoticeTargetDto _target;
    QMCheckRow* _row;
    QHBoxLayout* _layout;
};

QWidget* composeColumn(std::initializer_list<QWidget*> widgets, Space spacing)
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(px(spacing));
    for (QWidget* child : widgets)
        if (child) v->addWidget(child);
    return w;
}

QScrollArea* composeScrolled(QWidget* content)
{
    auto* holder = new QWidget;
    auto* v = new QVBoxLayout(holder);
    v->setContentsMargins(px(Space::l), px(Space::l), px(Space::l), px(Space::l));
    v->addWidget(content);
    v->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(holder);
    return scroll;
}

} // namespace

NoticeComposeView::NoticeComposeView(const RouteContext& route, QWidget* parent)
    : NoticeComposeView(findController<NoticeComposeController>(route), parent)
{}

NoticeComposeView::NoticeComposeView(std::shared_ptr<NoticeComposeController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("notice-compose-view"));
    NoticeComposeController* c = _controller.get();
    std::weak_ptr<NoticeComposeController> weak = _controller;
    const bool edit = c->editMode();
    auto* page = new ScreenPage(QStringLiteral("notice-compose"),
                                {.title = edit ? QStringLiteral("Edit notice") : QStringLiteral("New notice"),
                                 .retry =
                                     [weak] {
                                         if (auto p = weak.lock()) p->reload();
                                     },
                                 .names = {.view = QStringLiteral("notice-compose-page")}},
                                this);

    // _Words
    QWidget* templates = nullptr;
    if (!edit) {
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(px(Space::s));
        h->addWidget(composeSection(QStringLiteral("Start from")));
        for (const NoticeTemplate& t : NoticeTemplate::all()) {
            auto* chip = new QMButton(
                t.label,
                [weak, t] {
                    if (auto p = weak.lock()) p->applyTemplate(t);
                },
                QMButtonVariant::secondary);
            chip->setCompact(true);
            chip->setObjectName(QStringLiteral("notice-template-") + t.label);
            h->addWidget(chip);
        }
        h->addStretch(1);
        templates = row;
    }
    auto* title = new QMTextField(QStringLiteral("Title"));
    title->lineEdit()->setObjectName(QStringLiteral("notice-compose-title"));
    title->lineEdit()->setMaxLength(NoticeComposeController::maxTitle);
    bindText(title->lineEdit(), c->titleText);
    connect(title->lineEdit(), &QLineEdit::textEdited, this, [weak](const QString& text) {
        if (auto p = weak.lock()) p->titleText.set(text);
    });
    auto* titleCount = noticeText(QString(), noticeSmallSecondary());
    titleCount->setAlignment(Qt::AlignRight);
    // Inset from the box's edge as the message field's own counter is.
    titleCount->setContentsMargins(0, 0, int(activeTheme().input.paddingH), 0);
    bindText(titleCount,
             [c]() -> QString { return composeCounter(c->titleText(), NoticeComposeController::maxTitle); });
    auto* bodyArea = composeMessageArea();
    QPlainTextEdit* body = bodyArea->editor();
    body->setObjectName(QStringLiteral("notice-compose-body"));
    {
        QPointer<QMTextArea> guard(bodyArea);
        autorun(bodyArea, [c, guard] {
            const QString wanted = c->bodyText();
            if (guard && guard->text() != wanted) guard->setText(wanted);
        });
    }
    connect(bodyArea, &QMTextArea::textChanged, this, [weak](const QString& text) {
        if (auto p = weak.lock()) p->bodyText.set(text);
    });
    // The message field carries its own label, as the title's does.
    _words = composeColumn({templates, title, titleCount, bodyArea}, Space::s);

    // _Places or _EditPlaces
    if (!edit) {
        auto* search =
            new QMTextField(QStringLiteral("Send to"), QStringLiteral("Search class, course or code"));
        search->lineEdit()->setObjectName(QStringLiteral("notice-compose-search"));
        search->setLeadingIcon(QMIconKind::search);
        connect(search->lineEdit(), &QLineEdit::textChanged, this, [weak](const QString& text) {
            if (auto p = weak.lock()) p->onQuery(text);
        });
        auto* bar = new QMProgressBar(std::nullopt, std::nullopt, 3);
        bar->setObjectName(QStringLiteral("notice-compose-searching"));
        bindVisible(bar, c->searching);
        auto* nothing = noticeText(QStringLiteral("Nothing matches."), noticeSecondary());
        nothing->setObjectName(QStringLiteral("notice-compose-nothing"));
        bindVisible(nothing, [c] {
            return c->query().trimmed().size() >= 2 && c->results().empty() && !c->searching();
        });
        auto* rows = bindList(
            c->results,
            ListRows<qm::api::NoticeTargetDto>{
                .key = [](const qm::api::NoticeTargetDto& t) { return t.spaceId.value_or(QString()); },
                .create = [weak](const qm::api::NoticeTargetDto& t) -> QWidget* {
                    return new ComposeTargetRow(t, weak);
                },
                .update =
                    [](QWidget* row, const qm::api::NoticeTargetDto& t) {
                        static_cast<ComposeTargetRow*>(row)->show(t);
                    },
            });
        auto* chosenLabel = composeSection(QStringLiteral("Chosen"));
        bindVisible(chosenLabel, [c] { return !c->chosen().empty(); });
        auto* chips = bindList(
            c->chosen,
            ListRows<qm::api::NoticeTargetDto>{
                .key = [](const qm::api::NoticeTargetDto& t) { return t.spaceId.value_or(QString()); },
                .create = [weak](const qm::api::NoticeTargetDto& t) -> QWidget* {
                    auto* holder = new QWidget;
                    auto* h = new QHBoxLayout(holder);
                    h->setContentsMargins(0, 0, 0, 0);
                    auto* chip = new QMButton(
                        NoticeLabels::chip(t),
                        [weak, t] {
                            if (auto p = weak.lock()) p->remove(t);
                        },
                        QMButtonVariant::secondary);
                    chip->setCompact(true);
                    chip->setTrailingIconKind(QMIconKind::close);
                    chip->setToolTip(QStringLiteral("Remove"));
                    chip->setObjectName(QStringLiteral("notice-chosen-") + t.spaceId.value_or(QString()));
                    h->addWidget(chip);
                    h->addStretch(1);
                    return holder;
                },
            });
        chips->rowLayout()->setSpacing(px(Space::xs));
        _places = composeColumn({search, bar, nothing, rows, chosenLabel, chips}, Space::s);
    } else {
        auto* sentTo = noticeText(QString(), noticeBody());
        sentTo->setObjectName(QStringLiteral("notice-compose-sent-to"));
        bindText(sentTo, [c]() -> QString { return c->sentTo().value_or(QString()); });
        _places = composeColumn({composeSection(
            QStringLiteral("Sent to")), sentTo,
            noticeText(QStringLiteral("It changes where it already is. Nobody is notified again."),
                                      noticeSecondary())},
                                 Space::s);
    }

    auto* send = new QMButton(
        QString(), [this] { startSend(); }, QMButtonVariant::primary);
    send->setObjectName(QStringLiteral("notice-compose-send"));
    send->setFullWidth(true);
    bindEnabled(send, [c] { return c->canSend(); });
    bindProperty(send, &QMButton::setBusy, [c] { return c->sending(); });
    bindProperty(send, &QMButton::setLabel, [c]() -> QString {
        if (c->editMode()) return QStringLiteral("Save changes");
        if (!c->chosen().empty())
            return QStringLiteral("Send to about ") + QString::number(c->approxPeople()) +
                                  QStringLiteral(" people");
        return QStringLiteral("Send notice");
    });
    _send = send;

    // The form: one scrolling column, or two side by side on a wide window (arrange).
    _form = new QWidget;
    auto* formLayout = new QVBoxLayout(_form);
    formLayout->setContentsMargins(0, 0, 0, 0);
    page->setContent(_form);
    page->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (c->editMode() && c->error()) return ScreenState::failed(c->error().value_or(QString()));
        return ScreenState::content();
    });
    layout::Column{page}.spacing(Space::none).attachTo(this);
    arrange();
}

void NoticeComposeView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void NoticeComposeView::arrange()
{
    const bool wide = width() >= wideFrom && !_controller->editMode();
    if (_arranged && wide == _isWide) return;
    _arranged = true;
    _isWide = wide;
    // Take the parts out of the previous arrangement, then place them anew.
    for (QWidget* part : {_words, _places, _send})
        part->setParent(nullptr);
    if (_narrow) {
        _narrow->deleteLater();
        _narrow = nullptr;
    }
    if (_wide) {
        _wide->deleteLater();
        _wide = nullptr;
    }
    auto* formLayout = static_cast<QVBoxLayout*>(_form->layout());
    if (wide) {
        auto* left = composeColumn({_words, _send}, Space::l);
        auto* row = new QWidget;
        row->setMaximumWidth(kComposeFormMaxWidth);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(px(Space::xl));
        h->addWidget(composeScrolled(left), 1);
        h->addWidget(composeScrolled(_places), 1);
        _wide = new QWidget;
        auto* center = new QHBoxLayout(_wide);
        center->setContentsMargins(0, 0, 0, 0);
        center->addWidget(row, 1);
        formLayout->addWidget(_wide);
    } else {
        auto* all = composeColumn({_words, _places, _send}, Space::l);
        all->setMaximumWidth(760);
        auto* center = new QWidget;
        auto* h = new QHBoxLayout(center);
        h->setContentsMargins(0, 0, 0, 0);
        h->addStretch(1);
        h->addWidget(all, 100);
        h->addStretch(1);
        _narrow = composeScrolled(center);
        formLayout->addWidget(_narrow);
    }
    for (QWidget* part : {_words, _places, _send})
        part->show();
}

void NoticeComposeView::startSend()
{
    auto controller = _controller;
    if (!controller->canSend()) return;
    auto run = [](std::shared_ptr<NoticeComposeController> c) -> Job<> {
        if (!c->editMode()) {
            ConfirmDialogRequest request;
            request.title = QStringLiteral("Send this notice?");
            request.text = c->confirmText();
            request.cancelLabel = QStringLiteral("Cancel");
            request.confirmLabel = QStringLiteral("Send");
            auto ask = showNoticeConfirm(request, QStringLiteral("notice-compose-confirm"));
            std::optional<bool> yes = co_await std::move(ask);
            if (!yes || !*yes) co_return;
        }
        auto send = c->send();
        co_await std::move(send);
    };
    controller->launch(run(controller));
}

} // namespace qm

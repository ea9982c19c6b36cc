#include "app/features/outlines/views/outline_import_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/screen/leave_check.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "app/core/widgets/confirm_dialog.h"
#include "app/features/outlines/controllers/outline_import_controller.h"
#include "app/features/outlines/widgets/guarded_dialog.h"
#include "app/features/outlines/widgets/outline_prompts.h"
#include "platform/state/async.h"
#include "platform/state/navigator.h"
#include "platform/state/overlays.h"
#include "platform/state/registry.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_progress_bar.h"
#include "widgets/qm_status_chip.h"
#include "widgets/qm_text_field.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qm {

Q_LOGGING_CATEGORY(lcOutlineImport, "qm.outlines.import", QtWarningMsg)

namespace {

using ImportWeak = std::weak_ptr<OutlineImportController>;

constexpr int kImportIndent = 24;
constexpr int kImportLeading = 32;
constexpr int kImportAskWidth = 440;
constexpr int kImportTitleMin = 260;
const QColor kImportGreen = QColor::fromRgba(0xFF1E9E5A);
const QColor kImportAmber = QColor::fromRgba(0xFFE0A100);
const QColor kImportRed = QColor::fromRgba(0xFFD64545);
const QColor kImportBlue = QColor::fromRgba(0xFF2F6FED);

QString importQuote(const QString& text) { return u'"' + text + u'"'; }

StyleOf importColoured(StyleOf base, QColor colour, bool semiBold = false)
{
    return [base, colour, semiBold](const AppTheme& t) {
        TextStyle s = base(t).withColor(colour);
        return semiBold ? s.withWeight(QFont::DemiBold) : s;
    };
}

StyleOf importSecondary(StyleOf base) { return secondaryTextStyle(std::move(base)); }

StyleOf importRowStyle(int depth)
{
    if (depth == 0) return spacesStyle::titleSmall();
    if (depth == 1) return spacesStyle::bodyMedium();
    return spacesStyle::bodySmall();
}

// The badge of a changed entry: its colour on a light tint of the same colour.
class ImportBadge : public QMPill
{
public:
    ImportBadge(const QString& label, QColor colour) : QMPill(label), _colour(colour) {}

protected:
    Look look() const override
    {
        const AppTheme& t = activeTheme();
        Look l;
        QFont font = scaledFont(t.textTheme.labelSmall);
        font.setWeight(QFont::DemiBold);
        l.font = font;
        l.text = _colour;
        QColor fill = _colour;
        fill.setAlphaF(0.12);
        l.fill = fill;
        l.padH = 6;
        l.padV = 2;
        return l;
    }

private:
    QColor _colour;
};

QColor importBadgeColour(const ImportEntry& entry)
{
    const QString change = entry.change.value_or(QString());
    if (change == QLatin1String("NEW")) return kImportGreen;
    if (change == QLatin1String("REMOVED") || change == QLatin1String("MERGED")) return kImportRed;
    return kImportBlue;
}

// The title of an entry that goes when the import is applied: struck through, whatever font the
// theme gives it.
class ImportStruckLabel : public QMLabel
{
public:
    ImportStruckLabel(const QString& text, StyleOf style) : QMLabel(text, std::move(style))
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        strike();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QMLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange) strike();
    }

private:
    void strike()
    {
        if (font().strikeOut()) return;
        QFont struck = font();
        struck.setStrikeOut(true);
        setFont(struck);
    }
};

// A row that folds its children on a click, or on Enter or Space when it has the focus.
class ImportRowWidget : public QWidget
{
public:
    std::function<void()> onTap;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            onTap();
        QWidget::mouseReleaseEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (onTap && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                      event->key() == Qt::Key_Space)) {
            onTap();
            return;
        }
        QWidget::keyPressEvent(event);
    }
};

OutlinePickRequest importPick(QString title, std::vector<OutlineChoice> choices, QString empty)
{
    OutlinePickRequest request;
    request.title = std::move(title);
    request.choices = std::move(choices);
    request.emptyText = std::move(empty);
    return request;
}

QCoro::Task<> importAct(ImportWeak weak, ImportEntry entry, QString action)
{
    const QString title = importQuote(entry.title.value_or(QString()));
    if (action == QLatin1String("add")) {
        auto asking =
            showImportAskText(QStringLiteral("Add a ") + OutlineImportController::childKindOf(entry) +
                                             QStringLiteral(" to ") + title, QStringLiteral("Title"));
        const std::optional<QString> text = co_await std::move(asking);
        if (auto c = weak.lock(); c && text) c->launch(c->addChild(entry, *text));
    } else if (action == QLatin1String("rename")) {
        auto asking =
            showImportAskText(QStringLiteral("Rename this ") + OutlineImportController::kindOf(entry),
                                             QStringLiteral("Title"), entry.title.value_or(QString()));
        const std::optional<QString> text = co_await std::move(asking);
        if (auto c = weak.lock(); c && text) c->launch(c->rename(entry, *text));
    } else if (action == QLatin1String("move")) {
        auto c = weak.lock();
        if (!c) co_return;
        auto asking = showOutlinePick(
            importPick(QStringLiteral("Move ") + title +
                                      QStringLiteral(" to\u2026"), c->moveTargets(entry),
                                                     QStringLiteral("There is nowhere else to move it.")));
        c.reset();
        const std::optional<OutlineChoice> choice = co_await std::move(asking);
        if (auto held = weak.lock(); held && choice) held->launch(held->moveTo(entry, *choice));
    } else if (action == QLatin1String("remove")) {
        if (auto c = weak.lock())
            c->launch(c->removeFlow(
                entry, [](ConfirmDialogRequest request) { return showConfirmDialog(std::move(request)); },
                [](OutlinePickRequest request) { return showOutlinePick(std::move(request)); }));
    }
}

QCoro::Task<> importPlace(ImportWeak weak, ImportLine line, QString placing)
{
    auto c = weak.lock();
    if (!c) co_return;
    const QString quoted = importQuote(line.outlineTitle.value_or(QString()));
    if (placing == QLatin1String("leaveOut")) {
        c->launch(c->leaveOut(line));
        co_return;
    }
    const bool under = placing == QLatin1String("addUnder");
    auto asking = under
        ? showOutlinePick(importPick(QStringLiteral("Add ") + quoted +
              QStringLiteral(" where?"), c->addTargets(), QStringLiteral("There is nowhere to add it.")))
        : showOutlinePick(
              importPick(quoted + QStringLiteral(" is the same as\u2026"), c->sameAsTargets(),
                                                 QStringLiteral("The library has no entries yet.")));
    c.reset();
    const std::optional<OutlineChoice> choice = co_await std::move(asking);
    auto held = weak.lock();
    if (!held || !choice) co_return;
    if (under)
        held->launch(held->placeUnder(line, *choice));
    else
        held->launch(held->sameAs(line, *choice));
}

QCoro::Task<> importAddTopic(ImportWeak weak)
{
    auto asking = showImportAskText(QStringLiteral("Add a topic"), QStringLiteral("Topic title"));
    const std::optional<QString> text = co_await std::move(asking);
    if (auto c = weak.lock(); c && text) c->launch(c->addTopic(*text));
}

QCoro::Task<> importWithdraw(ImportWeak weak)
{
    auto asking = showConfirmDialog(
        {.title = QStringLiteral("Withdraw this import?"),
                                 .text = QStringLiteral("Nothing from it is applied. The course outline "
                                                            "stays as it is."),
                                                        .cancelLabel = QStringLiteral("Cancel"),
                                                            .confirmLabel = QStringLiteral("Withdraw"), .destructive = true, .confirmIcon = QMIconKind::block});
    const std::optional<bool> yes = co_await std::move(asking);
    if (yes != true) co_return;
    if (auto c = weak.lock()) c->launch(c->withdraw());
}

QWidget* importRow(const ImportEntry& entry, int depth,
                   const std::shared_ptr<OutlineImportController>& shared)
{
    OutlineImportController* c = shared.get();
    ImportWeak weak = shared;
    const QString key = entry.key.value_or(QString());
    const bool isPoint = entry.type == QLatin1String("KP");
    const bool hasChildren = entry.children && !entry.children->empty();
    const bool removed = entry.removed.value_or(false);
    const bool deciding = c->canDecide.peek() && c->isOpen.peek();

    auto* row = new ImportRowWidget;
    row->setObjectName(QStringLiteral("import-row-") + key);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(kImportIndent * depth, px(Space::xxs), 0, px(Space::xxs));
    line->setSpacing(px(Space::s));
    QWidget* leading = nullptr;
    if (isPoint) {
        auto* dot = spacesText(QStringLiteral("\u2022"), spacesStyle::bodySmallSecondary());
        dot->setAlignment(Qt::AlignCenter);
        leading = dot;
    } else {
        leading = spacesIcon(c->isExpanded(entry) ? QMIconKind::expandMore : QMIconKind::chevronRight, 20);
        leading->setEnabled(hasChildren);
    }
    leading->setFixedWidth(kImportLeading);
    line->addWidget(leading, 0, Qt::AlignVCenter);

    StyleOf titleStyle = removed ? importSecondary(importRowStyle(depth)) : importRowStyle(depth);
    QMLabel* title = removed ? new ImportStruckLabel(entry.title.value_or(QString()), titleStyle)
                             : spacesText(entry.title.value_or(QString()), titleStyle);
    title->setObjectName(QStringLiteral("import-title-") + key);
    // A title up to a sensible width keeps to one line; a longer one wraps beside its badge.
    title->setMinimumWidth(
        std::min(title->fontMetrics().horizontalAdvance(title->text()) + 2, kImportTitleMin));
    auto* titleLine = new QWidget;
    auto* titleRow = new QHBoxLayout(titleLine);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(px(Space::s));
    titleRow->addWidget(title, 0);
    if (const auto badgeText = OutlineImportController::changeLabel(entry)) {
        auto* badge = new ImportBadge(
            *badgeText + (entry.hand.value_or(false) ? QStringLiteral(" \u00b7 yours") : QString()),
                          importBadgeColour(entry));
        badge->setObjectName(QStringLiteral("import-badge-") + key);
        titleRow->addWidget(badge, 0, Qt::AlignVCenter);
    }
    titleRow->addStretch(1);
    QStringList notes;
    if (entry.note && !entry.note->isEmpty()) notes << *entry.note;
    if (entry.inOutline.value_or(false) && entry.outlineTitle &&
        *entry.outlineTitle != entry.title.value_or(QString()))
        notes << QStringLiteral("The outline calls it ") + importQuote(*entry.outlineTitle);
    auto* texts = new QWidget;
    auto* textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(px(Space::xxs));
    textColumn->addWidget(titleLine);
    if (!notes.isEmpty())
        textColumn->addWidget(
            spacesText(notes.join(QStringLiteral(" \u00b7 ")), importSecondary(spacesStyle::labelSmall())));
    line->addWidget(texts, 1);

    const qint64 questions = entry.questionCount.value_or(0);
    if (questions > 0 && !removed) {
        auto* count = spacesText(
            questions == 1 ? QStringLiteral("1 question")
                           : QString::number(questions) +
                                 QStringLiteral(" questions"), importSecondary(spacesStyle::labelSmall()));
        count->setWordWrap(false);
        line->addWidget(count, 0, Qt::AlignVCenter);
    }
    if (deciding && OutlineImportController::isPending(entry)) {
        auto* accept = new QMIconButton(QMIconKind::check, QStringLiteral("Accept"));
        accept->setColor(kImportGreen);
        accept->setObjectName(QStringLiteral("import-accept-") + key);
        QObject::connect(accept, &QAbstractButton::clicked, accept, [weak, entry] {
            if (auto held = weak.lock()) held->launch(held->accept(entry));
        });
        bindEnabled(accept, [c] { return !c->busy(); });
        auto* reject = new QMIconButton(QMIconKind::close, QStringLiteral("Reject"));
        reject->setDestructive(true);
        reject->setObjectName(QStringLiteral("import-reject-") + key);
        QObject::connect(reject, &QAbstractButton::clicked, reject, [weak, entry] {
            if (auto held = weak.lock()) held->launch(held->reject(entry));
        });
        bindEnabled(reject, [c] { return !c->busy(); });
        line->addWidget(accept, 0, Qt::AlignVCenter);
        line->addWidget(reject, 0, Qt::AlignVCenter);
    }
    if (deciding) {
        auto* menuButton = new QMIconButton(
            QMIconKind::moreVert, QStringLiteral("Change ") + importQuote(entry.title.value_or(QString())));
        menuButton->setObjectName(QStringLiteral("import-menu-") + key);
        auto* menu = new QMenu(menuButton);
        menu->setObjectName(QStringLiteral("import-menu-") + key + QStringLiteral("-menu"));
        auto add = [menu, menuButton, weak, entry](const QString& label, const QString& action) {
            QAction* item = menu->addAction(label);
            QObject::connect(item, &QAction::triggered, menuButton, [weak, entry, action] {
                auto held = weak.lock();
                if (!held) return;
                if (action == QLatin1String("up"))
                    held->launch(held->moveUp(entry));
                else if (action == QLatin1String("down"))
                    held->launch(held->moveDown(entry));
                else if (action == QLatin1String("undo"))
                    held->launch(held->undo(entry));
                else
                    detach(importAct(weak, entry, action), lcOutlineImport(), QStringLiteral("a row action"));
            });
        };
        if (entry.hand.value_or(false) && entry.opId)
            add(QStringLiteral("Undo my change"), QStringLiteral("undo"));
        if (!removed) {
            if (!isPoint)
                add(QStringLiteral("Add a ") + OutlineImportController::childKindOf(entry),
                                   QStringLiteral("add"));
            add(QStringLiteral("Rename"), QStringLiteral("rename"));
            if (c->canMoveUp(entry)) add(QStringLiteral("Move up"), QStringLiteral("up"));
            if (c->canMoveDown(entry)) add(QStringLiteral("Move down"), QStringLiteral("down"));
            if (entry.type == QLatin1String("SUBTOPIC"))
                add(QStringLiteral("Move to another topic"), QStringLiteral("move"));
            else if (isPoint)
                add(QStringLiteral("Move to another subtopic"), QStringLiteral("move"));
            add(OutlineImportController::isNew(entry) ? QStringLiteral("Leave out")
                                                      : QStringLiteral("Remove"), QStringLiteral("remove"));
        }
        if (menu->actions().isEmpty()) {
            menuButton->setEnabled(false);
            menuButton->setVisible(false);
        } else {
            QObject::connect(menuButton, &QAbstractButton::clicked, menuButton, [menuButton, menu] {
                menu->popup(menuButton->mapToGlobal(QPoint(0, menuButton->height())));
            });
            bindEnabled(menuButton, [c] { return !c->busy() && !c->applying() && !c->withdrawing(); });
        }
        line->addWidget(menuButton, 0, Qt::AlignVCenter);
    }
    if (!isPoint) {
        row->setFocusPolicy(Qt::TabFocus);
        row->setCursor(Qt::PointingHandCursor);
        row->onTap = [weak, entry] {
            if (auto held = weak.lock()) held->toggle(entry);
        };
    }
    return row;
}

void importBranch(QVBoxLayout* list, const ImportEntry& entry, int depth,
                  const std::shared_ptr<OutlineImportController>& c)
{
    list->addWidget(importRow(entry, depth, c));
    if (!c->isExpanded(entry) || !entry.children || depth >= 2) return;
    for (const ImportEntry& child : *entry.children)
        importBranch(list, child, depth + 1, c);
}

QWidget* importUnplacedRow(const ImportLine& line, const std::shared_ptr<OutlineImportController>& shared)
{
    OutlineImportController* c = shared.get();
    ImportWeak weak = shared;
    auto* row = new QWidget;
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, px(Space::xxs), 0, px(Space::xxs));
    box->setSpacing(px(Space::s));
    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::xxs));
    column->addWidget(spacesText(line.outlineTitle.value_or(QString()), spacesStyle::bodyMedium()));
    if (line.rationale && !line.rationale->isEmpty())
        column->addWidget(spacesText(*line.rationale, spacesStyle::bodySmallSecondary()));
    box->addWidget(texts, 1);
    auto* menuButton = new QMIconButton(
        QMIconKind::moreVert, QStringLiteral("Place ") + importQuote(line.outlineTitle.value_or(QString())));
    const QString opId = line.opId.value_or(QString());
    menuButton->setObjectName(QStringLiteral("import-place-") + opId);
    auto* menu = new QMenu(menuButton);
    menu->setObjectName(QStringLiteral("import-place-") + opId + QStringLiteral("-menu"));
    const std::pair<const char*, const char*> entries[] = {
        {"Add it\u2026", "addUnder"}, {"It is the same as\u2026", "sameAs"}, {"Leave it out", "leaveOut"}};
    for (const auto& [label, placing] : entries) {
        QAction* item = menu->addAction(QString::fromUtf8(label));
        const QString value = QString::fromLatin1(placing);
        QObject::connect(item, &QAction::triggered, menuButton, [weak, line, value] {
            detach(importPlace(weak, line, value), lcOutlineImport(), QStringLiteral("placing a line"));
        });
    }
    QObject::connect(menuButton, &QAbstractButton::clicked, menuButton, [menuButton, menu] {
        menu->popup(menuButton->mapToGlobal(QPoint(0, menuButton->height())));
    });
    bindEnabled(menuButton, [c] { return !c->busy() && !c->applying() && !c->withdrawing(); });
    box->addWidget(menuButton, 0, Qt::AlignVCenter);
    return row;
}

} // namespace

QCoro::Task<std::optional<QString>> showImportAskText(QString title, QString label, QString initial)
{
    OverlayLayer* layer = OverlayLayer::current();
    if (!layer) co_return std::nullopt;
    OverlayOptions options;
    options.dismissible = false; // the dialog asks before it drops typed text
    auto shown = layer->showDialog<QString>(
        [title, label, initial](OverlayResult<QString> done) -> QWidget* {
            auto* field = new QMTextField(label);
            auto* box = new GuardedDialog([field, initial] { return field->text() != initial; },
                                          [done] { done.dismiss(); });
            box->setObjectName(QStringLiteral("import-ask"));
            box->setMinimumWidth(kImportAskWidth);
            field->setObjectName(QStringLiteral("import-title-field"));
            field->setText(initial);
            auto save = [field, done] {
                const QString text = field->text().trimmed();
                if (text.isEmpty())
                    done.dismiss();
                else
                    done.finish(text);
            };
            auto* cancel = new QMButton(
                QStringLiteral("Cancel"), [box] { box->askToClose(); }, QMButtonVariant::text);
            cancel->setObjectName(QStringLiteral("import-ask-cancel"));
            auto* confirm = new QMButton(QStringLiteral("Save"), save);
            confirm->setObjectName(QStringLiteral("import-ask-save"));
            QObject::connect(field, &QMTextField::submitted, box, save);
            auto* heading = spacesText(title, spacesStyle::titleMedium());
            QWidget* buttons = layout::Row{layout::Stretch{1}, cancel, confirm}.spacing(Space::s).widget();
            layout::Column{heading, field, buttons}.spacing(Space::m).margins(Space::l).attachTo(box);
            field->setFocus(Qt::OtherFocusReason);
            field->lineEdit()->selectAll();
            return spacesDialogSurface(box);
        },
        options);
    co_return co_await std::move(shown);
}

void OutlineImportBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    Clock* clock = &route.clock();
    const QString submissionId = route.param(QStringLiteral("submissionId"));
    std::optional<QString> title;
    if (route.arguments.typeId() == QMetaType::QVariantMap) {
        const QVariant given = route.arguments.toMap().value(QStringLiteral("title"));
        if (given.typeId() == QMetaType::QString) title = given.toString();
    }
    registry->lazyPut<OutlineImportController>(
        [registry, navigator, clock, submissionId, title] {
            return std::make_shared<OutlineImportController>(
                OutlineImportController::Deps::fromRegistry(*registry, navigator, clock), submissionId,
                title);
        },
        submissionId);
}

OutlineImportView::OutlineImportView(const RouteContext& route, QWidget* parent)
    : QWidget(parent),
      _controller(findController<OutlineImportController>(route, route.param(QStringLiteral("submissionId"))))
{
    setObjectName(QStringLiteral("outline-import"));
    OutlineImportController* c = _controller.get();
    std::shared_ptr<OutlineImportController> shared = _controller;
    ImportWeak weak = _controller;
    auto reload = [weak] {
        if (auto held = weak.lock()) held->load();
    };

    auto* frame = new ScreenPage(
        QStringLiteral("import"),
        {.title = c->title ? QStringLiteral("Import \u00b7 ") + *c->title : QStringLiteral("Import"),
         .refresh = reload,
         .names = {.error = QStringLiteral("import-error-state"), .list = QStringLiteral("import-page")}},
        this);
    QVBoxLayout* list = frame->column();
    auto* heading = spacesText(QString(), spacesStyle::titleLarge());
    heading->setObjectName(QStringLiteral("import-heading"));
    bindText(heading, [c] { return c->label(); });

    // The status panel.
    auto* statusText = spacesText(QString(), spacesStyle::bodySmallSecondary());
    statusText->setObjectName(QStringLiteral("import-status"));
    bindText(statusText, [c]() -> QString {
        if (c->isAligning()) return QStringLiteral("Comparing it with the library. This takes a moment.");
        if (c->isOpen())
            return QStringLiteral("The outline as it will be once you apply this import. ") +
                                  OutlineImportController::changeSummary(c->changeCounts()) +
                                  QStringLiteral(" Nothing changes in the library until you apply.");
        return OutlineImportController::statusSentence(c->status());
    });
    auto* comparing = new QMProgressBar(std::nullopt, std::nullopt, 4);
    bindVisible(comparing, [c] { return c->isAligning(); });
    auto* note = spacesText(QString(), spacesStyle::bodySmallSecondary());
    note->setObjectName(QStringLiteral("import-note"));
    bindText(note, [c] {
        // The server's sentence under a closed import; the still-comparing note while comparing.
        if (c->isAligning()) return c->error().value_or(QString());
        const auto& held = c->preview();
        if (c->isOpen() || !held || !held->message) return QString();
        return *held->message;
    });
    bindVisible(note, [c] {
        if (c->isAligning()) return c->error().has_value();
        const auto& held = c->preview();
        return !c->isOpen() && held && held->message.has_value();
    });
    auto* decisionLine = spacesText(QString(), spacesStyle::bodySmall());
    decisionLine->setObjectName(QStringLiteral("import-decision-line"));
    bindText(decisionLine, [c] {
        return OutlineImportController::decisionLine(c->undecided(), qint64(c->unplaced().size()));
    });
    autorun(decisionLine, [c, line = decisionLine] {
        const bool done = c->undecided() == 0;
        line->setStyleOf(done ? importColoured(spacesStyle::bodySmall(), kImportGreen, true)
                              : cautionStyle(importColoured(spacesStyle::bodySmall(), kImportAmber, true)));
    });
    bindVisible(decisionLine, [c] { return c->isOpen() && c->canDecide(); });
    auto* curator = spacesText(QStringLiteral("A curator of this library decides it."),
                                              spacesStyle::bodySmallSecondary());
    curator->setObjectName(QStringLiteral("import-curator-line"));
    bindVisible(curator, [c] { return c->isOpen() && !c->canDecide(); });

    auto* apply = new QMButton(QStringLiteral("Apply"), [weak] {
        if (auto held = weak.lock()) held->launch(held->apply());
    });
    apply->setObjectName(QStringLiteral("import-apply"));
    bindEnabled(apply, [c] { return c->canApply() && !c->withdrawing(); });
    bindProperty(apply, &QMButton::setBusy, [c] { return c->applying(); });
    auto* acceptRest = new QMButton(
        QStringLiteral("Accept the rest"),
                       [weak] {
                           if (auto held = weak.lock()) held->launch(held->acceptTheRest());
                       },
                       QMButtonVariant::secondary);
    acceptRest->setObjectName(QStringLiteral("import-accept-rest"));
    bindEnabled(acceptRest, [c] { return !c->busy() && !c->applying(); });
    bindVisible(acceptRest, [c] { return c->undecided() - qint64(c->unplaced().size()) > 0; });
    auto* addTopic = new QMButton(
        QStringLiteral("Add topic"),
                       [weak] {
                           detach(importAddTopic(weak), lcOutlineImport(), QStringLiteral("adding a topic"));
                       },
                       QMButtonVariant::secondary);
    addTopic->setIconKind(QMIconKind::add);
    addTopic->setObjectName(QStringLiteral("import-add-topic"));
    bindEnabled(addTopic, [c] { return !c->busy() && !c->applying(); });
    auto* lineByLine = new QMButton(
        QStringLiteral("Line by line"),
                       [weak] {
                           if (auto held = weak.lock()) held->launch(held->openLineByLine());
                       },
                       QMButtonVariant::text);
    lineByLine->setObjectName(QStringLiteral("import-line-by-line"));
    auto* withdraw = new QMButton(
        QStringLiteral("Withdraw"),
                       [weak] {
                           detach(importWithdraw(weak), lcOutlineImport(),
                                  QStringLiteral("the withdraw question"));
                       },
                       QMButtonVariant::text);
    withdraw->setDestructive(true);
    withdraw->setObjectName(QStringLiteral("import-withdraw"));
    bindEnabled(withdraw, [c] { return !c->applying() && !c->withdrawing(); });
    bindProperty(withdraw, &QMButton::setBusy, [c] { return c->withdrawing(); });
    auto* buttons = new QWidget;
    auto* flow = new QMFlowLayout(buttons, px(Space::s));
    flow->addWidget(apply);
    flow->addWidget(acceptRest);
    flow->addWidget(addTopic);
    flow->addWidget(lineByLine);
    flow->addWidget(withdraw);
    bindVisible(buttons, [c] { return c->isOpen() && c->canDecide(); });

    auto* panelBody = new QWidget;
    layout::Column{statusText, comparing, note, decisionLine, curator, buttons}
        .spacing(Space::s)
        .margins(Space::none)
        .attachTo(panelBody);

    // The lines that found no place.
    auto* unplacedBody = new QWidget;
    auto* unplacedList = new QVBoxLayout(unplacedBody);
    unplacedList->setContentsMargins(0, 0, 0, 0);
    unplacedList->setSpacing(px(Space::xs));
    auto* unplacedCard = spacesCard(unplacedBody);
    unplacedCard->setObjectName(QStringLiteral("import-unplaced"));
    bindVisible(unplacedCard, [c] { return c->canEdit() && !c->unplaced().empty(); });
    autorun(unplacedCard, [c, shared, unplacedList] {
        const std::vector<ImportLine> lines = c->unplaced();
        (void)c->canEdit();
        untracked([&] {
            spacesClear(unplacedList);
            unplacedList->addWidget(spacesText(QStringLiteral("Not placed yet"), spacesStyle::titleSmall()));
            for (const ImportLine& line : lines)
                unplacedList->addWidget(importUnplacedRow(line, shared));
            spacesLayOutNow(unplacedList->parentWidget());
        });
    });

    auto* empty = new QMEmptyState(QStringLiteral("No topics yet."), QMIconKind::hierarchy);
    empty->setObjectName(QStringLiteral("import-empty"));
    bindVisible(empty, [c] { return c->topics().empty() && !c->isAligning(); });

    auto* treeBody = new QWidget;
    auto* treeList = new QVBoxLayout(treeBody);
    treeList->setContentsMargins(0, 0, 0, 0);
    treeList->setSpacing(0);
    auto* tree = spacesCard(treeBody);
    tree->setObjectName(QStringLiteral("import-tree"));
    bindVisible(tree, [c] { return !c->topics().empty(); });
    autorun(tree, [c, shared, treeList] {
        const std::vector<ImportEntry> topics = c->topics();
        (void)c->expanded();
        (void)c->canDecide();
        (void)c->status();
        untracked([&] {
            spacesClear(treeList);
            for (const ImportEntry& topic : topics)
                importBranch(treeList, topic, 0, shared);
            spacesLayOutNow(treeList->parentWidget());
        });
    });

    list->addWidget(heading);
    list->addWidget(panelBody);
    list->addWidget(unplacedCard);
    list->addWidget(empty);
    list->addWidget(tree);
    list->addStretch(1);
    frame->bindState([c] {
        const bool held = c->preview().has_value();
        if (c->loading() && !held) return ScreenState::loading();
        if (c->error() && !held) return ScreenState::failed(c->error().value_or(QString()));
        return ScreenState::content();
    });

    layout::Column{frame}.spacing(Space::none).attachTo(this);
}

} // namespace qm

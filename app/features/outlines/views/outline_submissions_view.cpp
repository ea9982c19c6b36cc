#include "app/features/outlines/views/outline_submissions_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "app/features/outlines/controllers/outline_submissions_controller.h"
#include "app/features/outlines/widgets/guarded_dialog.h"
#include "app/features/outlines/widgets/outline_prompts.h"
#include "platform/state/async.h"
#include "platform/state/overlays.h"
#include "platform/state/registry.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_choice_chip.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_list_tile.h"
#include "widgets/qm_overlay_scaffold.h"
#include "widgets/qm_progress_bar.h"
#include "widgets/qm_text_area.h"
#include "widgets/qm_text_field.h"

#include <QLineEdit>
#include <QLoggingCategory>
#include <QPainter>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qm {

Q_LOGGING_CATEGORY(lcOutlineSubmissions, "qm.outlines.submissions", QtWarningMsg)

namespace {

using qm::api::OutlineSubmissionDto;
using qm::api::OutlineTargetDto;
using SubmissionsWeak = std::weak_ptr<OutlineSubmissionsController>;


constexpr int kSubmissionDotSize = 10;
constexpr int kShownTargets = 6;
constexpr int kSubmitSheetWidth = 600;
constexpr int kSubmitMinLines = 8;
constexpr int kSubmitMaxLines = 16;
constexpr Space kSubmissionsAddInset = Space::l;

class AttentionDot : public QWidget
{
public:
    AttentionDot() { setFixedSize(kSubmissionDotSize, kSubmissionDotSize); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xE0, 0xA1, 0x00));
        painter.drawEllipse(rect());
    }
};

QWidget* submissionCard(const OutlineSubmissionDto& submission, OutlineSubmissionsController* c,
                        SubmissionsWeak weak)
{
    const QString id = submission.submissionId.value_or(QString());
    auto* label =
        spacesText(submission.label.value_or(QStringLiteral("Outline")), spacesStyle::titleMedium());
    auto* top = layout::Row{layout::Grow{label, 1}}.spacing(Space::s).widget();
    if (OutlineSubmissionsController::needsAttention(submission)) {
        auto* dot = new AttentionDot;
        dot->setObjectName(QStringLiteral("submission-dot-") + id);
        // The dot says on hover, and to a screen reader, what it marks.
        dot->setToolTip(QStringLiteral("Needs a decision"));
        dot->setAccessibleName(QStringLiteral("Needs a decision"));
        static_cast<QBoxLayout*>(top->layout())->addWidget(dot, 0, Qt::AlignVCenter);
    }
    auto* column = layout::Column{top}.spacing(Space::xxs).widget();
    auto* lines = static_cast<QBoxLayout*>(column->layout());
    if (submission.forSpaceName && !submission.forSpaceName->isEmpty())
        lines->addWidget(spacesText(*submission.forSpaceName, spacesStyle::bodySmall()));
    auto* facts = spacesText(c->factsLine(submission), spacesStyle::bodySmallSecondary());
    facts->setObjectName(QStringLiteral("submission-facts-") + id);
    lines->addWidget(facts);
    auto* card = spacesCard(column);
    card->setObjectName(QStringLiteral("submission-") + id);
    card->setOnTap([weak, submission] {
        if (auto held = weak.lock()) held->openProposal(submission);
    });
    return card;
}

// The class course a new outline is for: a search, its answers, or the chosen one as a chip.
QWidget* targetPicker(OutlineSubmissionsController* c,
                      std::shared_ptr<Rx<std::optional<OutlineTargetDto>>> chosen)
{
    auto* picker = new QWidget;
    auto* box = new QVBoxLayout(picker);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(px(Space::s));
    auto* search = new QMTextField(QStringLiteral("For which course? (optional)"),
                                                  QStringLiteral("Search by course, class or school"));
    search->setObjectName(QStringLiteral("submit-target-search"));
    QObject::connect(search, &QMTextField::submitted, search,
                     [c](const QString& text) { c->searchTargets(text); });
    auto* progress = new QMProgressBar(std::nullopt, std::nullopt, 3);
    progress->setObjectName(QStringLiteral("submit-targets-progress"));
    auto* found = new QWidget;
    auto* foundBox = new QVBoxLayout(found);
    foundBox->setContentsMargins(0, 0, 0, 0);
    foundBox->setSpacing(px(Space::xxs));
    auto* chipHolder = new QWidget;
    auto* chipBox = new QHBoxLayout(chipHolder);
    chipBox->setContentsMargins(0, 0, 0, 0);
    box->addWidget(search);
    box->addWidget(progress);
    box->addWidget(found);
    box->addWidget(chipHolder);
    bindVisible(search, [chosen] { return !chosen->value().has_value(); });
    bindVisible(progress, [c, chosen] { return !chosen->value() && c->searching(); });
    bindVisible(found, [c, chosen] { return !chosen->value() && !c->searching(); });
    bindVisible(chipHolder, [chosen] { return chosen->value().has_value(); });
    autorun(found, [c, foundBox, chosen] {
        const std::vector<OutlineTargetDto> targets = c->targets();
        untracked([&] {
            spacesClear(foundBox);
            if (targets.empty()) {
                auto* none = spacesText(
                    QStringLiteral("No class takes this course yet. Leave it empty to only grow the "
                                                       "library."),
                                   spacesStyle::bodySmallSecondary());
                none->setObjectName(QStringLiteral("submit-no-targets"));
                foundBox->addWidget(none);
                return;
            }
            for (int i = 0; i < int(targets.size()) && i < kShownTargets; ++i) {
                const OutlineTargetDto target = targets[std::size_t(i)];
                QStringList subtitle;
                for (const auto& name : {target.className, target.institutionName})
                    if (name && !name->isEmpty()) subtitle << *name;
                auto* line = new QMListTile(
                    nullptr, target.courseName.value_or(
                                 QStringLiteral("Course")),
                                 subtitle.isEmpty() ? std::nullopt
                                                    : std::optional<QString>(
                                                          subtitle.join(QStringLiteral(" \u00b7 "))), nullptr,
                                                          [chosen, target] { chosen->set(target); });
                line->setObjectName(QStringLiteral("submit-target-%1").arg(i));
                foundBox->addWidget(line);
            }
        });
    });
    autorun(chipHolder, [chipBox, chosen] {
        const std::optional<OutlineTargetDto> target = chosen->value();
        untracked([&] {
            while (QLayoutItem* item = chipBox->takeAt(0)) {
                delete item->widget();
                delete item;
            }
            if (!target) return;
            auto* chip = new QMChoiceChip(OutlineSubmissionsController::targetLabel(*target, false));
            chip->setObjectName(QStringLiteral("submit-target-chip"));
            chip->setLeadingIcon(QMIconKind::school);
            chip->setOnDelete([chosen] { chosen->set(std::nullopt); });
            chipBox->addWidget(chip);
            chipBox->addStretch(1);
        });
    });
    return picker;
}

} // namespace

QCoro::Task<std::optional<OutlineSubmissionDto>>
showSubmitOutlineSheet(std::shared_ptr<OutlineSubmissionsController> controller)
{
    OverlayLayer* layer = OverlayLayer::current();
    if (!layer) co_return std::nullopt;
    OverlayOptions options;
    options.dismissible = false; // the sheet asks before it drops typed text
    auto shown = layer->showBottomSheet<OutlineSubmissionDto>(
        [controller](OverlayResult<OutlineSubmissionDto> done) -> QWidget* {
            OutlineSubmissionsController* c = controller.get();
            const bool library = c->isLibraryRoute();
            const QString initialName = c->title.value_or(QString());
            auto* name = new QMTextField(
                QStringLiteral("Name"), QStringLiteral("MTH 105 - Medicine, Zezo University"));
            QMTextArea* textArea = outlineTextArea(kSubmitMinLines, kSubmitMaxLines);
            QPlainTextEdit* text = textArea->editor();
            auto chosen = std::make_shared<Rx<std::optional<OutlineTargetDto>>>();
            auto* sheet = new GuardedDialog(
                [name, text, initialName, chosen] {
                    return name->text() != initialName || !text->toPlainText().isEmpty() ||
                           chosen->peek().has_value();
                },
                [done] { done.dismiss(); });
            sheet->setObjectName(QStringLiteral("submit-outline-sheet"));
            name->setObjectName(QStringLiteral("submit-name"));
            name->setText(initialName);
            text->setObjectName(QStringLiteral("submit-text"));
            auto* error = spacesText(QString(), spacesStyle::errorSmall());
            error->setObjectName(QStringLiteral("submit-error"));
            c->submitError.set(std::nullopt);
            c->submitted.set(std::nullopt);
            bindText(error, [c] { return c->submitError().value_or(QString()); });
            bindVisible(error, [c] { return c->submitError().has_value(); });
            auto* send = new QMButton(
                library ? QStringLiteral("Submit") : QStringLiteral("Send"), [c, name, text, chosen] {
                    if (c->submitting.peek()) return;
                    const auto target = chosen->peek();
                    c->startSubmit(name->text(), target ? target->spaceId : std::nullopt,
                                   text->toPlainText());
                });
            send->setObjectName(QStringLiteral("submit-send"));
            send->setFullWidth(true);
            bindProperty(send, &QMButton::setBusy, [c] { return c->submitting(); });
            autorun(sheet, [c, done] {
                if (auto created = c->submitted()) done.finish(*created);
            });
            auto* content = new QWidget;
            QBoxLayout* column = layout::Column{name}.spacing(Space::m).margins(Space::none).attachTo(content);
            if (library) column->addWidget(targetPicker(c, chosen));
            column->addWidget(textArea);
            column->addWidget(error);
            // The title stays on top and the send button at the foot; only the form scrolls.
            auto* scaffold = new QMOverlayScaffold(library ? QStringLiteral("Submit a course outline")
                                                           : QStringLiteral("Send your course outline"),
                                                   content, send);
            scaffold->setPreferredWidth(kSubmitSheetWidth);
            layout::Column{scaffold}.spacing(Space::none).margins(Space::none).attachTo(sheet);
            // The first class courses are offered before anything is typed.
            if (library) c->searchTargets(QString());
            name->setFocus(Qt::OtherFocusReason);
            return sheet;
        },
        options);
    co_return co_await std::move(shown);
}

void OutlineSubmissionsBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    const QString courseId = route.param(QStringLiteral("courseId"));
    std::optional<QString> spaceId;
    if (route.hasParam(QStringLiteral("spaceId"))) spaceId = route.param(QStringLiteral("spaceId"));
    std::optional<QString> title;
    if (route.arguments.typeId() == QMetaType::QVariantMap) {
        const QVariant given = route.arguments.toMap().value(QStringLiteral("title"));
        if (given.typeId() == QMetaType::QString) title = given.toString();
    }
    registry->lazyPut<OutlineSubmissionsController>(
        [registry, navigator, courseId, spaceId, title] {
            return std::make_shared<OutlineSubmissionsController>(
                OutlineSubmissionsController::Deps::fromRegistry(*registry, navigator), courseId, spaceId,
                title);
        },
        spaceId.value_or(QString()) + u'/' + courseId);
}

OutlineSubmissionsView::OutlineSubmissionsView(const RouteContext& route, QWidget* parent)
    : QWidget(parent),
      _controller(findController<OutlineSubmissionsController>(
          route, route.param(QStringLiteral("spaceId")) + u'/' + route.param(QStringLiteral("courseId"))))
{
    setObjectName(QStringLiteral("outline-submissions"));
    OutlineSubmissionsController* c = _controller.get();
    SubmissionsWeak weak = _controller;
    auto reload = [weak] {
        if (auto held = weak.lock()) held->load();
    };
    const bool library = c->isLibraryRoute();

    QList<QWidget*> actions;
    if (library) {
        auto* uncited = new QMIconButton(QMIconKind::linkOff, QStringLiteral("Not in any outline"));
        uncited->setObjectName(QStringLiteral("submissions-uncited"));
        QObject::connect(uncited, &QAbstractButton::clicked, uncited, [weak] {
            if (auto held = weak.lock()) held->openUncited();
        });
        actions.append(uncited);
    }
    auto* frame = new ScreenPage(QStringLiteral("submissions"),
                                 {.title = c->title ? QStringLiteral("Import history \u00b7 ") + *c->title
                                                    : QStringLiteral("Course outlines"),
                                  .actions = actions,
                                  .refresh = reload},
                                 this);
    QVBoxLayout* list = frame->column();
    list->addWidget(spacesText(
        library
        ? QStringLiteral("Each outline is compared with this library course line by line. You decide every line; "
                                 "applying adds what is missing and writes that course's outline.")
        : QStringLiteral("Send the outline you teach from. A curator compares it with the library, adds what is "
                                 "missing, and your course then draws its questions from exactly those topics."),
              spacesStyle::bodySmallSecondary()));
    auto* empty = new QMEmptyState(
        library ? QStringLiteral("No outlines have been sent to this course yet.")
                : QStringLiteral("You have not sent an outline for this course yet."), QMIconKind::article);
    empty->setObjectName(QStringLiteral("submissions-empty"));
    bindVisible(empty, [c] { return c->submissions().empty(); });
    list->addWidget(empty);
    auto* cards = new QWidget;
    auto* cardsBox = new QVBoxLayout(cards);
    cardsBox->setContentsMargins(0, 0, 0, 0);
    cardsBox->setSpacing(px(kSpacesCardGap));
    list->addWidget(cards);
    list->addStretch(1);
    autorun(cards, [c, weak, cardsBox] {
        const auto list = c->submissions();
        untracked([&] {
            spacesClear(cardsBox);
            for (const OutlineSubmissionDto& submission : list)
                cardsBox->addWidget(submissionCard(submission, c, weak));
            spacesLayOutNow(cardsBox->parentWidget());
        });
    });
    frame->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (c->error()) return ScreenState::failed(c->error().value_or(QString()));
        return ScreenState::content();
    });

    auto* add =
        new QMButton(library ? QStringLiteral("Submit outline") : QStringLiteral("Send outline"), [weak] {
            auto held = weak.lock();
            if (!held) return;
            detach(
                [](std::shared_ptr<OutlineSubmissionsController> c) -> QCoro::Task<> {
                    auto shown = showSubmitOutlineSheet(c);
                    const std::optional<OutlineSubmissionDto> created = co_await std::move(shown);
                    if (created) c->openProposal(*created);
                }(held),
                lcOutlineSubmissions(), QStringLiteral("the submit sheet"));
        });
    add->setParent(this);
    add->setIconKind(QMIconKind::add);
    add->setObjectName(QStringLiteral("submissions-add"));
    _add = add;

    layout::Column{frame}.spacing(Space::none).attachTo(this);
    frame->pane()->installEventFilter(this);
    _anchor = frame->pane();
    placeAddButton();
}

void OutlineSubmissionsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeAddButton();
}

bool OutlineSubmissionsView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _anchor && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeAddButton();
    return QWidget::eventFilter(watched, event);
}

void OutlineSubmissionsView::placeAddButton()
{
    if (!_add || !_anchor) return;
    const QSize size = _add->sizeHint();
    const QPoint end = _anchor->geometry().bottomRight() + QPoint(1, 1);
    const int inset = px(kSubmissionsAddInset);
    _add->setGeometry(end.x() - size.width() - inset, end.y() - size.height() - inset, size.width(),
                      size.height());
    _add->raise();
}

} // namespace qm

#include "app/features/tutoring/views/library_tutors_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/family_pages.h"
#include "app/core/shared_ui/library_row_parts.h"
#include "app/core/widgets/confirm_dialog.h"
#include "app/features/tutoring/controllers/library_tutors_controller.h"
#include "app/features/tutoring/widgets/tutor_refusal_card.h"
#include "platform/state/binding.h"
#include "platform/state/overlays.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_list_tile.h"
#include "widgets/qm_progress_bar.h"
#include "widgets/qm_segmented.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_status_chip.h"
#include "widgets/qm_text_field.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qm {

namespace {

using PoolWeak = std::weak_ptr<LibraryTutorsController>;
using qm::api::ClassLeadDto;
using qm::api::LibraryTutorDto;
using qm::api::UserRolesDto;

constexpr int kLtvMaxWidth = 820;
constexpr int kLtvDialogWidth = 380;

// One choice of a short list, or none when dismissed.
class LtvChoiceDialog : public QWidget
{
public:
    LtvChoiceDialog(OverlayResult<QString> done, const QString& title,
                    const std::vector<std::pair<QString, QString>>& choices, const QString& keyPrefix)
    {
        setObjectName(keyPrefix + QStringLiteral("dialog"));
        setMinimumWidth(kLtvDialogWidth);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(px(Space::xl), px(Space::xl), px(Space::xl), px(Space::l));
        column->setSpacing(px(Space::xs));
        column->addWidget(libText(title, [](const AppTheme& t) { return t.textTheme.titleLarge; }));
        for (const auto& [value, label] : choices) {
            auto* option = new QMListTile(nullptr, label, std::nullopt, nullptr, [done, value = value] {
                if (!done.isDone()) done.finish(value);
            });
            option->setObjectName(keyPrefix + value);
            column->addWidget(option);
        }
        auto* cancel = new QMButton(
            QStringLiteral("Cancel"), [done] { done.dismiss(); }, QMButtonVariant::text);
        cancel->setObjectName(keyPrefix + QStringLiteral("cancel"));
        column->addWidget(cancel, 0, Qt::AlignRight);
    }
};

QCoro::Task<std::optional<QString>> ltvChoose(QString title, std::vector<std::pair<QString, QString>> choices,
                                              QString keyPrefix)
{
    auto shown = showDialog<QString>([title, choices, keyPrefix](OverlayResult<QString> done) -> QWidget* {
        return new LtvChoiceDialog(done, title, choices, keyPrefix);
    });
    co_return co_await std::move(shown);
}

QCoro::Task<bool> ltvConfirm(QString title, QString text)
{
    auto asked = showConfirmDialog(
        {.title = std::move(title),
         .text = std::move(text),
         .cancelLabel = QStringLiteral("Cancel"), .confirmLabel = QStringLiteral("Confirm")});
    const std::optional<bool> answer = co_await std::move(asked);
    co_return answer.value_or(false);
}

Job<> ltvCapacity(std::shared_ptr<LibraryTutorsController> c, LibraryTutorDto tutor)
{
    std::vector<std::pair<QString, QString>> choices;
    for (int n : {1, 3, 5, 10, 15, 20, 30})
        choices.push_back({QString::number(n), QString::number(n)});
    choices.push_back({QStringLiteral("none"), QStringLiteral("No limit")});
    auto chosen =
        ltvChoose(QStringLiteral("Classes they may lead"), choices, QStringLiteral("capacity-choice-"));
    const std::optional<QString> value = co_await std::move(chosen);
    if (!value) co_return;
    std::optional<qint64> limit;
    if (*value != QLatin1String("none")) limit = value->toLongLong();
    co_await c->setCapacity(std::move(tutor), limit);
}

Job<> ltvHandOn(std::shared_ptr<LibraryTutorsController> c, LibraryTutorDto tutor)
{
    const QString name = tutor.name && !tutor.name->isEmpty() ? *tutor.name : QStringLiteral("their");
    auto asked = ltvConfirm(QStringLiteral("Hand on ") + name +
        QStringLiteral(" classes?"),
            QStringLiteral("Each class they lead gets a new lead by the usual rule, and they take no "
                                           "new classes until you say so."));
    if (!co_await std::move(asked)) co_return;
    co_await c->handOnClasses(std::move(tutor));
}

Job<> ltvStandDown(std::shared_ptr<LibraryTutorsController> c, LibraryTutorDto tutor)
{
    auto asked = ltvConfirm(QStringLiteral("Stand ") +
        LibraryTutorsController::tutorName(
            tutor, QStringLiteral("this tutor")) +
            QStringLiteral(" down?"),
                QStringLiteral("They lose every seat this course gave them at once. Their classes get new leads."));
    if (!co_await std::move(asked)) co_return;
    co_await c->standDown(std::move(tutor));
}

Job<> ltvMoveLead(std::shared_ptr<LibraryTutorsController> c, ClassLeadDto row)
{
    std::vector<std::pair<QString, QString>> choices;
    for (const auto& tutor : c->pool.peek()) {
        if (!tutor.userId) continue;
        QString label = LibraryTutorsController::tutorName(tutor, QStringLiteral("Unnamed"));
        if (tutor.rank == QStringLiteral("PRIMARY")) label += QStringLiteral(" (primary)");
        choices.push_back({*tutor.userId, label});
    }
    const QString name =
        row.className && !row.className->isEmpty() ? *row.className : QStringLiteral("this class");
    auto chosen = ltvChoose(QStringLiteral("Who leads ") + name +
                                           QStringLiteral("?"), choices, QStringLiteral("lead-choice-"));
    const std::optional<QString> userId = co_await std::move(chosen);
    if (!userId) co_return;
    co_await c->moveLead(std::move(row), *userId);
}

QWidget* ltvResultRow(const std::shared_ptr<LibraryTutorsController>& c, const UserRolesDto& person)
{
    const QString id = person.userId.value_or(QString());
    PoolWeak weak = c;
    QString title = person.displayName && !person.displayName->isEmpty() ? *person.displayName
                    : person.email && !person.email->isEmpty()           ? *person.email
                                                                         : QStringLiteral("Unnamed");
    QWidget* trailing = nullptr;
    if (c->inPool(person)) {
        auto* label = libText(QStringLiteral("In the pool"), libSmallSecondary());
        label->setWordWrap(false);
        label->setObjectName(QStringLiteral("library-tutor-in-pool-") + id);
        trailing = label;
    } else if (c->isBusy(person.userId)) {
        auto* spinner = new QMSpinner(18);
        spinner->setObjectName(QStringLiteral("library-tutor-adding-") + id);
        trailing = spinner;
    } else {
        trailing = libMenuButton(
            QMIconKind::add,
            QStringLiteral("Add"),
                QStringLiteral("library-tutor-add-") + id,
                    {{QStringLiteral("Add as tutor"),
                                     QStringLiteral("library-tutor-add-tutor-") + id,
                                                    [weak, person] {
                                                        if (auto p = weak.lock()) p->launch(p->add(person));
                                                    }},
                      {QStringLiteral("Add as primary"),
                                      QStringLiteral("library-tutor-add-primary-") + id, [weak, person] {
                                          if (auto p = weak.lock()) p->launch(p->add(person, true));
                                      }}});
    }
    auto* row = new QMListTile(QMListTile::icon(QMIconKind::person), title,
                               person.email ? person.email : std::nullopt, trailing);
    row->setObjectName(QStringLiteral("library-tutor-result-") + id);
    return row;
}

QWidget* ltvTutorRow(const std::shared_ptr<LibraryTutorsController>& c, const LibraryTutorDto& tutor)
{
    const QString id = tutor.id.value_or(QString());
    PoolWeak weak = c;
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(Space::m));
    auto* text = new QVBoxLayout;
    text->setSpacing(px(Space::xs));
    text->addWidget(
        libText(LibraryTutorsController::tutorName(tutor, QStringLiteral("Unnamed tutor")), libTitle()));
    const bool primary = tutor.rank == QStringLiteral("PRIMARY");
    const bool unavailable = tutor.available == false;
    if (primary || unavailable) {
        auto* chips = new QHBoxLayout;
        chips->setSpacing(px(Space::xs));
        if (primary) {
            auto* chip = new QMStatusChip(QStringLiteral("Primary"), QMStatusTone::info, true);
            chip->setObjectName(QStringLiteral("library-tutor-primary-") + id);
            chips->addWidget(chip);
        }
        if (unavailable) {
            auto* chip =
                new QMStatusChip(QStringLiteral("Not taking new classes"), QMStatusTone::neutral, true);
            chip->setObjectName(QStringLiteral("library-tutor-unavailable-") + id);
            chips->addWidget(chip);
        }
        chips->addStretch(1);
        text->addLayout(chips);
    }
    auto* line = libText(LibraryTutorsController::tutorLine(tutor), libSmallSecondary());
    line->setObjectName(QStringLiteral("library-tutor-line-") + id);
    text->addWidget(line);
    row->addLayout(text, 1);
    if (c->isBusy(tutor.id)) {
        row->addWidget(new QMSpinner(18), 0, Qt::AlignVCenter);
    } else {
        std::vector<LibMenuEntry> entries;
        if (!primary)
            entries.push_back(
                {QStringLiteral("Make primary"), QStringLiteral("tutor-make-primary"), [weak, tutor] {
                     if (auto p = weak.lock()) p->launch(p->makePrimary(tutor));
                 }});
        entries.push_back({QStringLiteral("Set capacity"), QStringLiteral("tutor-capacity"), [weak, tutor] {
                               if (auto p = weak.lock()) p->launch(ltvCapacity(p, tutor));
                           }});
        entries.push_back({unavailable
                           ? QStringLiteral("Take new classes again")
                           : QStringLiteral("Take no new classes"),
                                            QStringLiteral("tutor-available"), [weak, tutor, unavailable] {
                                                if (auto p = weak.lock())
                                                    p->launch(p->setAvailable(tutor, unavailable));
                                            }});
        entries.push_back(
            {QStringLiteral("Hand on their classes"), QStringLiteral("tutor-hand-on"), [weak, tutor] {
                 if (auto p = weak.lock()) p->launch(ltvHandOn(p, tutor));
             }});
        entries.push_back({QStringLiteral("Stand down"), QStringLiteral("tutor-stand-down"), [weak, tutor] {
                               if (auto p = weak.lock()) p->launch(ltvStandDown(p, tutor));
                           }});
        row->addWidget(libMenuButton(QMIconKind::moreVert,
                                     QStringLiteral("Actions"),
                                                    QStringLiteral("tutorActions-") + id, std::move(entries)),
                                     0, Qt::AlignVCenter);
    }
    auto* card = new QMCard(inner, 14);
    card->setObjectName(QStringLiteral("library-tutor-") + id);
    return card;
}

QWidget* ltvClassRow(const std::shared_ptr<LibraryTutorsController>& c, const ClassLeadDto& klass)
{
    const QString id = klass.groupId.value_or(QString());
    PoolWeak weak = c;
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(Space::m));
    auto* text = new QVBoxLayout;
    text->setSpacing(px(Space::xs));
    text->addWidget(libText(klass.className && !klass.className->isEmpty()
                                ? *klass.className
                                : QStringLiteral("Class"), libTitle()));
    auto* lead = libText(LibraryTutorsController::leadLine(klass), libBody());
    lead->setObjectName(QStringLiteral("library-class-lead-") + id);
    text->addWidget(lead);
    text->addWidget(libText(QString::number(klass.students.value_or(0)) +
                            QStringLiteral(" students"), libSmallSecondary()));
    if (const auto gap = LibraryTutorsController::gapLabel(klass)) {
        auto* warning = new QWidget;
        warning->setObjectName(QStringLiteral("library-class-gap-") + id);
        auto* warningRow = new QHBoxLayout(warning);
        warningRow->setContentsMargins(0, 0, 0, 0);
        warningRow->setSpacing(px(Space::xs));
        warningRow->addWidget(new QMIconView(QMIconKind::warning, 18, kLibraryAmber));
        warningRow->addWidget(
            libText(*gap, [](const AppTheme& t) { return t.textTheme.bodySmall.withColor(cautionTextColor(t.colorScheme.brightness)); }),
            1);
        text->addWidget(warning);
    }
    row->addLayout(text, 1);
    if (c->isBusy(klass.groupId)) {
        row->addWidget(new QMSpinner(18), 0, Qt::AlignVCenter);
    } else {
        std::vector<LibMenuEntry> entries{
            {QStringLiteral("Move lead"), QStringLiteral("class-move-lead"), [weak, klass] {
                 if (auto p = weak.lock()) p->launch(ltvMoveLead(p, klass));
             }}};
        if (klass.pinned.value_or(false))
            entries.push_back({QStringLiteral("Unpin"), QStringLiteral("class-unpin"), [weak, klass] {
                                   if (auto p = weak.lock()) p->launch(p->unpin(klass));
                               }});
        row->addWidget(libMenuButton(QMIconKind::moreVert,
                                     QStringLiteral("Actions"),
                                                    QStringLiteral("classActions-") + id, std::move(entries)),
                                     0, Qt::AlignVCenter);
    }
    auto* card = new QMCard(inner, 14);
    card->setObjectName(QStringLiteral("library-class-") + id);
    return card;
}

QWidget* ltvErrorLine(LibraryTutorsController* c)
{
    auto* error = libText(QString(), libColoured(kLibraryRed));
    error->setObjectName(QStringLiteral("library-tutors-error"));
    bindText(error, [c] { return c->error().value_or(QString()); });
    bindVisible(error, [c] { return c->error().has_value(); });
    return error;
}

} // namespace

LibraryTutorsView::LibraryTutorsView(const RouteContext& route, QWidget* parent)
    : QWidget(parent),
      _controller(findController<LibraryTutorsController>(route, route.param(QStringLiteral("courseId"))))
{
    setObjectName(QStringLiteral("libraryTutorsView"));
    LibraryTutorsController* c = _controller.get();
    std::shared_ptr<LibraryTutorsController> shared = _controller;
    PoolWeak weak = _controller;

    auto* tabs = new QMSegmented({{QStringLiteral("tutors"), QStringLiteral("Tutors")},
                                   {QStringLiteral("classes"), QStringLiteral("Classes")}},
                                  QStringLiteral("library-tutors-tabs"));
    tabs->setCurrent(QStringLiteral("tutors"));
    tabs->setSwitchKeysOn(this);
    auto* frame =
        libraryPage({.title = QStringLiteral("Tutors"),
                         .refresh =
                             [weak] {
                                 if (auto p = weak.lock()) p->reload();
                             },
                         .barBottom = screenColumnBand(
                             segmentedRow(tabs, QMargins(0, px(Space::s), 0, px(Space::s))), kLtvMaxWidth)},
                     this);
    frame->bindTitle([c] { return c->courseLabel().value_or(QStringLiteral("Tutors")); });

    // The two tabs fill the page's body; the page shows its spinner while the first read runs.
    auto* body = new QStackedWidget;
    QVBoxLayout* tutorsColumn =
        layout::scrolledColumn(body, QStringLiteral("library-tutors-tab"), kLtvMaxWidth, Space::s);
    QVBoxLayout* classesColumn =
        layout::scrolledColumn(body, QStringLiteral("library-classes-tab"), kLtvMaxWidth, Space::s);
    tabs->onChosen = [body](const QString& value) {
        body->setCurrentIndex(value == QLatin1String("classes") ? 1 : 0);
    };
    frame->setContent(body);

    // Tutors.
    tutorsColumn->addWidget(ltvErrorLine(c));
    tutorsColumn->addWidget(
        libText(QStringLiteral("Appoint a tutor once: they are seated in every class the platform "
                                                   "runs that teaches this course. Each class gets one lead; the primary "
                                                   "backs every class up."),
                               libSecondary()));
    auto* field = new QMTextField(QStringLiteral("Add a tutor"), QStringLiteral("Search by name or email"));
    field->lineEdit()->setObjectName(QStringLiteral("libraryTutorSearch"));
    field->lineEdit()->setClearButtonEnabled(true);
    QObject::connect(field, &QMTextField::textChanged, this, [weak](const QString& text) {
        if (auto p = weak.lock()) p->setQuery(text);
    });
    tutorsColumn->addLayout(libSearchRow(field));
    auto* searching = new QMProgressBar(std::nullopt, std::nullopt, 3);
    searching->setObjectName(QStringLiteral("library-tutors-searching"));
    bindVisible(searching, c->searching);
    tutorsColumn->addWidget(searching);

    auto* results = new QWidget;
    auto* resultsLayout = new QVBoxLayout(results);
    resultsLayout->setContentsMargins(0, 0, 0, 0);
    resultsLayout->setSpacing(px(Space::xxs));
    autorun(results, [c, shared, resultsLayout] {
        libClear(resultsLayout);
        (void)c->busy();
        (void)c->pool();
        for (const auto& person : c->results())
            resultsLayout->addWidget(ltvResultRow(shared, person));
        if (c->searched() && c->results().empty()) {
            auto* nobody = libText(QStringLiteral("Nobody matches that."), libSecondary());
            nobody->setObjectName(QStringLiteral("library-tutors-nobody"));
            resultsLayout->addWidget(nobody);
        }
    });
    tutorsColumn->addWidget(results);

    auto* refusalHolder = new QWidget;
    auto* refusalLayout = new QVBoxLayout(refusalHolder);
    refusalLayout->setContentsMargins(0, 0, 0, 0);
    autorun(refusalHolder, [c, shared, refusalLayout] {
        libClear(refusalLayout);
        (void)c->busy();
        (void)c->courseLabel();
        if (const auto refusal = c->refusal())
            refusalLayout->addWidget(makeTutorRefusalCard(shared, *refusal));
    });
    tutorsColumn->addWidget(refusalHolder);

    auto* poolHolder = new QWidget;
    auto* poolLayout = new QVBoxLayout(poolHolder);
    poolLayout->setContentsMargins(0, 0, 0, 0);
    poolLayout->setSpacing(px(Space::s));
    autorun(poolHolder, [c, shared, poolLayout] {
        libClear(poolLayout);
        (void)c->busy();
        const auto tutors = c->pool();
        if (tutors.empty()) {
            auto* empty =
                new QMEmptyState(QStringLiteral("No tutors yet. Classes teaching this course have none from "
                                                          "the Library until you add one."),
                                                QMIconKind::presenter);
            empty->setObjectName(QStringLiteral("library-tutors-empty"));
            poolLayout->addWidget(empty);
        }
        for (const auto& tutor : tutors)
            poolLayout->addWidget(ltvTutorRow(shared, tutor));
    });
    tutorsColumn->addWidget(poolHolder);
    tutorsColumn->addStretch(1);

    // Classes.
    classesColumn->addWidget(ltvErrorLine(c));
    auto* classesHolder = new QWidget;
    auto* classesLayout = new QVBoxLayout(classesHolder);
    classesLayout->setContentsMargins(0, 0, 0, 0);
    classesLayout->setSpacing(px(Space::s));
    autorun(classesHolder, [c, shared, classesLayout] {
        libClear(classesLayout);
        (void)c->busy();
        const auto rows = c->classes();
        if (rows.empty()) {
            auto* empty = new QMEmptyState(QStringLiteral("No class takes its tutors from this course yet."),
                                                          QMIconKind::school);
            empty->setObjectName(QStringLiteral("library-classes-empty"));
            classesLayout->addWidget(empty);
        }
        for (const auto& row : rows)
            classesLayout->addWidget(ltvClassRow(shared, row));
    });
    classesColumn->addWidget(classesHolder);
    classesColumn->addStretch(1);
    followLoading(frame, [c] { return c->loading() && c->pool().empty() && c->classes().empty(); });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
}

} // namespace qm

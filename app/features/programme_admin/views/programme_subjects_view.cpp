#include "app/features/programme_admin/views/programme_subjects_view.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/retry_state.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/directory_row_parts.h"
#include "app/core/shared_ui/id_picker_sheet.h"
#include "app/core/shared_ui/library_course_picker.h"
#include "app/features/programme_admin/bindings/programme_admin_bindings.h"
#include "app/features/programme_admin/controllers/programme_subjects_controller.h"
#include "app/features/programme_admin/programme_admin_texts.h"
#include "app/features/programme_admin/widgets/subject_sheets.h"
#include "format/qm_format.h"
#include "platform/state/async.h"
#include "platform/state/binding.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_course_label.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_switch.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace qm {

QCoro::Task<qm::api::ApiV1AdminLibraryCoursesGet200Response>
subjectsSearchCourses(std::weak_ptr<ProgrammeSubjectsController> weak, QString query);

namespace {

using SubjectsWeak = std::weak_ptr<ProgrammeSubjectsController>;
using Subject = qm::api::ProgrammeSubjectAdminDto;

constexpr qreal kSubjectsIcon = 18;

IdPageSearch subjectsSearch(const std::shared_ptr<ProgrammeSubjectsController>& controller)
{
    SubjectsWeak weak = controller;
    return libraryCourseSearch(
        [weak](QString query) { return subjectsSearchCourses(weak, std::move(query)); });
}

// --- The card flows of the curations

QCoro::Task<> subjectsAdopt(std::shared_ptr<ProgrammeSubjectsController> c, Subject subject,
                            QPointer<QWidget> card)
{
    if (!subject.courseId) co_return;
    std::vector<qm::api::CurationDto> listed;
    try {
        auto listing = c->adoptableCurations(*subject.courseId);
        listed = co_await std::move(listing);
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
        co_return;
    }
    if (!card) co_return;
    std::vector<IdPickerItem> items;
    for (const auto& curation : listed)
        items.push_back({curation.curationId.value_or(QString()),
                         curation.name.value_or(QStringLiteral("Untitled")),
                                                formatCount(curation.nodeCount.value_or(0), QStringLiteral("entry"),
                                                            QStringLiteral("entries"))});
    auto picking =
        showIdPickerSheet(QStringLiteral("Adopt a listed curation"), items,
                                         QStringLiteral("No listed curations exist yet for this course."));
    const std::optional<QString> picked = co_await std::move(picking);
    if (!picked || picked->isEmpty() || !card) co_return;
    auto naming = showCurationNamePrompt(subject.courseTitle.value_or(QString()));
    const std::optional<QString> name = co_await std::move(naming);
    if (!name) co_return;
    c->adoptAndAttach(subject, *name, *picked);
}

QCoro::Task<> subjectsAttachExisting(std::shared_ptr<ProgrammeSubjectsController> c, Subject subject,
                                     QPointer<QWidget> card)
{
    std::vector<qm::api::CurationDto> owned;
    try {
        auto listing = c->ownedCurations();
        owned = co_await std::move(listing);
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
        co_return;
    }
    if (!card) co_return;
    std::vector<IdPickerItem> items;
    for (const auto& curation : owned) {
        const QString course =
            curation.libraryCourseTitle.value_or(curation.libraryCourseId.value_or(QStringLiteral("—")));
        items.push_back(
            {curation.curationId.value_or(QString()),
             curation.name.value_or(QStringLiteral("Untitled")),
                                    course + QStringLiteral(" · ") +
                                                            formatCount(curation.nodeCount.value_or(0),
                                                                        QStringLiteral("entry"),
                                                                        QStringLiteral("entries"))});
    }
    auto picking = showIdPickerSheet(
        QStringLiteral("Attach an existing curation"), items,
                       QStringLiteral("No curations owned by this programme yet — create one instead."));
    const std::optional<QString> picked = co_await std::move(picking);
    if (picked && !picked->isEmpty()) c->attachExisting(subject, *picked);
}

QCoro::Task<> subjectsCreateCuration(std::shared_ptr<ProgrammeSubjectsController> c, Subject subject)
{
    auto asking = showCreateCurationSheet(subject.courseTitle.value_or(QString()));
    const std::optional<CreateCurationInput> input = co_await std::move(asking);
    if (input) c->createAndAttach(subject, input->listed, input->name);
}

QCoro::Task<> subjectsAdd(std::shared_ptr<ProgrammeSubjectsController> c, IdPageSearch search)
{
    AddSubjectSheetOptions options;
    options.multiReference = c->inputs().multiReference();
    options.searchLibraryCourses = std::move(search);
    auto asking = showAddSubjectSheet(options);
    const std::optional<AddSubjectInput> input = co_await std::move(asking);
    if (input) c->addSubject(*input);
}

QCoro::Task<> subjectsEdit(std::shared_ptr<ProgrammeSubjectsController> c, Subject subject)
{
    AddSubjectSheetOptions options;
    options.initialTitle = subject.courseTitle.value_or(QString());
    options.initialCode = subject.courseCode;
    options.withFlags = false;
    options.note = subjectEditReach(subject);
    auto asking = showAddSubjectSheet(options);
    const std::optional<AddSubjectInput> input = co_await std::move(asking);
    if (input) c->editSubject(subject, input->code, input->title);
}

QCoro::Task<> subjectsEditReferences(std::shared_ptr<ProgrammeSubjectsController> c, Subject subject,
                                     IdPageSearch search)
{
    auto asking = showEditReferencesSheet(
        subject.libraryCourses.value_or(std::vector<qm::api::LibraryCourseReferenceDto>{}),
        c->inputs().mainCourseEnabled(), std::move(search));
    const std::optional<std::vector<QString>> ids = co_await std::move(asking);
    if (ids) c->setReferences(subject, *ids);
}

QWidget* subjectsScopeBadge(const Subject& subject)
{
    const std::optional<SubjectScopeBadge> badge = subjectScopeBadge(subject);
    if (!badge) return nullptr;
    const bool library = badge->library;
    auto* label = new QMLabel(badge->label, [library](const AppTheme& t) {
        return t.textTheme.labelSmall.withSize(10).withWeight(600).withColor(
            library ? kProgrammeBlue : QMTagColorsOf::secondaryText(t));
    });
    label->setObjectName(QStringLiteral("subject-scope-") + subject.courseId.value_or(QString()));
    label->setToolTip(badge->tooltip);
    watchTheme(label, [label, library] {
        const QColor colour = library ? kProgrammeBlue : QMTagColorsOf::secondaryText(activeTheme());
        label->setStyleSheet(QStringLiteral("QLabel { border: 1px solid %1; border-radius: 4px; padding: 2px 4px; }") .arg(colour.name()));
    });
    return label;
}

QWidget* subjectsSwitch(const QString& text, const QString& key, bool on, std::function<void(bool)> change)
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(Space::xs));
    row->addWidget(new QMLabel(text, [](const AppTheme& t) { return t.textTheme.bodySmall.withSize(12); }));
    auto* sw = new QMSwitch;
    sw->setObjectName(key);
    sw->setAccessibleName(text);
    sw->setChecked(on);
    QObject::connect(sw, &QAbstractButton::clicked, sw, [sw, change](bool wanted) {
        sw->setChecked(!wanted);
        change(wanted);
    });
    row->addWidget(sw);
    return holder;
}

QWidget* subjectCard(const std::shared_ptr<ProgrammeSubjectsController>& controller, const Subject& subject,
                     const IdPageSearch& search)
{
    ProgrammeSubjectsController* c = controller.get();
    SubjectsWeak weak = controller;
    const QString id = subject.courseId.value_or(QString());
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setSpacing(px(Space::xs));
    header->addWidget(new QMCourseLabel(
        subject.courseTitle.value_or(QStringLiteral("Untitled")), subject.courseCode,
                                     [](const AppTheme& t) { return t.textTheme.titleSmall; }),
        1);
    if (QWidget* badge = subjectsScopeBadge(subject)) header->addWidget(badge, 0, Qt::AlignVCenter);
    if (c->canVerify.peek()) {
        auto* edit = new QMIconButton(QMIconKind::edit, QStringLiteral("Edit title and code"));
        edit->setObjectName(QStringLiteral("subject-edit-") + id);
        QObject::connect(edit, &QAbstractButton::clicked, edit, [weak, subject] {
            if (auto p = weak.lock()) detach(subjectsEdit(p, subject), QStringLiteral("editing a subject"));
        });
        header->addWidget(edit);
    }
    if (c->offered.peek()) {
        auto* lock = new QMIconView(QMIconKind::lock, kSubjectsIcon,
                                    [](const AppTheme& t) { return QMTagColorsOf::secondaryText(t); });
        lock->setObjectName(QStringLiteral("subject-lock-") + id);
        lock->setToolTip(
            QStringLiteral("A class is already offering this programme — this subject cannot be removed."));
        header->addWidget(lock, 0, Qt::AlignVCenter);
    } else {
        auto* remove = new QMIconButton(QMIconKind::close, QStringLiteral("Remove subject"));
        remove->setObjectName(QStringLiteral("subject-remove-") + id);
        QObject::connect(remove, &QAbstractButton::clicked, remove, [weak, subject] {
            if (auto p = weak.lock()) p->removeSubject(subject);
        });
        header->addWidget(remove);
    }
    column->addLayout(header);
    column->addSpacing(4);
    auto* flags = new QWidget;
    auto* flow = new QMFlowLayout(flags, px(Space::m));
    flow->setContentsMargins(0, 0, 0, 0);
    const bool compulsory = subject.compulsory.value_or(false);
    const bool waivable = subject.waivable.value_or(false);
    flow->addWidget(subjectsSwitch(
        QStringLiteral("Compulsory"), QStringLiteral("subject-compulsory-") + id, compulsory,
                                                     [weak, subject, waivable](bool on) {
                                                         if (auto p = weak.lock())
                                                             p->setFlags(subject, on, on ? waivable : false);
                                                     }));
    if (compulsory)
        flow->addWidget(subjectsSwitch(
            QStringLiteral("Waivable by a class"),
                           QStringLiteral("subject-waivable-") + id, waivable, [weak, subject](bool on) {
                               if (auto p = weak.lock())
                                   p->setFlags(subject, subject.compulsory.value_or(false), on);
                           }));
    column->addWidget(flags);
    const QStringList labels = c->referenceLabels(subject);
    if (!labels.isEmpty()) {
        column->addSpacing(8);
        auto* refs = directoryPlain(QStringLiteral("References: ") + labels.join(QStringLiteral(", ")),
                                                                                 directorySecondary());
        refs->setObjectName(QStringLiteral("subject-references-") + id);
        column->addWidget(refs);
    }
    column->addSpacing(8);
    auto* curation = directoryPlain(subjectCurationLine(subject), directoryBody());
    curation->setObjectName(QStringLiteral("subject-curation-") + id);
    column->addWidget(curation);
    column->addSpacing(8);
    auto* actions = new QWidget;
    auto* actionFlow = new QMFlowLayout(actions, px(Space::xs));
    actionFlow->setContentsMargins(0, 0, 0, 0);
    QPointer<QWidget> alive(inner);
    auto button = [&](const QString& label, const QString& key, QMButtonVariant variant, QMIconKind icon,
                      std::function<void()> press) {
        auto* b = new QMButton(label, std::move(press), variant);
        b->setCompact(true);
        if (icon != QMIconKind::none) b->setIconKind(icon);
        b->setObjectName(key + id);
        bindEnabled(b, [c] { return !c->busy(); });
        actionFlow->addWidget(b);
        return b;
    };
    if (subject.curationId) {
        button(QStringLiteral("Edit scope"), QStringLiteral("subject-edit-scope-"),
                                                            QMButtonVariant::secondary, QMIconKind::none,
                                                            [weak, subject] {
                                                                if (auto p = weak.lock())
                                                                    p->openCuration(subject);
                                                            });
        button(QStringLiteral("Detach"), QStringLiteral("subject-detach-"), QMButtonVariant::text,
                                                        QMIconKind::none, [weak, subject] {
                                                            if (auto p = weak.lock()) p->detach(subject);
                                                        });
    } else {
        button(QStringLiteral("Create curation"),
                              QStringLiteral("subject-create-curation-"), QMButtonVariant::secondary,
                                             QMIconKind::none, [weak, subject] {
                                                 if (auto p = weak.lock())
                                                     detach(subjectsCreateCuration(p, subject),
                                                            QStringLiteral("creating a curation"));
                                             });
        button(QStringLiteral("Attach existing"),
                              QStringLiteral("subject-attach-"), QMButtonVariant::text, QMIconKind::none,
                                             [weak, subject, alive] {
                                                 if (auto p = weak.lock())
                                                     detach(subjectsAttachExisting(p, subject, alive),
                                                            QStringLiteral("attaching a curation"));
                                             });
        button(QStringLiteral("Adopt listed"),
                              QStringLiteral("subject-adopt-"), QMButtonVariant::text, QMIconKind::none,
                                             [weak, subject, alive] {
                                                 if (auto p = weak.lock())
                                                     detach(subjectsAdopt(p, subject, alive),
                                                            QStringLiteral("adopting a curation"));
                                             });
    }
    if (c->canVerify.peek() && !labels.isEmpty()) {
        auto* edit =
            button(QStringLiteral("Edit references"),
                                  QStringLiteral("subject-references-edit-"), QMButtonVariant::text,
                                                 QMIconKind::book, [weak, subject, search] {
                                                     if (auto p = weak.lock())
                                                         detach(subjectsEditReferences(p, subject, search),
                                                                QStringLiteral("editing references"));
                                                 });
        bindVisible(edit, [c] { return c->inputs().multiReference(); });
    }
    button(QStringLiteral("Exam format"), QStringLiteral("subject-exam-format-"), QMButtonVariant::text,
                                                         QMIconKind::article, [weak, subject] {
                                                             if (auto p = weak.lock())
                                                                 p->openExamFormat(subject);
                                                         });
    column->addWidget(actions);
    auto* card = new QMCard(inner, 16);
    card->setObjectName(QStringLiteral("subject-card-") + id);
    return card;
}

} // namespace

QCoro::Task<qm::api::ApiV1AdminLibraryCoursesGet200Response>
subjectsSearchCourses(std::weak_ptr<ProgrammeSubjectsController> weak, QString query)
{
    auto controller = weak.lock();
    if (!controller) co_return qm::api::ApiV1AdminLibraryCoursesGet200Response{};
    auto searching = controller->searchLibraryCourses(std::move(query));
    controller.reset();
    co_return co_await std::move(searching);
}

ProgrammeSubjectsView::ProgrammeSubjectsView(const RouteContext& route, QWidget* parent)
    : QWidget(parent),
      _controller(findController<ProgrammeSubjectsController>(
          route, ProgrammeSubjectsBinding::tagOf(route.param(QStringLiteral("programmeId")),
                                                             route.param(QStringLiteral("stageId")))))
{
    setObjectName(QStringLiteral("programmeSubjectsView"));
    ProgrammeSubjectsController* c = _controller.get();
    SubjectsWeak weak = _controller;
    const IdPageSearch search = subjectsSearch(_controller);
    auto* curators = new QMIconButton(QMIconKind::groups, QStringLiteral("Curators"));
    curators->setObjectName(QStringLiteral("subjects-curators"));
    QObject::connect(curators, &QAbstractButton::clicked, curators, [weak] {
        if (auto p = weak.lock()) p->openCurators();
    });
    bindVisible(curators, [c] { return c->canVerify() && c->catalogSpaceId().has_value(); });
    auto* page = new ScreenPage(QStringLiteral("programme-subjects"),
                                {.title = QStringLiteral("Subjects & curation"),
                                 .actions = {curators},
                                 .refresh =
                                     [weak] {
                                         if (auto p = weak.lock()) p->load();
                                     },
                                 .names = {.view = QStringLiteral("programme-subjects-page"),
                                           .loading = QStringLiteral("page-spinner"),
                                           .list = QStringLiteral("page-list"),
                                           .refresh = QStringLiteral("page-refresh")}},
                                this);
    page->bindState([c] { return c->loading() ? ScreenState::loading() : ScreenState::content(); });
    QVBoxLayout* column = page->column();
    auto* failed = retryState(
        QStringLiteral("subjects-error"), [c] { return c->error().value_or(QString()); },
                       [weak] {
                           if (auto p = weak.lock()) p->load();
                       },
                       QStringLiteral("subjects-retry"));
    bindVisible(failed, [c] { return c->error().has_value(); });
    column->addWidget(failed);

    auto* content = new QWidget;
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    bindVisible(content, [c] { return !c->error(); });
    column->addWidget(content);
    column->addStretch(1);

    auto* title = directoryPlain(QString(), [](const AppTheme& t) { return t.textTheme.titleLarge; });
    title->setObjectName(QStringLiteral("subjects-programme-title"));
    bindText(title, [c] { return c->programmeTitle().value_or(QString()); });
    bindVisible(title, [c] { return c->programmeTitle().has_value(); });
    list->addWidget(title);
    list->addSpacing(4);
    auto* stage = directoryPlain(
        QString(), [](const AppTheme& t) { return t.textTheme.titleMedium.withColor(kProgrammeBlue); });
    stage->setObjectName(QStringLiteral("subjects-stage-title"));
    bindText(stage, [c] { return c->stageTitle().value_or(QString()); });
    bindVisible(stage, [c] { return c->stageTitle().has_value(); });
    list->addWidget(stage);
    list->addSpacing(8);
    list->addWidget(
        directoryPlain(QStringLiteral("An empty selection means a subject examines its whole library course. "
                                                  "Attach a curation to narrow it."),
                                      directorySecondary()));
    list->addSpacing(8);
    auto* offered = new QWidget;
    offered->setObjectName(QStringLiteral("subjects-offered"));
    auto* offeredRow = new QHBoxLayout(offered);
    offeredRow->setContentsMargins(0, 0, 0, 8);
    offeredRow->setSpacing(4);
    offeredRow->addWidget(new QMIconView(QMIconKind::lock, 16,
                                         [](const AppTheme& t) { return QMTagColorsOf::secondaryText(t); }),
                          0, Qt::AlignTop);
    offeredRow->addWidget(
        directoryPlain(QStringLiteral("A class is already offering this programme, so subjects can be "
                                                        "added but not removed below — removing one now could drop a "
                                                        "syllabus subject underneath students mid-cycle."),
                                      directorySecondary()),
                       1);
    bindVisible(offered, [c] { return c->offered(); });
    list->addWidget(offered);
    auto* add = directoryTextButton(QStringLiteral("Add subject"), QMIconKind::add, [weak, search] {
        if (auto p = weak.lock()) detach(subjectsAdd(p, search), QStringLiteral("adding a subject"));
    });
    add->setObjectName(QStringLiteral("subjects-add"));
    bindVisible(add, [c] { return c->canVerify(); });
    bindEnabled(add, [c] { return !c->busy(); });
    list->addWidget(add, 0, Qt::AlignLeft);
    list->addSpacing(8);
    auto* empty = new QMEmptyState(QStringLiteral("This programme has no subjects yet."), QMIconKind::book);
    empty->setObjectName(QStringLiteral("subjects-empty"));
    bindVisible(empty, [c] { return c->subjects().empty(); });
    list->addWidget(empty);
    auto* cardsHolder = new QWidget;
    auto* cards = new QVBoxLayout(cardsHolder);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(12);
    list->addWidget(cardsHolder);
    autorun(cardsHolder, [cards, c, weak, search] {
        const auto& shown = c->subjects();
        (void)c->offered();
        (void)c->canVerify();
        clearLayout(cards);
        auto held = weak.lock();
        if (!held) return;
        for (const auto& subject : shown)
            cards->addWidget(subjectCard(held, subject, search));
    });

    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm

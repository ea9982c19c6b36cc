#include "app/features/library_admin/views/discipline_admin_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/hierarchy_item_form_sheet.h"
#include "app/core/shared_ui/id_picker_sheet.h"
#include "app/core/shared_ui/library_course_picker.h"
#include "app/core/shared_ui/library_row_parts.h"
#include "app/features/library_admin/controllers/discipline_admin_controller.h"
#include "app/features/library_admin/views/library_admin_parts.h"
#include "platform/state/binding.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon_button.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

namespace qm {

namespace {

using LdvWeak = std::weak_ptr<DisciplineAdminController>;
using LdvShared = std::shared_ptr<DisciplineAdminController>;

constexpr qreal kLdvChevronSize = 20;

QString ldvQuoted(const QString& text) { return QStringLiteral("\"") + text + QStringLiteral("\""); }

Job<> ldvAddChild(LdvShared c)
{
    auto asked = showHierarchyItemFormSheet(QStringLiteral("discipline"));
    const std::optional<HierarchyItemFormResult> named = co_await std::move(asked);
    if (named) co_await c->createChild(named->title);
}

Job<> ldvRenameNode(LdvShared c, QString id, std::optional<QString> name)
{
    HierarchyItemFormOptions options;
    if (name && !name->isEmpty()) options.initialTitle = *name;
    auto asked = showHierarchyItemFormSheet(QStringLiteral("discipline"), options);
    const std::optional<HierarchyItemFormResult> named = co_await std::move(asked);
    if (named) co_await c->rename(id, named->title);
}

Job<> ldvDeleteNode(LdvShared c, QString id, std::optional<QString> name)
{
    auto asked =
        ladConfirmDisciplineDelete(name && !name->isEmpty() ? *name : QStringLiteral("this discipline"));
    const bool sure = co_await std::move(asked);
    if (sure) co_await c->deleteDiscipline(id);
}

QCoro::Task<IdPickerPage> ldvSmePage(LdvShared c, QString query)
{
    auto read = c->searchSmes(query);
    const auto people = co_await std::move(read);
    IdPickerPage page;
    for (const auto& person : people)
        page.items.push_back({person.userId.value_or(QString()),
                              person.displayName && !person.displayName->isEmpty()
                                  ? *person.displayName
                                  : person.email.value_or(QString()),
                              person.email});
    page.total = qint64(page.items.size());
    co_return page;
}

QCoro::Task<IdPickerPage> ldvProgrammePage(LdvShared c, QString query)
{
    auto read = c->searchProgrammes(query);
    const auto found = co_await std::move(read);
    IdPickerPage page;
    for (const auto& programme : found.items)
        page.items.push_back(
            {programme.programmeId, DisciplineAdminController::programmeLabel(programme), programme.title});
    page.total = found.total;
    co_return page;
}

QCoro::Task<qm::api::ApiV1AdminLibraryCoursesGet200Response> ldvCoursePage(LdvShared c, QString query)
{
    auto read = c->searchLibraryCourses(query);
    co_return co_await std::move(read);
}

Job<> ldvAddSme(LdvShared c)
{
    IdSearchRequest request;
    request.title = QStringLiteral("Add an SME");
    request.searchHint = QStringLiteral("Name or email");
    request.emptyText =
        QStringLiteral("Type a name or an email. Only people who already hold the SME role are listed.");
    request.noMatchText = [](const QString& q) -> QString {
        return QStringLiteral("Nobody holding the SME role matches ") + ldvQuoted(q) +
                              QStringLiteral(". Grant the role first in People & roles.");
    };
    request.search = [c](QString q) { return ldvSmePage(c, std::move(q)); };
    auto asked = showIdSearchSheet(std::move(request));
    const std::optional<IdPickerItem> picked = co_await std::move(asked);
    if (picked && !picked->id.isEmpty()) co_await c->addSme(picked->id);
}

Job<> ldvAttachCourse(LdvShared c)
{
    LibraryCourseLister lister = [c](QString q) { return ldvCoursePage(c, std::move(q)); };
    auto asked = showLibraryCoursePicker(
        QStringLiteral("Attach a library course"),
                       QStringLiteral("No library courses exist yet — create one under Library first."),
                                      libraryCourseSearch(lister));
    const std::optional<IdPickerItem> picked = co_await std::move(asked);
    if (picked && !picked->id.isEmpty()) co_await c->attachLibraryCourse(picked->id);
}

Job<> ldvAttachProgramme(LdvShared c)
{
    IdSearchRequest request;
    request.title = QStringLiteral("Attach an exam programme");
    request.searchHint = QStringLiteral("Code or title, e.g. ") + ldvQuoted(QStringLiteral("JAMB 2027"));
    request.emptyText =
        QStringLiteral("No platform exam programmes exist yet. University programmes are found "
                                       "through their department, not here.");
    request.noMatchText = [](const QString& q) -> QString {
        return QStringLiteral("No platform exam programme matches ") + ldvQuoted(q) +
            QStringLiteral(". University programmes are found through their department, not here.");
    };
    request.search = [c](QString q) { return ldvProgrammePage(c, std::move(q)); };
    auto asked = showIdSearchSheet(std::move(request));
    const std::optional<IdPickerItem> picked = co_await std::move(asked);
    if (picked && !picked->id.isEmpty()) co_await c->attachProgramme(picked->id);
}

// The menu of one discipline (the page's own, or a sub-discipline's): Rename and Delete for every
// user (the server refuses a role that may not), and the opening for SME interest for an
// administrator with the switch on. Opening it reads the opening's state.
QMIconButton* ldvMenu(DisciplineAdminController* c, LdvWeak weak, QMIconKind icon, const QString& tooltip,
                      const QString& key, const QString& renameLabel, const QString& deleteLabel,
                      const std::optional<QString>& id, std::function<std::optional<QString>()> nameOf)
{
    const bool opening = c->canOpenForSme() && id;
    auto* button = new QMIconButton(icon, tooltip);
    button->setObjectName(key);
    auto* menu = new QMenu(button);
    menu->setObjectName(key + QStringLiteral("-menu"));
    QAction* rename = menu->addAction(renameLabel);
    rename->setObjectName(key + QStringLiteral("-rename"));
    QObject::connect(rename, &QAction::triggered, button, [weak, id, nameOf] {
        auto p = weak.lock();
        if (p && id) p->launch(ldvRenameNode(p, *id, nameOf()));
    });
    QAction* remove = menu->addAction(deleteLabel);
    remove->setObjectName(key + QStringLiteral("-delete"));
    QObject::connect(remove, &QAction::triggered, button, [weak, id, nameOf] {
        auto p = weak.lock();
        if (p && id) p->launch(ldvDeleteNode(p, *id, nameOf()));
    });
    if (opening) {
        QAction* open = menu->addAction(QStringLiteral("Open for SME interest"));
        open->setObjectName(QStringLiteral("open-for-sme-") + *id);
        open->setCheckable(true);
        const QString discipline = *id;
        QObject::connect(open, &QAction::triggered, button, [weak, discipline] {
            if (auto p = weak.lock()) p->launch(p->toggleOpenForSme(discipline));
        });
        autorun(button, [c, open, discipline] {
            open->setChecked(c->openForSme().value(discipline, false));
            open->setEnabled(!c->toggling().contains(discipline));
        });
        QObject::connect(menu, &QMenu::aboutToShow, button, [weak, discipline] {
            if (auto p = weak.lock()) p->launch(p->loadOpenState(discipline));
        });
    }
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [button, menu] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
    return button;
}

QWidget* ldvHeadingRow(const QString& heading, QWidget* action)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(libHeading(heading), 1);
    if (action) row->addWidget(action, 0, Qt::AlignBottom);
    return box;
}

QWidget* ldvCloseButton(const QString& tooltip, const QString& key, std::function<void()> run)
{
    auto* button = new QMIconButton(QMIconKind::close, tooltip);
    button->setObjectName(key);
    QObject::connect(button, &QAbstractButton::clicked, button, std::move(run));
    return button;
}

void ldvSmesSection(DisciplineAdminController* c, LdvWeak weak, QVBoxLayout* into)
{
    QWidget* add = nullptr;
    if (c->canAddSmes())
        add = libDoor(QStringLiteral("Add"), QMIconKind::add, [weak] {
            if (auto p = weak.lock()) p->launch(ldvAddSme(p));
        });
    if (add) add->setObjectName(QStringLiteral("lda-sme-add"));
    into->addWidget(ldvHeadingRow(QStringLiteral("SMEs"), add));
    const auto smes = c->smes();
    if (smes.empty()) {
        into->addWidget(
            ladLine(QStringLiteral("Nobody covers this discipline yet. Its questions wait on tutors and "
                                               "admins."),
                                   QStringLiteral("lda-no-smes"), libSecondary()));
        return;
    }
    for (const auto& entry : smes) {
        const QString id = entry.assignmentId.value_or(QString());
        const bool above = entry.fromAbove.value_or(false);
        auto* text = new QWidget;
        auto* column = new QVBoxLayout(text);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(px(Space::xxs));
        const auto name = entry.sme ? entry.sme->displayName : std::nullopt;
        column->addWidget(libText(name && !name->isEmpty() ? *name : QStringLiteral("Somebody"), libTitle()));
        if (above)
            column->addWidget(ladLine(QStringLiteral("Through ") +
                entry.disciplineName.value_or(QStringLiteral("a discipline above")),
                                              QStringLiteral("lda-sme-through-") + id, libSmallSecondary()));
        QWidget* remove = nullptr;
        if (c->isAdmin && !above)
            remove = ldvCloseButton(QStringLiteral("Remove from this discipline"),
                                                   QStringLiteral("lda-sme-remove-") + id, [weak, entry] {
                                                       if (auto p = weak.lock())
                                                           p->launch(p->removeSme(entry));
                                                   });
        into->addWidget(ladRowCard(text, remove, QStringLiteral("lda-sme-") + id));
    }
}

void ldvCoursesSection(DisciplineAdminController* c, LdvWeak weak, QVBoxLayout* into)
{
    QWidget* attach = libDoor(QStringLiteral("Attach"), QMIconKind::add, [weak] {
        if (auto p = weak.lock()) p->launch(ldvAttachCourse(p));
    });
    attach->setObjectName(QStringLiteral("lda-course-attach"));
    into->addWidget(ldvHeadingRow(QStringLiteral("Library courses"), attach));
    const auto courses = c->libraryCourses();
    if (courses.empty()) {
        into->addWidget(
            ladLine(QStringLiteral("None attached yet."), QStringLiteral("lda-no-courses"), libSecondary()));
        return;
    }
    for (const auto& course : courses) {
        const QString id = course.libraryCourseId.value_or(QString());
        QWidget* remove = ldvCloseButton(QStringLiteral("Remove from this discipline"),
                                                   QStringLiteral("lda-course-remove-") + id, [weak, id] {
                                                       if (auto p = weak.lock())
                                                           p->launch(p->detachLibraryCourse(id));
                                                   });
        into->addWidget(ladRowCard(libText(course.title.value_or(QString()), libTitle()), remove,
                                   QStringLiteral("lda-course-") + id));
    }
}

void ldvProgrammesSection(DisciplineAdminController* c, LdvWeak weak, QVBoxLayout* into)
{
    QWidget* attach = libDoor(QStringLiteral("Attach"), QMIconKind::add, [weak] {
        if (auto p = weak.lock()) p->launch(ldvAttachProgramme(p));
    });
    attach->setObjectName(QStringLiteral("lda-programme-attach"));
    into->addWidget(ldvHeadingRow(QStringLiteral("Exam programmes"), attach));
    into->addWidget(
        libText(QStringLiteral("For platform exams such as WAEC or JAMB, which students find by browsing "
                                           "disciplines. University programmes are found through their department and "
                                           "need nothing here."),
                               libSecondary()));
    const auto programmes = c->programmes();
    if (programmes.empty()) {
        into->addWidget(
            ladLine(QStringLiteral("None attached."), QStringLiteral("lda-no-programmes"), libSecondary()));
        return;
    }
    for (const auto& programme : programmes) {
        const QString id = programme.programmeId;
        QWidget* detach = ldvCloseButton(QStringLiteral("Detach"),
                                                   QStringLiteral("lda-programme-detach-") + id, [weak, id] {
                                                       if (auto p = weak.lock())
                                                           p->launch(p->detachProgramme(id));
                                                   });
        into->addWidget(ladRowCard(ladLine(
            DisciplineAdminController::programmeLabel(programme) +
            QStringLiteral(" — ") + programme.title, QStringLiteral("lda-programme-label-") + id, libTitle()),
            detach, QStringLiteral("lda-programme-") + id));
    }
}

} // namespace

DisciplineAdminView::DisciplineAdminView(const RouteContext& route, QWidget* parent)
    : QWidget(parent),
      _controller(findController<DisciplineAdminController>(
          route, route.param(QStringLiteral("disciplineId"), DisciplineAdminController::rootTag)))
{
    setObjectName(QStringLiteral("discipline-admin-view"));
    DisciplineAdminController* c = _controller.get();
    LdvWeak weak = _controller;

    QList<QWidget*> actions;
    {
        auto* add = new QMIconButton(QMIconKind::add, QStringLiteral("Add sub-discipline"));
        add->setObjectName(QStringLiteral("lda-add"));
        QObject::connect(add, &QAbstractButton::clicked, this, [weak] {
            if (auto p = weak.lock()) p->launch(ldvAddChild(p));
        });
        actions.append(add);
    }
    if (!c->isRoot()) {
        if (auto* menu = ldvMenu(
                c, weak, QMIconKind::moreVert,
                QStringLiteral("This discipline"),
                    QStringLiteral("lda-this"),
                                   QStringLiteral("Rename this discipline"),
                                                  QStringLiteral("Delete this discipline"), c->disciplineId,
                                                                 [weak]() -> std::optional<QString> {
                                                                     auto p = weak.lock();
                                                                     const auto own = p ? p->discipline.peek()
                                                                                        : std::nullopt;
                                                                     return own ? own->name : std::nullopt;
                                                                 })) {
            actions.append(menu);
        }
    }
    auto* page = new ScreenPage(QStringLiteral("discipline-admin"),
                                {.title = QStringLiteral("Disciplines"),
                                 .actions = actions,
                                 .refresh =
                                     [weak] {
                                         if (auto p = weak.lock()) p->reload();
                                     },
                                 .maxWidth = kLadColumnWidth,
                                 .names = ladPageNames(QStringLiteral("discipline-admin-page"))},
                                this);
    page->bindState([c] {
        const bool held = !c->children().empty();
        if (c->loading() && !held) return ScreenState::loading();
        if (c->error() && !held) return ScreenState::failed(*c->error());
        return ScreenState::content();
    });

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("lda-body"));
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(px(Space::s));
    autorun(body, [c, weak, bodyLayout] {
        libClear(bodyLayout);
        (void)c->toggling();
        if (const auto own = c->discipline()) {
            auto* name =
                ladLine(own->name.value_or(QString()),
                        QStringLiteral("lda-name"), [](const AppTheme& t) { return t.textTheme.titleLarge; });
            bodyLayout->addWidget(name);
        }
        if (c->isRoot() && c->hasQuestionBank() && c->isAdmin && c->inNoDisciplineCount().value_or(0) > 0) {
            auto* text =
                ladLine(QString::number(*c->inNoDisciplineCount()) +
                        QStringLiteral(" Library questions are in no discipline, so no SME can be given "
                                                    "them."),
                                       QStringLiteral("lda-no-discipline-count"), libBody());
            bodyLayout->addWidget(
                ladRowCard(text,
                           new QMIconView(QMIconKind::chevronRight, kLdvChevronSize,
                                          [](const AppTheme& t) { return QMTagColorsOf::secondaryText(t); }),
                           QStringLiteral("lda-no-discipline"), [weak] {
                               if (auto p = weak.lock()) p->openInNoDiscipline();
                           }));
        }
        if (!c->isRoot() && c->hasQuestionBank() && c->isAdmin) {
            auto* vet =
                libDoor(QStringLiteral("Vet this discipline's questions"), QMIconKind::taskDone, [weak] {
                    if (auto p = weak.lock()) p->openVetting();
                });
            vet->setObjectName(QStringLiteral("lda-vet"));
            bodyLayout->addWidget(vet, 0, Qt::AlignLeft);
        }
        if (c->showsSmes()) ldvSmesSection(c, weak, bodyLayout);

        bodyLayout->addWidget(libHeading(QStringLiteral("Sub-disciplines")));
        const auto children = c->children();
        if (children.empty())
            bodyLayout->addWidget(ladLine(QStringLiteral("Nothing to browse but no place to select — see ") +
                ldvQuoted(QStringLiteral("Add sub-discipline")) +
                          QStringLiteral(" above."), QStringLiteral("lda-no-children"), libSecondary()));
        for (const auto& child : children) {
            const QString id = child.disciplineId.value_or(QString());
            auto* trailing = new QWidget;
            auto* row = new QHBoxLayout(trailing);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(px(Space::xs));
            if (auto* menu = ldvMenu(
                    c, weak, QMIconKind::moreVert,
                    QStringLiteral("Discipline options"),
                                   QStringLiteral("lda-child-menu-") + id,
                                                  QStringLiteral("Rename"),
                                                                 QStringLiteral("Delete"), child.disciplineId,
                                                                                [name = child.name] {
                                                                                    return name;
                                                                                }))
                row->addWidget(menu);
            row->addWidget(new QMIconView(QMIconKind::chevronRight, kLdvChevronSize,
                                          [](const AppTheme& t) { return QMTagColorsOf::secondaryText(t); }));
            bodyLayout->addWidget(ladRowCard(libText(child.name.value_or(QString()), libTitle()), trailing,
                                             QStringLiteral("lda-child-") + id, [weak, child] {
                                                 if (auto p = weak.lock()) p->openChild(child);
                                             }));
        }
        if (!c->isRoot()) {
            ldvCoursesSection(c, weak, bodyLayout);
            ldvProgrammesSection(c, weak, bodyLayout);
        }
    });
    page->column()->addWidget(body);
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm

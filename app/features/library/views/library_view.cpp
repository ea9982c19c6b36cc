#include "app/features/library/views/library_view.h"

#include "app/core/screen/bind.h"
#include "app/core/shared_ui/family_pages.h"
#include "app/core/shared_ui/hierarchy_item_form_sheet.h"
#include "app/core/shared_ui/library_row_parts.h"
#include "app/core/shared_ui/sme_ask_dialog.h"
#include "app/core/widgets/confirm_dialog.h"
#include "app/features/library/controllers/library_controller.h"
#include "platform/state/binding.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_course_label.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_status_chip.h"
#include "widgets/qm_text_field.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QVBoxLayout>

namespace qm {

namespace {

using LibraryWeak = std::weak_ptr<LibraryController>;
using qm::api::LibraryCourseDto;
using qm::api::LibraryNodeDto;

constexpr int kLvCardPadding = 14;
constexpr qreal kLvChevronSize = 20;

QString lvNameOr(const std::optional<QString>& name, const QString& fallback)
{
    return name && !name->isEmpty() ? *name : fallback;
}

QString lvHereName(const LibraryController& c)
{
    const auto node = c.current();
    return node && node->name && !node->name->isEmpty() ? *node->name : QString();
}

Job<> lvAddDiscipline(std::shared_ptr<LibraryController> c)
{
    const QString here = lvHereName(*c);
    const QString kind =
        here.isEmpty() ? QStringLiteral("discipline") : QStringLiteral("sub-discipline of ") + here;
    auto asked = showHierarchyItemFormSheet(kind);
    const std::optional<HierarchyItemFormResult> named = co_await std::move(asked);
    if (!named) co_return;
    co_await c->createDiscipline(named->title);
}

Job<> lvAddCourse(std::shared_ptr<LibraryController> c)
{
    const QString here = lvHereName(*c);
    const QString kind = here.isEmpty() ? QStringLiteral("course (not filed anywhere yet)")
                                        : QStringLiteral("course under ") + here;
    HierarchyItemFormOptions options;
    options.withDescription = true;
    auto asked = showHierarchyItemFormSheet(kind, options);
    const std::optional<HierarchyItemFormResult> named = co_await std::move(asked);
    if (!named) co_return;
    co_await c->createCourse(named->description, named->title);
}

Job<> lvRename(std::shared_ptr<LibraryController> c, LibraryNodeDto node)
{
    HierarchyItemFormOptions options;
    options.initialTitle = node.name.value_or(QString());
    auto asked = showHierarchyItemFormSheet(QStringLiteral("discipline"), options);
    const std::optional<HierarchyItemFormResult> named = co_await std::move(asked);
    if (!named || !node.disciplineId) co_return;
    co_await c->renameDiscipline(*node.disciplineId, named->title);
}

Job<> lvDelete(std::shared_ptr<LibraryController> c, LibraryNodeDto node)
{
    auto asked = showConfirmDialog(
        {.title = QStringLiteral("Delete ") +
             lvNameOr(
                 node.name, QStringLiteral("this discipline")) +
                 QStringLiteral("?"),
                     .text = QStringLiteral("This only works if the discipline is empty: no sub-disciplines, no courses, no "
                                "programmes. Nothing inside it is deleted either way."),
                         .cancelLabel = QStringLiteral("Cancel"), .confirmLabel = QStringLiteral("Delete"), .destructive = true, .confirmIcon = QMIconKind::deleteOutline});
    const std::optional<bool> sure = co_await std::move(asked);
    if (!sure || !*sure || !node.disciplineId) co_return;
    co_await c->deleteDiscipline(*node.disciplineId);
}

Job<> lvAskSme(std::shared_ptr<LibraryController> c, LibraryNodeDto node)
{
    LibraryController* raw = c.get();
    auto shown = showAskToBeSmeDialog(c, node.name, node.courseCount.value_or(0), [raw, node](QString text) {
        return raw->askToBeSme(node, std::move(text));
    });
    co_await std::move(shown);
}

Job<> lvAskTutor(std::shared_ptr<LibraryController> c, LibraryCourseDto course)
{
    LibraryController* raw = c.get();
    auto shown = showAskToTutorDialog(c, course.code, course.title, [raw, course](QString text) {
        return raw->askToTutor(course, std::move(text));
    });
    co_await std::move(shown);
}

QMStatusTone lvSmeTone(const LibraryNodeDto& node)
{
    const QString standing = node.smeStanding.value_or(QString());
    if (standing == QLatin1String("ASKED")) return QMStatusTone::caution;
    if (standing == QLatin1String("DECLINED")) return QMStatusTone::neutral;
    return QMStatusTone::positive;
}

QMStatusTone lvTutorTone(const LibraryCourseDto& course)
{
    const QString standing = course.tutorStanding.value_or(QString());
    if (standing == QLatin1String("ASKED")) return QMStatusTone::caution;
    if (standing == QLatin1String("DECLINED")) return QMStatusTone::neutral;
    return QMStatusTone::positive;
}

QWidget* lvDisciplineMenu(LibraryController* c, LibraryWeak weak, const LibraryNodeDto& node)
{
    const QString id = node.disciplineId.value_or(QString());
    std::vector<LibMenuEntry> entries;
    if (node.mayAskToBeSme.value_or(false))
        entries.push_back(
            {LibraryController::askToBeSmeLabel(node), QStringLiteral("library-ask-sme-") + id,
                                                                      [weak, node] {
                                                                          if (auto p = weak.lock())
                                                                              p->launch(lvAskSme(p, node));
                                                                      },
                                                                      !c->asking().contains(id)});
    if (node.canEdit.value_or(false)) {
        entries.push_back({QStringLiteral("Rename"), QStringLiteral("library-rename-") + id, [weak, node] {
                               if (auto p = weak.lock()) p->launch(lvRename(p, node));
                           }});
        entries.push_back({QStringLiteral("Delete"), QStringLiteral("library-delete-") + id,
                           [weak, node] {
                               if (auto p = weak.lock()) p->launch(lvDelete(p, node));
                           },
                           true, true});
    }
    return libMenuButton(QMIconKind::moreVert,
                         QStringLiteral("Options for ") +
                                        lvNameOr(node.name, QStringLiteral("this discipline")),
                                                 QStringLiteral("library-node-menu-") + id,
                                                                std::move(entries));
}

QWidget* lvNodeTile(LibraryController* c, LibraryWeak weak, const LibraryNodeDto& node, bool here)
{
    const QString id = node.disciplineId.value_or(QString());
    auto* name = libText(node.name.value_or(QString()), libTitle());
    name->setObjectName(QStringLiteral("library-node-name-") + id);
    auto* count =
        libText(LibraryController::courseCountLabel(node.courseCount.value_or(0)), libSmallSecondary());
    auto* facts = new QWidget;
    auto* factsRow = new QHBoxLayout(facts);
    factsRow->setContentsMargins(0, 0, 0, 0);
    factsRow->setSpacing(px(Space::s));
    factsRow->addWidget(count);
    if (const auto standing = LibraryController::smeStandingLabel(node)) {
        auto* chip = new QMStatusChip(*standing, lvSmeTone(node), true);
        chip->setObjectName(QStringLiteral("library-sme-standing-") + id);
        factsRow->addWidget(chip);
    }
    factsRow->addStretch(1);

    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::xs));
    auto* row = new QHBoxLayout;
    row->setSpacing(px(Space::m));
    auto* text = layout::Column{name, facts}.spacing(Space::xxs).widget();
    row->addWidget(text, 1);
    if (node.canEdit.value_or(false) || node.mayAskToBeSme.value_or(false))
        row->addWidget(lvDisciplineMenu(c, weak, node), 0, Qt::AlignVCenter);
    if (!here)
        row->addWidget(new QMIconView(QMIconKind::chevronRight, kLvChevronSize,
                                      [](const AppTheme& t) { return QMTagColorsOf::secondaryText(t); }),
                       0, Qt::AlignVCenter);
    column->addLayout(row);
    if (node.smeStanding == QStringLiteral("DECLINED") && node.decisionNote &&
                                           !node.decisionNote->isEmpty()) {
        auto* note = libText(*node.decisionNote, libSmall());
        note->setObjectName(QStringLiteral("library-note-") + id);
        column->addWidget(note);
    }
    auto* card = new QMCard(inner, kLvCardPadding);
    card->setObjectName((here ? QStringLiteral("library-here-") : QStringLiteral("library-node-")) + id);
    if (!here)
        card->setOnTap([weak, node] {
            if (auto p = weak.lock()) p->open(node.disciplineId);
        });
    return card;
}

QWidget* lvCourseCard(LibraryController* c, LibraryWeak weak, const LibraryCourseDto& course, bool showPaths)
{
    const QString id = course.courseId.value_or(QString());
    const bool canEdit = course.canEdit.value_or(false);
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::xs));

    auto* label = new QMCourseLabel(course.title ? course.title
                                                 : std::optional<QString>(QStringLiteral("Untitled course")),
                                                                          course.code, libTitle());
    auto* head = new QWidget;
    auto* headColumn = new QVBoxLayout(head);
    headColumn->setContentsMargins(0, 0, 0, 0);
    headColumn->setSpacing(px(Space::xs));
    headColumn->addWidget(label);
    if (const auto standing = LibraryController::tutorStandingLabel(course)) {
        auto* chip = new QMStatusChip(*standing, lvTutorTone(course), true);
        chip->setObjectName(QStringLiteral("library-tutor-standing-") + id);
        headColumn->addWidget(chip, 0, Qt::AlignLeft);
    }
    auto* top = new QHBoxLayout;
    top->setSpacing(px(Space::m));
    top->addWidget(head, 1);
    if (canEdit && c->filedHere(course)) {
        auto* remove = new QMIconButton(QMIconKind::close, QStringLiteral("Remove from this discipline"));
        remove->setObjectName(QStringLiteral("library-remove-") + id);
        remove->setDestructive(true);
        QObject::connect(remove, &QAbstractButton::clicked, remove, [weak, course] {
            if (auto p = weak.lock()) p->launch(p->removeFromHere(course));
        });
        top->addWidget(remove, 0, Qt::AlignTop);
    }
    column->addLayout(top);

    if (showPaths) {
        const auto paths = course.disciplinePaths.value_or(std::vector<QString>{});
        QMLabel* line = nullptr;
        if (paths.empty()) {
            line = libText(QStringLiteral("Not filed under any discipline"), cautionStyle(libColoured(kLibraryAmber)));
        } else {
            QStringList joined(paths.begin(), paths.end());
            line = libText(joined.join(QStringLiteral("  ·  ")), libSmallSecondary());
        }
        line->setObjectName(QStringLiteral("library-paths-") + id);
        column->addWidget(line);
    }
    if (course.tutorStanding == QStringLiteral("DECLINED") && course.decisionNote &&
                                               !course.decisionNote->isEmpty()) {
        auto* note = libText(*course.decisionNote, libSmall());
        note->setObjectName(QStringLiteral("library-course-note-") + id);
        column->addWidget(note);
    }
    if (canEdit) {
        auto* doors = new QMFlow(px(Space::xs));
        doors->setObjectName(QStringLiteral("library-doors-") + id);
        const auto door = [&](const QString& name, const QString& text, QMIconKind icon,
                              void (LibraryController::*open)(const LibraryCourseDto&) const) {
            auto* button = libDoor(text, icon, [weak, course, open] {
                if (auto p = weak.lock()) (p.get()->*open)(course);
            });
            button->setObjectName(QStringLiteral("library-") + name + QStringLiteral("-") + id);
            doors->add(button);
            return button;
        };
        if (course.librarySpaceId)
            door(QStringLiteral("questions"), QStringLiteral("Questions"), QMIconKind::quiz,
                                                             &LibraryController::openQuestions);
        if (c->mayAdminister && course.librarySpaceId)
            door(QStringLiteral("curators"), QStringLiteral("Curators"), QMIconKind::manageAccounts,
                                                            &LibraryController::openCurators);
        if (c->mayAdminister) {
            QWidget* tutors = door(QStringLiteral("tutors"), QStringLiteral("Tutors"), QMIconKind::presenter,
                                                                            &LibraryController::openTutors);
            bindVisible(tutors, [c] { return c->libraryTutorsOn(); });
        }
        door(QStringLiteral("offered"), QStringLiteral("Offered"), QMIconKind::inbox,
                                                       &LibraryController::openPromotions);
        door(QStringLiteral("explanations"), QStringLiteral("Explanations"), QMIconKind::article,
                                                            &LibraryController::openExplanations);
        {
            QWidget* outline =
                door(QStringLiteral("outline"), QStringLiteral("Outline"), QMIconKind::hierarchy,
                                                               &LibraryController::openOutlines);
            bindVisible(outline, [c] { return c->outlineOn(); });
        }
        column->addWidget(doors);
    }
    if (course.mayAskToTutor.value_or(false)) {
        auto* ask = new QMButton(
            LibraryController::askToTutorLabel(course),
            [weak, course] {
                if (auto p = weak.lock()) p->launch(lvAskTutor(p, course));
            },
            QMButtonVariant::secondary);
        ask->setObjectName(QStringLiteral("library-ask-tutor-") + id);
        ask->setCompact(true);
        ask->setEnabled(!c->asking().contains(id));
        column->addWidget(ask, 0, Qt::AlignLeft);
    }
    auto* card = new QMCard(inner, kLvCardPadding);
    card->setObjectName(QStringLiteral("library-course-") + id);
    if (canEdit)
        card->setOnTap([weak, course] {
            if (auto p = weak.lock()) p->openCourse(course);
        });
    return card;
}

QWidget* lvAddButton(LibraryController* c, LibraryWeak weak)
{
    if (!c->mayAdminister) {
        auto* add = new QMButton(
            QStringLiteral("Add"),
                           [weak] {
                               if (auto p = weak.lock()) p->launch(lvAddCourse(p));
                           },
                           QMButtonVariant::secondary);
        add->setObjectName(QStringLiteral("library-add"));
        return add;
    }
    auto* add = new QMButton(QStringLiteral("Add"), {}, QMButtonVariant::secondary);
    add->setObjectName(QStringLiteral("library-add"));
    add->setToolTip(QStringLiteral("Add"));
    auto* menu = new QMenu(add);
    menu->setObjectName(QStringLiteral("library-add-menu"));
    QAction* course = menu->addAction(QStringLiteral("A course here"));
    course->setObjectName(QStringLiteral("library-add-course"));
    QObject::connect(course, &QAction::triggered, add, [weak] {
        if (auto p = weak.lock()) p->launch(lvAddCourse(p));
    });
    QAction* discipline = menu->addAction(QStringLiteral("A discipline here"));
    discipline->setObjectName(QStringLiteral("library-add-discipline"));
    QObject::connect(discipline, &QAction::triggered, add, [weak] {
        if (auto p = weak.lock()) p->launch(lvAddDiscipline(p));
    });
    add->setOnPressed([add, menu] { menu->popup(add->mapToGlobal(QPoint(0, add->height()))); });
    return add;
}

// A piece of the trail, as tall as its buttons and centred in that height, so the row lines up.
QWidget* lvTrailPiece(QWidget* piece, int height)
{
    auto* box = new QWidget;
    box->setFixedHeight(height);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(piece, 0, Qt::AlignVCenter);
    return box;
}

QWidget* lvTrail(LibraryController* c, LibraryWeak weak)
{
    auto* flow = new QMFlow(px(Space::xxs));
    flow->setObjectName(QStringLiteral("library-trail"));
    auto* root = libDoor(QStringLiteral("Library"), QMIconKind::none, [weak] {
        if (auto p = weak.lock()) p->open(std::nullopt);
    });
    root->setObjectName(QStringLiteral("library-trail-root"));
    const int height = root->sizeHint().height();
    flow->add(root);
    const auto steps = c->trail();
    const auto chevron = [height] {
        return lvTrailPiece(new QMIconView(QMIconKind::chevronRight, 16,
                                           [](const AppTheme& t) { return QMTagColorsOf::secondaryText(t); }),
                            height);
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        const auto& step = steps[i];
        flow->add(chevron());
        if (i + 1 < steps.size()) {
            auto* button =
                libDoor(step.name.value_or(QString()), QMIconKind::none, [weak, id = step.disciplineId] {
                    if (auto p = weak.lock()) p->open(id);
                });
            button->setObjectName(QStringLiteral("library-trail-") + step.disciplineId.value_or(QString()));
            flow->add(button);
        } else {
            auto* here = libText(step.name.value_or(QString()), libTitle());
            here->setWordWrap(false);
            here->setObjectName(QStringLiteral("library-trail-here"));
            flow->add(lvTrailPiece(here, height));
        }
    }
    return flow;
}

} // namespace

LibraryView::LibraryView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<LibraryController>(route))
{
    setObjectName(QStringLiteral("libraryView"));
    LibraryController* c = _controller.get();
    LibraryWeak weak = _controller;

    auto* back = new QMIconButton(QMIconKind::arrowBack, QStringLiteral("Back"));
    back->setObjectName(QStringLiteral("library-back"));
    QObject::connect(back, &QAbstractButton::clicked, this, [weak] {
        if (auto p = weak.lock()) p->backPressed();
    });
    // The Library's bar holds the back control and the global actions only; the Refresh key
    // below reads the tree again.
    const auto retry = [weak] {
        if (auto p = weak.lock()) p->reload();
    };
    auto* frame = libraryPage({.title = QStringLiteral("Library"), .retry = retry, .leading = back}, this);
    auto* refresh = new QShortcut(QKeySequence::Refresh, this);
    QObject::connect(refresh, &QShortcut::activated, this, [weak] {
        if (auto p = weak.lock()) p->reload();
    });

    QVBoxLayout* column = frame->column();
    if (!c->mayManage) {
        auto* intro =
            libText(QStringLiteral("Find the discipline you know and ask to be its SME. An admin decides. "
                                             "Once approved, its courses' shared questions come to your Home to vet."),
                                   libSecondary());
        intro->setObjectName(QStringLiteral("library-intro"));
        column->addWidget(intro);
    }

    auto* field = new QMTextField(QStringLiteral("Search courses by code or title"));
    field->lineEdit()->setObjectName(QStringLiteral("library-search"));
    field->lineEdit()->setClearButtonEnabled(true);
    QObject::connect(field, &QMTextField::textChanged, this, [weak](const QString& text) {
        auto p = weak.lock();
        if (p && text != p->query.peek()) p->search(text);
    });
    QObject::connect(field, &QMTextField::submitted, this, [weak](const QString& text) {
        if (auto p = weak.lock()) p->search(text);
    });
    autorun(field, [field, c] {
        const QString typed = c->query();
        if (field->text() != typed) field->setText(typed);
    });
    QHBoxLayout* searchRow = libSearchRow(field);
    if (c->mayManage) searchRow->addWidget(lvAddButton(c, weak), 0, Qt::AlignVCenter);
    column->addLayout(searchRow);

    // The place: the trail, the discipline's own card, the disciplines under it.
    auto* place = new QWidget;
    place->setObjectName(QStringLiteral("library-place"));
    auto* placeLayout = new QVBoxLayout(place);
    placeLayout->setContentsMargins(0, 0, 0, 0);
    placeLayout->setSpacing(px(Space::s));
    autorun(place, [c, weak, place, placeLayout] {
        libClear(placeLayout);
        const bool searching = c->isSearchMode();
        place->setVisible(!searching);
        if (searching) return;
        (void)c->asking();
        if (!c->isRoot()) {
            placeLayout->addWidget(lvTrail(c, weak));
            if (const auto here = c->current();
                here && (LibraryController::smeStandingLabel(*here) || here->mayAskToBeSme.value_or(false)))
                placeLayout->addWidget(lvNodeTile(c, weak, *here, true));
        }
        const auto children = c->children();
        if (!children.empty()) {
            placeLayout->addWidget(libHeading(QStringLiteral("Disciplines")));
            for (const auto& child : children)
                placeLayout->addWidget(lvNodeTile(c, weak, child, false));
        } else if (c->isRoot()) {
            auto* none = libText(QStringLiteral("No disciplines yet."), libSecondary());
            none->setObjectName(QStringLiteral("library-no-disciplines"));
            placeLayout->addWidget(none);
        }
    });
    column->addWidget(place);

    // The courses here or across the Library.
    auto* courses = new QWidget;
    courses->setObjectName(QStringLiteral("library-courses"));
    auto* coursesLayout = new QVBoxLayout(courses);
    coursesLayout->setContentsMargins(0, 0, 0, 0);
    coursesLayout->setSpacing(px(Space::s));
    autorun(courses, [c, weak, courses, coursesLayout] {
        libClear(coursesLayout);
        const bool shown = c->showsCourses();
        courses->setVisible(shown);
        if (!shown) return;
        (void)c->asking();
        const bool searching = c->isSearchMode();
        coursesLayout->addWidget(libHeading(searching ? QStringLiteral("Courses across the Library")
                                                      : QStringLiteral("Courses here")));
        const auto list = c->courses();
        if (list.empty() && (c->fetchingCourses() || c->firstPagePending())) {
            auto* spinner = new QMSpinner();
            spinner->setObjectName(QStringLiteral("library-courses-spinner"));
            coursesLayout->addWidget(spinner, 0, Qt::AlignHCenter);
        } else if (list.empty()) {
            auto* none =
                libText(searching ? QStringLiteral("No course matches that, anywhere in the Library.")
                                  : QStringLiteral("No courses here."), libSecondary());
            none->setObjectName(QStringLiteral("library-no-courses"));
            coursesLayout->addWidget(none);
        } else {
            for (const auto& course : list)
                coursesLayout->addWidget(lvCourseCard(c, weak, course, searching));
        }
    });
    column->addWidget(courses);

    auto* more = new QMButton(
        QString(),
        [weak] {
            if (auto p = weak.lock()) p->showMore();
        },
        QMButtonVariant::text);
    more->setObjectName(QStringLiteral("library-more"));
    bindText(more, [c]() -> QString {
        return QStringLiteral("Show more (") + QString::number(c->courses().size()) +
                              QStringLiteral(" of ") + QString::number(c->totalCourses()) +
                                             QStringLiteral(")");
    });
    bindVisible(more, [c] { return c->showsCourses() && c->hasMoreCourses(); });
    bindEnabled(more, [c] { return !c->fetchingCourses() && !c->firstPagePending(); });
    column->addWidget(more, 0, Qt::AlignHCenter);

    // The courses filed nowhere (managers, at the root).
    auto* unfiled = new QWidget;
    unfiled->setObjectName(QStringLiteral("library-unfiled"));
    auto* unfiledLayout = new QVBoxLayout(unfiled);
    unfiledLayout->setContentsMargins(0, 0, 0, 0);
    unfiledLayout->setSpacing(px(Space::s));
    autorun(unfiled, [c, weak, unfiled, unfiledLayout] {
        libClear(unfiledLayout);
        const auto list = c->unfiled();
        const bool shown = !c->isSearchMode() && c->isRoot() && !list.empty();
        unfiled->setVisible(shown);
        if (!shown) return;
        (void)c->asking();
        unfiledLayout->addWidget(libHeading(QStringLiteral("Not filed anywhere")));
        auto* warning =
            libText(QStringLiteral("These courses sit under no discipline, so nobody browsing the Library "
                                               "can reach them. Open one and file it, or create the next one from "
                                               "inside a discipline."),
                                   cautionStyle(libColoured(kLibraryAmber)));
        warning->setObjectName(QStringLiteral("library-unfiled-warning"));
        unfiledLayout->addWidget(warning);
        if (c->unfiledPartial()) {
            auto* partial =
                libText(QStringLiteral("There are more courses than this list reads in one go, so an "
                                                   "unfiled one may be missing from it. Search by name or code to "
                                                   "find it."),
                                       libSecondary());
            partial->setObjectName(QStringLiteral("library-unfiled-partial"));
            unfiledLayout->addWidget(partial);
        }
        for (const auto& course : list)
            unfiledLayout->addWidget(lvCourseCard(c, weak, course, false));
    });
    column->addWidget(unfiled);
    column->addStretch(1);
    libFollowTree(frame, c);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
}

} // namespace qm

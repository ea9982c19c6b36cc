#include "app/features/library_admin/views/library_admin_list_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/hierarchy_item_form_sheet.h"
#include "app/core/shared_ui/library_row_parts.h"
#include "app/features/library_admin/controllers/library_admin_list_controller.h"
#include "app/features/library_admin/views/library_admin_parts.h"
#include "platform/state/binding.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_course_label.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_text_field.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

namespace {

using LatWeak = std::weak_ptr<LibraryAdminListController>;
using LatNode = LibraryAdminListController::Node;
using LatCourse = LibraryAdminListController::Course;

constexpr int kLatCardPadding = 12;
constexpr int kLatIndent = 16;        // per depth level
constexpr int kLatExpanderWidth = 48; // the expander button, or its blank
constexpr qreal kLatSpinnerSize = 16;
const QColor kLatInk = QColor::fromRgba(0xFF13172A);
const QColor kLatLink = QColor::fromRgba(0xFF2F6FED);

// Runs `onEnter` whenever the pointer moves onto the watched widget.
class LatHoverWatch : public QObject
{
public:
    LatHoverWatch(QWidget* watched, std::function<void()> onEnter)
        : QObject(watched), _onEnter(std::move(onEnter))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Enter && _onEnter) _onEnter();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> _onEnter;
};

Job<> latAddDiscipline(std::shared_ptr<LibraryAdminListController> c)
{
    const auto node = c->current();
    const QString kind = node ? QStringLiteral("sub-discipline of ") + node->name.value_or(QString())
                              : QStringLiteral("discipline");
    auto asked = showHierarchyItemFormSheet(kind);
    const std::optional<HierarchyItemFormResult> named = co_await std::move(asked);
    if (!named) co_return;
    co_await c->createSubDiscipline(named->title);
}

Job<> latAddCourse(std::shared_ptr<LibraryAdminListController> c)
{
    const auto node = c->current();
    const QString kind = node ? QStringLiteral("course under ") + node->name.value_or(QString())
                              : QStringLiteral("course (not filed anywhere yet)");
    HierarchyItemFormOptions options;
    options.withDescription = true;
    auto asked = showHierarchyItemFormSheet(kind, options);
    const std::optional<HierarchyItemFormResult> named = co_await std::move(asked);
    if (!named) co_return;
    co_await c->create(named->description, named->title);
}

Job<> latRename(std::shared_ptr<LibraryAdminListController> c, LatNode node)
{
    HierarchyItemFormOptions options;
    options.initialTitle = node.name.value_or(QString());
    auto asked = showHierarchyItemFormSheet(QStringLiteral("discipline"), options);
    const std::optional<HierarchyItemFormResult> named = co_await std::move(asked);
    if (!named || !node.disciplineId) co_return;
    co_await c->rename(*node.disciplineId, named->title);
}

Job<> latDelete(std::shared_ptr<LibraryAdminListController> c, LatNode node)
{
    auto asked = ladConfirmDisciplineDelete(node.name.value_or(QStringLiteral("this discipline")));
    const bool sure = co_await std::move(asked);
    if (!sure || !node.disciplineId) co_return;
    co_await c->deleteDiscipline(*node.disciplineId);
}

QWidget* latDisciplineMenu(LatWeak weak, const LatNode& node)
{
    const QString id = node.disciplineId.value_or(QString());
    std::vector<LibMenuEntry> entries;
    entries.push_back({QStringLiteral("Rename"), QStringLiteral("lat-rename-") + id, [weak, node] {
                           if (auto p = weak.lock()) p->launch(latRename(p, node));
                       }});
    entries.push_back({QStringLiteral("Delete"), QStringLiteral("lat-delete-") + id, [weak, node] {
                           if (auto p = weak.lock()) p->launch(latDelete(p, node));
                       }});
    return libMenuButton(QMIconKind::moreVert, QStringLiteral("Discipline options"),
                                                              QStringLiteral("lat-node-menu-") + id,
                                                                             std::move(entries));
}

// One discipline row, then its children while it is unfolded.
void latBranch(LibraryAdminListController* c, LatWeak weak, QVBoxLayout* into, const LatNode& node, int depth)
{
    const QString id = node.disciplineId.value_or(QString());
    const auto children = node.disciplineId ? c->childrenOf(node.disciplineId) : std::vector<LatNode>{};
    const bool open = c->expanded().contains(id);

    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(Space::xs));
    if (!children.empty()) {
        auto* expander = new QMIconButton(open ? QMIconKind::expandMore : QMIconKind::chevronRight,
                                          open ? QStringLiteral("Hide sub-disciplines")
                                               : QStringLiteral("Show sub-disciplines"));
        expander->setObjectName(QStringLiteral("lat-expand-") + id);
        expander->setFixedWidth(kLatExpanderWidth);
        QObject::connect(expander, &QAbstractButton::clicked, expander, [weak, id] {
            if (auto p = weak.lock()) p->toggleExpanded(id);
        });
        // Moving onto a folded expander unfolds it; it never folds.
        new LatHoverWatch(expander, [weak, id] {
            if (auto p = weak.lock()) p->reveal(id);
        });
        row->addWidget(expander, 0, Qt::AlignVCenter);
    } else {
        row->addSpacing(kLatExpanderWidth);
    }
    auto* name = libText(node.name.value_or(QString()), libTitle());
    name->setObjectName(QStringLiteral("lat-node-name-") + id);
    row->addWidget(name, 1, Qt::AlignVCenter);
    if (node.courseCount.value_or(0) > 0) {
        auto* count = libText(QString::number(*node.courseCount), libSmallSecondary());
        count->setWordWrap(false);
        count->setObjectName(QStringLiteral("lat-node-count-") + id);
        row->addWidget(count, 0, Qt::AlignVCenter);
    }
    row->addWidget(latDisciplineMenu(weak, node), 0, Qt::AlignVCenter);

    auto* card = new QMCard(inner, kLatCardPadding);
    card->setObjectName(QStringLiteral("lat-node-") + id);
    if (node.disciplineId)
        card->setOnTap([weak, id] {
            if (auto p = weak.lock()) p->open(id);
        });
    auto* indented = new QWidget;
    auto* indent = new QHBoxLayout(indented);
    indent->setContentsMargins(kLatIndent * depth, 0, 0, 0);
    indent->addWidget(card);
    into->addWidget(indented);
    if (open)
        for (const auto& child : children)
            latBranch(c, weak, into, child, depth + 1);
}

QWidget* latCourseCard(LibraryAdminListController* c, LatWeak weak, const LatCourse& course, bool showPaths)
{
    const QString id = course.libraryCourseId.value_or(QString());
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::xs));

    auto* top = new QHBoxLayout;
    top->setSpacing(px(Space::s));
    auto* label = new QMCourseLabel(course.title ? course.title
                                                 : std::optional<QString>(QStringLiteral("Untitled course")),
                                                                          course.code, libTitle());
    top->addWidget(label, 1);
    if (!showPaths && !c->isRoot() && course.libraryCourseId) {
        auto* remove = new QMIconButton(QMIconKind::close, QStringLiteral("Remove from this discipline"));
        remove->setObjectName(QStringLiteral("lat-remove-") + id);
        QObject::connect(remove, &QAbstractButton::clicked, remove, [weak, course] {
            if (auto p = weak.lock()) p->launch(p->detach(course));
        });
        top->addWidget(remove, 0, Qt::AlignTop);
    }
    column->addLayout(top);
    if (course.description && !course.description->isEmpty())
        column->addWidget(libText(*course.description, libBody()));
    if (showPaths) {
        const auto paths = course.disciplinePaths.value_or(std::vector<QString>{});
        QMLabel* line = nullptr;
        if (paths.empty()) {
            line = libText(QStringLiteral("Not filed under any discipline"), cautionStyle(libColoured(kLibraryAmber)));
        } else {
            const QStringList joined(paths.begin(), paths.end());
            line = libText(joined.join(QStringLiteral("  ·  ")), libSmallSecondary());
        }
        line->setObjectName(QStringLiteral("lat-paths-") + id);
        column->addWidget(line);
    }

    auto* doors = new QMFlow(px(Space::xs));
    const auto door = [&](const char* key, const QString& text, QMIconKind icon,
                          void (LibraryAdminListController::*open)(const LatCourse&) const) {
        auto* button = libDoor(text, icon, [weak, course, open] {
            if (auto p = weak.lock()) (p.get()->*open)(course);
        });
        button->setObjectName(QStringLiteral("lat-") + QLatin1String(key) + QStringLiteral("-") + id);
        doors->add(button);
        return button;
    };
    const bool hasCourse = course.libraryCourseId.has_value();
    const bool hasSpace = course.librarySpaceId.has_value();
    if (hasSpace && hasCourse)
        door("questions", QStringLiteral("Questions"), QMIconKind::quiz,
                                         &LibraryAdminListController::openQuestions);
    if (hasSpace && c->canManage)
        door("curators", QStringLiteral("Curators"), QMIconKind::manageAccounts,
                                        &LibraryAdminListController::openCurators);
    if (hasCourse && c->canManage) {
        QWidget* tutors = door("tutors", QStringLiteral("Tutors"), QMIconKind::presenter,
                                                        &LibraryAdminListController::openTutors);
        bindVisible(tutors, [c] { return c->libraryTutorsEnabled(); });
    }
    if (hasCourse)
        door("offered", QStringLiteral("Offered"), QMIconKind::inbox,
                                       &LibraryAdminListController::openPromotions);
    if (hasCourse)
        door("explanations", QStringLiteral("Explanations"), QMIconKind::article,
                                            &LibraryAdminListController::openExplanations);
    if (hasCourse) {
        QWidget* outline = door("outline", QStringLiteral("Outline"), QMIconKind::hierarchy,
                                                          &LibraryAdminListController::openOutlines);
        bindVisible(outline, [c] { return c->outlineMerge(); });
    }
    column->addWidget(doors);

    auto* card = new QMCard(inner, kLatCardPadding);
    card->setObjectName(QStringLiteral("lat-course-") + id);
    card->setOnTap([weak, course] {
        if (auto p = weak.lock()) p->openCapture(course);
    });
    return card;
}

// The breadcrumb: "Library", then "›" and each discipline of the trail; the open place is bold in
// the ink colour (the theme's text colour on a dark theme), the others are links.
QWidget* latBreadcrumb(LibraryAdminListController* c, LatWeak weak)
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("lat-breadcrumb"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* strip = new QWidget;
    strip->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(Space::xxs));
    scroll->setWidget(strip);
    scroll->viewport()->setAutoFillBackground(false);

    autorun(scroll, [c, weak, scroll, row] {
        libClear(row);
        const auto steps = c->trail();
        const auto here = [](const QString& text) {
            auto* label = libText(text, [](const AppTheme& t) {
                return t.textTheme.bodyMedium.withWeight(QFont::DemiBold)
                    .withColor(t.isDark() ? t.colorScheme.onSurface : kLatInk);
            });
            label->setWordWrap(false);
            label->setObjectName(QStringLiteral("lat-crumb-here"));
            return label;
        };
        const auto link = [weak](const QString& text, const QString& key, std::optional<QString> id) {
            auto* button = new QMButton(
                text,
                [weak, id] {
                    if (auto p = weak.lock()) p->open(id);
                },
                QMButtonVariant::text);
            button->setCompact(true);
            button->setColor(kLatLink);
            button->setObjectName(key);
            return button;
        };
        const auto separator = [] {
            auto* label = libText(QStringLiteral("›"), libSecondary());
            label->setWordWrap(false);
            label->setContentsMargins(px(Space::xs), 0, px(Space::xs), 0);
            return label;
        };
        if (steps.empty()) {
            row->addWidget(here(QStringLiteral("Library")));
        } else {
            row->addWidget(link(QStringLiteral("Library"), QStringLiteral("lat-crumb-root"), std::nullopt));
            for (size_t i = 0; i < steps.size(); ++i) {
                row->addWidget(separator());
                const QString name = steps[i].name.value_or(QString());
                if (i + 1 == steps.size())
                    row->addWidget(here(name));
                else
                    row->addWidget(
                        link(name, QStringLiteral("lat-crumb-") + steps[i].disciplineId.value_or(QString()),
                                                  steps[i].disciplineId));
            }
        }
        row->addStretch(1);
        QTimer::singleShot(0, scroll, [scroll] {
            scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
        });
    });
    scroll->setFixedHeight(QMButton(QStringLiteral("Library")).sizeHint().height() + px(Space::xs));
    return scroll;
}

} // namespace

LibraryAdminListView::LibraryAdminListView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<LibraryAdminListController>(route))
{
    setObjectName(QStringLiteral("library-admin-view"));
    LibraryAdminListController* c = _controller.get();
    LatWeak weak = _controller;

    auto* back = new QMIconButton(QMIconKind::arrowBack, QStringLiteral("Back"));
    back->setObjectName(QStringLiteral("lat-back"));
    QObject::connect(back, &QAbstractButton::clicked, this, [weak] {
        if (auto p = weak.lock()) p->backPressed();
    });
    QList<QWidget*> actions;
    if (c->canManage) {
        auto* addDiscipline =
            new QMIconButton(QMIconKind::hierarchy, QStringLiteral("Add a discipline here"));
        addDiscipline->setObjectName(QStringLiteral("lat-add-discipline"));
        QObject::connect(addDiscipline, &QAbstractButton::clicked, this, [weak] {
            if (auto p = weak.lock()) p->launch(latAddDiscipline(p));
        });
        actions.append(addDiscipline);
    }
    auto* addCourse = new QMIconButton(QMIconKind::add, QStringLiteral("Add a course here"));
    addCourse->setObjectName(QStringLiteral("lat-add-course"));
    QObject::connect(addCourse, &QAbstractButton::clicked, this, [weak] {
        if (auto p = weak.lock()) p->launch(latAddCourse(p));
    });
    actions.append(addCourse);
    auto* page = new ScreenPage(QStringLiteral("library-admin"),
                                {.title = QStringLiteral("Library"),
                                 .actions = actions,
                                 .refresh =
                                     [weak] {
                                         if (auto p = weak.lock()) p->reload();
                                     },
                                 .leading = back,
                                 .maxWidth = kLadColumnWidth,
                                 .names = ladPageNames(QStringLiteral("library-admin-page"))},
                                this);
    // The tree read whole: the spinner while the first read runs, its failure while nothing is held.
    page->bindState([c] {
        const bool held = !c->nodes().empty();
        if (c->loading() && !held) return ScreenState::loading();
        if (c->error() && !held) return ScreenState::failed(*c->error());
        return ScreenState::content();
    });

    QVBoxLayout* column = page->column();
    column->addWidget(latBreadcrumb(c, weak));

    // The search box, with a spinner or "Clear" at its end.
    auto* field = new QMTextField(QStringLiteral("Search every course by title or code"));
    field->lineEdit()->setObjectName(QStringLiteral("lat-search"));
    QObject::connect(field, &QMTextField::textChanged, this, [weak](const QString& text) {
        auto p = weak.lock();
        if (p && text != p->query.peek()) p->search(text);
    });
    autorun(field, [field, c] {
        const QString typed = c->query();
        if (field->text() != typed) field->setText(typed);
    });
    auto* spinner = new QMSpinner(kLatSpinnerSize);
    spinner->setObjectName(QStringLiteral("lat-searching"));
    bindVisible(spinner, [c] { return c->searching(); });
    auto* clear = new QMIconButton(QMIconKind::close, QStringLiteral("Clear"));
    clear->setObjectName(QStringLiteral("lat-search-clear"));
    QObject::connect(clear, &QAbstractButton::clicked, this, [weak] {
        if (auto p = weak.lock()) p->search(QString());
    });
    bindVisible(clear, [c] { return !c->searching() && !c->query().trimmed().isEmpty(); });
    QHBoxLayout* searchRow = libSearchRow(field);
    searchRow->addWidget(spinner, 0, Qt::AlignVCenter);
    searchRow->addWidget(clear, 0, Qt::AlignVCenter);
    column->addLayout(searchRow);

    auto* error = ladLine(QString(), QStringLiteral("lat-error"), [](const AppTheme& t) {
                              return t.textTheme.bodyMedium.withColor(t.colorScheme.error);
                          });
    bindText(error, [c] { return c->error().value_or(QString()); });
    bindVisible(error, [c] { return c->error().has_value(); });
    column->addWidget(error);

    // Search results.
    auto* results = ladSection(QStringLiteral("lat-results"));
    auto* resultsLayout = static_cast<QVBoxLayout*>(results->layout());
    autorun(results, [c, weak, results, resultsLayout] {
        libClear(resultsLayout);
        const bool shown = c->isSearchMode();
        results->setVisible(shown);
        if (!shown) return;
        const auto found = c->searchResults();
        if (found.empty() && c->searching()) {
            auto* wait = new QMSpinner(28);
            wait->setObjectName(QStringLiteral("lat-results-spinner"));
            resultsLayout->addWidget(wait, 0, Qt::AlignHCenter);
            return;
        }
        if (found.empty()) {
            auto* none = new QMEmptyState(QStringLiteral("No course matches that, anywhere in the library."),
                                                         QMIconKind::search);
            none->setObjectName(QStringLiteral("lat-no-match"));
            resultsLayout->addWidget(none);
            return;
        }
        const qsizetype n = qsizetype(found.size());
        resultsLayout->addWidget(
            ladLine(QString::number(n) +
                    QStringLiteral(" match") + (n == 1 ? QString() : QStringLiteral("es")) +
                                                    QStringLiteral(" across every discipline"),
                                                                   QStringLiteral("lat-match-count"),
                                                                                  libSmallSecondary()));
        for (const auto& course : found)
            resultsLayout->addWidget(latCourseCard(c, weak, course, true));
    });
    column->addWidget(results);

    // The browse body: the disciplines here, the courses here, the courses filed nowhere.
    auto* browse = ladSection(QStringLiteral("lat-browse"));
    auto* browseLayout = static_cast<QVBoxLayout*>(browse->layout());
    autorun(browse, [c, weak, browse, browseLayout] {
        libClear(browseLayout);
        const bool shown = !c->isSearchMode();
        browse->setVisible(shown);
        if (!shown) return;
        (void)c->expanded();
        const auto children = c->visibleChildren();
        if (!children.empty()) {
            browseLayout->addWidget(
                libHeading(c->isRoot() ? QStringLiteral("Disciplines") : QStringLiteral("Sub-disciplines")));
            for (const auto& child : children)
                latBranch(c, weak, browseLayout, child, 0);
        }
        if (!c->isRoot()) {
            browseLayout->addWidget(libHeading(QStringLiteral("Courses here")));
            const auto here = c->coursesHere();
            if (c->loadingCourses() && here.empty()) {
                auto* wait = new QMSpinner(28);
                wait->setObjectName(QStringLiteral("lat-courses-spinner"));
                browseLayout->addWidget(wait, 0, Qt::AlignHCenter);
            } else if (!here.empty()) {
                for (const auto& course : here)
                    browseLayout->addWidget(latCourseCard(c, weak, course, false));
            } else {
                browseLayout->addWidget(ladLine(
                    children.empty() ? QStringLiteral("Nothing here yet. Add a course with + above.")
                                     : QStringLiteral("No course sits directly under this one — look in a "
                                                      "sub-discipline above."),
                                                      QStringLiteral("lat-nothing-here"), libSecondary()));
            }
            return;
        }
        if (children.empty())
            browseLayout->addWidget(
                ladLine(QStringLiteral("No disciplines yet. Add one above, then add courses "
                                                           "inside it."),
                                       QStringLiteral("lat-no-disciplines"), libSecondary()));
        const auto unfiled = c->unfiled();
        if (unfiled.empty()) return;
        browseLayout->addWidget(libHeading(QStringLiteral("Not filed anywhere")));
        browseLayout->addWidget(ladLine(
            QStringLiteral("These courses sit under no discipline, so nobody browsing the taxonomy can reach "
                           "them. Open one and file it, or create the next one from inside a discipline."),
                           QStringLiteral("lat-unfiled-warning"), cautionStyle(libColoured(kLibraryAmber))));
        if (c->unfiledTruncated())
            browseLayout->addWidget(ladLine(QStringLiteral("There are more courses than this list reads in one go, so an unfiled one may be "
                               "missing from it — search by name or code to find it."),
                QStringLiteral("lat-unfiled-truncated"), libSecondary()));
        for (const auto& course : unfiled)
            browseLayout->addWidget(latCourseCard(c, weak, course, false));
    });
    column->addWidget(browse);
    column->addStretch(1);

    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm

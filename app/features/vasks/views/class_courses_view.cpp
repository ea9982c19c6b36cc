#include "app/features/vasks/views/class_courses_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/screen/retry_state.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "app/core/widgets/confirm_dialog.h"
#include "app/features/vasks/controllers/class_courses_controller.h"
#include "platform/state/binding.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_course_label.h"
#include "widgets/qm_empty_state.h"

#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qm {

namespace {


using CoursesWeak = std::weak_ptr<ClassCoursesController>;

bool courseFlag(const std::optional<bool>& flag) { return flag.value_or(false); }

QColor tagGreen() { return QColor(0x1E, 0x9E, 0x5A); }
QColor tagBlue() { return QColor(0x2F, 0x6F, 0xED); }
QColor tagGrey(const AppTheme& t) { return t.isDark() ? QColor(0xAE, 0xB4, 0xC7) : QColor(0x5A, 0x61, 0x78); }

QMLabel* courseTag(const QString& text, std::function<QColor(const AppTheme&)> colour, const QString& key)
{
    auto* tag = new QMLabel(
        text, [colour](const AppTheme& t) { return t.textTheme.labelSmall.withColor(colour(t)); });
    tag->setObjectName(key);
    return tag;
}

QWidget* courseCard(const qm::api::ClassCourseDto& course, ClassCoursesController* c, CoursesWeak weak)
{
    const QString id = course.courseId.value_or(course.groupId.value_or(QString()));
    auto* label =
        new QMCourseLabel(course.title ? course.title
                                       : std::optional<QString>(QStringLiteral("Course")),
                                                                ClassCoursesController::codeOf(course));
    auto* tags = new QWidget;
    QBoxLayout* tagRow = layout::Row{}.spacing(Space::s).attachTo(tags);
    if (courseFlag(course.active))
        tagRow->addWidget(courseTag(
            QStringLiteral("Active"), [](const AppTheme&) { return tagGreen(); },
                           QStringLiteral("course-active-") + id));
    else
        tagRow->addWidget(
            courseTag(QStringLiteral("Not running"), tagGrey, QStringLiteral("course-not-running-") + id));
    if (courseFlag(course.enrolled))
        tagRow->addWidget(courseTag(
            QStringLiteral("Enrolled"), [](const AppTheme&) { return tagBlue(); },
                           QStringLiteral("course-enrolled-") + id));
    else if (!c->waiting && !courseFlag(course.canRun) && !courseFlag(course.removed) &&
             !courseFlag(course.rejoinRequested))
        tagRow->addWidget(
            courseTag(QStringLiteral("Not enrolled"), tagGrey, QStringLiteral("course-not-enrolled-") + id));
    tagRow->addStretch(1);
    auto* column = layout::Column{label, tags}.spacing(Space::xs).widget();
    auto* lines = static_cast<QBoxLayout*>(column->layout());
    if (!c->waiting) {
        const QString who = course.coordinatorName && !course.coordinatorName->isEmpty()
            ? QStringLiteral("Coordinator: ") + *course.coordinatorName
            : QStringLiteral("Run by the class coordinator");
        auto* line = spacesText(who, spacesStyle::bodySmallSecondary());
        line->setObjectName(QStringLiteral("course-coordinator-") + id);
        lines->addWidget(line);
    }
    auto* top = new QWidget;
    QBoxLayout* row =
        layout::Row{spacesIcon(QMIconKind::book), layout::Grow{column, 1}}.spacing(Space::m).attachTo(top);
    const bool openable = c->canOpen(course);
    if (c->showsEnrol(course)) {
        auto* enrol = new QMButton(
            QStringLiteral("Enrol"),
                           [weak, course] {
                               if (auto held = weak.lock()) held->confirmEnrol(course, confirmDialogRunner());
                           },
                           QMButtonVariant::secondary);
        enrol->setObjectName(QStringLiteral("course-enrol-") + id);
        enrol->setEnabled(!c->enrollingCourseId().has_value());
        enrol->setBusy(c->enrollingCourseId() == course.courseId);
        row->addWidget(enrol, 0, Qt::AlignVCenter);
    }
    if (openable) row->addWidget(spacesChevron(), 0, Qt::AlignVCenter);

    auto* body = layout::Column{top}.spacing(Space::s).widget();
    auto* parts = static_cast<QBoxLayout*>(body->layout());
    if (c->canOpenOutline(course) || c->mayLeaveOrSeeWhy(course)) {
        auto* actions = new QWidget;
        QBoxLayout* actionRow = layout::Row{}.spacing(Space::s).attachTo(actions);
        if (c->canOpenOutline(course)) {
            auto* outline = new QMButton(
                QStringLiteral("Outline"),
                               [weak, course] {
                                   if (auto held = weak.lock()) held->openOutline(course);
                               },
                               QMButtonVariant::text);
            outline->setIconKind(QMIconKind::article);
            outline->setObjectName(QStringLiteral("course-outline-") + id);
            actionRow->addWidget(outline);
        }
        actionRow->addStretch(1);
        if (c->canLeave(course)) {
            auto* leave = new QMButton(
                QStringLiteral("Leave"),
                               [weak, course] {
                                   if (auto held = weak.lock())
                                       held->confirmLeave(course, confirmDialogRunner());
                               },
                               QMButtonVariant::text);
            leave->setObjectName(QStringLiteral("course-leave-") + id);
            leave->setEnabled(!c->leavingCourseId().has_value());
            actionRow->addWidget(leave);
        } else if (c->mayLeaveOrSeeWhy(course) && c->isRequired(course)) {
            auto* required =
                spacesText(QStringLiteral("Required by your class"), spacesStyle::bodySmallSecondary());
            required->setWordWrap(false);
            required->setObjectName(QStringLiteral("course-required-") + id);
            actionRow->addWidget(required);
        }
        parts->addWidget(actions);
    }
    if (courseFlag(course.removed)) {
        auto* rejoin = new QMButton(
            QStringLiteral("Ask to rejoin"),
                           [weak, course] {
                               if (auto held = weak.lock()) held->askToRejoin(course);
                           },
                           QMButtonVariant::text);
        rejoin->setObjectName(QStringLiteral("course-rejoin-") + id);
        rejoin->setEnabled(!c->busyGroupId().has_value());
        parts->addWidget(layout::Row{
            layout::Grow{
                spacesText(QStringLiteral("You were taken out of this course."), spacesStyle::bodySmall()),
                           1},
                rejoin}
                .spacing(Space::s)
                .widget());
    }
    if (courseFlag(course.rejoinRequested)) {
        auto* asked = spacesText(QStringLiteral("You asked to rejoin. Waiting for an answer."),
                                                spacesStyle::bodySmall());
        asked->setObjectName(QStringLiteral("course-rejoin-asked-") + id);
        parts->addWidget(asked);
    }
    if (courseFlag(course.canSetElections)) {
        auto* toggle =
            new QMSwitchRow(QStringLiteral("Allow coordinator elections"),
                                           QStringLiteral("Students may elect who runs this course."));
        toggle->setObjectName(QStringLiteral("course-elections-") + id);
        toggle->setChecked(courseFlag(course.electionsAllowed));
        toggle->setEnabled(!c->busyGroupId().has_value());
        QObject::connect(toggle, &QAbstractButton::toggled, toggle, [weak, course](bool on) {
            if (auto held = weak.lock()) held->setElections(course, on);
        });
        parts->addWidget(toggle);
    }
    auto* card = spacesCard(body);
    card->setObjectName(QStringLiteral("course-") + id);
    if (openable)
        card->setOnTap([weak, course] {
            if (auto held = weak.lock()) held->open(course);
        });
    else if (c->showsEnrol(course))
        card->setOnTap([weak, course] {
            if (auto held = weak.lock()) held->confirmEnrol(course, confirmDialogRunner());
        });
    return card;
}

} // namespace

ClassCoursesView::ClassCoursesView(const RouteContext& route, QWidget* parent)
    : ClassCoursesView(findController<ClassCoursesController>(route, route.param(QStringLiteral("spaceId"))),
                                                              parent)
{}

ClassCoursesView::ClassCoursesView(std::shared_ptr<ClassCoursesController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("classCoursesView"));
    ClassCoursesController* c = _controller.get();
    CoursesWeak weak = _controller;
    auto reload = [weak] {
        if (auto held = weak.lock()) held->load();
    };
    auto* frame = new ScreenPage(QStringLiteral("courses"), {.title = QStringLiteral("Courses"), .refresh = reload}, this);
    frame->setEmpty(QMIconKind::book, QStringLiteral("This class has no courses yet."));
    QVBoxLayout* list = frame->column();
    autorun(frame->scroll(), [c, weak, list] {
        const auto running = c->runningCourses();
        (void)c->stageSubjects();
        (void)c->busyGroupId();
        (void)c->leavingCourseId();
        (void)c->enrollingCourseId();
        const qint64 archived = c->archivedCount();
        spacesClear(list);
        if (c->waiting) {
            auto* note = spacesText(QStringLiteral("You join these courses once you are let into the class."),
                                                   spacesStyle::bodySmallSecondary());
            note->setObjectName(QStringLiteral("courses-waiting-note"));
            list->addWidget(note);
        }
        for (const auto& course : running)
            list->addWidget(courseCard(course, c, weak));
        if (archived > 0) {
            auto* card = spacesCard(layout::Row{
                spacesIcon(QMIconKind::inbox),
                layout::Grow{spacesText(QStringLiteral("Archived courses: ") + QString::number(archived),
                                                       spacesStyle::titleSmall()),
                                        1},
                             spacesChevron()}
                    .spacing(Space::m)
                    .widget());
            card->setObjectName(QStringLiteral("courses-archived"));
            card->setOnTap([weak] {
                if (auto held = weak.lock()) held->openArchived();
            });
            list->addWidget(card);
        }
        list->addStretch(1);
        spacesLayOutNow(list->parentWidget());
    });
    frame->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (c->error()) return ScreenState::failed(c->error().value_or(QString()));
        if (c->courses().empty()) return ScreenState::empty();
        return ScreenState::content();
    });
    layout::Column{frame}.spacing(Space::none).attachTo(this);
}

} // namespace qm

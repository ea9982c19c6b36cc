#include "app/features/institutions/tutors/class_tutors_view.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/screen/bind.h"
#include "app/core/shared_ui/directory_row_parts.h"
#include "app/core/shared_ui/family_pages.h"
#include "app/core/widgets/confirm_dialog.h"
#include "app/features/institutions/tutors/class_tutors_controller.h"
#include "platform/state/overlays.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_list_tile.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

namespace qm {

namespace {

using TutorsWeak = std::weak_ptr<ClassTutorsController>;
constexpr int kCtvDialogWidth = 420;

// "Nobody available to appoint", with "Close".
class NobodyDialog : public QWidget
{
public:
    explicit NobodyDialog(OverlayResult<bool> done)
    {
        setObjectName(QStringLiteral("appoint-nobody-dialog"));
        setMinimumWidth(kCtvDialogWidth);
        auto* title = directoryPlain(QStringLiteral("Nobody available to appoint"), directoryPageTitle());
        auto* text = directoryPlain(QStringLiteral("Tutors can only be picked from people who already belong to a course group in this "
                           "class, and everyone in this course already holds a role here. Add them to a course "
                           "group first, then appoint them."),
            directoryBody());
        auto* close = new QMButton(
            QStringLiteral("Close"), [done] { done.finish(true); }, QMButtonVariant::text);
        close->setObjectName(QStringLiteral("appoint-nobody-close"));
        using namespace layout;
        Column{title, text, Row{Stretch{1}, close}}
            .spacing(Space::m)
            .margins(Space::xl, Space::xl, Space::xl, Space::l)
            .attachTo(this);
        close->setFocus(Qt::OtherFocusReason);
    }
};

// One option per candidate; choosing one closes the dialog with that user's id.
class AppointDialog : public QWidget
{
public:
    AppointDialog(OverlayResult<QString> done, const QString& courseTitle,
                  const std::vector<qm::api::GroupMemberDto>& candidates)
    {
        setObjectName(QStringLiteral("appoint-dialog"));
        setMinimumWidth(kCtvDialogWidth);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(px(Space::xl), px(Space::xl), px(Space::xl), px(Space::l));
        column->setSpacing(px(Space::s));
        column->addWidget(
            directoryPlain(QStringLiteral("Appoint a tutor for ") + courseTitle, directoryPageTitle()));
        for (const qm::api::GroupMemberDto& member : candidates) {
            const QString userId = member.userId.value_or(QString());
            const QString name = member.displayName && !member.displayName->trimmed().isEmpty()
                                     ? *member.displayName
                                     : QStringLiteral("Unnamed");
            auto* option = new QMListTile(QMListTile::icon(QMIconKind::person), name, std::nullopt, nullptr,
                                          [done, userId] {
                                              if (!done.isDone()) done.finish(userId);
                                          });
            option->setObjectName(QStringLiteral("appoint-option-") + userId);
            column->addWidget(option);
        }
        auto* cancel = new QMButton(
            QStringLiteral("Cancel"), [done] { done.dismiss(); }, QMButtonVariant::text);
        cancel->setObjectName(QStringLiteral("appoint-cancel"));
        column->addWidget(cancel, 0, Qt::AlignRight);
    }
};

Job<> ctvAppoint(std::shared_ptr<ClassTutorsController> c, CourseGroupTutors entry, QPointer<QWidget> card)
{
    const QString groupId = entry.group.groupId.value_or(QString());
    // One look-up per press: a second press while the people are collected does nothing.
    if (groupId.isEmpty() || c->collecting.peek().contains(groupId)) co_return;
    c->collecting.update([&](QSet<QString>& ids) { ids.insert(groupId); });
    std::vector<qm::api::GroupMemberDto> candidates;
    bool found = false;
    try {
        auto read = c->candidatesFor(entry.group);
        candidates = co_await std::move(read);
        found = true;
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    c->collecting.update([&](QSet<QString>& ids) { ids.remove(groupId); });
    if (!found || !card) co_return; // failed, or the card went while the people were collected
    if (candidates.empty()) {
        auto shown =
            showDialog<bool>([](OverlayResult<bool> done) -> QWidget* { return new NobodyDialog(done); });
        co_await std::move(shown);
        co_return;
    }
    const QString course = entry.group.courseTitle && !entry.group.courseTitle->isEmpty()
                               ? *entry.group.courseTitle
                               : QStringLiteral("this course");
    auto shown = showDialog<QString>([course, candidates](OverlayResult<QString> done) -> QWidget* {
        return new AppointDialog(done, course, candidates);
    });
    const std::optional<QString> chosen = co_await std::move(shown);
    if (!chosen || chosen->isEmpty()) co_return;
    co_await c->appoint(entry.group, *chosen);
}

Job<> ctvStandDown(std::shared_ptr<ClassTutorsController> c, qm::api::CourseGroupSummary group,
                   qm::api::TutorAssignmentDto tutor)
{
    const QString name =
        tutor.tutorName && !tutor.tutorName->isEmpty() ? *tutor.tutorName : QStringLiteral("This tutor");
    auto asked = showConfirmDialog(
        {.title = QStringLiteral("Stand this tutor down?"),
             .text = name + QStringLiteral(" loses access to this course group at the same "
                                                                  "time. Their work in it is not deleted."),
                                           .cancelLabel = QStringLiteral("Cancel"), .confirmLabel = QStringLiteral("Stand down"), .destructive = true, .confirmIcon = QMIconKind::logout});
    const std::optional<bool> sure = co_await std::move(asked);
    if (!sure || !*sure) co_return;
    co_await c->standDown(std::move(group), std::move(tutor));
}

// An icon button that opens a menu of actions under itself.
QMIconButton* menuButton(QMIconKind icon, const QString& tooltip, const QString& key,
                         std::vector<std::pair<QString, std::function<void()>>> entries)
{
    auto* button = new QMIconButton(icon, tooltip);
    button->setObjectName(key);
    auto* menu = new QMenu(button);
    menu->setObjectName(key + QStringLiteral("-menu"));
    for (auto& [label, run] : entries) {
        QAction* action = menu->addAction(label);
        QObject::connect(action, &QAction::triggered, button, run);
    }
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [button, menu] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
    return button;
}

QWidget* tutorRow(const CourseGroupTutors& entry, const qm::api::TutorAssignmentDto& tutor,
                  ClassTutorsController* c, TutorsWeak weak)
{
    const bool library = c->libraryTutorsAvailable;
    const QString assignmentId = tutor.assignmentId.value_or(QString());
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("tutor-") + assignmentId);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(px(Space::s));
    auto* text = new QVBoxLayout;
    text->setSpacing(px(Space::xxs));
    auto* name = directoryPlain(tutor.tutorName && !tutor.tutorName->isEmpty()
                                    ? *tutor.tutorName
                                    : QStringLiteral("Unnamed tutor"), directoryBody());
    name->setObjectName(QStringLiteral("tutor-name"));
    text->addWidget(name);
    const QString badges = library ? ClassTutorsController::badgeLine(tutor) : QString();
    if (!badges.isEmpty()) {
        auto* badge = directoryPlain(badges, directorySecondary());
        badge->setObjectName(QStringLiteral("tutor-badges"));
        text->addWidget(badge);
    }
    line->addLayout(text, 1);
    const qm::api::CourseGroupSummary group = entry.group;
    // The lead menu ends the row, so every row's ⋮ stands in one column.
    if (!(library && ClassTutorsController::fromLibrary(tutor))) {
        auto* standDown = new QMButton(
            QStringLiteral("Stand down"),
                           [weak, group, tutor] {
                               if (auto p = weak.lock()) p->launch(ctvStandDown(p, group, tutor));
                           },
                           QMButtonVariant::text);
        standDown->setObjectName(QStringLiteral("tutor-stand-down"));
        standDown->setCompact(true);
        standDown->setDestructive(true);
        bindEnabled(standDown, [c, group] { return !c->isBusy(group); });
        line->addWidget(standDown, 0, Qt::AlignVCenter);
    }
    if (library && c->takesLibraryTutors(entry)) {
        std::vector<std::pair<QString, std::function<void()>>> entries;
        if (tutor.pinned.value_or(false))
            entries.emplace_back(QStringLiteral("Unpin"), [weak, group] {
                if (auto p = weak.lock()) p->launch(p->setLead(group, std::nullopt));
            });
        else
            entries.emplace_back(QStringLiteral("Make lead"), [weak, group, tutor] {
                if (auto p = weak.lock()) p->launch(p->setLead(group, tutor));
            });
        auto* lead = menuButton(QMIconKind::moreVert,
                                QStringLiteral("Lead tutor"), QStringLiteral("tutorLead-") + assignmentId,
                                                                             std::move(entries));
        bindEnabled(lead, [c, group] { return !c->isBusy(group); });
        line->addWidget(lead, 0, Qt::AlignVCenter);
    }
    return row;
}

QWidget* courseCard(const CourseGroupTutors& entry, ClassTutorsController* c, TutorsWeak weak)
{
    const qm::api::CourseGroupSummary group = entry.group;
    const QString groupId = group.groupId.value_or(QString());
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::s));
    auto* top = new QHBoxLayout;
    top->setSpacing(px(Space::s));
    auto* heading = new QVBoxLayout;
    heading->setSpacing(px(Space::xxs));
    auto* title = directoryPlain(ClassTutorsController::titleOf(group), directoryTitle());
    title->setObjectName(QStringLiteral("course-title"));
    heading->addWidget(title);
    if (c->libraryTutorsAvailable && c->takesLibraryTutors(entry)) {
        auto* takes =
            directoryPlain(QStringLiteral("Takes its tutors from the Library"), directorySecondary());
        takes->setObjectName(QStringLiteral("course-takes-library"));
        heading->addWidget(takes);
    }
    top->addLayout(heading, 1);
    if (c->libraryTutorsAvailable) {
        const auto choose = [weak, group](std::optional<bool> choice) {
            return [weak, group, choice] {
                if (auto p = weak.lock()) p->launch(p->setLibraryTutors(group, choice));
            };
        };
        auto* menu = menuButton(
            QMIconKind::tune,
            QStringLiteral("Tutors from the Library"),
                           QStringLiteral("libraryTutorsSwitch-") + groupId,
                                          {{QStringLiteral("Take tutors from the Library"), choose(true)},
                                            {QStringLiteral("Use own tutors only"), choose(false)},
                                             {QStringLiteral("Follow the rule"), choose(std::nullopt)}});
        bindEnabled(menu, [c, group] { return !c->isBusy(group); });
        top->addWidget(menu, 0, Qt::AlignTop);
    }
    column->addLayout(top);
    if (entry.tutors.empty()) {
        auto* none = directoryPlain(QStringLiteral("No tutor appointed"), directorySecondary());
        none->setObjectName(QStringLiteral("course-no-tutor"));
        column->addWidget(none);
    }
    for (const qm::api::TutorAssignmentDto& tutor : entry.tutors)
        column->addWidget(tutorRow(entry, tutor, c, weak));
    auto* appoint = new QMButton(QStringLiteral("Appoint tutor"), {}, QMButtonVariant::secondary);
    appoint->setObjectName(QStringLiteral("course-appoint"));
    appoint->setCompact(true);
    QPointer<QWidget> held(inner);
    appoint->setOnPressed([weak, entry, held] {
        if (auto p = weak.lock(); p && !p->isBusy(entry.group)) p->launch(ctvAppoint(p, entry, held));
    });
    bindButtonState(
        appoint, [] { return true; },
        [c, group] {
            return c->isBusy(group) || (group.groupId && c->collecting().contains(*group.groupId));
        });
    column->addWidget(appoint, 0, Qt::AlignLeft);
    auto* card = directoryCard(inner);
    card->setObjectName(QStringLiteral("course-group-") + groupId);
    return card;
}

// What a course card shows; the card is made again when any of it changes.
QString ctvKey(const CourseGroupTutors& entry, const ClassTutorsController* c)
{
    QString key = entry.group.groupId.value_or(ClassTutorsController::titleOf(entry.group)) + u'|' +
                  ClassTutorsController::titleOf(entry.group) + u'|' +
                  (c->takesLibraryTutors(entry) ? u'L' : u'-');
    for (const qm::api::TutorAssignmentDto& tutor : entry.tutors)
        key += u'|' + tutor.assignmentId.value_or(QString()) + tutor.tutorName.value_or(QString()) +
               ClassTutorsController::badgeLine(tutor);
    return key;
}

} // namespace

ClassTutorsView::ClassTutorsView(const RouteContext& route, QWidget* parent)
    : QWidget(parent),
      _controller(findController<ClassTutorsController>(route, route.param(QStringLiteral("classId"))))
{
    setObjectName(QStringLiteral("classTutorsView"));
    ClassTutorsController* c = _controller.get();
    TutorsWeak weak = _controller;
    const auto refresh = [weak] {
        if (auto p = weak.lock()) p->reload();
    };
    auto* page = directoryPage({.title = QStringLiteral("Teaching staff"), .refresh = refresh}, nullptr);
    QVBoxLayout* column = page->column();
    auto* error = directoryPlain(QString(), directoryError());
    error->setObjectName(QStringLiteral("tutors-error"));
    bindText(error, [c]() -> QString { return c->error().value_or(QString()); });
    bindVisible(error, [c] { return c->error().has_value(); });
    column->addWidget(error);
    auto* note =
        directoryPlain(QStringLiteral("A tutor is appointed per course, not per class. Standing one down "
                                               "removes their access to that course group at the same time."),
                                      directoryBodySecondary());
    note->setObjectName(QStringLiteral("tutors-note"));
    bindVisible(note, [c] { return !c->courseGroups().empty(); });
    column->addWidget(note);
    auto* empty = new QMEmptyState(QStringLiteral("This class runs no courses yet. Add a course before appointing a tutor."), QMIconKind::school);
    empty->setObjectName(QStringLiteral("tutors-empty"));
    bindVisible(empty, [c] { return c->courseGroups().empty(); });
    column->addWidget(empty);
    auto* rows = bindList<CourseGroupTutors>(
        [c] { return c->courseGroups(); },
        ListRows<CourseGroupTutors>{
            .key = [c](const CourseGroupTutors& e) { return ctvKey(e, c); },
            .create = [c, weak](const CourseGroupTutors& e) -> QWidget* { return courseCard(e, c, weak); },
        });
    rows->rowLayout()->setSpacing(px(Space::s));
    column->addWidget(rows);
    column->addStretch(1);
    followLoading(page, c->loading);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

} // namespace qm

#include "app/features/programmes/settings/class_subjects_view.h"

#include "app/core/screen/bind.h"
#include "app/core/shared_ui/avatar_switch_section.h"
#include "app/core/shared_ui/chat_switches_section.h"
#include "app/core/shared_ui/directory_row_parts.h"
#include "app/core/shared_ui/family_pages.h"
#include "app/features/programmes/settings/class_subjects_controller.h"
#include "platform/state/overlays.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_course_label.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace qm {

namespace {

using SubjectsWeak = std::weak_ptr<ClassSubjectsController>;
constexpr int kCsvDialogWidth = 420;
constexpr qreal kCsvSpinnerSize = 20;
constexpr int kCsvSwitchColumnWidth = 190;

class RenameDialog : public QWidget
{
public:
    RenameDialog(OverlayResult<QString> done, const QString& current)
    {
        setObjectName(QStringLiteral("rename-class-dialog"));
        setMinimumWidth(kCsvDialogWidth);
        auto* title = directoryPlain(QStringLiteral("Rename class"), directoryPageTitle());
        auto* text = directoryPlain(QStringLiteral("This is the name students see when choosing a class."),
                                                   directoryBody());
        auto* field = new QMTextField(QStringLiteral("Class name"), QStringLiteral("e.g. ZEB WAEC GCE 2026"));
        field->setText(current);
        field->lineEdit()->setObjectName(QStringLiteral("rename-class-name"));
        auto* cancel = new QMButton(
            QStringLiteral("Cancel"), [done] { done.dismiss(); }, QMButtonVariant::text);
        cancel->setObjectName(QStringLiteral("rename-class-cancel"));
        QPointer<QMTextField> held(field);
        const auto submit = [done, held] {
            if (!done.isDone()) done.finish(held ? held->text() : QString());
        };
        auto* rename = new QMButton(QStringLiteral("Rename"), submit);
        rename->setObjectName(QStringLiteral("rename-class-confirm"));
        QObject::connect(field, &QMTextField::submitted, this, submit);
        using namespace layout;
        Column{title, text, field, Row{Stretch{1}, cancel, rename}.spacing(Space::s)}
            .spacing(Space::m)
            .margins(Space::xl, Space::xl, Space::xl, Space::l)
            .attachTo(this);
        field->lineEdit()->setFocus(Qt::OtherFocusReason);
    }
};

Job<> csvPromptRename(std::shared_ptr<ClassSubjectsController> c)
{
    const QString current = c->className.peek().value_or(QString());
    auto shown = showDialog<QString>(
        [current](OverlayResult<QString> done) -> QWidget* { return new RenameDialog(done, current); });
    const std::optional<QString> name = co_await std::move(shown);
    if (!name) co_return;
    co_await c->rename(*name);
}

// A small switch row for one course; its position follows the course entry, never the press.
QMSwitchRow* courseSwitch(const QString& label, const QString& key, bool on, bool enabled,
                          std::function<void(bool)> change)
{
    auto* row = new QMSwitchRow(label);
    row->setObjectName(key);
    row->setCheckable(true);
    row->setChecked(on);
    row->setEnabled(enabled);
    QObject::connect(row, &QAbstractButton::clicked, row, [row, change](bool wanted) {
        row->setChecked(!wanted);
        change(wanted);
    });
    return row;
}

QWidget* subjectRow(const qm::api::ClassSubjectDto& course, ClassSubjectsController* c, SubjectsWeak weak)
{
    const QString id = course.courseId.value_or(QString());
    auto* label =
        new QMCourseLabel(course.courseTitle && !course.courseTitle->trimmed().isEmpty()
                              ? course.courseTitle
                              : std::optional<QString>(QStringLiteral("Untitled")), course.courseCode);
    label->setObjectName(QStringLiteral("course-label"));

    auto* switches = new QWidget;
    switches->setFixedWidth(kCsvSwitchColumnWidth);
    auto* switchColumn = new QVBoxLayout(switches);
    switchColumn->setContentsMargins(0, 0, 0, 0);
    switchColumn->setSpacing(0);
    switchColumn->addWidget(courseSwitch(
        QStringLiteral("Required"), QStringLiteral("required-") + id, course.required_.value_or(false),
                                                   ClassSubjectsController::canChangeRequired(course),
                                                   [weak, course](bool on) {
                                                       if (auto p = weak.lock())
                                                           p->launch(p->setRequired(course, on));
                                                   }));
    switchColumn->addWidget(courseSwitch(QStringLiteral("Running now"), QStringLiteral("active-") + id, ClassSubjectsController::isRunning(course),
                                       ClassSubjectsController::canChangeActive(course),
                                       [weak, course](bool on) {
                                           if (auto p = weak.lock()) p->launch(p->setActive(course, on));
                                       }));
    auto* spinner = new QMSpinner(kCsvSpinnerSize);
    spinner->setObjectName(QStringLiteral("course-saving"));
    bindVisible(spinner, [c, course] { return c->isSaving(course); });
    bindVisible(switches, [c, course] { return !c->isSaving(course); });

    auto* top = new QHBoxLayout;
    top->setSpacing(px(Space::m));
    top->addWidget(label, 1, Qt::AlignVCenter);
    top->addWidget(spinner, 0, Qt::AlignVCenter);
    top->addWidget(switches, 0, Qt::AlignVCenter);

    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::xs));
    column->addLayout(top);
    if (course.active && !*course.active) {
        auto* paused = directoryPlain(
            QStringLiteral("Not running now — joining students see it greyed and cannot pick it."),
                           cautionStyle(directoryColoured(kDirectoryAmber)));
        paused->setObjectName(QStringLiteral("course-not-running"));
        column->addWidget(paused);
    }
    auto* rule = directoryPlain(ClassSubjectsController::ruleLine(course),
                                ClassSubjectsController::isLocked(course) ? cautionStyle(directoryColoured(kDirectoryAmber))
                                                                          : directorySecondary());
    rule->setObjectName(QStringLiteral("course-rule"));
    column->addWidget(rule);
    auto* card = directoryCard(inner);
    card->setObjectName(QStringLiteral("course-") + id);
    return card;
}

// What a course row shows; the row is made again when any of it changes.
QString csvRowKey(const qm::api::ClassSubjectDto& course)
{
    return course.courseId.value_or(course.courseTitle.value_or(QString()));
}

} // namespace

ClassSubjectsView::ClassSubjectsView(const RouteContext& route, QWidget* parent)
    : QWidget(parent),
      _controller(findController<ClassSubjectsController>(route, route.param(QStringLiteral("spaceId"))))
{
    setObjectName(QStringLiteral("classSubjectsView"));
    ClassSubjectsController* c = _controller.get();
    SubjectsWeak weak = _controller;
    const auto retry = [weak] {
        if (auto p = weak.lock()) p->reload();
    };
    auto* renameAction = new QMIconButton(QMIconKind::edit, QStringLiteral("Rename class"));
    renameAction->setObjectName(QStringLiteral("rename-class"));
    QObject::connect(renameAction, &QAbstractButton::clicked, renameAction, [weak] {
        if (auto p = weak.lock()) p->launch(csvPromptRename(p));
    });
    bindVisible(renameAction, [c] { return c->canRename(); });
    auto* page = directoryPage(
        {.title = QStringLiteral("Class settings"), .actions = {renameAction}, .refresh = retry}, nullptr);
    QVBoxLayout* column = page->column();

    auto* failed = new QMEmptyState(QString(), QMIconKind::errorOutline, QStringLiteral("Retry"), retry);
    failed->setObjectName(QStringLiteral("class-settings-error"));
    bindText(failed->messageLabel(), [c]() -> QString { return c->error().value_or(QString()); });
    bindVisible(failed, [c] { return c->error().has_value(); });
    column->addWidget(failed);

    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(px(Space::s));
    if (c->chatSwitches)
        bodyColumn->addWidget(
            new ChatSwitchesSection(c->chatSwitches, c->spaceId, QStringLiteral("Class"), /*divider=*/false));
    bodyColumn->addWidget(new AvatarSwitchSection(c->avatarSwitch, c->spaceId));
    bodyColumn->addWidget(
        new NamePolicySection(&c->namePolicySwitch, QStringLiteral("Real names in this class")));

    auto* courses = new QWidget;
    courses->setObjectName(QStringLiteral("class-courses-section"));
    auto* courseColumn = new QVBoxLayout(courses);
    courseColumn->setContentsMargins(0, 0, 0, 0);
    courseColumn->setSpacing(px(Space::s));
    courseColumn->addWidget(directoryDivider());
    courseColumn->addWidget(directoryHeading(QStringLiteral("Courses")));
    auto* none = new QMEmptyState(QStringLiteral("This class offers no subjects yet."), QMIconKind::book);
    none->setObjectName(QStringLiteral("class-courses-empty"));
    bindVisible(none, [c] { return c->subjects().empty(); });
    courseColumn->addWidget(none);
    auto* guidance = directoryPlain(
        QStringLiteral("A class may always ADD a requirement. It may only REMOVE one the programme marked "
                       "waivable. Switch off \"Running now\" for a course this class is not teaching at the "
                       "moment: joining students still see it, greyed, but cannot pick it."),
                       directorySecondary());
    guidance->setObjectName(QStringLiteral("class-courses-guidance"));
    bindVisible(guidance, [c] { return !c->subjects().empty(); });
    courseColumn->addWidget(guidance);
    auto* rows =
        bindList(c->subjects, ListRows<qm::api::ClassSubjectDto>{
                                  .key = csvRowKey,
                                  .create = [c, weak](const qm::api::ClassSubjectDto& s) -> QWidget* {
                                      return subjectRow(s, c, weak);
                                  },
                              });
    rows->rowLayout()->setSpacing(px(Space::s));
    courseColumn->addWidget(rows);
    bindVisible(courses, [c] { return c->showsCourses(); });
    bodyColumn->addWidget(courses);
    bindVisible(body, [c] { return !c->error(); });
    column->addWidget(body);
    column->addStretch(1);
    followLoading(page, c->loading);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

} // namespace qm

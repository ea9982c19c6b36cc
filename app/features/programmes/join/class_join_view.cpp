#include "app/features/programmes/join/class_join_view.h"

#include "app/core/screen/bind.h"
#include "app/core/shared_ui/directory_row_parts.h"
#include "app/core/shared_ui/family_pages.h"
#include "app/features/programmes/join/class_join_controller.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_label.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

namespace {

using JoinWeak = std::weak_ptr<ClassJoinController>;
constexpr qreal kCjvConfirmIconSize = 48;

// The theme's disabled colour: the text colour at the opacity of a control that takes no input.
StyleOf cjvDisabled(StyleOf base)
{
    return [base](const AppTheme& t) {
        QColor colour = t.colorScheme.onSurface;
        colour.setAlphaF(t.controls.disabledOpacity);
        return base(t).withColor(colour);
    };
}

// One subject: a check row with the box at the start, the title and its note. The row's tick
// follows the controller's picks, never its own press. A subject that is not running is
// unavailable and drawn so; one the class requires is drawn as any running subject, its box
// showing whether it is in the choice, but takes no press: the class holds it as it is.
class SubjectRow : public QMCheckRow
{
public:
    SubjectRow(const qm::api::ClassSubjectDto& subject, ClassJoinController* c, JoinWeak weak);

    // Whether a tap may change it: running and not required.
    bool changeable() const { return _running && !_required; }

protected:
    // The tick follows the picks; a press only asks the controller.
    void nextCheckState() override {}

private:
    static std::optional<QString> noteOrNone(const QString& note)
    {
        return note.isEmpty() ? std::nullopt : std::optional<QString>(note);
    }

    bool _running;
    bool _required;
};

// A subject that cannot be changed as assistive technology reads it: a check box, ticked while
// chosen, not enabled (the others keep the check row's own reading).
class FixedSubjectAccessible final : public QAccessibleWidget
{
public:
    explicit FixedSubjectAccessible(SubjectRow* row) : QAccessibleWidget(row, QAccessible::CheckBox) {}
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = static_cast<const SubjectRow*>(widget())->isChecked();
        state.disabled = true;
        state.focusable = false;
        return state;
    }
};

QAccessibleInterface* cjvAccessible(const QString&, QObject* object)
{
    auto* row = dynamic_cast<SubjectRow*>(object);
    if (row && !row->changeable()) return new FixedSubjectAccessible(row);
    return nullptr;
}

SubjectRow::SubjectRow(const qm::api::ClassSubjectDto& subject, ClassJoinController* c, JoinWeak weak)
    : QMCheckRow(subject.courseTitle.value_or(QStringLiteral("Subject")),
                                              noteOrNone(ClassJoinController::subjectNote(subject))),
                 _running(ClassJoinController::isRunning(subject)),
                 _required(subject.required_.value_or(false))
{
    static const bool installed = [] {
        QAccessible::installFactory(cjvAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    const QString id = subject.courseId.value_or(QString());
    setObjectName(QStringLiteral("subject-") + id);
    const QString title = subject.courseTitle.value_or(QStringLiteral("Subject"));
    const QString note = ClassJoinController::subjectNote(subject);
    setEnabled(_running);
    if (_running && _required) {
        // Neither a click nor the keyboard reaches it, and it shows no hand or hover.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        unsetCursor();
    }
    setAccessibleName(note.isEmpty() ? title : title + QStringLiteral(", ") + note);
    // The check row's own reading was made (and kept) while the row was being built, before it
    // was a subject row; the next reader gets this row's.
    if (!changeable()) {
        QAccessibleInterface* made = QAccessible::queryAccessibleInterface(this);
        if (made && !dynamic_cast<FixedSubjectAccessible*>(made))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
    titleLabel()->setObjectName(QStringLiteral("subject-title"));
    if (!_running)
        titleLabel()->setStyleOf(cjvDisabled([](const AppTheme& t) { return t.textTheme.bodyLarge; }));
    if (QMLabel* noteLabel = secondaryLabel(); noteLabel && !note.isEmpty()) {
        noteLabel->setObjectName(QStringLiteral("subject-note"));
        if (!_running)
            noteLabel->setStyleOf(cjvDisabled([](const AppTheme& t) { return t.textTheme.bodySmall; }));
    }
    QObject::connect(this, &QAbstractButton::clicked, this, [weak, subject](bool) {
        if (auto p = weak.lock()) p->toggleSubject(subject);
    });
    autorun(this, [this, c, id] {
        const bool ticked = _running && c->picked().contains(id);
        if (isChecked() != ticked) setChecked(ticked);
    });
}

} // namespace

ClassJoinView::ClassJoinView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<ClassJoinController>(route))
{
    setObjectName(QStringLiteral("classJoinView"));
    ClassJoinController* c = _controller.get();
    JoinWeak weak = _controller;
    auto* page = directoryPage({.title = c->title()}, nullptr);
    QVBoxLayout* column = page->column();

    // The failed first load.
    auto* failed = new QMEmptyState(QString(), QMIconKind::errorOutline, QStringLiteral("Retry"), [weak] {
                                        if (auto p = weak.lock()) p->reload();
                                    });
    failed->setObjectName(QStringLiteral("join-error"));
    failed->actionButton()->setObjectName(QStringLiteral("join-retry"));
    bindText(failed->messageLabel(), [c]() -> QString { return c->error().value_or(QString()); });
    bindVisible(failed, [c] { return c->error().has_value() && c->subjects().empty(); });
    column->addWidget(failed);

    auto* empty = new QMEmptyState(QStringLiteral("This class has no subjects yet."), QMIconKind::school);
    empty->setObjectName(QStringLiteral("join-empty"));
    bindVisible(empty, [c] { return !c->error() && !c->enrolment() && c->subjects().empty(); });
    column->addWidget(empty);

    // The choice.
    auto* choice = new QWidget;
    choice->setObjectName(QStringLiteral("join-choice"));
    auto* choiceColumn = new QVBoxLayout(choice);
    choiceColumn->setContentsMargins(0, 0, 0, 0);
    choiceColumn->setSpacing(px(Space::m));
    if (c->inviteTokenRejected) {
        auto* bad =
            directoryPlain(ClassJoinController::invalidTokenNote, cautionStyle(directoryColoured(kDirectoryAmber, true)));
        bad->setObjectName(QStringLiteral("join-invalid-invite"));
        choiceColumn->addWidget(bad);
    }
    if (c->summary) {
        auto* banner = new QWidget;
        auto* lines = new QVBoxLayout(banner);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(px(Space::xs));
        if (c->summary->stageTitle)
            lines->addWidget(directoryPlain(*c->summary->stageTitle, directoryTitle()));
        if (const auto price = c->priceLine()) {
            auto* priceLabel = directoryPlain(*price, directoryBody());
            priceLabel->setObjectName(QStringLiteral("join-price"));
            lines->addWidget(priceLabel);
        }
        if (c->summary->approvalRequired.value_or(false)) {
            auto* approval =
                directoryPlain(QStringLiteral("The class owner must approve your request to join."),
                                              cautionStyle(directoryColoured(kDirectoryAmber)));
            approval->setObjectName(QStringLiteral("join-approval"));
            lines->addWidget(approval);
        }
        QMCard* card = directoryCard(banner);
        card->setObjectName(QStringLiteral("join-banner"));
        choiceColumn->addWidget(card);
    }
    auto* picker = new QWidget;
    picker->setObjectName(QStringLiteral("subject-picker"));
    auto* pickerColumn = new QVBoxLayout(picker);
    pickerColumn->setContentsMargins(0, 0, 0, 0);
    pickerColumn->setSpacing(0);
    pickerColumn->addWidget(directoryHeading(QStringLiteral("Subjects")));
    auto* rows =
        bindList(c->subjects, ListRows<qm::api::ClassSubjectDto>{
                                  .key =
                                      [](const qm::api::ClassSubjectDto& s) {
                                          return s.courseId.value_or(s.courseTitle.value_or(QString()));
                                      },
                                  .create = [c, weak](const qm::api::ClassSubjectDto& s) -> QWidget* {
                                      return new SubjectRow(s, c, weak);
                                  },
                              });
    pickerColumn->addWidget(rows);
    choiceColumn->addWidget(directoryCard(picker));
    auto* enrolError = directoryPlain(QString(), directoryColoured(kDirectoryRed));
    enrolError->setObjectName(QStringLiteral("join-enrol-error"));
    bindText(enrolError, [c]() -> QString { return c->enrolError().value_or(QString()); });
    bindVisible(enrolError, [c] { return c->enrolError().has_value(); });
    choiceColumn->addWidget(enrolError);
    auto* join = new QMButton(QStringLiteral("Join class"), [weak] {
        if (auto p = weak.lock()) p->startEnrol();
    });
    join->setObjectName(QStringLiteral("join-submit"));
    join->setFullWidth(true);
    bindButtonState(
        join, [c] { return c->canEnrol(); }, [c] { return c->enrolling(); });
    choiceColumn->addWidget(join);
    bindVisible(choice, [c] { return !c->enrolment() && !c->subjects().empty(); });
    column->addWidget(choice);

    // The confirmation.
    auto* done = new QWidget;
    done->setObjectName(QStringLiteral("join-confirmation"));
    auto* doneColumn = new QVBoxLayout(done);
    doneColumn->setContentsMargins(0, px(Space::xxl), 0, 0);
    doneColumn->setSpacing(px(Space::m));
    auto* mark = new QMIconView(QMIconKind::checkCircle, kCjvConfirmIconSize, kDirectoryGreen);
    mark->setObjectName(QStringLiteral("join-mark"));
    autorun(mark, [mark, c] {
        const bool waiting = c->isAwaitingApproval();
        mark->setKind(waiting ? QMIconKind::hourglass : QMIconKind::checkCircle);
        mark->setColor(waiting ? kDirectoryAmber : kDirectoryGreen);
    });
    auto* line = directoryPlain(QString(), directoryPageTitle());
    line->setObjectName(QStringLiteral("join-confirmation-line"));
    line->setAlignment(Qt::AlignHCenter);
    bindText(line, [c]() -> QString { return c->confirmationLine(); });
    auto* count = directoryPlain(QString(), directoryBodySecondary());
    count->setObjectName(QStringLiteral("join-confirmation-count"));
    count->setAlignment(Qt::AlignHCenter);
    bindText(count, [c]() -> QString { return c->selectedLine(); });
    auto* waitNote =
        directoryPlain(QStringLiteral("You will be able to open this class once the coordinator approves "
                                                   "you. Your subject choices are saved."),
                                      directoryBody());
    waitNote->setObjectName(QStringLiteral("join-waiting-note"));
    waitNote->setAlignment(Qt::AlignHCenter);
    bindVisible(waitNote, [c] { return c->isAwaitingApproval(); });
    auto* mine = new QMButton(QStringLiteral("View my programmes"), [weak] {
        if (auto p = weak.lock()) p->openMyProgrammes();
    });
    mine->setObjectName(QStringLiteral("join-my-programmes"));
    doneColumn->addWidget(mark, 0, Qt::AlignHCenter);
    doneColumn->addWidget(line);
    doneColumn->addWidget(count);
    doneColumn->addWidget(waitNote);
    doneColumn->addWidget(mine, 0, Qt::AlignHCenter);
    bindVisible(done, [c] { return c->enrolment().has_value(); });
    column->addWidget(done);
    column->addStretch(1);

    followLoading(page, c->loading);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

} // namespace qm

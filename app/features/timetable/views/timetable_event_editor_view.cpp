#include "app/core/common/time_labels.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/timetable_grid.h"
#include "app/core/widgets/confirm_dialog.h"
#include "app/core/widgets/date_time_pickers.h"
#include "app/features/timetable/bindings/timetable_bindings.h"
#include "app/features/timetable/controllers/timetable_event_editor_controller.h"
#include "app/features/timetable/views/timetable_views.h"
#include "platform/state/async.h"
#include "platform/state/binding.h"
#include "theme/theme_host.h"
#include "widgets/qm_bottom_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_choice_chip.h"
#include "widgets/qm_dropdown.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"
#include "widgets/qm_list_tile.h"
#include "widgets/qm_segmented.h"
#include "widgets/qm_text_area.h"
#include "widgets/qm_text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr Space kEditorGap = Space::m;
constexpr QRgb kErrorRed = 0xD64545;
constexpr int kEditorMaxWidth = kScreenColumnWidth;

using EditorWeak = std::weak_ptr<TimetableEventEditorController>;

// A day of the event: "Mon 8 Jan 2024"; a time: the locale's short time, "9:00 AM".
QString dayText(const QDateTime& at) { return TimeLabels::pattern(at, QStringLiteral("EEE d MMM y")); }
QString timeText(const QDateTime& at) { return TimeLabels::pattern(at, QStringLiteral("jm")); }

QMLabel* fieldLabel(const QString& text)
{
    return new QMLabel(text, [](const AppTheme& t) { return t.textTheme.labelLarge; });
}

QMListTile* pickerTile(QMIconKind icon, const QString& label, const QString& key, std::function<void()> tap)
{
    auto* tile = new QMListTile(QMListTile::icon(icon), label, QString(), nullptr, std::move(tap));
    tile->setObjectName(key);
    tile->setTitleStyle([](const AppTheme& t) { return t.textTheme.labelMedium; });
    tile->setSecondaryStyle([](const AppTheme& t) { return t.textTheme.bodyMedium; });
    tile->setLook(QMListTile::Look::card);
    return tile;
}

QString optionLabel(const QString& title, const std::optional<QString>& className)
{
    if (className && !className->isEmpty()) return title + QStringLiteral(" \u00B7 ") + *className;
    return title;
}

QString scopeValue(TimetableScope scope) { return wireOf(scope); }

QCoro::Task<> askDate(EditorWeak weak)
{
    auto c = weak.lock();
    if (!c) co_return;
    const QDate startDay = c->start.peek().date();
    DatePickRequest ask;
    ask.title = QStringLiteral("Date");
    ask.today = c->now().date();
    ask.initial = startDay;
    ask.first = QDate(startDay.year() - 1, 1, 1);
    ask.last = QDate(startDay.year() + 2, 1, 1);
    c.reset();
    auto asked = pickDate(ask);
    const std::optional<QDate> day = co_await std::move(asked);
    if (auto p = weak.lock(); p && day) p->pickDate(*day);
}

QCoro::Task<> askTime(EditorWeak weak, bool forStart)
{
    auto c = weak.lock();
    if (!c) co_return;
    TimePickRequest ask;
    ask.title = forStart ? QStringLiteral("Starts") : QStringLiteral("Ends");
    ask.initial = (forStart ? c->start.peek() : c->end.peek()).time();
    c.reset();
    auto asked = pickTime(ask);
    const std::optional<QTime> time = co_await std::move(asked);
    auto p = weak.lock();
    if (!p || !time) co_return;
    if (forStart)
        p->pickStartTime(*time);
    else
        p->pickEndTime(*time);
}

QCoro::Task<> askRepeatUntil(EditorWeak weak)
{
    auto c = weak.lock();
    if (!c) co_return;
    const QDate startDay = c->start.peek().date();
    DatePickRequest ask;
    ask.title = QStringLiteral("Repeat until");
    ask.today = c->now().date();
    ask.first = startDay;
    ask.last = QDate(startDay.year() + 2, 1, 1);
    QDate initial = c->repeatUntil.peek() ? c->repeatUntil.peek()->date() : startDay;
    // A repeat end left before a moved start opens the picker on the start's day.
    if (initial < ask.first) initial = ask.first;
    ask.initial = initial;
    c.reset();
    auto asked = pickDate(ask);
    const std::optional<QDate> day = co_await std::move(asked);
    if (auto p = weak.lock(); p && day) p->pickRepeatUntil(*day);
}

QCoro::Task<> confirmDelete(EditorWeak weak)
{
    auto c = weak.lock();
    if (!c) co_return;
    ConfirmDialogRequest ask;
    ask.title = QStringLiteral("Delete this event?");
    ask.text = c->repeat.peek() != TimetableRepeat::none
        ? QStringLiteral("Every occurrence of this repeating event will be removed.")
        : QStringLiteral("It will be removed.");
    ask.cancelLabel = QStringLiteral("Cancel");
    ask.confirmLabel = QStringLiteral("Delete");
    ask.destructive = true;
    ask.confirmIcon = QMIconKind::deleteOutline;
    c.reset();
    auto asked = showConfirmDialog(ask);
    const std::optional<bool> answer = co_await std::move(asked);
    if (auto p = weak.lock(); p && answer.value_or(false)) p->delete_();
}

} // namespace

TimetableEventEditorView::TimetableEventEditorView(const RouteContext& route, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("event-editor"));
    _controller = findController<TimetableEventEditorController>(route, timetableTag(route));
    TimetableEventEditorController* c = _controller.get();
    EditorWeak weak = _controller;

    auto* page = new ScreenPage(QStringLiteral("event-editor"),
                                {.title = c->isNew() ? QStringLiteral("New event") : QStringLiteral("Event"),
                                 .retry = [weak] {
                                     if (auto p = weak.lock()) p->load();
                                 },
                                 .maxWidth = kEditorMaxWidth,
                                 .names = {.error = QStringLiteral("event-load-error"),
                                           .retry = QStringLiteral("event-retry")}},
                                this);

    // 1. Where a read-only event is published.
    auto* published = new QMLabel(QString(), [](const AppTheme& t) { return t.textTheme.bodyMedium; });
    published->setWordWrap(true);
    published->setObjectName(QStringLiteral("event-published"));
    bindText(published, [c]() -> QString {
        const QString where = c->targetTitle().value_or(QString());
        return QStringLiteral("Published to ") +
                              (where.isEmpty() ? QStringLiteral("your class") : where) +
                               QStringLiteral(". Only its tutors and coordinators can change it.");
    });
    auto* publishedCard = new QMCard(published);
    publishedCard->setObjectName(QStringLiteral("event-published-card"));
    bindVisible(publishedCard, c->readOnly);

    // 2. The exam-reminder offer (never due on the desktop, kept for platforms that offer it).
    auto* offerText =
        new QMLabel(QStringLiteral("The evening before and an hour before each exam on your timetable. "
                                                 "You can change this later in Account \u2192 Reminders."),
                                   [](const AppTheme& t) { return t.textTheme.bodyMedium; });
    offerText->setWordWrap(true);
    auto* noThanks = new QMButton(
        QStringLiteral("No thanks"),
                       [weak] {
                           if (auto p = weak.lock()) p->dismissExamAlertOffer();
                       },
                       QMButtonVariant::text);
    auto* turnOn = new QMButton(
        QStringLiteral("Turn on"),
                       [weak] {
                           if (auto p = weak.lock()) p->acceptExamAlerts();
                       },
                       QMButtonVariant::text);
    turnOn->setObjectName(QStringLiteral("exam-alert-accept"));
    auto* offerCard = new QMCard(layout::Column{
        layout::Row{new QMIconView(QMIconKind::timer, 24, timetableColor(TimetableEventType::exam)),
                    new QMLabel(QStringLiteral("Get reminded before exams?"),
                                               [](const AppTheme& t) { return t.textTheme.titleSmall; }),
                                layout::Stretch{}},
                    offerText, layout::Row{layout::Stretch{}, noThanks, turnOn},
        }
            .widget());
    offerCard->setObjectName(QStringLiteral("exam-alert-offer"));
    bindVisible(offerCard, c->offerExamAlerts);

    // 3. The linked course of a personal event.
    auto* course = new QMDropdown(QStringLiteral("Course (optional)"));
    course->setObjectName(QStringLiteral("event-course"));
    auto* courseBox = new QWidget;
    layout::Column{fieldLabel(QStringLiteral("Course (optional)")), course}
                       .spacing(Space::xs)
                       .margins(Space::none)
                       .attachTo(courseBox);
    autorun(course, [c, course] {
        QMDropdown::Options items{{QString(), QStringLiteral("No course")}};
        if (const auto& offered = c->options())
            for (const auto& option : offered->courses)
                items.push_back({option.courseId, optionLabel(option.title, option.className)});
        course->setOptions(items);
        course->setCurrent(c->courseId().value_or(QString()));
    });
    course->onChosen = [weak](const QString& value) {
        auto p = weak.lock();
        if (!p) return;
        std::optional<TimetableCourseOption> picked;
        if (const auto& offered = p->options.peek())
            for (const auto& option : offered->courses)
                if (option.courseId == value && !value.isEmpty()) picked = option;
        p->pickCourse(picked);
    };
    bindVisible(courseBox, [c] {
        return c->canEdit() && c->scope() == TimetableScope::personal && c->options() &&
               !c->options()->courses.empty();
    });

    // 4. The title.
    auto* title = new QMTextField(QStringLiteral("Title"));
    title->setObjectName(QStringLiteral("event-title"));
    title->lineEdit()->setObjectName(QStringLiteral("event-title-input"));
    QObject::connect(title, &QMTextField::textChanged, this, [weak](const QString& text) {
        if (auto p = weak.lock()) p->title.set(text);
    });

    // 5. The kind.
    auto* chips = new QWidget;
    auto* flow = new QMFlowLayout(chips, px(Space::s));
    for (TimetableEventType kind : timetableEventTypeOrder) {
        auto* chip = new TimetableKindChip(kind);
        QObject::connect(chip, &QAbstractButton::clicked, chip, [weak, kind, chip] {
            if (auto p = weak.lock()) p->type.set(kind);
            chip->setSelected(true);
        });
        bindProperty(chip, &TimetableKindChip::setSelected, [c, kind] { return c->type() == kind; });
        flow->addWidget(chip);
    }
    auto* typeBox = new QWidget;
    layout::Column{
        fieldLabel(QStringLiteral("Type")), chips}.spacing(Space::xs).margins(Space::none).attachTo(typeBox);

    // 6, 7. When.
    auto* date = pickerTile(QMIconKind::calendar, QStringLiteral("Date"), QStringLiteral("event-date"), [weak] {
                                detach(askDate(weak), QStringLiteral("event date"));
                            });
    bindProperty(date, &QMListTile::setSubtitle, [c] { return dayText(c->start()); });
    auto* starts =
        pickerTile(QMIconKind::clock, QStringLiteral("Starts"), QStringLiteral("event-starts"), [weak] {
                       detach(askTime(weak, true), QStringLiteral("event start"));
                   });
    bindProperty(starts, &QMListTile::setSubtitle, [c] { return timeText(c->start()); });
    auto* ends = pickerTile(QMIconKind::clock, QStringLiteral("Ends"), QStringLiteral("event-ends"), [weak] {
                                detach(askTime(weak, false), QStringLiteral("event end"));
                            });
    bindProperty(ends, &QMListTile::setSubtitle, [c] { return timeText(c->end()); });

    // 8. Where.
    auto* venue =
        new QMTextField(QStringLiteral("Venue (optional)"), QStringLiteral("e.g. Lecture Theatre 2"));
    venue->setObjectName(QStringLiteral("event-venue"));
    QObject::connect(venue, &QMTextField::textChanged, this, [weak](const QString& text) {
        if (auto p = weak.lock()) p->venue.set(text);
    });

    // 9, 10. The repeat and its end.
    auto* repeat = new QMDropdown(QStringLiteral("Repeat"));
    repeat->setObjectName(QStringLiteral("event-repeat"));
    {
        QMDropdown::Options items;
        for (TimetableRepeat r : timetableRepeatOrder)
            items.push_back({wireOf(r), labelOf(r)});
        repeat->setOptions(items);
    }
    bindProperty(repeat, &QMDropdown::setCurrent, [c] { return wireOf(c->repeat()); });
    repeat->onChosen = [weak](const QString& value) {
        if (auto p = weak.lock()) p->setRepeat(timetableRepeatFromWire(value));
    };
    auto* repeatBox = new QWidget;
    layout::Column{fieldLabel(QStringLiteral("Repeat")), repeat}
                       .spacing(Space::xs)
                       .margins(Space::none)
                       .attachTo(repeatBox);
    auto* until =
        pickerTile(QMIconKind::replay, QStringLiteral("Until"), QStringLiteral("event-until"), [weak] {
                       detach(askRepeatUntil(weak), QStringLiteral("repeat end"));
                   });
    bindProperty(until, &QMListTile::setSubtitle, [c] {
        const auto& day = c->repeatUntil();
        return day ? dayText(*day) : QStringLiteral("Choose an end date");
    });
    bindVisible(until, [c] { return c->repeat() != TimetableRepeat::none; });

    // 11. Who sees a new event.
    auto* scope = new QMSegmented({{scopeValue(TimetableScope::personal), labelOf(TimetableScope::personal)},
                                   {scopeValue(TimetableScope::klass), labelOf(TimetableScope::klass)},
                                   {scopeValue(TimetableScope::course), labelOf(TimetableScope::course)}},
                                  QStringLiteral("event-scope"));
    scope->setAccessibleName(QStringLiteral("Who sees it"));
    bindProperty(scope, &QMSegmented::setCurrent, [c] { return scopeValue(c->scope()); });
    scope->onChosen = [weak](const QString& value) {
        if (auto p = weak.lock()) p->setScope(timetableScopeFromWire(value));
    };
    auto* targetLabel = fieldLabel(QString());
    bindText(targetLabel, [c] {
        return c->scope() == TimetableScope::course ? QStringLiteral("Course") : QStringLiteral("Class");
    });
    auto* target = new QMDropdown(QStringLiteral("Publish to"));
    target->setObjectName(QStringLiteral("event-target"));
    autorun(target, [c, target] {
        QMDropdown::Options items{{QString(),
                                   c->scope() == TimetableScope::course ? QStringLiteral("Choose a course")
                                                                        : QStringLiteral("Choose a class")}};
        for (const auto& t : c->targetsForScope())
            items.push_back({t.spaceId, optionLabel(t.title, t.className)});
        target->setOptions(items);
        target->setCurrent(c->targetSpaceId().value_or(QString()));
    });
    target->onChosen = [weak](const QString& value) {
        if (auto p = weak.lock())
            p->setTargetSpaceId(value.isEmpty() ? std::nullopt : std::optional<QString>(value));
    };
    auto* everyone = new QMLabel(
        QStringLiteral("Everyone in it sees this on their timetable."),
                       secondaryTextStyle([](const AppTheme& t) { return t.textTheme.bodySmall; }));
    auto* targetBox = new QWidget;
    layout::Column{targetLabel, target, everyone}.spacing(Space::xs).margins(Space::none).attachTo(targetBox);
    bindVisible(targetBox, [c] { return c->scope() != TimetableScope::personal; });
    auto* scopeBox = new QWidget;
    layout::Column{fieldLabel(QStringLiteral("Who sees it")), layout::Row{scope, layout::Stretch{}},
                              targetBox}
                       .spacing(Space::s)
                       .margins(Space::none)
                       .attachTo(scopeBox);
    bindVisible(scopeBox,
                [c] { return c->isNew() && c->canEdit() && c->options() && !c->options()->targets.empty(); });

    // 12. Notes.
    auto* notesBox = new QMTextArea(QStringLiteral("Notes (optional)"));
    notesBox->setLines(3, 6);
    QPlainTextEdit* notes = notesBox->editor();
    notes->setObjectName(QStringLiteral("event-notes"));
    QObject::connect(notesBox, &QMTextArea::textChanged, this, [weak](const QString& text) {
        if (auto p = weak.lock()) p->notes.set(text);
    });

    // 13. The problem or failure.
    auto* error = new QMLabel(QString(), [](const AppTheme& t) {
        TextStyle s = t.textTheme.bodyMedium;
        s.color = QColor(kErrorRed);
        return s;
    });
    error->setWordWrap(true);
    error->setObjectName(QStringLiteral("event-error"));
    bindText(error, [c] { return c->error().value_or(QString()); });
    bindVisible(error, [c] { return c->error().has_value(); });

    // 14, 15. Save and delete.
    auto* save =
        new QMButton(c->isNew() ? QStringLiteral("Add to timetable") : QStringLiteral("Save"), [weak] {
            if (auto p = weak.lock()) p->save();
        });
    save->setObjectName(QStringLiteral("event-save"));
    bindProperty(save, &QMButton::setBusy, c->saving);
    bindVisible(save, c->canEdit);
    auto* remove = new QMButton(
        QStringLiteral("Delete event"),
                       [weak] { detach(confirmDelete(weak), QStringLiteral("delete event")); },
                       QMButtonVariant::text);
    remove->setIconKind(QMIconKind::deleteOutline);
    remove->setDestructive(true);
    remove->setObjectName(QStringLiteral("event-delete"));
    bindEnabled(remove, [c] { return !c->saving(); });
    bindVisible(remove, [c] { return c->canEdit() && !c->isNew(); });

    // Read-only: every input is disabled.
    for (QWidget* input : std::initializer_list<QWidget*>{courseBox, title, chips, date, starts, ends, venue,
                                                          repeatBox, until, notesBox})
        bindEnabled(input, c->canEdit);

    // Seeding the text fields from the controller.
    auto seed = [c, title = QPointer<QMTextField>(title), venue = QPointer<QMTextField>(venue),
                 notes = QPointer<QPlainTextEdit>(notes)] {
        if (!title || !venue || !notes) return;
        if (title->text() != c->title.peek()) title->setText(c->title.peek());
        if (venue->text() != c->venue.peek()) venue->setText(c->venue.peek());
        if (notes->toPlainText() != c->notes.peek()) notes->setPlainText(c->notes.peek());
    };
    seed();
    c->seedCount.changes(c->lifetime(), [seed](const int&) { seed(); });

    using namespace layout;
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("event-form"));
    // clang-format off
    Column{
        publishedCard,
        offerCard,
        courseBox,
        title,
        typeBox,
        date,
        Row{Grow{starts, 1}, Grow{ends, 1}}.spacing(Space::s),
        venue,
        repeatBox,
        until,
        scopeBox,
        notesBox,
        error,
        save,
        Row{remove, Stretch{}},
    }.spacing(kEditorGap).attachTo(form);
    // clang-format on
    page->column()->addWidget(form);
    page->bindState([c] {
        if (c->loadFailed()) return ScreenState::failed(c->error().value_or(QString()));
        if (c->loading() && !c->isNew()) return ScreenState::loading();
        return ScreenState::content();
    });
    Column{page}.spacing(Space::none).attachTo(this);

    auto* saveKey = new QShortcut(QKeySequence::Save, this);
    saveKey->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(saveKey, &QShortcut::activated, this, [weak] {
        if (auto p = weak.lock()) p->save();
    });
}

} // namespace qm

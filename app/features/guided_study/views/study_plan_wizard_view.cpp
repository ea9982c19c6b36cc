#include "app/core/common/time_labels.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/study_bank/guided_study_words.h"
#include "app/core/widgets/date_time_pickers.h"
#include "app/features/guided_study/bindings/guided_study_bindings.h"
#include "app/features/guided_study/controllers/study_plan_wizard_controller.h"
#include "app/features/guided_study/views/guided_study_views.h"
#include "platform/state/async.h"
#include "platform/state/binding.h"
#include "theme/theme_host.h"
#include "widgets/qm_bottom_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_choice_chip.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_list_tile.h"
#include "widgets/qm_slider.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_status_chip.h"
#include "widgets/qm_switch.h"
#include "widgets/qm_text_field.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

// A readiness count: a pill with a thin border in its colour, filled with the colour at 12 %,
// its words in the colour.
class ReadinessCountChip final : public QMPill
{
public:
    ReadinessCountChip(const QString& text, QColor colour) : QMPill(text), _colour(colour) {}

protected:
    Look look() const override
    {
        Look l;
        l.font = scaledFont(activeTheme().textTheme.labelMedium.withWeight(600));
        l.text = _colour;
        l.fill = _colour;
        l.fill.setAlphaF(0.12);
        l.border = _colour;
        l.padH = 10;
        l.padV = 3;
        return l;
    }

private:
    QColor _colour;
};

constexpr int kWizardMaxWidth = kScreenColumnWidth;
constexpr qreal kWizardWarningIcon = 18;
using WizardWeak = std::weak_ptr<StudyPlanWizardController>;

QMLabel* wizardText(const QString& value, StyleOf style, const QString& key = {})
{
    auto* label = new QMLabel(value, std::move(style));
    label->setWordWrap(true);
    if (!key.isEmpty()) label->setObjectName(key);
    return label;
}

StyleOf wizardSecondary()
{
    return secondaryTextStyle([](const AppTheme& t) { return t.textTheme.bodyMedium; });
}
StyleOf wizardHeading()
{
    return [](const AppTheme& t) { return t.textTheme.titleMedium; };
}
StyleOf wizardColoured(unsigned rgb)
{
    return [rgb](const AppTheme& t) {
        TextStyle s = t.textTheme.bodySmall;
        s.color = QColor(QRgb(rgb));
        return s;
    };
}

// The wizard's one date form: "Mar 7, 2025".
QString wizardDate(const QDateTime& at)
{
    return TimeLabels::pattern(at.date(), QStringLiteral("MMM d, yyyy"));
}

std::optional<double> parseNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<qint64> parseWhole(const QString& text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return value;
}

QString numberText(const std::optional<double>& value)
{
    if (!value) return {};
    return QString::number(*value, 'g', QLocale::FloatingPointShortest);
}

// A step's dot as assistive technology reads it: an item of the step bar, selected while current.
class StepDotAccessible final : public QAccessibleWidget
{
public:
    explicit StepDotAccessible(StudyPlanStepDot* dot) : QAccessibleWidget(dot, QAccessible::ListItem) {}
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = static_cast<const StudyPlanStepDot*>(widget())->isCurrent();
        return state;
    }
};

QAccessibleInterface* wizardAccessible(const QString&, QObject* object)
{
    if (auto* dot = qobject_cast<StudyPlanStepDot*>(object)) return new StepDotAccessible(dot);
    return nullptr;
}

// A step's dot and label.
QWidget* stepDot(int index, const QString& label, StudyPlanWizardController* c)
{
    auto* dot =
        new QMLabel(QString(), [](const AppTheme& t) { return t.textTheme.labelSmall.withWeight(700); });
    dot->setAlignment(Qt::AlignCenter);
    dot->setFixedSize(24, 24);
    auto* name = new QMLabel(label, [](const AppTheme& t) { return t.textTheme.labelSmall; });
    name->setAlignment(Qt::AlignCenter);
    auto* box = new StudyPlanStepDot(label);
    box->setObjectName(QStringLiteral("wizard-step-") + QString::number(index));
    layout::Column{layout::Align{dot, Qt::AlignHCenter}, name}
        .spacing(Space::xs)
        .margins(Space::none)
        .attachTo(box);
    autorun(box, [c, box, dot, name, index] {
        const int current = c->step();
        const QColor colour =
            index <= current ? QColor(QRgb(studyOpenColor)) : activeTheme().colorScheme.onSurfaceVariant;
        dot->setText(index < current ? QStringLiteral("\u2713") : QString::number(index + 1));
        dot->setStyleSheet(
            QStringLiteral("QLabel{background:%1;color:white;border-radius:12px;}").arg(colour.name()));
        name->setStyleSheet(QStringLiteral("QLabel{color:%1;}").arg(colour.name()));
        box->setCurrent(index == current);
    });
    return box;
}

QWidget* dateRow(const QString& label, const QString& key, std::function<void()> tap)
{
    auto* tile =
        new QMListTile(nullptr, label, QString(), QMListTile::icon(QMIconKind::calendar), std::move(tap));
    tile->setObjectName(key);
    tile->setTitleStyle([](const AppTheme& t) { return t.textTheme.labelMedium; });
    tile->setSecondaryStyle([](const AppTheme& t) { return t.textTheme.titleSmall; });
    tile->setLook(QMListTile::Look::card);
    return tile;
}

QCoro::Task<> pickWizardDate(WizardWeak weak, bool end)
{
    auto c = weak.lock();
    if (!c) co_return;
    const QDate today = QDate::currentDate();
    DatePickRequest ask;
    ask.title = end ? QStringLiteral("End date (exam date)") : QStringLiteral("Start date");
    ask.today = today;
    if (end) {
        ask.first = c->startDate.peek().date();
        ask.initial = c->endDate.peek() ? c->endDate.peek()->date() : c->startDate.peek().date().addDays(84);
        ask.last = today.addDays(1095);
        if (*ask.initial < ask.first) ask.initial = ask.first;
    } else {
        ask.first = today.addDays(-365);
        ask.initial = c->startDate.peek().date();
        ask.last = today.addDays(730);
    }
    c.reset();
    auto asked = pickDate(ask);
    const std::optional<QDate> day = co_await std::move(asked);
    auto p = weak.lock();
    if (!p || !day) co_return;
    const QDateTime at(*day, QTime(0, 0));
    if (end)
        p->setEndDate(at);
    else
        p->setStartDate(at);
}

} // namespace

StudyPlanStepDot::StudyPlanStepDot(const QString& label, QWidget* parent) : QWidget(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(wizardAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    setAccessibleName(label);
}

void StudyPlanStepDot::setCurrent(bool current)
{
    if (_current == current) return;
    _current = current;
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

StudyPlanWizardView::StudyPlanWizardView(const RouteContext& route, QWidget* parent) : QWidget(parent)
{
    _controller = findController<StudyPlanWizardController>(route, studyPageTag(route));
    StudyPlanWizardController* c = _controller.get();
    WizardWeak weak = _controller;
    // The step bar and the error stand above the step, Back and Next below it; while the wizard
    // looks for a plan already laid out, only the spinner shows.
    auto* page = new ScreenPage(QStringLiteral("wizard"),
                                {.title = QStringLiteral("Study plan"),
                                 .maxWidth = kWizardMaxWidth,
                                 .names = {.view = QStringLiteral("wizard"),
                                           .loading = QStringLiteral("wizard-checking"),
                                           .empty = QStringLiteral("wizard-invalid")}},
                                this);
    layout::Column{page}.spacing(Space::none).attachTo(this);

    if (!c->hasValidArguments.peek()) {
        page->setEmpty(
            QMIconKind::errorOutline,
            QStringLiteral("This wizard needs a course to plan against. Go back and open it from a course."));
        page->setState(ScreenState::empty());
        return;
    }

    // Pending typed values, committed on focus loss and before every step action.
    auto pending = std::make_shared<std::vector<std::function<void()>>>();
    auto commitPending = [pending] {
        for (const auto& commit : *pending)
            commit();
    };

    // The step indicator.
    auto* indicator = new QWidget;
    {
        auto* h = new QHBoxLayout(indicator);
        h->setContentsMargins(0, px(Space::m), 0, 0);
        const QStringList labels{QStringLiteral("Course & dates"), QStringLiteral("Curate"),
                                                                                  QStringLiteral("Review")};
        for (int i = 0; i < 3; ++i) {
            h->addWidget(stepDot(i, labels[i], c));
            if (i < 2) {
                auto* line = new QWidget;
                line->setFixedHeight(2);
                line->setStyleSheet(
                    QStringLiteral("background:%1;").arg(activeTheme().colorScheme.outlineVariant.name()));
                h->addWidget(line, 1, Qt::AlignTop);
                h->setAlignment(line, Qt::AlignVCenter);
            }
        }
    }

    auto* error = wizardText(QString(), wizardColoured(studyErrorColor), QStringLiteral("wizard-error"));
    bindText(error, [c] { return c->error().value_or(QString()); });
    bindVisible(error, [c] { return c->error().has_value(); });
    auto* conflict = new QMButton(
        QString(),
        [weak] {
            if (auto p = weak.lock()) p->openExistingPlan();
        },
        QMButtonVariant::text);
    conflict->setObjectName(QStringLiteral("wizard-conflict"));
    bindProperty(conflict, &QMButton::setLabel, c->conflictActionLabel);
    // Taking a draft over goes on with it; a live plan opens on its own page.
    bindProperty(conflict, &QMButton::setIconKind,
                 [c] { return c->existingPlanIsDraft() ? QMIconKind::play : QMIconKind::openInNew; });
    bindVisible(conflict, [c] { return c->error().has_value() && c->existingPlanId().has_value(); });

    // Step 0: course and dates.
    auto* details = new QWidget;
    auto* titleField = new QMTextField(QStringLiteral("Plan title (optional)"),
                                                      QStringLiteral("Defaults to the course title"));
    titleField->setObjectName(QStringLiteral("wizard-title"));
    titleField->lineEdit()->setObjectName(QStringLiteral("wizard-title-input"));
    QPointer<QMTextField> titleGuard(titleField);
    auto commitTitle = [weak, titleGuard] {
        auto p = weak.lock();
        if (!p || !titleGuard) return;
        const QString text = titleGuard->text();
        if (text != p->title.peek().value_or(QString())) p->setTitle(text);
    };
    pending->push_back(commitTitle);
    QObject::connect(titleField->lineEdit(), &QLineEdit::editingFinished, titleField, commitTitle);
    // The field shows the held title whenever the step is drawn.
    autorun(titleField, [c, titleGuard] {
        if (c->step() != 0 || !titleGuard) return;
        const QString held = c->title.peek().value_or(QString());
        if (titleGuard->text() != held) titleGuard->setText(held);
    });
    auto* start = dateRow(QStringLiteral("Start date"), QStringLiteral("wizard-start"), [weak] {
        detach(pickWizardDate(weak, false), QStringLiteral("wizard start"));
    });
    bindProperty(static_cast<QMListTile*>(start), &QMListTile::setSubtitle,
                 [c] { return wizardDate(c->startDate()); });
    auto* end = dateRow(QStringLiteral("End date (exam date)"), QStringLiteral("wizard-end"), [weak] {
        detach(pickWizardDate(weak, true), QStringLiteral("wizard end"));
    });
    bindProperty(static_cast<QMListTile*>(end), &QMListTile::setSubtitle, [c]() -> QString {
        return c->endDate() ? wizardDate(*c->endDate()) : QStringLiteral("Pick a date");
    });
    auto* slider = new QMSlider(50, 100, 1);
    slider->setObjectName(QStringLiteral("wizard-pass-mark"));
    slider->setAccessibleName(QStringLiteral("Pass mark"));
    slider->setFormatter([](int value) -> QString { return QString::number(value) + QStringLiteral("%"); });
    slider->setValue(int(std::lround(c->passMarkPct.peek())));
    QObject::connect(slider, &QAbstractSlider::valueChanged, slider, [weak](int value) {
        if (auto p = weak.lock()) p->setPassMark(value);
    });
    auto* pacingChips = new QWidget;
    {
        auto* flow = new QMFlowLayout(pacingChips, px(Space::s));
        const std::vector<std::pair<std::optional<QString>, QString>> choices{
            {std::nullopt, QStringLiteral("Default for this space")},
             {QStringLiteral("MASTERY"), QStringLiteral("Mastery (pass unlocks next)")},
              {QStringLiteral("CALENDAR"), QStringLiteral("Calendar (unlock by date)")}};
        for (const auto& [value, label] : choices) {
            auto* chip = new QMChoiceChip(label, [weak, value = value] {
                if (auto p = weak.lock()) p->setPacing(value);
            });
            chip->setObjectName(QStringLiteral("wizard-pacing-") + value.value_or(QStringLiteral("DEFAULT")));
            bindProperty(chip, &QMChoiceChip::setSelected,
                         [c, value = value] { return c->pacing() == value; });
            flow->addWidget(chip);
        }
    }
    auto* finalTest = new QWidget;
    {
        auto* fv = new QVBoxLayout(finalTest);
        fv->setContentsMargins(0, 0, 0, 0);
        fv->setSpacing(px(Space::s));
        fv->addWidget(wizardText(QStringLiteral("Final test"), wizardHeading()));
        auto* line = wizardText(QString(), wizardSecondary());
        bindText(line, [c]() -> QString {
            return c->chosenFinalTestPaper()
                ? QStringLiteral("Set like the real exam: the same sections, marks and time.")
                : QString::number(StudyPlanWizardController::finalTestQuestionCount) +
                      QStringLiteral(" questions from across the course.");
        });
        fv->addWidget(line);
        auto* chips = new QWidget;
        auto* chipsLayout = new QVBoxLayout(chips);
        chipsLayout->setContentsMargins(0, 0, 0, 0);
        fv->addWidget(chips);
        autorun(chips, [c, weak, chipsLayout] {
            const auto options = c->finalTestPapers();
            const auto chosen = c->chosenFinalTestPaper();
            while (QLayoutItem* old = chipsLayout->takeAt(0)) {
                if (QWidget* w = old->widget()) {
                    w->hide();
                    w->deleteLater();
                }
                delete old;
            }
            auto* holder = new QWidget;
            auto* flow = new QMFlowLayout(holder, px(Space::s));
            for (const auto& option : options) {
                auto* chip = new QMChoiceChip(option.label, [weak, option] {
                    if (auto p = weak.lock()) p->chooseFinalTestPaper(option);
                });
                chip->setObjectName(QStringLiteral("final-test-") + option.examFormatId + QLatin1Char('-') +
                                                   QString::number(option.paperPosition));
                chip->setSelected(chosen && chosen->examFormatId == option.examFormatId &&
                                  chosen->paperPosition == option.paperPosition);
                flow->addWidget(chip);
            }
            auto* questions = new QMChoiceChip(QStringLiteral("Questions from the course"), [weak] {
                if (auto p = weak.lock()) p->chooseFinalTestPaper(std::nullopt);
            });
            questions->setObjectName(QStringLiteral("final-test-questions"));
            questions->setSelected(!chosen);
            flow->addWidget(questions);
            chipsLayout->addWidget(holder);
        });
        bindVisible(finalTest, [c] { return !c->finalTestPapers().empty(); });
    }
    layout::Column{
        wizardText(
            QStringLiteral("Course + dates"), wizardHeading()),
            wizardText(QStringLiteral("The app lays the course's topics out over this time, one gate test per topic."),
                           wizardSecondary()),
                       titleField, start, end,
                       wizardText(QStringLiteral("Pass mark"), wizardHeading()), slider,
                                  wizardText(QStringLiteral("Pacing"), wizardHeading()), pacingChips,
                                             finalTest, layout::Stretch{}}
                                      .spacing(Space::m)
                                      .margins(Space::none)
                                      .attachTo(details);

    // Step 1: curate.
    auto* curate = new QWidget;
    auto* curateLayout = new QVBoxLayout(curate);
    curateLayout->setContentsMargins(0, 0, 0, 0);
    auto itemPending = std::make_shared<std::vector<std::function<void()>>>();
    pending->push_back([itemPending] {
        const auto commits = *itemPending; // a commit may rebuild the cards
        for (const auto& commit : commits)
            commit();
    });
    autorun(curate, [c, weak, curateLayout, itemPending] {
        // What is typed in the old cards goes in before they are replaced, and the new cards are
        // made from the drafts that hold it (a save answering while a mark is typed keeps the mark).
        const auto commits = *itemPending;
        itemPending->clear();
        for (const auto& commit : commits)
            commit();
        const auto drafts = c->items();
        const bool locked = c->busy();
        while (QLayoutItem* old = curateLayout->takeAt(0)) {
            if (QWidget* w = old->widget()) {
                w->hide();
                w->deleteLater();
            }
            delete old;
        }
        auto* content = new QWidget;
        auto* v = new QVBoxLayout(content);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(px(Space::s));
        if (drafts.empty()) {
            auto* none = new QMEmptyState(QStringLiteral("This course has no topics yet \u2014 add some before laying out a plan."), QMIconKind::book);
            none->setObjectName(QStringLiteral("wizard-no-topics"));
            v->addWidget(none);
            curateLayout->addWidget(content, 0, Qt::AlignTop);
            content->show();
            return;
        }
        v->addWidget(wizardText(QStringLiteral("Curate"), wizardHeading()));
        v->addWidget(wizardText(
            QStringLiteral("Reorder, exclude, or resize a topic's window. Excluding a topic keeps it out "
                                               "of the gate sequence without deleting it."),
                           wizardSecondary()));
        for (int i = 0; i < int(drafts.size()); ++i) {
            const StudyPlanItemDraft& d = drafts[i];
            const QString id = d.itemId;
            auto* up = new QMIconButton(QMIconKind::arrowUpward, QStringLiteral("Move up"));
            up->setObjectName(QStringLiteral("move-up-") + id);
            up->setEnabled(i > 0 && !locked);
            QObject::connect(up, &QAbstractButton::clicked, up, [weak, i] {
                if (auto p = weak.lock()) p->moveItem(i, -1);
            });
            auto* down = new QMIconButton(QMIconKind::arrowDownward, QStringLiteral("Move down"));
            down->setObjectName(QStringLiteral("move-down-") + id);
            down->setEnabled(i + 1 < int(drafts.size()) && !locked);
            QObject::connect(down, &QAbstractButton::clicked, down, [weak, i] {
                if (auto p = weak.lock()) p->moveItem(i, 1);
            });
            auto* arrows = new QWidget;
            layout::Column{up, down}.spacing(Space::none).margins(Space::none).attachTo(arrows);
            auto* names = new QWidget;
            auto* nv = new QVBoxLayout(names);
            nv->setContentsMargins(0, 0, 0, 0);
            nv->addWidget(wizardText(QStringLiteral("Topic: ") + d.title, [](const AppTheme& t) {
                return t.textTheme.titleSmall;
            }));
            if (d.windowStart && d.windowEnd)
                nv->addWidget(
                    wizardText(wizardDate(*d.windowStart) +
                               QStringLiteral(" \u2013 ") + wizardDate(*d.windowEnd), wizardSecondary()));
            auto* include = new QMSwitch;
            include->setObjectName(QStringLiteral("include-") + id);
            include->setAccessibleName(QStringLiteral("Include ") + d.title);
            include->setChecked(d.included);
            include->setEnabled(!locked);
            QObject::connect(include, &QAbstractButton::toggled, include, [weak, id](bool) {
                if (auto p = weak.lock()) p->toggleIncluded(id);
            });
            // The switch says what it switches.
            auto* includeLabel = wizardText(QStringLiteral("Include"), wizardSecondary());
            auto* top = new QWidget;
            layout::Row{arrows, layout::Grow{names, 1}, includeLabel, include}
                .spacing(Space::m)
                .margins(Space::none)
                .attachTo(top);
            auto* column = new QWidget;
            auto* cv = new QVBoxLayout(column);
            cv->setContentsMargins(0, 0, 0, 0);
            cv->setSpacing(px(Space::s));
            cv->addWidget(top);
            if (d.included) {
                auto* passMark = new QMTextField(QStringLiteral("Pass mark % (blank = plan default)"));
                passMark->setObjectName(QStringLiteral("pass-mark-") + id);
                passMark->lineEdit()->setObjectName(QStringLiteral("pass-mark-input-") + id);
                passMark->setText(numberText(d.passMarkPct));
                passMark->setKeyboardType(Qt::ImhFormattedNumbersOnly);
                passMark->setEnabledState(!locked);
                auto* count = new QMTextField(QStringLiteral("Gate questions"));
                count->setObjectName(QStringLiteral("question-count-") + id);
                count->lineEdit()->setObjectName(QStringLiteral("question-count-input-") + id);
                count->setText(d.gateQuestionCount ? QString::number(*d.gateQuestionCount) : QString());
                count->setKeyboardType(Qt::ImhDigitsOnly);
                count->setEnabledState(!locked);
                QPointer<QMTextField> passGuard(passMark), countGuard(count);
                auto commit = [weak, id, passGuard, countGuard] {
                    auto p = weak.lock();
                    if (!p || !passGuard || !countGuard) return;
                    const auto mark = parseNumber(passGuard->text());
                    const auto size = parseWhole(countGuard->text());
                    const auto& items = p->items.peek();
                    const auto draft = std::find_if(items.begin(), items.end(),
                                                    [&id](const auto& d) { return d.itemId == id; });
                    if (draft == items.end()) return;
                    // Both are read before either setter replaces the list the draft lives in.
                    const bool markChanged = draft->passMarkPct != mark;
                    const bool sizeChanged = draft->gateQuestionCount != size;
                    if (markChanged) p->setItemPassMark(id, mark);
                    if (sizeChanged) p->setItemGateQuestionCount(id, size);
                };
                itemPending->push_back(commit);
                QObject::connect(passMark->lineEdit(), &QLineEdit::editingFinished, passMark, commit);
                QObject::connect(count->lineEdit(), &QLineEdit::editingFinished, count, commit);
                auto* fields = new QWidget;
                layout::Row{layout::Grow{passMark, 1}, layout::Grow{count, 1}}
                    .spacing(Space::s)
                    .margins(Space::none)
                    .attachTo(fields);
                cv->addWidget(fields);
                auto* pin = new QMCheckRow(QStringLiteral("Pin this window (survives a replan)"));
                pin->setObjectName(QStringLiteral("pin-") + id);
                pin->setChecked(d.pinned);
                pin->setEnabled(!locked);
                QObject::connect(pin, &QAbstractButton::toggled, pin, [weak, id](bool) {
                    if (auto p = weak.lock()) p->togglePinned(id);
                });
                cv->addWidget(pin);
            }
            auto* card = new QMCard(column);
            card->setObjectName(QStringLiteral("curate-") + id);
            if (!d.included) {
                auto* fade = new QGraphicsOpacityEffect(column);
                fade->setOpacity(0.55);
                column->setGraphicsEffect(fade);
            }
            v->addWidget(card);
        }
        curateLayout->addWidget(content, 0, Qt::AlignTop);
        curateLayout->addStretch(1);
        content->show(); // at once, not on the next turn of the loop
    });

    // Step 2: review.
    auto* review = new QWidget;
    auto* reviewLayout = new QVBoxLayout(review);
    reviewLayout->setContentsMargins(0, 0, 0, 0);
    autorun(review, [c, weak, reviewLayout] {
        const auto& ready = c->readiness();
        const bool loading = c->loadingReadiness();
        while (QLayoutItem* old = reviewLayout->takeAt(0)) {
            if (QWidget* w = old->widget()) {
                w->hide();
                w->deleteLater();
            }
            delete old;
        }
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("wizard-readiness"));
        auto* v = new QVBoxLayout(content);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(px(Space::s));
        v->addWidget(wizardText(QStringLiteral("Readiness"), wizardHeading()));
        v->addWidget(wizardText(
            QStringLiteral("Every topic can activate regardless of how thin its bank is \u2014 the bank can "
                                               "grow later, and this never blocks you. It tells you which topics are worth "
                                               "adding questions to before you commit, and roughly what size gate each one "
                                               "will produce right now."),
                           wizardSecondary()));
        if (loading) {
            v->addWidget(new QMSpinner, 0, Qt::AlignCenter);
        } else if (!ready) {
            auto* none = new QMEmptyState(QStringLiteral("Readiness is not available right now."),
                                                         QMIconKind::info, QStringLiteral("Retry"), [weak] {
                                                             if (auto p = weak.lock()) p->loadReadiness();
                                                         });
            if (none->actionButton())
                none->actionButton()->setObjectName(QStringLiteral("wizard-readiness-retry"));
            v->addWidget(none);
        } else {
            auto* counts = new QWidget;
            auto* flow = new QMFlowLayout(counts, px(Space::s));
            auto chip = [](const QString& label, qint64 count, unsigned rgb) {
                return new ReadinessCountChip(label + QStringLiteral(": ") + QString::number(count),
                                                                     QColor(QRgb(rgb)));
            };
            flow->addWidget(
                chip(QStringLiteral("At target"), ready->greenCount.value_or(0), studyPassedColor));
            flow->addWidget(
                chip(QStringLiteral("Above floor"), ready->amberCount.value_or(0), studyWarningColor));
            flow->addWidget(
                chip(QStringLiteral("Below floor"), ready->redCount.value_or(0), studyErrorColor));
            v->addWidget(counts);
            for (const auto& item : ready->items.value_or(std::vector<qm::api::ItemReadinessDto>{})) {
                const QString level = item.readiness.value_or(QString());
                const QColor badgeColour =
                    level ==
                    QStringLiteral("GREEN")
                        ? QColor(QRgb(studyPassedColor))
                        : level == QStringLiteral("AMBER")
                                       ? QColor(QRgb(studyWarningColor))
                                       : level == QStringLiteral("RED")
                                                                 ? QColor(QRgb(studyErrorColor))
                                                                 : activeTheme().colorScheme.onSurfaceVariant;
                auto* badge = new QWidget;
                badge->setFixedSize(14, 14);
                badge->setStyleSheet(
                    QStringLiteral("background:%1;border-radius:7px;").arg(badgeColour.name()));
                badge->setAccessibleName(level.isEmpty() ? QStringLiteral("unknown") : level);
                auto* column = new QWidget;
                auto* cv = new QVBoxLayout(column);
                cv->setContentsMargins(0, 0, 0, 0);
                cv->setSpacing(px(Space::xs));
                auto* head = new QWidget;
                layout::Row{
                    layout::Grow{wizardText(item.scopeTitle.value_or(QStringLiteral("Topic")),
                                                                     [](const AppTheme& t) {
                                                                         return t.textTheme.titleSmall;
                                                                     }),
                                            1},
                                 badge}
                        .spacing(Space::s)
                        .margins(Space::none)
                        .attachTo(head);
                cv->addWidget(head);
                if (item.availableQuestions)
                    cv->addWidget(wizardText(
                        QString::number(*item.availableQuestions) +
                        QStringLiteral(" active MCQs available (target ") +
                                       QString::number(item.targetQuestionCount.value_or(60)) +
                                       QStringLiteral(", floor ") +
                                                      QString::number(item.floorQuestionCount.value_or(45)) +
                                                      QStringLiteral(")"), wizardSecondary()));
                if (item.projectedGateQuestionCount)
                    cv->addWidget(wizardText(QStringLiteral("This topic's gate would draw ") + QString::number(*item.projectedGateQuestionCount) +
                        QStringLiteral(" questions right now."), wizardSecondary()));
                if (item.subtopicCoverageWarning.value_or(false)) {
                    auto* thin = new QWidget;
                    thin->setObjectName(QStringLiteral("readiness-thin-") + item.itemId.value_or(QString()));
                    layout::Row{layout::Align{
                                    new QMIconView(QMIconKind::warning, kWizardWarningIcon, cautionAccent()),
                                    Qt::AlignTop},
                                layout::Grow{wizardText(
                                    QStringLiteral("One or more subtopics are thin \u2014 this topic could "
                                                      "pass on questions clustered from just one subtopic."),
                                                   cautionStyle(wizardColoured(studyWarningColor))),
                                    1}}
                                    .spacing(Space::s)
                                    .margins(Space::none)
                                    .attachTo(thin);
                    cv->addWidget(thin);
                }
                auto* card = new QMCard(column);
                card->setObjectName(QStringLiteral("readiness-") + item.itemId.value_or(QString()));
                v->addWidget(card);
            }
        }
        v->addStretch(1);
        reviewLayout->addWidget(content);
        content->show();
    });

    auto* steps = new QStackedWidget;
    steps->addWidget(details);
    steps->addWidget(curate);
    steps->addWidget(review);
    bindProperty(steps, &QStackedWidget::setCurrentIndex, [c] { return std::clamp(c->step(), 0, 2); });

    page->column()->addWidget(steps);

    // The step actions.
    auto* back = new QMButton(
        QStringLiteral("Back"),
                       [weak, commitPending] {
                           commitPending();
                           auto p = weak.lock();
                           if (!p) return;
                           if (p->step.peek() == 2)
                               p->backToCurate();
                           else
                               p->backToDetails();
                       },
                       QMButtonVariant::secondary);
    back->setObjectName(QStringLiteral("wizard-back"));
    bindVisible(back, [c] { return c->step() > c->firstStep() && !c->isAdjustingLivePlan(); });
    bindEnabled(back, [c] { return !c->busy(); });
    auto* next = new QMButton(QString(), [weak, commitPending] {
        commitPending();
        auto p = weak.lock();
        if (!p) return;
        switch (p->step.peek()) {
        case 1:
            if (p->isAdjustingLivePlan.peek())
                p->saveAdjustments();
            else
                p->continueToReview();
            break;
        case 2:
            p->activate();
            break;
        default:
            p->createPlan();
            break;
        }
    });
    next->setObjectName(QStringLiteral("wizard-next"));
    bindProperty(next, &QMButton::setLabel, [c]() -> QString {
        switch (c->step()) {
        case 1:
            return c->isAdjustingLivePlan() ? QStringLiteral("Save changes")
                                            : QStringLiteral("Continue to review");
        case 2:
            return QStringLiteral("Activate plan");
        default:
            return QStringLiteral("Lay out the plan");
        }
    });
    bindProperty(next, &QMButton::setBusy, c->busy);
    auto* actions = new QWidget;
    layout::Row{layout::Grow{back, 1}, layout::Grow{next, 1}}
        .spacing(Space::m)
        .margins(Space::none)
        .attachTo(actions);
    auto* bottom = new QMBottomBar(actions);

    // The steps stand over the page's column, not across the whole window.
    auto* top = layout::Column{indicator,
                               layout::Column{error, layout::Row{conflict, layout::Stretch{}}}.spacing(Space::xs)}
                    .spacing(Space::s)
                    .margins(Space::none)
                    .widget();
    page->setHeader(top);
    page->addFooter(bottom);
    for (QWidget* part : {top, static_cast<QWidget*>(bottom)})
        bindVisible(part, [c] { return !c->checkingExisting(); });
    page->bindState([c] { return c->checkingExisting() ? ScreenState::loading() : ScreenState::content(); });
}

} // namespace qm

#include "app/features/flash/home/flash_view.h"

#include "app/core/flash/today_flash.h"
#include "app/core/flash/topic_states.h"
#include "app/core/frame/refreshing_strip.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/chevron_view.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/features/flash/home/flash_controller.h"
#include "app/features/flash/home/flash_home_parts.h"
#include "app/features/flash/home/vasker_settings_card.h"
#include "platform/state/async.h"
#include "platform/state/binding.h"
#include "platform/state/overlays.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_status_banner.h"
#include "widgets/qm_status_chip.h"
#include "widgets/qm_switch.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace qm {

namespace {

using qm::api::FlashCourseDto;
using qm::api::FlashTodaySubjectDto;
using namespace flashhome;

constexpr Space kHomePageSectionGap = Space::xl; // between the page's sections
constexpr Space kHomePageRowGap = Space::s;      // between the rows of a section
constexpr Space kHomePageLineGap = Space::xxs;   // between a row's title and its line
constexpr Space kHomePageRowInnerGap = Space::m; // across a row
constexpr int kHomePageRowPadding = 14;
constexpr int kHomePageCardPadding = 16;
constexpr int kHomePageDividerHeight = 40;

void homePageDim(QWidget* widget, double opacity)
{
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(opacity);
    widget->setGraphicsEffect(effect);
}

// The subject icon: a filled check when done, a circled minus when there is nothing to flash,
// an empty circle otherwise.
QMIconView* homePageSubjectIcon(const QString& state)
{
    if (state == FlashSubjectState::done)
        return new QMIconView(QMIconKind::checkCircleFilled, FlashView::subjectIconSize, homeAccent());
    const QMIconKind kind =
        state == FlashSubjectState::nothingToFlash ? QMIconKind::minusCircle : QMIconKind::radioEmpty;
    return new QMIconView(kind, FlashView::subjectIconSize, QMIconView::ThemeColor([](const AppTheme& t) {
                              return QMTagColorsOf::secondaryText(t);
                          }));
}

QWidget* homePageTitleAndLine(const QString& titleText, const QString& lineText)
{
    auto* column = new QWidget;
    auto* lines = new QVBoxLayout(column);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(px(kHomePageLineGap));
    lines->addWidget(homeLabel(titleText, homeRowTitleStyle(), column));
    if (!lineText.isEmpty())
        lines->addWidget(homeLabel(lineText, secondaryTextStyle(bodyMediumStyle()), column));
    return column;
}

// The source chip of a course: its mode's label and " ▾"; opens the source sheet.
QMButton* homePageSourceChip(const std::shared_ptr<FlashController>& c, const FlashCourseDto& course)
{
    std::weak_ptr<FlashController> weak = c;
    auto* chip = new QMButton(QString(), {}, QMButtonVariant::secondary);
    chip->setCompact(true);
    chip->setObjectName(QStringLiteral("flash-source-") + FlashController::subjectKey(course));
    chip->setOnPressed([weak, course] {
        if (auto held = weak.lock()) openSourcesSheet(held, course);
    });
    FlashController* raw = c.get();
    bindText(chip,
             [raw, course]() -> QString { return FlashView::sourceChipText(raw->sourceModeOf(course)); });
    bindEnabled(chip, [raw] { return raw->idle(); });
    return chip;
}

// --- The day's counts --------------------------------------------------------------------------

QWidget* homePageFigure(const QString& key, QMIconKind icon)
{
    auto* box = new QWidget;
    box->setObjectName(key);
    auto* figure = homeLabel(
        QString(), [](const AppTheme& t) { return t.textTheme.headlineSmall; }, box);
    figure->setObjectName(key + QStringLiteral("-figure"));
    figure->setWordWrap(false);
    auto* caption = homeLabel(
        QString(), secondaryTextStyle([](const AppTheme& t) { return t.textTheme.bodySmall; }), box);
    caption->setObjectName(key + QStringLiteral("-caption"));
    caption->setAlignment(Qt::AlignHCenter);
    layout::Row top{layout::Stretch{1}, figure, layout::Stretch{1}};
    if (icon != QMIconKind::none)
        top = layout::Row{
            layout::Stretch{1},
            layout::Align{new QMIconView(icon, FlashView::figureIconSize, homeAccent()), Qt::AlignVCenter},
            figure, layout::Stretch{1}};
    layout::Column{top.spacing(Space::xs), caption}.spacing(Space::xxs).attachTo(box);
    return box;
}

class HomePageDivider : public QWidget
{
public:
    HomePageDivider() { setFixedSize(1, kHomePageDividerHeight); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), activeTheme().colorScheme.outlineVariant);
    }
};

QWidget* homePageTodayCard(FlashController* c)
{
    auto* today = homePageFigure(QStringLiteral("flash-today"), QMIconKind::none);
    auto* streak = homePageFigure(QStringLiteral("flash-streak"), QMIconKind::flame);
    bindText(today->findChild<QMLabel*>(QStringLiteral("flash-today-figure")),
                                        [c] { return QString::number(c->todayAnswered()); });
    bindText(today->findChild<QMLabel*>(QStringLiteral("flash-today-caption")), [c]() -> QString {
        if (c->todayAnswered() == 0) return QStringLiteral("answered today");
        return QString::number(c->todayCorrect()) +
               QStringLiteral(" of ") + QString::number(c->todayAnswered()) + QStringLiteral(" right today");
    });
    bindText(streak->findChild<QMLabel*>(QStringLiteral("flash-streak-figure")),
                                         [c] { return QString::number(c->streakDays()); });
    bindText(streak->findChild<QMLabel*>(QStringLiteral("flash-streak-caption")), [c]() -> QString {
        return c->streakDays() == 1 ? QStringLiteral("day in a row") : QStringLiteral("days in a row");
    });
    auto* row = layout::Row{layout::Grow{today, 1}, layout::Align{new HomePageDivider, Qt::AlignVCenter},
                            layout::Grow{streak, 1}}
                    .spacing(Space::l)
                    .widget();
    auto* card = new QMCard(row, kHomePageCardPadding);
    card->setObjectName(QStringLiteral("flash-today-card"));
    return card;
}

// --- Today's subjects --------------------------------------------------------------------------

QWidget* homePagePlainSubjectRow(const std::shared_ptr<FlashController>& c,
                                 const FlashTodaySubjectDto& subject)
{
    const QString state = subject.state.value_or(QString());
    const bool nothing = state == FlashSubjectState::nothingToFlash;
    const QString line = nothing ? subject.unavailableReason.value_or(QStringLiteral("No questions yet"))
                                 : subject.spaceName.value_or(QString());
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(kHomePageRowInnerGap));
    row->addWidget(homePageSubjectIcon(state), 0, Qt::AlignVCenter);
    row->addWidget(homePageTitleAndLine(flash::flashCourseLabel(subject.code, subject.title), line), 1);
    if (!nothing) {
        if (c->mixOn())
            row->addWidget(homePageSourceChip(c, FlashController::courseOf(subject)), 0, Qt::AlignVCenter);
        row->addWidget(new ChevronView({}, ChevronView::defaultSize), 0, Qt::AlignVCenter);
    }
    auto* card = new QMCard(content, kHomePageRowPadding);
    card->setObjectName(QStringLiteral("flash-subject-") + subject.courseId.value_or(QString()));
    card->setAccessibleName(flash::flashCourseLabel(subject.code, subject.title));
    if (nothing) {
        homePageDim(card, FlashView::subjectDimmed);
        card->setFocusPolicy(Qt::NoFocus);
    } else {
        std::weak_ptr<FlashController> weak = c;
        card->setOnTap([weak, subject] {
            if (auto held = weak.lock()) held->openSubject(subject);
        });
    }
    return card;
}

QWidget* homePageStatesSubjectRow(const std::shared_ptr<FlashController>& c,
                                  const FlashTodaySubjectDto& subject)
{
    FlashController* raw = c.get();
    std::weak_ptr<FlashController> weak = c;
    const QString state = subject.state.value_or(QString());
    const QString key = FlashController::subjectKey(subject);
    const QString courseId = subject.courseId.value_or(QString());
    QString line;
    if (state == FlashSubjectState::done)
        line = QStringLiteral("Done for today");
    else if (state == FlashSubjectState::nothingToFlash)
        line = flash::nothingLine(subject.unavailableReason);
    else
        line = QStringLiteral("Today's Flash: tap to start");

    auto* content = new QWidget;
    auto* text = homePageTitleAndLine(flash::flashCourseLabel(subject.code, subject.title), line);
    auto* lines = new QWidget;
    layout::Column column{text};
    const auto chips = flash::subjectChips(subject);
    if (!chips.empty()) {
        auto* chipRow = new QWidget;
        auto* chipLayout = new QHBoxLayout(chipRow);
        chipLayout->setContentsMargins(0, 0, 0, 0);
        chipLayout->setSpacing(px(Space::xs));
        for (const auto& [label, kind] : chips)
            chipLayout->addWidget(new QMStatusChip(label, homeChipTone(kind), false, chipRow));
        chipLayout->addStretch(1);
        column = layout::Column{text, chipRow};
    }
    column.spacing(Space::xs).attachTo(lines);

    auto* busy = new QMSpinner(FlashView::busySize);
    busy->setObjectName(QStringLiteral("flash-busy-") + courseId);
    auto* topics = new QMButton(
        QStringLiteral("Topics"),
                       [weak, subject] {
                           if (auto held = weak.lock()) held->openTopics(subject);
                       },
                       QMButtonVariant::text);
    topics->setCompact(true);
    topics->setObjectName(QStringLiteral("flash-topics-") + courseId);
    bindVisible(busy, [raw, key] { return raw->isStarting(key); });
    bindVisible(topics, [raw, key] { return !raw->isStarting(key); });
    bindEnabled(topics, [raw] { return raw->idle(); });

    layout::Row{layout::Align{homePageSubjectIcon(state), Qt::AlignTop}, layout::Grow{lines, 1},
                layout::Align{busy, Qt::AlignVCenter}, layout::Align{topics, Qt::AlignVCenter}}
        .spacing(kHomePageRowInnerGap)
        .attachTo(content);
    auto* card = new QMCard(content, kHomePageRowPadding);
    card->setObjectName(QStringLiteral("flash-subject-") + courseId);
    card->setAccessibleName(flash::flashCourseLabel(subject.code, subject.title));
    card->setOnTap([weak, subject] {
        if (auto held = weak.lock()) held->openSubject(subject);
    });
    bindEnabled(card, [raw] { return raw->idle(); });
    if (state == FlashSubjectState::nothingToFlash) homePageDim(card, FlashView::statesSubjectDimmed);
    return card;
}

QWidget* homePageSubjectRow(const std::shared_ptr<FlashController>& c, const FlashTodaySubjectDto& subject)
{
    return c->statesApply(subject) ? homePageStatesSubjectRow(c, subject)
                                   : homePagePlainSubjectRow(c, subject);
}

QWidget* homePageReadyBanner(const std::shared_ptr<FlashController>& c, const FlashTodaySubjectDto& subject)
{
    std::weak_ptr<FlashController> weak = c;
    auto* see = new QMButton(
        QStringLiteral("See topics"),
                       [weak, subject] {
                           if (auto held = weak.lock()) held->openTopics(subject);
                       },
                       QMButtonVariant::text);
    see->setCompact(true);
    see->setObjectName(QStringLiteral("flash-ready-see-") + subject.courseId.value_or(QString()));
    auto* banner =
        new QMStatusBanner(flash::readyBannerTitle(subject), QMStatusTone::positive,
                           FlashView::readyDetail(subject.ready.value_or(0)), QMIconKind::taskDone, see);
    banner->setObjectName(QStringLiteral("flash-ready-") + subject.courseId.value_or(QString()));
    return banner;
}

// --- Courses -----------------------------------------------------------------------------------

QWidget* homePageCourseRow(const std::shared_ptr<FlashController>& c, const FlashCourseDto& course)
{
    FlashController* raw = c.get();
    std::weak_ptr<FlashController> weak = c;
    const QString key = FlashController::subjectKey(course);
    const bool unavailable = course.unavailableReason.has_value();
    const QString line = unavailable ? *course.unavailableReason : course.spaceName.value_or(QString());
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(kHomePageRowInnerGap));
    row->addWidget(new QMIconView(QMIconKind::book, FlashView::subjectIconSize, homeAccent()), 0,
                   Qt::AlignVCenter);
    row->addWidget(homePageTitleAndLine(flash::flashCourseLabel(course.code, course.title), line), 1);
    if (!unavailable && c->mixOn()) row->addWidget(homePageSourceChip(c, course), 0, Qt::AlignVCenter);
    auto* busy = new QMSpinner(FlashView::busySize);
    busy->setObjectName(QStringLiteral("flash-busy-") + key);
    row->addWidget(busy, 0, Qt::AlignVCenter);
    bindVisible(busy, [raw, key] { return raw->isStarting(key); });
    if (!unavailable) {
        auto* chevron = new ChevronView({}, ChevronView::defaultSize);
        row->addWidget(chevron, 0, Qt::AlignVCenter);
        bindVisible(chevron, [raw, key] { return !raw->isStarting(key); });
    }
    auto* card = new QMCard(content, kHomePageRowPadding);
    card->setObjectName(QStringLiteral("flash-course-") + key);
    card->setAccessibleName(flash::flashCourseLabel(course.code, course.title));
    if (unavailable) {
        homePageDim(card, FlashView::subjectDimmed);
        card->setFocusPolicy(Qt::NoFocus);
    } else {
        card->setOnTap([weak, course] {
            if (auto held = weak.lock()) held->startCourse(course);
        });
        bindEnabled(card, [raw] { return raw->idle(); });
    }
    return card;
}

QWidget* homePageSection(std::initializer_list<layout::Item> items)
{
    return layout::Column(items).spacing(kHomePageRowGap).widget();
}

// Rows and sections that come and go while the page shows are laid out at once, so a row never
// shows squeezed to no height while the layout catches up a level per turn.
void homePageFollowRows(KeyedSection* rows)
{
    QObject::connect(rows, &KeyedSection::rowsChanged, rows, [rows] { ScreenPane::layOutNow(rows); });
}

void homePageBindShown(QWidget* section, std::function<bool()> shown)
{
    autorun(section, [section, shown = std::move(shown)] {
        section->setVisible(shown());
        if (section->parentWidget()) ScreenPane::layOutNow(section);
    });
}

// --- The reminder ------------------------------------------------------------------------------

QWidget* homePageReminderCard(FlashController* c)
{
    auto* content = new QWidget;
    auto* toggle = new QMSwitch(content);
    toggle->setObjectName(QStringLiteral("flash-reminder"));
    toggle->setAccessibleName(QStringLiteral("Remind me each day"));
    toggle->setCheckable(true);
    autorun(toggle, [c, toggle] {
        const bool on = c->reminderOn();
        if (toggle->isChecked() != on) toggle->setChecked(on);
    });
    // The switch shows what the server stored: a click asks for the change and puts the switch
    // back until the answer comes.
    QObject::connect(toggle, &QAbstractButton::clicked, toggle, [c, toggle](bool checked) {
        c->setReminderOn(checked);
        toggle->setChecked(c->reminderOn());
    });
    bindEnabled(toggle, [c] { return !c->savingReminder(); });
    auto* title = homePageTitleAndLine(QStringLiteral("Remind me each day"), c->dailyOn ? FlashView::reminderDailyLine : FlashView::reminderPlainLine);
    auto* switchRow = layout::Row{layout::Align{new QMIconView(QMIconKind::notifications,
                                                               FlashView::subjectIconSize, homeAccent()),
                                                Qt::AlignTop},
                                  layout::Grow{title, 1}, layout::Align{toggle, Qt::AlignVCenter}}
                          .spacing(kHomePageRowInnerGap)
                          .widget();

    auto* at = homeLabel(QStringLiteral("At"), homeRowTitleStyle());
    auto* time = new QMButton(
        QString(), [c] { c->pickReminderTime(); }, QMButtonVariant::secondary);
    time->setCompact(true);
    time->setObjectName(QStringLiteral("flash-reminder-time"));
    time->setAccessibleName(QStringLiteral("Reminder time"));
    bindText(time, [c] { return c->reminderTimeLabel(); });
    bindEnabled(time, [c] { return !c->savingReminder(); });
    auto* timeRow = layout::Row{layout::Gap{Space::none}, at, layout::Stretch{1}, time}
                        .spacing(kHomePageRowInnerGap)
                        .widget();
    timeRow->setContentsMargins(FlashView::subjectIconSize + px(kHomePageRowInnerGap), 0, 0, 0);
    bindVisible(timeRow, [c] { return c->reminderOn(); });

    layout::Column{switchRow, timeRow}.spacing(Space::m).attachTo(content);
    auto* card = new QMCard(content, kHomePageCardPadding);
    card->setObjectName(QStringLiteral("flash-reminder-card"));
    return card;
}

} // namespace

// --- FlashView ---------------------------------------------------------------------------------

QString FlashView::sourceLabel(const QString& mode)
{
    if (mode == FlashSource::taught) return QStringLiteral("What I was taught");
    if (mode == FlashSource::pastPaper) return QStringLiteral("Past questions");
    if (mode == FlashSource::syllabus) return QStringLiteral("Syllabus");
    return QStringLiteral("Blend");
}

QString FlashView::sourceDescription(const QString& mode)
{
    if (mode == FlashSource::taught) return QStringLiteral("From your class's own slides and notes");
    if (mode == FlashSource::pastPaper) return QString();
    if (mode == FlashSource::syllabus) return QStringLiteral("Written from the course outline");
    return QStringLiteral("A mix of everything on this topic");
}

QString FlashView::sourceChipText(const QString& mode)
{
    return sourceLabel(mode) + QStringLiteral(" \u25BE");
}

QString FlashView::readyDetail(qint64 ready)
{
    if (ready < 2) return QStringLiteral("1 topic is ready. Sit its test when you like.");
    return QString::number(ready) + QStringLiteral(" topics are ready. Sit their tests when you like.");
}

FlashView::FlashView(const RouteContext& route, QWidget* parent)
    : FlashView(findController<FlashController>(route), parent)
{}

FlashView::FlashView(std::shared_ptr<FlashController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    build();
}

void FlashView::build()
{
    FlashController* c = _controller.get();
    std::weak_ptr<FlashController> weak = _controller;
    // The desktop's pull to refresh: the bar's button, F5 and Ctrl+R.
    auto* page = new ScreenPage(QStringLiteral("flash"),
                                {.title = title,
                                 .refresh =
                                     [weak] {
                                         if (auto held = weak.lock()) held->load();
                                     },
                                 .barBottom = new RefreshingStrip(c->refreshing, c->firstLoading),
                                 .maxWidth = contentMaxWidth,
                                 .gap = kHomePageSectionGap,
                                 .names = {.view = QStringLiteral("flash-home")}},
                                this);
    page->setEmpty(QMIconKind::bolt, emptyMessage);
    buildList(page->column());
    page->bindState([c] {
        const bool none = c->courses().empty();
        if (c->loading() && none) return ScreenState::loading();
        if (c->error() && none) return ScreenState::failed(*c->error());
        if (none) return ScreenState::empty();
        return ScreenState::content();
    });
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

void FlashView::buildList(QVBoxLayout* column)
{
    const std::shared_ptr<FlashController> shared = _controller;
    FlashController* c = shared.get();
    std::weak_ptr<FlashController> weak = shared;
    std::vector<QWidget*> sections;
    sections.push_back(homePageTodayCard(c));

    if (c->dailyOn) {
        auto* ready = bindList(
            [c] { return c->readySubjects(); },
            ListRows<FlashTodaySubjectDto>{
                .key = [](const FlashTodaySubjectDto& s) { return qm::api::toString(s); },
                .create = [shared](const FlashTodaySubjectDto& s) { return homePageReadyBanner(shared, s); },
            });
        ready->setObjectName(QStringLiteral("flash-ready-list"));
        ready->rowLayout()->setSpacing(px(kHomePageRowGap));
        homePageFollowRows(ready);
        homePageBindShown(ready, [c] { return !c->readySubjects().empty(); });
        sections.push_back(ready);

        auto* heading = homeLabel(QString(), homeHeadingStyle());
        heading->setObjectName(QStringLiteral("flash-today-heading"));
        bindText(heading, [c]() -> QString {
            return c->hasTodayState() ? flash::todayFlashHeading(c->today())
                                      : QStringLiteral("Today's Flash");
        });
        auto* line = homeLabel(todayLine, secondaryTextStyle(bodyMediumStyle()));
        auto* subjects = bindList(
            [c] { return c->todaySubjects(); },
            ListRows<FlashTodaySubjectDto>{
                .key = [](const FlashTodaySubjectDto& s) { return qm::api::toString(s); },
                .create = [shared](const FlashTodaySubjectDto& s) { return homePageSubjectRow(shared, s); },
            });
        subjects->setObjectName(QStringLiteral("flash-subjects"));
        subjects->rowLayout()->setSpacing(px(kHomePageRowGap));
        homePageFollowRows(subjects);
        sections.push_back(
            homePageSection({layout::Column{heading, line}.spacing(kHomePageLineGap), subjects}));

        auto* custom = new QMButton(
            QStringLiteral("Custom Flash"),
                           [weak] {
                               if (auto held = weak.lock()) openCustomChoice(held);
                           },
                           QMButtonVariant::secondary);
        custom->setIconKind(QMIconKind::sliders);
        custom->setFullWidth(true);
        custom->setObjectName(QStringLiteral("flash-custom"));
        auto* customHint = homeLabel(customLine, secondaryTextStyle(bodyMediumStyle()));
        customHint->setAlignment(Qt::AlignHCenter);
        auto* customSection = homePageSection({custom, customHint});
        homePageBindShown(customSection, [c] { return !c->customSubjects().empty(); });
        bindEnabled(custom, [c] { return c->idle(); });
        sections.push_back(customSection);

        auto* others = bindList(
            [c] { return c->otherCourses(); },
            ListRows<FlashCourseDto>{
                .key = [](const FlashCourseDto& course) { return qm::api::toString(course); },
                .create =
                    [shared](const FlashCourseDto& course) { return homePageCourseRow(shared, course); },
            });
        others->rowLayout()->setSpacing(px(kHomePageRowGap));
        homePageFollowRows(others);
        auto* otherSection =
            homePageSection({homeLabel(QStringLiteral("Your other courses"), homeHeadingStyle()), others});
        otherSection->setObjectName(QStringLiteral("flash-other-courses"));
        homePageBindShown(otherSection, [c] { return !c->otherCourses().empty(); });
        sections.push_back(otherSection);
    } else {
        auto* start = new QMButton(
            QStringLiteral("Start 5 questions"),
                           [weak] {
                               if (auto held = weak.lock()) held->startAny();
                           },
                           QMButtonVariant::primary);
        start->setIconKind(QMIconKind::bolt);
        start->setFullWidth(true);
        start->setObjectName(QStringLiteral("flash-start-any"));
        bindProperty(start, &QMButton::setBusy, [c] { return c->isStarting(FlashController::anyKey); });
        bindEnabled(start, [c] { return c->idle(); });
        auto* hint = homeLabel(startAnyLine, secondaryTextStyle(bodyMediumStyle()));
        hint->setAlignment(Qt::AlignHCenter);
        sections.push_back(homePageSection({start, hint}));

        auto* all = bindList(
            c->courses,
            ListRows<FlashCourseDto>{
                .key = [](const FlashCourseDto& course) { return qm::api::toString(course); },
                .create =
                    [shared](const FlashCourseDto& course) { return homePageCourseRow(shared, course); },
            });
        all->rowLayout()->setSpacing(px(kHomePageRowGap));
        homePageFollowRows(all);
        sections.push_back(
            homePageSection({homeLabel(QStringLiteral("Or pick a course"), homeHeadingStyle()), all}));
    }

    sections.push_back(homePageSection(
        {homeLabel(QStringLiteral("Daily reminder"), homeHeadingStyle()), homePageReminderCard(c)}));
    if (c->hasVaskerPrefs()) sections.push_back(new VaskerSettingsCard(shared));

    for (QWidget* section : sections)
        column->addWidget(section);
}

} // namespace qm

#include "app/features/home/views/home_view.h"

#include "app/core/common/time_labels.h"
#include "app/core/deep_links/pending_invite_service.h"
#include "app/core/frame/app_bottom_nav.h"
#include "app/core/frame/refreshing_strip.h"
#include "app/core/organisation/timetable/timetable_models.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/chat_inbox_button.h"
#include "app/core/shared_ui/invite_link_button.h"
#include "app/core/shared_ui/my_tutoring_card.h"
#include "app/core/shared_ui/my_tutoring_controller.h"
#include "app/core/shared_ui/timetable_card_controller.h"
#include "app/core/shared_ui/verify_email_card.h"
#include "app/core/shared_ui/verify_email_card_controller.h"
#include "app/core/test_review/daily_tests.h"
#include "app/features/home/bindings/home_binding.h"
#include "app/features/home/controllers/home_controller.h"
#include "app/features/home/widgets/today_flash_card.h"
#include "platform/state/async.h"
#include "platform/state/binding.h"
#include "platform/state/clock.h"
#include "platform/state/overlays.h"
#include "platform/state/rx.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_bottom_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"
#include "widgets/qm_list_tile.h"
#include "widgets/qm_progress_bar.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_status_chip.h"
#include "widgets/qm_text_field.h"

#include <QLocale>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

namespace qm {

namespace {

// Spacing of the page: steps of the spacing scale.
constexpr Space kHomePageMargin = Space::l;
constexpr Space kHomeCardGap = Space::s;        // between the cards of a section, under its header
constexpr Space kHomeSectionGap = Space::m;     // after a section
constexpr Space kHomeCardAfterGap = Space::l;   // after a lone card (flash, vetting)
constexpr Space kHomeEmptyNoteGap = Space::xl;  // above and below the empty note
constexpr Space kHomeHeaderCountGap = Space::s; // between a header's title and its count

// Sizes, in logical pixels.
constexpr int kHomeEmptyNoteHeight = 132;
constexpr int kHomeAccentIconSize = 20;
constexpr int kHomeSpinnerSize = 32;
constexpr int kHomeSpinnerStroke = 3;
constexpr int kHomeCollapsedShown = 3;
constexpr int kHomeEventBarWidth = 4;
constexpr int kHomeEventBarHeight = 40;
constexpr qreal kHomeEventBarRadius = 2;
constexpr int kHomeTimetableCardPadding = 12;
constexpr qint64 kHomeSecondsPerDay = 86400;

// The pages of the body.
enum class HomeBodyPage : int { spinner = 0, error = 1, list = 2 };

const QColor kHomeAccentBlue(0x1E, 0x6F, 0xD9);

StyleOf homeTitleStyle()
{
    return [](const AppTheme& theme) { return theme.textTheme.titleMedium; };
}

StyleOf homeCardTitleStyle()
{
    return [](const AppTheme& theme) { return theme.textTheme.bodyLarge.withWeight(QFont::Medium); };
}

StyleOf homeSecondaryStyle() { return secondaryTextStyle(bodyMediumStyle()); }

QMLabel* homePlainLabel(const QString& text, StyleOf style, QWidget* parent)
{
    auto* label = new QMLabel(text, std::move(style), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// A card row: accent icon, a column of lines, and a chevron when tappable.
QMListTile* homeRowCard(QMIconKind icon, const QString& title, const QString& subtitle,
                        std::function<void()> onTap, QWidget* extra = nullptr,
                        QColor iconColor = kHomeAccentBlue)
{
    QWidget* chevron = onTap ? QMListTile::chevron() : nullptr;
    auto* card = new QMListTile(new QMIconView(icon, kHomeAccentIconSize, iconColor), title,
                                subtitle.isEmpty() ? std::nullopt : std::optional<QString>(subtitle), chevron,
                                std::move(onTap));
    card->setLook(QMListTile::Look::card);
    card->setLeadingAlignment(Qt::AlignTop);
    card->setTitleStyle(homeCardTitleStyle());
    card->setSecondaryStyle(homeSecondaryStyle());
    if (extra) card->setExtra(extra);
    return card;
}

// The title, the count (with its unit) and an optional action, 8 pixels above the cards.
QWidget* homeSectionHeader(const QString& title, qint64 count, const std::optional<QString>& unit,
                           QWidget* action)
{
    using namespace layout;
    auto* header = new QWidget;
    QString countText = QString::number(count);
    if (unit) countText += QLatin1Char(' ') + *unit + (count == 1 ? QString() : QStringLiteral("s"));
    auto* counter = homePlainLabel(countText, homeSecondaryStyle(), header);
    counter->setObjectName(QStringLiteral("section-count"));
    counter->setWordWrap(false);
    // A section's title is a few words: on one line, so the row's stretch cannot squeeze it into two.
    auto* heading = homePlainLabel(title, homeTitleStyle(), header);
    heading->setWordWrap(false);
    QBoxLayout* layout = Row{heading, counter, Stretch{}}
                             .spacing(kHomeHeaderCountGap)
                             .margins(Space::none, Space::none, Space::none, kHomeCardGap)
                             .attachTo(header);
    if (action) {
        action->setParent(header);
        layout->addWidget(action);
    }
    return header;
}

// A section: its widgets `kHomeCardGap` apart, and `after` below the last one.
QWidget* homeColumn(Space after = kHomeSectionGap)
{
    return layout::Column{}
        .spacing(kHomeCardGap)
        .margins(Space::none, Space::none, Space::none, after)
        .widget();
}

QMIconKind homeFeedIcon(const QString& kind)
{
    if (kind == QLatin1String("DISPUTE_RULING")) return QMIconKind::gavel;
    if (kind == QLatin1String("QUESTION_FIX")) return QMIconKind::rule;
    if (kind == QLatin1String("LIBRARY_OFFER")) return QMIconKind::localLibrary;
    if (kind == QLatin1String("TOPIC_OPEN")) return QMIconKind::book;
    if (kind == QLatin1String("VETTING")) return QMIconKind::verified;
    return QMIconKind::circleOutline;
}

QMIconKind homeAttentionIcon(const QString& kind)
{
    static const QHash<QString, QMIconKind> icons{
        {QStringLiteral("disputes"), QMIconKind::gavel},
        {QStringLiteral("tutorDisputes"), QMIconKind::gavel},
        {QStringLiteral("classJoinRequests"), QMIconKind::personAdd},
        {QStringLiteral("courseRejoinRequests"), QMIconKind::personAdd},
        {QStringLiteral("expertInterests"), QMIconKind::personAdd},
        {QStringLiteral("questionFixes"), QMIconKind::rule},
        {QStringLiteral("chatReports"), QMIconKind::flag},
        {QStringLiteral("profileReports"), QMIconKind::flag},
        {QStringLiteral("verification"), QMIconKind::verified},
        {QStringLiteral("programmeRequests"), QMIconKind::playlistAdd},
        {QStringLiteral("classRequests"), QMIconKind::playlistAdd},
        {QStringLiteral("smeRequests"), QMIconKind::playlistAdd},
        {QStringLiteral("questionRemovals"), QMIconKind::deleteSweep},
        {QStringLiteral("generationApprovals"), QMIconKind::autoAwesome},
        {QStringLiteral("libraryOffers"), QMIconKind::libraryAdd},
        {QStringLiteral("vetting"), QMIconKind::factCheck},
    };
    return icons.value(kind, QMIconKind::notifications);
}

QString homeFlashLine(const std::optional<qm::api::FlashSummaryDto>& summary)
{
    const qint64 answered = summary ? summary->todayAnswered.value_or(0) : 0;
    const qint64 streak = summary ? summary->streakDays.value_or(0) : 0;
    if (answered < 1) {
        if (streak < 1) return QStringLiteral("A few quick questions from what you are taught.");
        return QStringLiteral("Keep your %1-day streak going.").arg(streak);
    }
    QString line = QStringLiteral("%1 answered today").arg(answered);
    if (streak >= 2) line += QStringLiteral(" · %1 days in a row").arg(streak);
    return line;
}

// Text cut to at most `maxLines` lines, the last ending in an ellipsis when it does not fit;
// plain text, in a style of the theme.
class HomeClippedText : public QWidget
{
public:
    HomeClippedText(const QString& text, StyleOf style, int maxLines)
        : _text(text), _style(std::move(style)), _maxLines(maxLines)
    {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setAccessibleName(text);
        watchTheme(this, [this] {
            updateGeometry();
            update();
        });
    }
    QString text() const { return _text; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const QFontMetricsF metrics(font());
        return int(std::ceil(metrics.lineSpacing() * qreal(lines(width).size())));
    }
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font());
        return {int(std::ceil(metrics.horizontalAdvance(_text))), heightForWidth(width() > 0 ? width() : 10000)};
    }
    QSize minimumSizeHint() const override { return {0, int(std::ceil(QFontMetricsF(font()).lineSpacing()))}; }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange) updateGeometry();
        QWidget::changeEvent(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        const TextStyle style = _style(activeTheme());
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(style.color.isValid() ? style.color : activeTheme().colorScheme.onSurface);
        const QFontMetricsF metrics(font());
        qreal y = 0;
        for (const QString& line : lines(width())) {
            painter.drawText(QRectF(0, y, width(), metrics.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += metrics.lineSpacing();
        }
    }
    void showEvent(QShowEvent* event) override
    {
        applyFont();
        QWidget::showEvent(event);
    }

private:
    void applyFont()
    {
        const QFont wanted = scaledFont(_style(activeTheme()));
        if (font() != wanted) setFont(wanted);
    }
    // The lines shown at `width`: as the text wraps, the last kept line cut with an ellipsis.
    QStringList lines(int width) const
    {
        const_cast<HomeClippedText*>(this)->applyFont();
        QStringList out;
        if (width <= 0 || _text.isEmpty()) return {_text};
        QTextLayout layout(_text, font());
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) break;
            line.setLineWidth(width);
            if (out.size() + 1 == _maxLines) {
                const QString rest = _text.mid(line.textStart());
                out << QFontMetricsF(font()).elidedText(rest, Qt::ElideRight, width);
                break;
            }
            out << _text.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        return out;
    }

    QString _text;
    StyleOf _style;
    int _maxLines;
};

// The coloured bar at the left of an upcoming event: 4 wide, 40 high, corners of radius 2.
class HomeEventBar : public QWidget
{
public:
    explicit HomeEventBar(QColor colour) : _colour(colour) { setFixedSize(kHomeEventBarWidth, kHomeEventBarHeight); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(_colour);
        painter.drawRoundedRect(QRectF(rect()), kHomeEventBarRadius, kHomeEventBarRadius);
    }

private:
    QColor _colour;
};

// The day of an upcoming event: "Today", "Tomorrow" (the calendar date 86,400 s from now), else
// its date as "EEE d MMM".
QString homeEventDay(const QDateTime& start, const QDateTime& now)
{
    const QDate day = start.toLocalTime().date();
    if (day == now.toLocalTime().date()) return QStringLiteral("Today");
    if (day == now.addSecs(kHomeSecondsPerDay).toLocalTime().date()) return QStringLiteral("Tomorrow");
    return QLocale().toString(day, QStringLiteral("ddd d MMM"));
}

// The secondary line of an upcoming event: its type, the day and times, and the course and
// venue when it has them, joined by " · ".
QString homeEventLine(const TimetableEntry& entry, const QDateTime& now)
{
    QStringList parts{labelOf(entry.type),
                      homeEventDay(entry.start, now) + QStringLiteral(", ") +
                          TimeLabels::pattern(entry.start, QStringLiteral("jm")) +
                          QStringLiteral(" \u2013 ") + TimeLabels::pattern(entry.end, QStringLiteral("jm"))};
    if (const QString subtitle = entry.subtitle(); !subtitle.isEmpty()) parts << subtitle;
    return parts.join(QStringLiteral(" \u00B7 "));
}

QWidget* homeUpcomingEventRow(const TimetableEntry& entry, const QDateTime& now)
{
    auto* title = new HomeClippedText(entry.title, homeCardTitleStyle(), 1);
    title->setObjectName(QStringLiteral("event-title"));
    auto* line = new HomeClippedText(homeEventLine(entry, now), homeSecondaryStyle(), 2);
    line->setObjectName(QStringLiteral("event-line"));
    using namespace layout;
    auto* row = Row{Align{new HomeEventBar(QColor::fromRgb(colorOf(entry.type))), Qt::AlignTop},
                    Grow{Column{title, line}.spacing(Space::xxs).widget(), 1}}
                    .spacing(Space::m)
                    .margins(Space::none, Space::xs)
                    .widget();
    row->setObjectName(QStringLiteral("home-timetable-") + entry.id);
    row->setAccessibleName(entry.title);
    return row;
}

// A card of an event icon in the secondary text colour and one line; tappable with a chevron
// when `onTap` is set.
QMListTile* homeTimetableNote(const QString& text, std::function<void()> onTap)
{
    QWidget* chevron = onTap ? QMListTile::chevron() : nullptr;
    auto* note = new QMListTile(new QMIconView(QMIconKind::calendar, kHomeAccentIconSize,
                                               [](const AppTheme& t) { return QMTagColorsOf::secondaryText(t); }),
                                text, std::nullopt, chevron, std::move(onTap));
    note->setLook(QMListTile::Look::card);
    note->setTitleStyle(homeSecondaryStyle());
    return note;
}

// The timetable section: its header with "Open calendar", then one card: the placeholder
// without a timetable, a progress bar while the first load runs, the next events, or a line
// saying there are none.
QWidget* homeTimetableSection(const std::shared_ptr<TimetableCardController>& card)
{
    auto* box = homeColumn();
    box->setObjectName(QStringLiteral("home-timetable"));
    auto* title = homePlainLabel(QStringLiteral("Timetable"), homeTitleStyle(), nullptr);
    if (!card) {
        box->layout()->addWidget(layout::Row{title, layout::Stretch{}}.widget());
        auto* placeholder =
            homeTimetableNote(QStringLiteral("Your class timetable and what is coming up will appear here."), {});
        placeholder->setObjectName(QStringLiteral("home-timetable-placeholder"));
        box->layout()->addWidget(placeholder);
        return box;
    }
    std::weak_ptr<TimetableCardController> weak = card;
    auto open = [weak] {
        if (auto c = weak.lock()) c->openTimetable();
    };
    auto* openButton = new QMButton(QStringLiteral("Open calendar"), open, QMButtonVariant::text);
    openButton->setCompact(true);
    openButton->setObjectName(QStringLiteral("home-timetable-open"));
    box->layout()->addWidget(layout::Row{title, layout::Stretch{}, openButton}.widget());

    const std::vector<TimetableEntry>& entries = card->entries();
    if (entries.empty() && card->loading()) {
        auto* progress = new QMProgressBar(std::nullopt);
        auto* loading = new QMCard(progress, kHomeTimetableCardPadding);
        loading->setObjectName(QStringLiteral("home-timetable-loading"));
        box->layout()->addWidget(loading);
        return box;
    }
    if (entries.empty()) {
        auto* none = homeTimetableNote(card->failed()
                                           ? QStringLiteral("Open your timetable to see what is coming up.")
                                           : QStringLiteral("Nothing coming up. Tap to add your lectures, labs and exams."),
                                       open);
        none->setObjectName(QStringLiteral("home-timetable-empty"));
        box->layout()->addWidget(none);
        return box;
    }
    const QDateTime now = Clock::instance().now();
    auto* rows = layout::Column{}.spacing(Space::none).widget();
    for (const TimetableEntry& entry : entries)
        rows->layout()->addWidget(homeUpcomingEventRow(entry, now));
    auto* events = new QMCard(rows, kHomeTimetableCardPadding);
    events->setObjectName(QStringLiteral("home-timetable-events"));
    events->setOnTap(open);
    box->layout()->addWidget(events);
    return box;
}

} // namespace

HomeView::Deps HomeView::Deps::fromRoute(const RouteContext& route)
{
    Deps deps;
    deps.controller = findController<HomeController>(route);
    deps.verifyCard = route.findOrNull<VerifyEmailCardController>();
    deps.tutoringCard = route.findOrNull<MyTutoringCardController>();
    deps.timetableCard = route.findOrNull<TimetableCardController>();
    deps.registry = &route.services();
    return deps;
}

HomeView::HomeView(const RouteContext& route, QWidget* parent) : HomeView(Deps::fromRoute(route), parent) {}

HomeView::HomeView(Deps deps, QWidget* parent) : QWidget(parent), _deps(std::move(deps)) { build(); }

void HomeView::addSection(QVBoxLayout* list, std::function<QWidget*()> make)
{
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    list->addWidget(holder);
    autorun(holder, std::function<void()>([holder, layout, make] {
                while (QLayoutItem* item = layout->takeAt(0)) {
                    if (QWidget* old = item->widget()) old->deleteLater();
                    delete item;
                }
                QWidget* content = make();
                if (content) layout->addWidget(content);
                holder->setVisible(content != nullptr);
            }));
}

void HomeView::build()
{
    HomeController& home = *_deps.controller;
    HomeController* c = _deps.controller.get();
    std::weak_ptr<HomeController> weak = _deps.controller;
    // clang-format off
    auto* page = new ScreenPage(QStringLiteral("home"),
                                {.title = QStringLiteral("Home"),
                                 .actions = {new ChatInboxButton(_deps.registry)},
                                 .refresh = [weak] {
                                     if (auto h = weak.lock()) h->reload();
                                 },
                                 .barBottom = new RefreshingStrip(home.feed.refreshing, home.feed.loading),
                                 .gap = Space::none,
                                 .names = {.view = QStringLiteral("homeView"),
                                           .loading = QStringLiteral("home-spinner"),
                                           .list = QStringLiteral("home-body")}},
                                this);
    // clang-format on
    QVBoxLayout* list = page->column();
    QWidget* content = list->parentWidget();

    // 1: the e-mail verification card (it draws nothing while it has nothing to ask).
    list->addWidget(new VerifyEmailCard(_deps.verifyCard));

    // 2: unread messages.
    addSection(list, [weak]() -> QWidget* {
        auto c = weak.lock();
        const std::optional<qint64> count = c ? c->unreadMessages() : std::nullopt;
        if (!count || *count <= 0) return nullptr;
        const qint64 unread = *count;
        auto* box = homeColumn();
        const QString text = unread == 1 ? QStringLiteral("1 unread message")
                                         : QStringLiteral("%1 unread messages").arg(unread);
        auto* card = homeRowCard(QMIconKind::forum, text, QString(), [weak] {
            if (auto h = weak.lock()) h->openMessages();
        });
        card->setObjectName(QStringLiteral("home-unread"));
        box->layout()->addWidget(card);
        return box;
    });

    // 3: what needs the user's attention.
    addSection(list, [weak]() -> QWidget* {
        auto c = weak.lock();
        if (!c || !c->hasAttentionCentre()) return nullptr;
        const std::vector<AttentionItem> queues = c->attentionSectionQueues();
        if (queues.empty()) return nullptr;
        auto* box = homeColumn();
        box->setObjectName(QStringLiteral("attention-card"));
        qint64 total = 0;
        for (const auto& queue : queues)
            total += queue.count();
        box->layout()->addWidget(
            homeSectionHeader(QStringLiteral("Needs your attention"), total, std::nullopt, nullptr));
        for (const AttentionItem& queue : queues) {
            auto* card =
                homeRowCard(homeAttentionIcon(queue.kind()), queue.label(), QString(), [weak, queue] {
                    if (auto h = weak.lock()) h->openAttention(queue);
                });
            card->setObjectName(QStringLiteral("attention-") + queue.kind());
            box->layout()->addWidget(card);
        }
        return box;
    });

    // 4: the tutoring card (it draws nothing while the tutor has no course).
    if (_deps.tutoringCard) {
        auto* tutoring = homeColumn();
        tutoring->layout()->addWidget(new MyTutoringCard(_deps.tutoringCard));
        bindVisible(tutoring, _deps.tutoringCard->visible);
        list->addWidget(tutoring);
    }

    // 5: the empty note.
    addSection(list, [weak]() -> QWidget* {
        auto c = weak.lock();
        if (!c) return nullptr;
        if (!c->items.value().empty() || !c->pendingTests.value().empty() || !c->attentionQueues().empty() ||
            c->showVettingCard())
            return nullptr;
        auto* box = layout::Column{}.margins(Space::none, kHomeEmptyNoteGap).widget();
        auto* note = new QMEmptyState(QStringLiteral("Nothing is waiting on you. Open a Vask when you are ready to study."), QMIconKind::checkCircle);
        note->setObjectName(QStringLiteral("home-empty"));
        note->setMinimumHeight(kHomeEmptyNoteHeight); // room for the wrapped message
        box->layout()->addWidget(note);
        return box;
    });

    // An item section: at most three cards unless expanded, with "More (n)" / "Show less".
    const auto itemSection = [weak](const QString& key, const QString& title,
                                    std::vector<qm::api::HomeItem> items, std::optional<qint64> count,
                                    std::optional<QString> unit) -> QWidget* {
        auto c = weak.lock();
        if (!c || items.empty()) return nullptr;
        const bool expanded = c->isExpanded(key);
        const qsizetype shown =
            expanded ? qsizetype(items.size()) : std::min<qsizetype>(items.size(), kHomeCollapsedShown);
        const qsizetype hidden = qsizetype(items.size()) - shown;
        QWidget* action = nullptr;
        if (expanded || hidden > 0) {
            auto* toggle = new QMButton(
                expanded ? QStringLiteral("Show less")
                         : QStringLiteral("More (%1)").arg(hidden),
                                          [weak, key] {
                                              if (auto h = weak.lock()) h->toggleSection(key);
                                          },
                                          QMButtonVariant::text);
            toggle->setCompact(true);
            toggle->setObjectName(QStringLiteral("home-section-toggle-") + key);
            action = toggle;
        }
        auto* box = homeColumn();
        box->setObjectName(QStringLiteral("home-section-") + key);
        box->layout()->addWidget(
            homeSectionHeader(title, count.value_or(qint64(items.size())), unit, action));
        for (qsizetype i = 0; i < shown; ++i) {
            const qm::api::HomeItem item = items[size_t(i)];
            std::function<void()> tap;
            if (HomeController::canOpen(item))
                tap = [weak, item] {
                    if (auto h = weak.lock()) h->open(item);
                };
            box->layout()->addWidget(homeRowCard(homeFeedIcon(item.kind.value_or(QString())),
                                                 item.title.value_or(QString()),
                                                 item.subtitle.value_or(QString()), tap));
        }
        return box;
    };

    // 6: decisions.
    addSection(list, [weak, itemSection]() -> QWidget* {
        auto c = weak.lock();
        if (!c) return nullptr;
        return itemSection(HomeController::decisionsKey, QStringLiteral("Needs a decision"), c->decisions(),
                                                                        std::nullopt, std::nullopt);
    });

    // 7: pending tests.
    addSection(list, [weak]() -> QWidget* {
        auto c = weak.lock();
        if (!c || c->pendingTests.value().empty()) return nullptr;
        auto* box = homeColumn();
        box->setObjectName(QStringLiteral("home-pending-tests"));
        auto* all = new QMButton(
            QStringLiteral("All my tests"),
                           [weak] {
                               if (auto h = weak.lock()) h->openAllTests();
                           },
                           QMButtonVariant::text);
        all->setCompact(true);
        all->setObjectName(QStringLiteral("home-all-tests"));
        box->layout()->addWidget(homeSectionHeader(
            QStringLiteral("Pending tests"), c->pendingTestCount.value(), QStringLiteral("test"), all));
        // With daily tests on: a replay icon for a held re-test, and the test's daily line.
        const bool daily = c->dailyOn();
        const QDateTime now = c->now();
        for (const qm::api::TestSummary& test : c->pendingTests.value()) {
            const QString id = test.id.value_or(QString());
            QWidget* dailyLine = nullptr;
            if (daily) {
                if (const std::optional<QString> line = summaryDailyLine(test, now)) {
                    QMLabel* label = homePlainLabel(
                        *line, [](const AppTheme& t) { return t.textTheme.bodyMedium.withWeight(QFont::DemiBold); },
                        nullptr);
                    label->setObjectName(QStringLiteral("home-daily-line-") + id);
                    // The card holds its extra line at the line's own width: a wrapping label
                    // would get too little height for a second line and draw over the card's edge.
                    label->setWordWrap(false);
                    dailyLine = label;
                }
            }
            auto* card = homeRowCard(daily && holdsOpenRetest(test, now) ? QMIconKind::replay : QMIconKind::assignment,
                                     test.title.value_or(QStringLiteral("Test")), test.spaceLabel.value_or(QString()),
                                     [weak, test] {
                                         if (auto h = weak.lock()) h->openTest(test);
                                     },
                                     dailyLine);
            card->setObjectName(QStringLiteral("home-test-") + id);
            if (auto* icon = card->findChild<QMIconView*>())
                icon->setObjectName(QStringLiteral("home-test-icon-") + id);
            box->layout()->addWidget(card);
        }
        return box;
    });

    // 8: flash practice: today's Flash when daily flash is on, else the plain card.
    addSection(list, [weak]() -> QWidget* {
        auto c = weak.lock();
        if (!c || !c->showFlash()) return nullptr;
        auto* box = homeColumn(kHomeCardAfterGap);
        if (c->showDailyFlash()) {
            box->layout()->addWidget(new TodayFlashCard(c));
            return box;
        }
        const QString line = homeFlashLine(c->flashSummary.value());
        auto* card = homeRowCard(QMIconKind::bolt, QStringLiteral("Flash questions"), line, [weak] {
                                     if (auto h = weak.lock()) h->openFlash();
                                 });
        card->setObjectName(QStringLiteral("home-flash"));
        box->layout()->addWidget(card);
        return box;
    });

    // 9: the vetting card.
    addSection(list, [weak]() -> QWidget* {
        auto c = weak.lock();
        if (!c || !c->vettingByCourse() || !c->showVettingCard()) return nullptr;
        auto* box = homeColumn(kHomeCardAfterGap);
        QWidget* chip = nullptr;
        if (auto checks = c->vettingChecksLine()) {
            chip = new QMStatusChip(*checks, QMStatusTone::caution);
            chip->setObjectName(QStringLiteral("home-vetting-checks"));
        }
        auto* card = homeRowCard(
            QMIconKind::verified, QStringLiteral("Pending vetting: ") + c->vettingSummaryLine(), QString(),
                                                 [weak] {
                                                     if (auto h = weak.lock()) h->openVettingCourses();
                                                 },
                                                 chip);
        card->setObjectName(QStringLiteral("home-vetting"));
        box->layout()->addWidget(card);
        return box;
    });

    // 10: vetting items not counted by the card.
    addSection(list, [weak, itemSection]() -> QWidget* {
        auto c = weak.lock();
        if (!c) return nullptr;
        return itemSection(HomeController::vettingKey, c->showVettingCard()
                           ? QStringLiteral("Also to vet")
                           : QStringLiteral("Pending vetting"), c->pendingVetting(),
                                            c->pendingVettingQuestions(), QStringLiteral("question"));
    });

    // 11: the timetable: the next events, or the placeholder without a timetable.
    std::weak_ptr<TimetableCardController> timetableWeak = _deps.timetableCard;
    const bool hasTimetable = bool(_deps.timetableCard);
    addSection(list, [timetableWeak, hasTimetable]() -> QWidget* {
        return homeTimetableSection(hasTimetable ? timetableWeak.lock() : nullptr);
    });

    // 12: the invite link.
    auto* invite = new InviteLinkButton(
        [weak](const QString& text) {
            if (auto h = weak.lock()) h->openInviteLink(text);
        },
        InviteLinkButton::ErrorText(_deps.controller, &home.inviteLinkError), content);
    invite->setObjectName(QStringLiteral("home-invite"));
    list->addWidget(invite, 0, Qt::AlignLeft);
    list->addSpacing(QMBottomBar::inset(this)); // clear of the floating bar

    page->bindState([c] {
        const auto& state = c->feed();
        if (state.loading) return ScreenState::loading();
        if (state.error && c->items().empty()) return ScreenState::failed(state.errorMessage());
        return ScreenState::content();
    });
    page->addFooter(new AppBottomNav(0, {}, nullptr, page));
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm

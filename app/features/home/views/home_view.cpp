#include "app/features/home/views/home_view.h"

#include "app/core/deep_links/pending_invite_service.h"
#include "app/core/frame/app_bottom_nav.h"
#include "app/core/frame/refreshing_strip.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/shared_ui/my_tutoring_card.h"
#include "app/core/shared_ui/my_tutoring_controller.h"
#include "app/core/shared_ui/study_feed_controller.h"
#include "app/core/shared_ui/study_feed_section.h"
#include "app/core/shared_ui/timetable_card_controller.h"
#include "app/core/shared_ui/timetable_grid.h"
#include "app/core/shared_ui/verify_email_card.h"
#include "app/core/shared_ui/verify_email_card_controller.h"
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
#include "widgets/qm_spinner.h"
#include "widgets/qm_status_chip.h"
#include "widgets/qm_text_field.h"

#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qm {

namespace {

// Spacing of the page: steps of the spacing scale.
constexpr Space kHomePageMargin = Space::l;
constexpr Space kHomeCardGap = Space::s;        // between the cards of a section, under its header
constexpr Space kHomeSectionGap = Space::m;     // after a section
constexpr Space kHomeCardAfterGap = Space::l;   // after a lone card (flash, vetting)
constexpr Space kHomeEmptyNoteGap = Space::xl;  // above and below the empty note
constexpr Space kHomeHeaderCountGap = Space::s; // between a header's title and its count
constexpr Space kHomeRowGap = Space::m;         // between the invite dialog's rows
constexpr Space kHomeDialogPadding = Space::xl;

// Sizes, in logical pixels.
constexpr int kHomeEmptyNoteHeight = 132;
constexpr int kHomeAccentIconSize = 20;
constexpr int kHomeSpinnerSize = 32;
constexpr int kHomeSpinnerStroke = 3;
constexpr int kHomeDialogWidth = 420;
constexpr int kHomeCollapsedShown = 3;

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

StyleOf homeSemiBoldStyle()
{
    return [](const AppTheme& theme) { return theme.textTheme.bodyMedium.withWeight(QFont::DemiBold); };
}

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
    QBoxLayout* layout = Row{homePlainLabel(title, homeTitleStyle(), header), counter, Stretch{}}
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
    if (kind == QLatin1String("DISPUTE_RULING")) return QMIconKind::flag;
    if (kind == QLatin1String("QUESTION_FIX")) return QMIconKind::checkCircle;
    if (kind == QLatin1String("LIBRARY_OFFER")) return QMIconKind::book;
    if (kind == QLatin1String("TOPIC_OPEN")) return QMIconKind::book;
    if (kind == QLatin1String("VETTING")) return QMIconKind::verified;
    return QMIconKind::info;
}

QMIconKind homeAttentionIcon(const QString& kind)
{
    static const QHash<QString, QMIconKind> icons{
        {QStringLiteral("disputes"), QMIconKind::flag},
         {QStringLiteral("tutorDisputes"), QMIconKind::flag},
          {QStringLiteral("classJoinRequests"), QMIconKind::person},
           {QStringLiteral("courseRejoinRequests"), QMIconKind::person},
            {QStringLiteral("expertInterests"), QMIconKind::person},
             {QStringLiteral("questionFixes"), QMIconKind::checkCircle},
              {QStringLiteral("chatReports"), QMIconKind::flag},
               {QStringLiteral("profileReports"), QMIconKind::flag},
                {QStringLiteral("verification"), QMIconKind::verified},
                 {QStringLiteral("programmeRequests"), QMIconKind::inbox},
                  {QStringLiteral("classRequests"), QMIconKind::inbox},
                   {QStringLiteral("smeRequests"), QMIconKind::inbox},
                    {QStringLiteral("questionRemovals"), QMIconKind::block},
                     {QStringLiteral("generationApprovals"), QMIconKind::refresh},
                      {QStringLiteral("libraryOffers"), QMIconKind::book},
                       {QStringLiteral("vetting"), QMIconKind::verified},
                      };
    return icons.value(kind, QMIconKind::info);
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

// The invite-link dialog: a blank field does nothing, a rejected text keeps the dialog open.
QWidget* homeInviteDialog(OverlayResult<QString> done)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("invite-dialog"));
    box->setMinimumWidth(kHomeDialogWidth);
    auto* field = new QMTextField(QStringLiteral("Invite link"), QStringLiteral("Paste the link or its code"),
                                                                                false, box);
    field->setObjectName(QStringLiteral("invite-field"));
    auto* cancel = new QMButton(
        QStringLiteral("Cancel"), [done] { done.dismiss(); }, QMButtonVariant::text, box);
    auto* join = new QMButton(
        QStringLiteral("Open"),
                       [done, field] {
                           const QString text = field->text().trimmed();
                           if (text.isEmpty()) return;
                           if (!PendingInviteService::parse(text)) {
                               field->setErrorText(HomeController::invalidInviteMessage);
                               return;
                           }
                           done.finish(text);
                       },
                       QMButtonVariant::primary, box);
    join->setObjectName(QStringLiteral("invite-open"));
    using namespace layout;
    // clang-format off
    Column{
        homePlainLabel(QStringLiteral("Have an invite link?"), homeTitleStyle(), box),
        field,
        Row{Stretch{}, cancel, join},
    }.spacing(kHomeRowGap).margins(kHomeDialogPadding).attachTo(box);
    // clang-format on
    return box;
}

QCoro::Task<> homeAskInviteLink(std::weak_ptr<HomeController> weak)
{
    const std::optional<QString> text = co_await showDialog<QString>(homeInviteDialog);
    if (!text) co_return;
    if (auto controller = weak.lock()) controller->openInviteLink(*text);
}

} // namespace

namespace {

// Registers the feed's cards in the page's scope, then hands back the route.
const RouteContext& withHomeFeedCards(const RouteContext& route)
{
    registerHomeFeedCards(route);
    return route;
}

} // namespace

HomeView::HomeView(const RouteContext& route, QWidget* parent)
    : HomeView(findController<HomeController>(withHomeFeedCards(route)),
               route.findOrNull<VerifyEmailCardController>(), route.findOrNull<MyTutoringCardController>(),
               route.findOrNull<TimetableCardController>(), route.findOrNull<StudyFeedController>(), parent)
{}

HomeView::HomeView(std::shared_ptr<HomeController> controller, QWidget* parent)
    : HomeView(std::move(controller), nullptr, parent)
{}

HomeView::HomeView(std::shared_ptr<HomeController> controller,
                   std::shared_ptr<VerifyEmailCardController> verifyCard, QWidget* parent)
    : HomeView(std::move(controller), std::move(verifyCard), nullptr, nullptr, nullptr, parent)
{}

HomeView::HomeView(std::shared_ptr<HomeController> controller,
                   std::shared_ptr<VerifyEmailCardController> verifyCard,
                   std::shared_ptr<MyTutoringCardController> tutoringCard, QWidget* parent)
    : HomeView(std::move(controller), std::move(verifyCard), std::move(tutoringCard), nullptr, nullptr,
               parent)
{}

HomeView::HomeView(std::shared_ptr<HomeController> controller,
                   std::shared_ptr<VerifyEmailCardController> verifyCard,
                   std::shared_ptr<TimetableCardController> timetableCard, QWidget* parent)
    : HomeView(std::move(controller), std::move(verifyCard), std::move(timetableCard), nullptr, parent)
{}

HomeView::HomeView(std::shared_ptr<HomeController> controller,
                   std::shared_ptr<VerifyEmailCardController> verifyCard,
                   std::shared_ptr<TimetableCardController> timetableCard,
                   std::shared_ptr<StudyFeedController> studyFeed, QWidget* parent)
    : HomeView(std::move(controller), std::move(verifyCard), nullptr, std::move(timetableCard),
               std::move(studyFeed), parent)
{}

HomeView::HomeView(std::shared_ptr<HomeController> controller,
                   std::shared_ptr<VerifyEmailCardController> verifyCard,
                   std::shared_ptr<MyTutoringCardController> tutoringCard,
                   std::shared_ptr<TimetableCardController> timetableCard,
                   std::shared_ptr<StudyFeedController> studyFeed, QWidget* parent)
    : QWidget(parent),
      _controller(std::move(controller)),
      _verifyCard(std::move(verifyCard)),
      _tutoringCard(std::move(tutoringCard)),
      _timetableCard(std::move(timetableCard)),
      _studyFeed(std::move(studyFeed))
{
    setObjectName(QStringLiteral("homeView"));
    build();
}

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
    HomeController& home = *_controller;
    QMAppBarOptions bar;
    bar.bottom = new RefreshingStrip(home.feed.refreshing, home.feed.loading);
    auto* appBar = new QMAppBar(QStringLiteral("Home"), bar, this);

    _body = new QStackedWidget(this);
    auto* spinnerPage =
        layout::Column{layout::Align{new QMSpinner(kHomeSpinnerSize, kHomeSpinnerStroke), Qt::AlignCenter}}
            .widget(_body);
    spinnerPage->setObjectName(QStringLiteral("home-spinner"));
    _body->addWidget(spinnerPage);

    std::weak_ptr<HomeController> weak = _controller;
    auto* errorState = new QMEmptyState(QString(), QMIconKind::errorOutline, QStringLiteral("Retry"), [weak] {
                                            if (auto c = weak.lock()) c->reload();
                                        });
    errorState->setObjectName(QStringLiteral("home-error"));
    _body->addWidget(errorState);

    auto* scroll = new QScrollArea(_body);
    scroll->setObjectName(QStringLiteral("home-body"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* list = static_cast<QVBoxLayout*>(
        layout::Column{}.spacing(Space::none).margins(kHomePageMargin).attachTo(content));
    QMargins margins = list->contentsMargins();
    margins.setBottom(margins.bottom() + QMBottomBar::inset(this)); // clear of the floating bar
    list->setContentsMargins(margins);
    scroll->setWidget(content);
    _body->addWidget(scroll);

    HomeController* c = _controller.get();
    bindText(errorState->messageLabel(), [c] { return c->feed().errorMessage(); });
    bindProperty(_body, &QStackedWidget::setCurrentIndex, [c] {
        const auto& state = c->feed();
        if (state.loading) return int(HomeBodyPage::spinner);
        if (state.error && c->items().empty()) return int(HomeBodyPage::error);
        return int(HomeBodyPage::list);
    });

    // My study plans, at the top (it takes no space while guided study is off).
    if (_studyFeed) list->addWidget(new StudyFeedSection(_studyFeed));

    // 1: the e-mail verification card (it draws nothing while it has nothing to ask).
    list->addWidget(new VerifyEmailCard(_verifyCard));

    // 2: unread messages.
    addSection(list, [weak]() -> QWidget* {
        auto c = weak.lock();
        const std::optional<qint64> count = c ? c->unreadMessages() : std::nullopt;
        if (!count || *count <= 0) return nullptr;
        const qint64 unread = *count;
        auto* box = homeColumn();
        const QString text = unread == 1 ? QStringLiteral("1 unread message")
                                         : QStringLiteral("%1 unread messages").arg(unread);
        auto* card = homeRowCard(QMIconKind::inbox, text, QString(), [weak] {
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
    if (_tutoringCard && _tutoringCard->tutorsOn) {
        auto* tutoring = homeColumn();
        tutoring->layout()->addWidget(new MyTutoringCard(_tutoringCard));
        bindVisible(tutoring, _tutoringCard->visible);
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
        for (const qm::api::TestSummary& test : c->pendingTests.value()) {
            const QString id = test.id.value_or(QString());
            auto* card = homeRowCard(QMIconKind::book,
                                     test.title.value_or(QStringLiteral("Test")),
                                                         test.spaceLabel.value_or(QString()), [weak, test] {
                                                             if (auto h = weak.lock()) h->openTest(test);
                                                         });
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
        auto* card = homeRowCard(QMIconKind::refresh, QStringLiteral("Flash questions"), line, [weak] {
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

    // 11: the timetable: the next entries, or the placeholder without a timetable.
    std::weak_ptr<TimetableCardController> timetableWeak = _timetableCard;
    const bool hasTimetable = bool(_timetableCard);
    addSection(list, [timetableWeak, hasTimetable]() -> QWidget* {
        auto* box = homeColumn();
        box->setObjectName(QStringLiteral("home-timetable"));
        auto card = timetableWeak.lock();
        if (!hasTimetable || !card) {
            box->layout()->addWidget(layout::Row{
                homePlainLabel(QStringLiteral("Timetable"), homeTitleStyle(), nullptr), layout::Stretch{}}
                    .widget());
            box->layout()->addWidget(homeRowCard(
                QMIconKind::info,
                QStringLiteral("Your class timetable and what is coming up will appear here."), QString(), {},
                               nullptr, activeTheme().colorScheme.onSurfaceVariant));
            return box;
        }
        auto open = [timetableWeak] {
            if (auto c = timetableWeak.lock()) c->openTimetable();
        };
        auto* openButton = new QMButton(QStringLiteral("Open timetable"), open, QMButtonVariant::text);
        openButton->setObjectName(QStringLiteral("home-timetable-open"));
        box->layout()->addWidget(
            layout::Row{homePlainLabel(QStringLiteral("Timetable"), homeTitleStyle(), nullptr),
                                       layout::Stretch{}, openButton}
                            .widget());
        const auto& entries = card->entries();
        const bool loading = card->loading();
        const bool failed = card->failed();
        if (entries.empty()) {
            const QString line = loading ? QStringLiteral("Loading what is coming up\u2026")
                                         : failed
                ? QStringLiteral("Your timetable could not be loaded.")
                : QStringLiteral("Nothing coming up on your timetable.");
            auto* row = homeRowCard(failed ? QMIconKind::errorOutline : QMIconKind::clock, line, QString(),
                                    open, nullptr, activeTheme().colorScheme.onSurfaceVariant);
            row->setObjectName(QStringLiteral("home-timetable-empty"));
            box->layout()->addWidget(row);
            return box;
        }
        const QDateTime now = Clock::instance().now();
        for (const TimetableEntry& entry : entries) {
            const QLocale locale;
            const QString when = (sameDay(entry.start, now.toTimeZone(entry.start.timeZone()))
                                  ? QStringLiteral("Today")
                                  : locale.toString(entry.start.date(), QStringLiteral("ddd d MMM"))) +
                                  QStringLiteral(", ") + timetableTimeRange(entry.start, entry.end);
            auto* row =
                homeRowCard(QMIconKind::clock, entry.title, when, open, nullptr, timetableColor(entry.type));
            row->setObjectName(QStringLiteral("home-timetable-") + entry.id);
            if (const QString subtitle = entry.subtitle(); !subtitle.isEmpty()) row->addLine(subtitle);
            box->layout()->addWidget(row);
        }
        if (failed) {
            auto* stale = homePlainLabel(QStringLiteral("Could not refresh; showing what was loaded before."),
                                                        homeSecondaryStyle(), nullptr);
            box->layout()->addWidget(stale);
        }
        return box;
    });

    // 12: the invite link.
    auto* invite = new QMButton(
        QStringLiteral("Have an invite link?"),
                       [weak] { detach(homeAskInviteLink(weak), QStringLiteral("invite link")); },
                       QMButtonVariant::text, content);
    invite->setIconKind(QMIconKind::link);
    invite->setObjectName(QStringLiteral("home-invite"));
    list->addWidget(invite, 0, Qt::AlignLeft);
    list->addStretch(1);

    using namespace layout;
    // clang-format off
    Column{
        appBar,
        Grow{_body, 1},
        new AppBottomNav(0, {}, nullptr, this),
    }.spacing(Space::none).attachTo(this);
    // clang-format on
}

} // namespace qm

#include "app/features/tests/list/tests_list_view.h"

#include "app/core/frame/app_bottom_nav.h"
#include "app/core/frame/refreshing_strip.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/chevron_view.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/test_review/daily_tests.h"
#include "app/features/tests/list/tests_list_controller.h"
#include "app/features/tests/list/tests_list_widgets.h"
#include "format/word_table.h"
#include "platform/state/binding.h"
#include "platform/state/router.h"
#include "quillmere_api_client/model/test_summary_audience_enum.h"
#include "quillmere_api_client/model/test_summary_status_enum.h"
#include "theme/app_theme.h"
#include "theme/qm_tag_colors.h"
#include "theme/theme_host.h"
#include "widgets/qm_choice_chip.h"
#include "widgets/qm_dropdown.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_label.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace qm {

namespace {

// A test's status in words.
const WordTable& testStatusWords()
{
    static const WordTable table{{{QStringLiteral("ACTIVE"), QStringLiteral("Active")},
                                  {QStringLiteral("ARCHIVED"), QStringLiteral("Archived")}}};
    return table;
}

// Spacing: steps of the scale.
constexpr Space kTlPageInset = Space::l; // above the filters
constexpr Space kTlRowGap = Space::s;    // between rows
constexpr Space kTlFilterGap = Space::s; // between the filter bar's rows and pieces
constexpr Space kTlChipGap = Space::s;   // between chips; the space chips start after a wider gap
constexpr Space kTlRowInner = Space::m;  // between a row's blocks
constexpr Space kTlLineGap = Space::xxs; // between a row's lines
constexpr Space kTlBadgeGap = Space::s;  // between the badges on a row's right side

// Sizes in logical pixels.
constexpr int kTlRowPadding = 14;
constexpr int kTlScopeCardPadding = 10;
constexpr int kTlFilterIconSize = 20;
constexpr int kTlCheckSize = 20;
constexpr int kTlChevronSize = 20;
constexpr int kTlStatusWidth = 140;
constexpr int kTlClearSize = 28;
constexpr int kTlContentMaxWidth = 960; // rows and filters stay readable on wide windows

const QColor kTlGreen = QColor::fromRgba(TestsBadge::green);

StyleOf tlTitleStyle()
{
    return [](const AppTheme& theme) { return theme.textTheme.bodyLarge.withWeight(QFont::DemiBold); };
}

StyleOf tlSecondaryStyle() { return secondaryTextStyle(bodyMediumStyle()); }

StyleOf tlDailyStyle()
{
    return [](const AppTheme& theme) { return theme.textTheme.bodySmall.withWeight(QFont::DemiBold); };
}

QMLabel* tlLabel(const QString& text, StyleOf style, const char* name)
{
    auto* label = new QMLabel(text, std::move(style));
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QLatin1String(name));
    return label;
}

TestRowCard::Parts tlParts(const TestsListController& c, const qm::api::TestSummary& summary)
{
    return {summary, c.dailyLifecycle(summary), c.dailyLine(summary)};
}

} // namespace

// ---- TestRowCard

TestRowCard::TestRowCard(Parts parts, std::function<void()> onTap, QWidget* parent)
    : QMCard(nullptr, kTlRowPadding, parent)
{
    setOnTap(std::move(onTap));
    show(std::move(parts));
}

void TestRowCard::show(Parts parts)
{
    const QString id = parts.summary.id.value_or(QString());
    setObjectName(QStringLiteral("tests-row-") + id);
    setAccessibleName(parts.summary.title.value_or(QString()));
    setChild(content(parts)); // the card lets the old content go
}

QWidget* TestRowCard::content(const Parts& parts)
{
    using namespace layout;
    const qm::api::TestSummary& s = parts.summary;
    const QString id = s.id.value_or(QString());

    auto* title = new ElidedLabel(s.title.value_or(QString()));
    title->setObjectName(QStringLiteral("tests-title"));
    watchTheme(title, [title] {
        const AppTheme& theme = activeTheme();
        const TextStyle style = tlTitleStyle()(theme);
        title->setFont(scaledFont(style));
        QPalette palette = title->palette();
        palette.setColor(QPalette::WindowText, style.color);
        title->setPalette(palette);
    });
    QBoxLayout* titleRow = Row{title}.spacing(kTlBadgeGap).build();
    if (s.audience == qm::api::TestSummaryAudienceEnum::SPACE) {
        auto* group = new TestsBadge(QStringLiteral("Group"), TestsBadge::group());
        group->setObjectName(QStringLiteral("tests-group-badge"));
        titleRow->addWidget(group, 0, Qt::AlignVCenter);
    }
    titleRow->addStretch(1);

    auto* detail = tlLabel(TestsListController::rowDetailLine(s), tlSecondaryStyle(), "tests-detail-line");
    detail->setWordWrap(true);
    QBoxLayout* lines = Column{}.spacing(kTlLineGap).build();
    lines->addLayout(titleRow);
    lines->addWidget(detail);
    if (parts.dailyLine) {
        auto* daily = new QMLabel(*parts.dailyLine, tlDailyStyle());
        daily->setTextFormat(Qt::PlainText);
        daily->setObjectName(QStringLiteral("tests-daily-line-") + id);
        lines->addWidget(daily);
    }

    QBoxLayout* right = Row{}.spacing(kTlBadgeGap).build();
    if (s.attempted == true) {
        auto* check = new QMIconView(QMIconKind::checkCircle, kTlCheckSize, kTlGreen);
        check->setObjectName(QStringLiteral("tests-attempted"));
        check->setToolTip(QStringLiteral("Done"));
        right->addWidget(check);
    }
    if (parts.dailyLifecycle && !s.sittingsLeft) {
        auto* chip =
            new TestsBadge(QStringLiteral("Daily test · ") + DailyLifecycle::chipLabel(*parts.dailyLifecycle),
                                          TestsBadge::dailyState(*parts.dailyLifecycle));
        chip->setObjectName(QStringLiteral("daily-state-") + *parts.dailyLifecycle);
        right->addWidget(chip);
    } else if (!parts.dailyLifecycle && s.availability == QStringLiteral("CLOSED")) {
        auto* closed = new TestsBadge(QStringLiteral("Closed"), TestsBadge::amber());
        closed->setObjectName(QStringLiteral("tests-closed-badge"));
        right->addWidget(closed);
    }
    const QString status = s.status ? QString::fromLatin1(qm::api::wireName(*s.status)) : QString();
    auto* statusBadge =
        new TestsBadge(testStatusWords()(status),
                       status == TestsListController::statusActive ? TestsBadge::active() : TestsBadge::tag());
    statusBadge->setObjectName(QStringLiteral("tests-status-badge"));
    right->addWidget(statusBadge);
    right->addWidget(new ChevronView({}, kTlChevronSize));

    auto* box = new QWidget;
    QBoxLayout* row = Row{}.spacing(kTlRowInner).attachTo(box);
    row->addLayout(lines, 1);
    row->addLayout(right, 0);
    return box;
}

// ---- TestsListView

TestsListView::TestsListView(const RouteContext& route, QWidget* parent)
    : TestsListView(findController<TestsListController>(route), parent)
{}

TestsListView::TestsListView(std::shared_ptr<TestsListController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("tests-list-view"));
    build();
}

void TestsListView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (_shownBefore) _controller->onShown();
    _shownBefore = true;
}

void TestsListView::build()
{
    TestsListController* c = _controller.get();
    std::weak_ptr<TestsListController> weak = _controller;

    auto* disputes = new DisputesAction([weak] {
        if (auto list = weak.lock()) list->openDisputes();
    });
    bindProperty(disputes, &DisputesAction::setCount, c->disputes);
    auto* create = screenAction(QMIconKind::add, QStringLiteral("Create test"), QStringLiteral("tests-create"),
                                [weak] {
                                    if (auto list = weak.lock()) list->createTest();
                                });

    _page = new ScreenPage(QStringLiteral("tests"),
                           {.title = QStringLiteral("My Tests"),
                            .actions = {disputes, create},
                            .refresh = [weak] {
                                if (auto list = weak.lock()) list->load();
                            },
                            .barBottom = new RefreshingStrip(c->list.refreshing, c->list.loading),
                            .maxWidth = kTlContentMaxWidth,
                            .gap = kTlRowGap,
                            .names = {.loading = QStringLiteral("tests-spinner"),
                                      .retry = QStringLiteral("action")}},
                           this);
    _page->setHeader(buildFilters());
    buildBody();
    _page->addFooter(new AppBottomNav(0, {}, nullptr, _page));
    layout::Column{_page}.spacing(Space::none).attachTo(this);
}

QWidget* TestsListView::buildFilters()
{
    using namespace layout;
    TestsListController* c = _controller.get();
    std::weak_ptr<TestsListController> weak = _controller;
    auto* filters = new QWidget;
    filters->setObjectName(QStringLiteral("tests-filters"));

    // The scope card: what narrows the list, a tap to pick, a button to clear.
    auto* scopeText = new ElidedLabel(QString());
    scopeText->setObjectName(QStringLiteral("tests-scope-text"));
    watchTheme(scopeText,
               [scopeText] { scopeText->setFont(scaledFont(activeTheme().textTheme.bodyMedium)); });
    bindProperty(scopeText, &ElidedLabel::setFullText, [c] {
        c->scopeLabel();
        c->spaceOnlyLabel();
        return c->scopeCardText();
    });
    auto* clear = new QMIconButton(QMIconKind::close, QStringLiteral("Clear scope filter"));
    clear->setObjectName(QStringLiteral("tests-scope-clear"));
    clear->setAccessibleName(QStringLiteral("Clear scope filter"));
    clear->setFixedSize(kTlClearSize, kTlClearSize); // the card keeps its height with or without it
    connect(clear, &QAbstractButton::clicked, this, [weak] {
        if (auto list = weak.lock()) list->clearScopeFilter();
    });
    bindVisible(clear, c->isNarrowed);
    auto* scopeRow = new QWidget;
    Row{new QMIconView(QMIconKind::filter, kTlFilterIconSize, QMTagColorsOf::secondaryText),
        Grow{scopeText, 1}, clear}
        .spacing(kTlFilterGap)
        .attachTo(scopeRow);
    auto* scopeCard = new QMCard(scopeRow, kTlScopeCardPadding);
    scopeCard->setObjectName(QStringLiteral("tests-scope-card"));
    scopeCard->setAccessibleName(QStringLiteral("Scope filter"));
    scopeCard->setOnTap([weak] {
        if (auto list = weak.lock()) list->pickScope();
    });

    // The status drop-down.
    auto* status = new QMDropdown;
    status->setObjectName(QStringLiteral("tests-status"));
    status->setAccessibleName(QStringLiteral("Status"));
    status->addItem(QStringLiteral("Active"), TestsListController::statusActive);
    status->addItem(QStringLiteral("Archived"), TestsListController::statusArchived);
    status->setFixedWidth(kTlStatusWidth);
    bindProperty(static_cast<QComboBox*>(status), &QComboBox::setCurrentIndex,
                 [c] { return c->statusFilter() == TestsListController::statusArchived ? 1 : 0; });
    connect(status, &QComboBox::activated, this, [weak, status](int index) {
        if (auto list = weak.lock()) list->setStatusFilter(status->itemData(index).toString());
    });

    // The chips: progress, then (for several spaces) one per space. They wrap onto a second line
    // in a narrow window rather than run off its edge.
    auto* chips = new QMFlow(px(kTlChipGap));
    chips->setObjectName(QStringLiteral("tests-chips"));
    const std::vector<std::pair<QString, QString>> progress{
        {TestsListController::progressAll, QStringLiteral("All")},
         {TestsListController::progressTodo, QStringLiteral("To do")},
          {TestsListController::progressDone, QStringLiteral("Done")}};
    for (const auto& [key, label] : progress) {
        auto* chip = new QMChoiceChip(label, [weak, key = key] {
            if (auto list = weak.lock()) list->setProgressFilter(key);
        });
        chip->setObjectName(QStringLiteral("tests-progress-") + key);
        bindProperty(chip, &QMChoiceChip::setSelected, [c, key = key] { return c->progressFilter() == key; });
        chips->add(chip);
    }
    auto spaceChips = std::make_shared<std::vector<QPointer<QMChoiceChip>>>();
    autorun(chips, std::function<void()>([chips, spaceChips, c, weak] {
                const auto spaces = c->spacesInView();
                for (const auto& old : *spaceChips)
                    if (old) {
                        chips->flow()->removeWidget(old);
                        old->hide();
                        old->deleteLater();
                    }
                spaceChips->clear();
                if (spaces.size() <= 1) return;
                untracked([&] {
                    for (const auto& [id, label] : spaces) {
                        auto* chip = new QMChoiceChip(label, [weak, id = id] {
                            auto list = weak.lock();
                            if (!list) return;
                            list->setSpaceFilter(list->spaceFilter.peek() == id ? std::nullopt
                                                                                : std::optional<QString>(id));
                        });
                        chip->setObjectName(QStringLiteral("tests-space-") + id);
                        bindProperty(chip, &QMChoiceChip::setSelected,
                                     [c, id = id] { return c->spaceFilter() == id; });
                        chips->add(chip);
                        spaceChips->push_back(chip);
                    }
                });
            }));
    // The page shows through.
    chips->setAutoFillBackground(false);

    // clang-format off
    Column{
        Row{Grow{scopeCard, 1}, status}.spacing(kTlFilterGap),
        chips,
    }.spacing(kTlFilterGap).margins(Space::none, kTlPageInset, Space::none, Space::none).attachTo(filters);
    // clang-format on
    return filters;
}

void TestsListView::buildBody()
{
    TestsListController* c = _controller.get();
    std::weak_ptr<TestsListController> weak = _controller;

    // Two empty states: the filters hide every test ("Show all"), or there are none at all.
    auto* filtered = new QMEmptyState(QString(), QMIconKind::filterOff, QStringLiteral("Show all"), [weak] {
                                          if (auto list = weak.lock()) list->showAll();
                                      });
    filtered->setObjectName(QStringLiteral("tests-filtered-empty"));
    bindText(filtered->messageLabel(), [c]() -> QString {
        return c->progressFilter() == TestsListController::progressDone
            ? QStringLiteral("You haven't completed any of these yet.")
            : QStringLiteral("Nothing matches these filters.");
    });
    auto* empty = new QMEmptyState(QStringLiteral("No tests yet. Create one from a Course, Module, Subtopic, Knowledge Point, or Resource."),
        QMIconKind::quiz, QStringLiteral("Create test"), [weak] {
            if (auto list = weak.lock()) list->createTest();
        });
    empty->setObjectName(QStringLiteral("tests-empty"));
    const auto anyLoaded = [c] { return !c->tests().empty(); };
    bindVisible(filtered, anyLoaded);
    bindVisible(empty, [anyLoaded] { return !anyLoaded(); });
    _page->setEmptyWidget(layout::Column{layout::Grow{filtered, 1}, layout::Grow{empty, 1}}
                              .spacing(Space::none)
                              .widget());

    auto* rows = bindList(c->visibleTests,
                          ListRows<qm::api::TestSummary>{
                              .key = [](const qm::api::TestSummary& s) { return s.id.value_or(QString()); },
                              .create = [c, weak](const qm::api::TestSummary& s) -> QWidget* {
                                  return new TestRowCard(tlParts(*c, s), [weak, s] {
                                      if (auto list = weak.lock()) list->openTest(s);
                                  });
                              },
                              .update =
                                  [c, weak](QWidget* row, const qm::api::TestSummary& s) {
                                      auto* card = static_cast<TestRowCard*>(row);
                                      card->show(tlParts(*c, s));
                                      card->setOnTap([weak, s] {
                                          if (auto list = weak.lock()) list->openTest(s);
                                      });
                                  },
                          });
    rows->rowLayout()->setSpacing(px(kTlRowGap));
    _page->column()->addWidget(rows);

    // The shown tests stay through a failed refresh: the error shows only while none are loaded.
    _page->bindState([c] {
        if (c->list().loading) return ScreenState::loading();
        const bool loaded = !c->tests().empty();
        if (c->error() && !loaded) return ScreenState::failed(*c->error());
        if (loaded && c->visibleTests().empty()) return ScreenState::empty();
        if (loaded) return ScreenState::content();
        return ScreenState::empty();
    });
}

} // namespace qm

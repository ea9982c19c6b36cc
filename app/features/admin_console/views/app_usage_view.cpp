#include "app/features/admin_console/views/app_usage_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/console_parts.h"
#include "app/features/admin_console/console_formats.h"
#include "app/features/admin_console/controllers/app_usage_controller.h"
#include "app/features/admin_console/widgets/usage_bar_chart.h"
#include "platform/state/binding.h"
#include "platform/state/job.h"
#include "platform/state/overlays.h"
#include "platform/state/router.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_chip_set.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_list_tile.h"
#include "widgets/qm_progress_bar.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_text_field.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kUsageCardPadding = 14;
constexpr int kUsageTileGap = 8;
constexpr int kUsageScopeHeight = 48;
constexpr int kUsageIcon = 20;
constexpr int kUsageStudentsWidth = 72;
constexpr int kUsageTimesWidth = 80;
constexpr int kUsageRowHeight = 48;
constexpr int kUsageSwatch = 10;
constexpr qreal kUsageChosenAlpha = 0.12;
constexpr double kUsageSheetShare = 0.7;
constexpr int kUsageBusyBar = 2;

const QString kUsageAll = QStringLiteral("all");

struct UsagePick
{
    std::optional<qm::api::AppUsageClassDto> klass;
};

// The headline figures: all in one row from 640 wide, else two a row; 8 between.
class UsageKpis : public QWidget
{
public:
    explicit UsageKpis(QWidget* parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("app-usage-kpis"));
        _grid = new QGridLayout(this);
        _grid->setContentsMargins(0, 0, 0, 0);
        _grid->setSpacing(kUsageTileGap);
    }
    void setTiles(std::vector<QWidget*> tiles)
    {
        for (QWidget* old : _tiles)
            old->deleteLater();
        _tiles = std::move(tiles);
        _perRow = -1;
        place();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        place();
    }

private:
    void place()
    {
        const int perRow = AppUsageView::kpiTilesPerRow(width(), int(_tiles.size()));
        if (perRow == _perRow) return;
        _perRow = perRow;
        while (_grid->count() > 0)
            delete _grid->takeAt(0);
        for (int c = 0; c < 4; ++c)
            _grid->setColumnStretch(c, 0);
        for (int i = 0; i < int(_tiles.size()); ++i) {
            _grid->addWidget(_tiles[size_t(i)], i / perRow, i % perRow);
            _tiles[size_t(i)]->setParent(this);
            _tiles[size_t(i)]->show();
        }
        for (int c = 0; c < perRow; ++c)
            _grid->setColumnStretch(c, 1);
    }

    QGridLayout* _grid;
    std::vector<QWidget*> _tiles;
    int _perRow = -1;
};

QWidget* usageKpi(const QString& key, const QString& title, qint64 value, const QString& caption)
{
    auto* column = new QWidget;
    auto* titleLabel = consoleText(title, consoleSecondaryStyle(&TextTheme::labelMedium));
    auto* number = consoleText(AppUsageController::count(value), consoleStyle(&TextTheme::headlineSmall),
                               QStringLiteral("app-usage-kpi-value-") + key);
    auto* captionLabel = consoleText(caption, consoleSecondaryStyle(&TextTheme::bodySmall),
                                     QStringLiteral("app-usage-kpi-caption-") + key);
    layout::Column{titleLabel, number, captionLabel, layout::Stretch{}}.spacing(Space::xxs).attachTo(column);
    auto* card = new QMCard(column, kUsageCardPadding);
    card->setObjectName(QStringLiteral("app-usage-kpi-") + key);
    return card;
}

std::vector<QWidget*> usageKpiTiles(const qm::api::AppUsageReportDto& report, int days)
{
    std::vector<QWidget*> tiles;
    const QString n = QString::number(days);
    if (report.activeYesterday)
        tiles.push_back(usageKpi(QStringLiteral("yesterday"), AppUsageController::yesterdayTitle(report),
                                                *report.activeYesterday,
                                                AppUsageController::weekChangeLine(report)));
    tiles.push_back(usageKpi(QStringLiteral("average"), QStringLiteral("Average a day, last 7 days"), report.averageLast7Days.value_or(0),
                                   QStringLiteral("students who did something")));
    tiles.push_back(usageKpi(QStringLiteral("distinct"), QStringLiteral("Different students, ") + n +
                                    QStringLiteral(" days"), report.distinctStudents.value_or(0),
                                                   QStringLiteral("did something at least once")));
    tiles.push_back(usageKpi(
        QStringLiteral("signups"), QStringLiteral("New sign-ups, ") + n +
                                                  QStringLiteral(" days"), report.newSignUps.value_or(0),
                                                                 QStringLiteral("new accounts")));
    return tiles;
}

// A 10 × 10 rounded square and its text.
QWidget* usageSwatch(std::function<QColor(const AppTheme&)> colour, QMLabel* text)
{
    class Square : public QWidget
    {
    public:
        explicit Square(std::function<QColor(const AppTheme&)> colour) : _colour(std::move(colour))
        {
            setFixedSize(kUsageSwatch, kUsageSwatch);
            watchTheme(this);
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(_colour(activeTheme()));
            p.drawRoundedRect(QRectF(rect()), 2, 2);
        }

    private:
        std::function<QColor(const AppTheme&)> _colour;
    };
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(Space::xs));
    row->addWidget(new Square(std::move(colour)), 0, Qt::AlignVCenter);
    row->addWidget(text);
    return holder;
}

// One feature of the table; the chosen one on a tinted background.
class UsageFeatureRow : public QWidget
{
public:
    UsageFeatureRow(AppUsageController* c, const qm::api::AppUsageFeatureDto& f)
        : _key(f.key.value_or(QString()))
    {
        setObjectName(QStringLiteral("app-usage-row-") + _key);
        setMinimumHeight(kUsageRowHeight);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(AppUsageController::featureLabel(f));
        auto* label = consoleText(AppUsageController::featureLabel(f), consoleStyle(&TextTheme::bodyMedium));
        auto* lines = new QVBoxLayout;
        lines->setSpacing(px(Space::xxs));
        lines->addWidget(label);
        const QString note = f.note.value_or(QString());
        if (!note.isEmpty())
            lines->addWidget(consoleText(note, consoleSecondaryStyle(&TextTheme::bodySmall)));
        auto* students =
            consoleText(AppUsageController::count(f.students.value_or(0)),
                        [](const AppTheme& t) { return t.textTheme.bodyMedium.withWeight(600); });
        students->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        students->setFixedWidth(kUsageStudentsWidth);
        students->setWordWrap(false);
        auto* times = consoleText(AppUsageController::count(f.times.value_or(0)),
                                  consoleSecondaryStyle(&TextTheme::bodyMedium));
        times->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        times->setFixedWidth(kUsageTimesWidth);
        times->setWordWrap(false);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(px(Space::xs), px(Space::xs), px(Space::xs), px(Space::xs));
        row->addLayout(lines, 1);
        row->addWidget(students);
        row->addWidget(times);
        _tap = [c, key = _key] {
            if (c->feature.peek() == key)
                c->select(std::nullopt);
            else
                c->select(key);
        };
        autorun(this, std::function<void()>([this, c] {
                    _chosen = c->feature() == _key;
                    update();
                }));
        watchTheme(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!_chosen && !hasFocus()) return;
        QPainter p(this);
        QColor tint = activeTheme().colorScheme.primary;
        tint.setAlphaF(_chosen ? kUsageChosenAlpha : kUsageChosenAlpha / 2);
        p.fillRect(rect(), tint);
    }
    void mouseReleaseEvent(QMouseEvent*) override { _tap(); }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
            event->key() == Qt::Key_Space) {
            _tap();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* e) override
    {
        QWidget::focusInEvent(e);
        update();
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QWidget::focusOutEvent(e);
        update();
    }

private:
    QString _key;
    bool _chosen = false;
    std::function<void()> _tap;
};

// The scope sheet: all students, or one school or class.
QWidget* usagePicker(std::shared_ptr<AppUsageController> controller, OverlayResult<UsagePick> done,
                     int height)
{
    AppUsageController* c = controller.get();
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("app-usage-picker"));
    sheet->setFixedHeight(height);
    auto* title = consoleText(QStringLiteral("Show students in"), consoleStyle(&TextTheme::titleLarge));
    auto* field = new QMTextField(QStringLiteral("Search schools and classes"));
    field->lineEdit()->setObjectName(QStringLiteral("app-usage-picker-search"));
    QObject::connect(field, &QMTextField::textChanged, sheet,
                     [controller](const QString& text) { controller->searchClasses(text); });
    auto* search = new QWidget;
    auto* searchRow = new QHBoxLayout(search);
    searchRow->setContentsMargins(0, 0, 0, 0);
    field->setLeadingIcon(QMIconKind::search);
    searchRow->addWidget(field, 1);

    auto* all = new QMListTile(QMListTile::icon(QMIconKind::home),
                               QStringLiteral("All students"), std::nullopt, nullptr,
                                              [done] { done.finish(UsagePick{std::nullopt}); });
    all->setObjectName(QStringLiteral("app-usage-picker-all"));
    bindProperty(all, &QMListTile::setTrailing, [c]() -> QWidget* {
        return c->scope() ? nullptr : new QMIconView(QMIconKind::check, kUsageIcon, [](const AppTheme& t) {
            return t.colorScheme.primary;
        });
    });

    auto* stack = new QWidget;
    auto* spinner = new QMSpinner(28, 3);
    spinner->setObjectName(QStringLiteral("app-usage-picker-loading"));
    bindVisible(spinner, [c] { return c->classesLoading() && c->classes().empty(); });
    auto* failure = new QMEmptyState(QString(), QMIconKind::errorOutline,
                                     QStringLiteral("Retry"), [controller] { controller->loadClasses(); });
    failure->setObjectName(QStringLiteral("app-usage-picker-failed"));
    bindText(failure->messageLabel(), [c] { return c->classesError().value_or(QString()); });
    bindVisible(failure, [c] { return !c->classesLoading() && c->classesError() && c->classes().empty(); });
    auto* none = new QMEmptyState(QStringLiteral("No school or class matches that."), QMIconKind::school);
    none->setObjectName(QStringLiteral("app-usage-picker-none"));
    bindVisible(none, [c] { return !c->classesLoading() && !c->classesError() && c->classes().empty(); });

    // A failed search or "Show more" over rows: the message and "Retry" above them, and the rows
    // say which query they answer.
    auto* error = consoleText(QString(), consoleErrorStyle(), QStringLiteral("app-usage-picker-error"));
    bindText(error, [c] { return c->classesError().value_or(QString()); });
    auto* retry = new QMButton(
        QStringLiteral("Retry"), [controller] { controller->loadClasses(); }, QMButtonVariant::text);
    retry->setCompact(true);
    retry->setObjectName(QStringLiteral("app-usage-picker-retry"));
    auto* errorRow = new QWidget;
    auto* errorLayout = new QHBoxLayout(errorRow);
    errorLayout->setContentsMargins(0, 0, 0, 0);
    errorLayout->addWidget(error, 1);
    errorLayout->addWidget(retry);
    bindVisible(errorRow, [c] { return c->classesError() && !c->classes().empty(); });
    auto* stale = consoleText(QString(), consoleSecondaryStyle(&TextTheme::bodySmall),
                              QStringLiteral("app-usage-picker-stale"));
    bindText(stale, [c] { return c->staleRowsLine(); });
    bindVisible(stale, [c] { return !c->staleRowsLine().isEmpty(); });
    auto* searching = new QMProgressBar(std::nullopt, std::nullopt, kUsageBusyBar);
    bindVisible(searching, [c] { return c->classesLoading() && !c->classes().empty(); });

    auto* rows = bindList(
        c->classes,
        ListRows<qm::api::AppUsageClassDto>{
            .key = [](const auto& k) { return k.id.value_or(QString()); },
            .create = [c, done](const qm::api::AppUsageClassDto& k) -> QWidget* {
                auto* tile = new QMListTile(k.name.value_or(QString()));
                tile->setSubtitle(AppUsageController::classDetail(k, c->detailHiddenBelow()));
                tile->setObjectName(QStringLiteral("app-usage-picker-") + k.id.value_or(QString()));
                tile->setOnTap([done, k] { done.finish(UsagePick{k}); });
                const QString id = k.id.value_or(QString());
                bindProperty(tile, &QMListTile::setTrailing, [c, id]() -> QWidget* {
                    const bool chosen = c->scope() && c->scope()->id == id;
                    return chosen ? new QMIconView(QMIconKind::check, kUsageIcon,
                                                   [](const AppTheme& t) { return t.colorScheme.primary; })
                                  : nullptr;
                });
                return tile;
            },
        });
    auto* more = new QMButton(
        QStringLiteral("Show more"), [controller] { controller->loadMoreClasses(); }, QMButtonVariant::text);
    more->setObjectName(QStringLiteral("app-usage-picker-more"));
    bindVisible(more, [c] { return c->hasMoreClasses() && !c->loadingMore(); });
    auto* moreSpinner = new QMSpinner(20, 2.4);
    bindVisible(moreSpinner, [c] { return c->hasMoreClasses() && c->loadingMore(); });
    auto* list = new QWidget;
    layout::Column{rows, layout::Align{more, Qt::AlignHCenter}, layout::Align{moreSpinner, Qt::AlignHCenter},
                   layout::Stretch{}}
        .spacing(Space::xs)
        .attachTo(list);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(list);
    scroll->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    bindVisible(scroll, [c] { return !c->classes().empty(); });
    layout::Column{layout::Align{spinner, Qt::AlignCenter},
                   failure,
                   none,
                   errorRow,
                   stale,
                   searching,
                   layout::Grow{scroll, 1}}
        .spacing(Space::xs)
        .attachTo(stack);

    auto* divider = consoleDivider();
    layout::Column{title, search, all, divider, layout::Grow{stack, 1}}
        .spacing(Space::s)
        .margins(Space::l, Space::l)
        .attachTo(sheet);
    QTimer::singleShot(0, field->lineEdit(),
                       [edit = field->lineEdit()] { edit->setFocus(Qt::OtherFocusReason); });
    return sheet;
}

Job<> usageOpenPicker(std::shared_ptr<AppUsageController> controller, int height)
{
    controller->openPicker();
    OverlayLayer* layer = OverlayLayer::current();
    if (!layer) co_return;
    auto shown =
        layer->showBottomSheet<UsagePick>([controller, height](OverlayResult<UsagePick> done) -> QWidget* {
            return usagePicker(controller, done, height);
        });
    const std::optional<UsagePick> pick = co_await std::move(shown);
    if (pick) controller->pick(pick->klass);
}

} // namespace

int AppUsageView::kpiTilesPerRow(int width, int tiles)
{
    if (tiles <= 0) return 1;
    return width >= kpiOneRowFrom ? tiles : std::min(2, tiles);
}

AppUsageView::AppUsageView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<AppUsageController>(route))
{
    AppUsageController* c = _controller.get();
    auto* page = new ScreenPage(QStringLiteral("app-usage"), {.title = QStringLiteral("App usage"), .refresh = [c] { c->load(true); }, .maxWidth = kScreenWideColumnWidth, .gap = Space::m});
    page->bindState([c] {
        if (c->report()) return ScreenState::content();
        if (c->loading()) return ScreenState::loading();
        return ScreenState::failed(c->error().value_or(QStringLiteral("The numbers could not be read.")));
    });
    QVBoxLayout* content = page->column();

    // Who is counted, and the button that opens the picker.
    auto* studentsIn =
        consoleText(QStringLiteral("Students in"), consoleSecondaryStyle(&TextTheme::labelMedium));
    auto* scopeName =
        consoleLine(QString(), consoleStyle(&TextTheme::bodyLarge), QStringLiteral("app-usage-scope-name"));
    bindText(scopeName, [c]() -> QString {
        if (!c->scope()) return QStringLiteral("All students");
        const QString name = c->scope()->name.value_or(QString());
        return name.isEmpty() ? QStringLiteral("Class") : name;
    });
    auto* scopeInner = new QWidget;
    auto* scopeRow = new QHBoxLayout(scopeInner);
    scopeRow->setContentsMargins(0, 0, 0, 0);
    scopeRow->setSpacing(px(Space::s));
    scopeRow->addWidget(new QMIconView(QMIconKind::group, kUsageIcon,
                                       [](const AppTheme& t) { return t.colorScheme.primary; }));
    scopeRow->addWidget(scopeName, 1);
    scopeRow->addWidget(new QMIconView(QMIconKind::expandMore, kUsageIcon,
                                       [](const AppTheme& t) { return QMTagColorsOf::secondaryText(t); }));
    auto* scope = new QMCard(scopeInner, px(Space::m));
    scope->setObjectName(QStringLiteral("app-usage-scope"));
    scope->setMinimumHeight(kUsageScopeHeight);
    scope->setOnTap([this] { openPicker(); });
    scope->setBorderColor(QColor());
    auto* window = consoleText(QString(), consoleSecondaryStyle(&TextTheme::bodySmall),
                               QStringLiteral("app-usage-window"));
    bindText(window, [c]() -> QString {
        return c->scopeStudentsLine() +
               QStringLiteral("Last ") + QString::number(c->windowDays()) +
                              QStringLiteral(" days, Lagos time. Staff accounts are left out.");
    });
    content->addLayout(layout::Column{studentsIn, scope, window}.spacing(Space::xs).build());

    auto* reloading = new QMProgressBar(std::nullopt, std::nullopt, kUsageBusyBar);
    reloading->setObjectName(QStringLiteral("app-usage-reloading"));
    bindVisible(reloading, [c] { return c->loading(); });
    content->addWidget(reloading);
    auto* reloadError = consoleText(QString(), consoleErrorStyle(), QStringLiteral("app-usage-reload-error"));
    bindText(reloadError, [c] { return c->error().value_or(QString()); });
    bindVisible(reloadError, [c] { return c->error().has_value(); });
    content->addWidget(reloadError);

    auto* kpis = new UsageKpis;
    autorun(kpis, std::function<void()>([c, kpis] {
                if (c->report()) kpis->setTiles(usageKpiTiles(*c->report(), c->windowDays()));
            }));
    content->addWidget(kpis);

    auto* tooSmall = new QWidget;
    auto* tooSmallRow = new QHBoxLayout(tooSmall);
    tooSmallRow->setContentsMargins(0, 0, 0, 0);
    tooSmallRow->setSpacing(px(Space::m));
    tooSmallRow->addWidget(new QMIconView(QMIconKind::visibilityOff, kUsageIcon,
                                          [](const AppTheme& t) { return QMTagColorsOf::secondaryText(t); }),
                           0, Qt::AlignTop);
    auto* tooSmallText = consoleText(QString(), consoleStyle(&TextTheme::bodyMedium),
                                     QStringLiteral("app-usage-too-small-text"));
    bindText(tooSmallText, [c] { return c->tooSmallLine(); });
    tooSmallRow->addWidget(tooSmallText, 1);
    auto* tooSmallCard = new QMCard(tooSmall, kUsageCardPadding);
    tooSmallCard->setObjectName(QStringLiteral("app-usage-too-small"));
    bindVisible(tooSmallCard, [c] { return c->tooSmall(); });
    content->addWidget(tooSmallCard);

    // The chart card: its title, the series chips, the bars and the legend.
    auto* chartTitle = consoleText(QString(), consoleStyle(&TextTheme::titleMedium),
                                   QStringLiteral("app-usage-chart-title"));
    bindText(chartTitle, [c] { return c->chartTitle(); });
    auto* chips = new QMChipSet(QMChipSet::Mode::single, QStringLiteral("app-usage-chip"));
    autorun(chips, std::function<void()>([c, chips] {
                std::vector<QMChipSet::Option> options{{kUsageAll, QStringLiteral("Did something")}};
                for (const auto& f : c->chartable())
                    options.push_back({f.key.value_or(QString()), AppUsageController::featureLabel(f)});
                chips->setOptions(std::move(options));
                const std::optional<QString> chosen = c->feature();
                if (!chosen)
                    chips->setCurrent(kUsageAll);
                else
                    chips->setCurrent(c->selected() ? *chosen : QString());
            }));
    chips->onChosen = [c](const QString& value) {
        if (value == kUsageAll)
            c->select(std::nullopt);
        else
            c->select(value);
    };
    auto* chart = new UsageBarChart;
    chart->setObjectName(QStringLiteral("app-usage-chart"));
    autorun(chart, std::function<void()>([c, chart] {
                const std::vector<UsageBar> bars = c->bars();
                std::vector<UsageChartBar> shown;
                const std::vector<int> labelled = UsageBarChart::labelIndices(int(bars.size()));
                for (int i = 0; i < int(bars.size()); ++i) {
                    const UsageBar& bar = bars[size_t(i)];
                    QString label;
                    if (std::find(labelled.begin(), labelled.end(), i) != labelled.end())
                        label = i == int(bars.size()) - 1 ? QStringLiteral("Today")
                                                          : AppUsageController::shortDay(bar.day);
                    shown.push_back({bar.students, label,
                                     AppUsageController::dayLabel(bar.day) + QLatin1Char('\n') +
                                         plural(bar.students, QStringLiteral("student"))});
                }
                chart->setBars(std::move(shown));
                chart->setVisible(!bars.empty());
            }));
    auto* chartArea = new QWidget;
    chartArea->setFixedHeight(UsageBarChart::height);
    layout::Column{chart}.spacing(Space::none).attachTo(chartArea);
    auto* yesterdayText =
        consoleText(QStringLiteral("Yesterday"), consoleSecondaryStyle(&TextTheme::bodySmall));
    yesterdayText->setWordWrap(false);
    auto* todayText = consoleText(QString(), consoleSecondaryStyle(&TextTheme::bodySmall),
                                  QStringLiteral("app-usage-legend-today"));
    todayText->setWordWrap(false);
    bindText(todayText, [c]() -> QString {
        const std::vector<UsageBar> bars = c->bars();
        return QStringLiteral("Today so far (") +
                              AppUsageController::count(bars.empty() ? 0 : bars.back().students) +
                              QStringLiteral(")");
    });
    auto* legend = new QMFlow(12);
    legend->add(usageSwatch([](const AppTheme& t) { return UsageBarChart::yesterdayColour(t.isDark()); },
                            yesterdayText));
    legend->add(usageSwatch(
        [](const AppTheme& t) { return UsageBarChart::todayColour(t.colorScheme.primary); }, todayText));
    auto* tapHint = consoleText(QStringLiteral("Tap a bar for its date and number."),
                                               consoleSecondaryStyle(&TextTheme::bodySmall));
    tapHint->setWordWrap(false);
    legend->add(tapHint);
    auto* chartColumn = new QWidget;
    layout::Column{chartTitle, chips, chartArea, legend}.spacing(Space::s).attachTo(chartColumn);
    auto* chartCard = new QMCard(chartColumn, kUsageCardPadding);
    chartCard->setObjectName(QStringLiteral("app-usage-chart-card"));
    bindVisible(chartCard, [c] { return !c->tooSmall(); });
    content->addWidget(chartCard);

    // The features.
    auto* tableTitle = consoleText(QString(), consoleStyle(&TextTheme::titleMedium));
    bindText(tableTitle, [c]() -> QString {
        return QStringLiteral("What they did, last ") + QString::number(c->windowDays()) +
                              QStringLiteral(" days");
    });
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(px(Space::xs), 0, px(Space::xs), 0);
    auto* headerStudents =
        consoleText(QStringLiteral("Students"), consoleSecondaryStyle(&TextTheme::bodySmall));
    headerStudents->setFixedWidth(kUsageStudentsWidth);
    headerStudents->setAlignment(Qt::AlignRight);
    auto* headerTimes = consoleText(QStringLiteral("Times"), consoleSecondaryStyle(&TextTheme::bodySmall));
    headerTimes->setFixedWidth(kUsageTimesWidth);
    headerTimes->setAlignment(Qt::AlignRight);
    headerRow->addWidget(consoleText(QStringLiteral("Feature"), consoleSecondaryStyle(&TextTheme::bodySmall)),
                                     1);
    headerRow->addWidget(headerStudents);
    headerRow->addWidget(headerTimes);
    auto* rule = consoleDivider();
    auto* rows = consoleCards<qm::api::AppUsageFeatureDto>(
        [c] { return c->features(); }, [](const auto& f) { return f.key.value_or(QString()); },
        [c](const qm::api::AppUsageFeatureDto& f) -> QWidget* { return new UsageFeatureRow(c, f); },
        Space::none);
    auto* tableColumn = new QWidget;
    layout::Column{tableTitle, header, rule, rows,
                   consoleText(QStringLiteral("Tap a feature to put it on the chart above."),
                                              consoleSecondaryStyle(&TextTheme::bodySmall))}
                       .spacing(Space::s)
                       .attachTo(tableColumn);
    auto* table = new QMCard(tableColumn, kUsageCardPadding);
    table->setObjectName(QStringLiteral("app-usage-features"));
    bindVisible(table, [c] { return !c->tooSmall(); });
    content->addWidget(table);

    // How the numbers are counted.
    auto* how = new QWidget;
    auto* howColumn = new QVBoxLayout(how);
    howColumn->setContentsMargins(0, 0, 0, 0);
    howColumn->setSpacing(px(Space::s));
    howColumn->addWidget(
        consoleText(QStringLiteral("How these are counted"), consoleStyle(&TextTheme::titleSmall)));
    const QStringList paragraphs{
        QStringLiteral("A student counts on a day if they did something that day: signed up, signed in with their password, "
                       "or used one of the features above. A phone refreshing its sign-in in the background does not count. "
                       "Staff are left out (Admin, Supervisor, Curator, SME, Provider and Tutor accounts), even where they "
                       "also study. So is anyone who only tutors; a student who also tutors counts."),
            QStringLiteral("Picking a class or school counts its students, coordinators included but not its tutors, and what "
                       "they did anywhere in the app from the day they joined it."),
                QStringLiteral("Erased accounts drop out of past numbers too."),
                    QStringLiteral("Numbers only: this screen never lists who did what."),
                        QStringLiteral("A class or school with fewer than 5 students shows the totals only, with no day-by-day or "
                       "per-feature detail and no figure for a single day, so no one in it can be picked out. A school's "
                       "numbers set against a big class's inside it can still hint at the rest; only Admins see this page."),
                            QStringLiteral("Who tutors is read as it is today: a student who later only tutors drops out of past numbers too."),
                                QStringLiteral("Not counted yet: opening the app and only looking, opening materials, looking at results, reading "
                       "notices."),
                            };
    for (const QString& paragraph : paragraphs)
        howColumn->addWidget(consoleText(paragraph, consoleSecondaryStyle(&TextTheme::bodySmall)));
    auto* howCard = new QMCard(how, kUsageCardPadding);
    howCard->setObjectName(QStringLiteral("app-usage-how"));
    content->addWidget(howCard);
    content->addStretch(1);
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

void AppUsageView::openPicker()
{
    const int height = int(std::max(window()->height(), 400) * kUsageSheetShare);
    _controller->launch(usageOpenPicker(_controller, height), QStringLiteral("choosing the usage scope"));
}

} // namespace qm

#include "app/features/admin_console/views/generation_views.h"

#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/console_parts.h"
#include "app/core/shared_ui/manage_fold_tab_strip.h"
#include "app/core/widgets/value_words.h"
#include "app/features/admin_console/console_formats.h"
#include "app/features/admin_console/controllers/generation_controllers.h"
#include "app/features/admin_console/widgets/trend_line_chart.h"
#include "platform/state/binding.h"
#include "platform/state/navigator.h"
#include "platform/state/router.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/cost_text.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_icon_button.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace qm {

namespace {

constexpr int kGenCardPadding = 14;
constexpr int kGenTileWidth = 150;
constexpr int kGenChipGap = 8;
constexpr int kGenWrapGap = 12;
constexpr QRgb kGenGood = 0xFF1E9E5A;
constexpr QRgb kGenWarning = 0xFFE0A100;
constexpr QRgb kGenDeny = 0xFFD64545;
constexpr qreal kGenChipAlpha = 0.15;
constexpr qreal kGenStatusAlpha = 0.12;
constexpr int kGenSpaceIdShown = 8;

enum class GenTone { plain, good, warning };

// A compact pill: plain (the theme's chip look), good (green) or warning (amber, which wins).
class GenPill : public QWidget
{
public:
    GenPill(GenTone tone, std::function<QColor(const AppTheme&)> colour = {}, qreal alpha = kGenChipAlpha)
        : _tone(tone), _colour(std::move(colour)), _alpha(alpha)
    {
        _row = new QHBoxLayout(this);
        _row->setContentsMargins(px(Space::s), px(Space::xxs), px(Space::s), px(Space::xxs));
        _row->setSpacing(0);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        watchTheme(this);
    }
    QColor colour(const AppTheme& t) const
    {
        if (_colour) return _colour(t);
        if (_tone == GenTone::warning) return QColor::fromRgba(kGenWarning);
        if (_tone == GenTone::good) return QColor::fromRgba(kGenGood);
        return t.colorScheme.onSurface;
    }
    // The words: a warning in the caution text colour (the bright amber stays the fill's hue, it
    // does not read as text on the pale fill).
    QColor textColour(const AppTheme& t) const
    {
        if (!_colour && _tone == GenTone::warning) return cautionTextColor(t.colorScheme.brightness);
        return colour(t);
    }
    StyleOf style() const
    {
        return [this](const AppTheme& t) {
            TextStyle s = t.textTheme.labelMedium;
            if (_tone != GenTone::plain || _colour) s = s.withWeight(600);
            return s.withColor(textColour(t));
        };
    }
    void add(QWidget* part) { _row->addWidget(part); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& t = activeTheme();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill;
        if (_tone == GenTone::plain && !_colour) {
            fill = t.colorScheme.surfaceContainerHigh;
        } else {
            fill = colour(t);
            fill.setAlphaF(_alpha);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }

private:
    GenTone _tone;
    std::function<QColor(const AppTheme&)> _colour;
    qreal _alpha;
    QHBoxLayout* _row;
};

QWidget* genChip(const QString& text, GenTone tone = GenTone::plain)
{
    auto* pill = new GenPill(tone);
    auto* label = new QMLabel(text, pill->style());
    label->setTextFormat(Qt::PlainText);
    pill->add(label);
    return pill;
}

QWidget* genEstimateChip(std::optional<qint64> cost)
{
    auto* pill = new GenPill(GenTone::good);
    auto* label = new QMLabel(QStringLiteral("Est. "), pill->style());
    pill->add(label);
    pill->add(new CostText(cost, pill->style()));
    return pill;
}

QWidget* genWrap(std::vector<QWidget*> parts, int across = kGenChipGap)
{
    auto* flow = new QMFlow(across);
    for (QWidget* part : parts)
        if (part) flow->add(part);
    return flow;
}

QWidget* genRequestCard(GenerationApprovalController* c, const PendingGeneration& r)
{
    auto* column = new QWidget;
    auto* title = consoleText(r.resourceTitle.value_or(QStringLiteral("Untitled material")),
                                                       consoleStyle(&TextTheme::titleMedium));
    std::vector<QWidget*> chips;
    if (r.requestedCount)
        chips.push_back(genChip(QString::number(*r.requestedCount) + QStringLiteral(" questions")));
    chips.push_back(genEstimateChip(r.estimatedCostMinor));
    if (r.pageCount) chips.push_back(genChip(QString::number(*r.pageCount) + QStringLiteral(" pages")));
    if (r.extractedTokensEst)
        chips.push_back(genChip(QStringLiteral("~") + QString::number(*r.extractedTokensEst) +
                                               QStringLiteral(" tokens")));
    if (r.sourceType) chips.push_back(genChip(words(sourceTypeWords(), *r.sourceType)));
    if (r.noveltyRound > 0)
        chips.push_back(genChip(QStringLiteral("novelty #") + QString::number(r.noveltyRound)));
    if (!r.parseable) chips.push_back(genChip(QStringLiteral("Not parseable"), GenTone::warning));
    auto* wrap = genWrap(chips);
    wrap->setObjectName(QStringLiteral("request-chips-") + r.sessionId);

    const PendingGeneration request = r;
    auto* deny = new QMButton(
        QStringLiteral("Deny"), [c, request] { c->deny(request); }, QMButtonVariant::text);
    deny->setIconKind(QMIconKind::close);
    deny->setObjectName(QStringLiteral("request-deny-") + r.sessionId);
    deny->setColor(QColor::fromRgba(kGenDeny));
    auto* approve = new QMButton(
        QStringLiteral("Approve"), [c, request] { c->approve(request); }, QMButtonVariant::primary);
    approve->setIconKind(QMIconKind::check);
    approve->setObjectName(QStringLiteral("request-approve-") + r.sessionId);
    const QString id = r.sessionId;
    autorun(approve, std::function<void()>([c, id, approve, deny] {
                const bool busy = c->acting().contains(id);
                approve->setEnabled(!busy);
                deny->setEnabled(!busy);
            }));
    auto* actions = new QWidget;
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->addStretch(1);
    actionRow->addWidget(deny);
    actionRow->addWidget(approve);
    layout::Column{title, wrap, actions}.spacing(Space::s).attachTo(column);
    auto* card = new QMCard(column, kGenCardPadding);
    card->setObjectName(QStringLiteral("request-") + r.sessionId);
    return card;
}

QWidget* genTile(const QString& key, const QString& label, QWidget* value)
{
    auto* column = new QWidget;
    column->setMinimumWidth(kGenTileWidth); // a long cost widens its tile rather than being cut
    layout::Column{consoleText(label, consoleStyle(&TextTheme::labelMedium)), value}
        .spacing(Space::xs)
        .attachTo(column);
    auto* card = new QMCard(column, kGenCardPadding);
    card->setObjectName(key);
    return card;
}

// Tiles of one wrap share the widest one's width, so a long cost gives an even grid rather than
// one wide tile among narrow ones.
std::vector<QWidget*> genEvenTiles(std::vector<QWidget*> tiles)
{
    int widest = 0;
    for (QWidget* tile : tiles)
        widest = std::max(widest, tile->sizeHint().width());
    for (QWidget* tile : tiles)
        tile->setMinimumWidth(widest);
    return tiles;
}

QWidget* genValueTile(const QString& key, const QString& label, const QString& value)
{
    return genTile(
        key, label,
        consoleText(value, consoleStyle(&TextTheme::headlineSmall), key + QStringLiteral("-value")));
}

QMLabel* genHeading(const QString& text) { return consoleText(text, consoleStyle(&TextTheme::titleMedium)); }

QWidget* genSpaceCard(const qm::api::MoatMetricSnapshot& s)
{
    const QString id = s.scopeSpaceId.value_or(QString());
    auto* column = new QWidget;
    auto* title = consoleText(QStringLiteral("Space ") + id.left(kGenSpaceIdShown) +
                                             QStringLiteral("\u2026"), consoleStyle(&TextTheme::titleSmall));
    auto stat = [](const QString& label, const QString& value) -> QWidget* {
        auto* holder = new QWidget;
        layout::Column{consoleText(label, consoleStyle(&TextTheme::labelSmall)),
                       consoleText(value, consoleStyle(&TextTheme::titleMedium))}
            .spacing(Space::xxs)
            .attachTo(holder);
        return holder;
    };
    auto* stats = genWrap(
        {stat(QStringLiteral("Reuse"), percentText(s.bankReuseRate)),
              stat(QStringLiteral("Vetting"), percentText(s.vettingCoverage)),
                   stat(QStringLiteral("Vetted"), QString::number(s.questionsVetted.value_or(0))),
                        stat(QStringLiteral("Active Qs"), QString::number(s.questionsActive.value_or(0))),
                             stat(QStringLiteral("Members"), QString::number(s.cohortMembers.value_or(0))),
                                  stat(QStringLiteral("Active users"),
                                                      QString::number(s.cohortActiveUsers.value_or(0)))},
                             kGenWrapGap);
    layout::Column{title, stats}.spacing(Space::s).attachTo(column);
    auto* card = new QMCard(column, kGenCardPadding);
    card->setObjectName(QStringLiteral("insights-space-") + id);
    return card;
}

std::function<void(const QString&)> genPusher(Navigator* navigator)
{
    return [nav = QPointer<Navigator>(navigator)](const QString& path) {
        if (nav) NavigationService(nav.data()).toNamed(path);
    };
}

QWidget* genSessionCard(const GenerationSessionRow& row)
{
    auto* column = new QWidget;
    auto* title = consoleLine(row.resourceTitle.value_or(QStringLiteral("(unknown material)")),
                                                         consoleStyle(&TextTheme::titleSmall));
    QWidget* cost =
        row.actualCostMinor
            ? static_cast<QWidget*>(new CostText(*row.actualCostMinor, consoleStyle(&TextTheme::titleSmall)))
            : static_cast<QWidget*>(
                  consoleText(QStringLiteral("unpriced"), consoleSecondaryStyle(&TextTheme::bodySmall)));
    cost->setObjectName(QStringLiteral("session-cost-") + row.sessionId);
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->addWidget(title, 1);
    headerRow->addWidget(cost);

    const QString status = row.status;
    auto statusColour = [status](const AppTheme& t) -> QColor {
        const QColor secondary = t.colorScheme.secondary;
        if (status == QLatin1String("SUCCEEDED")) return accentColor(t);
        if (status == QLatin1String("WARM_HIT"))
            return t.colorScheme.tertiary.isValid() ? t.colorScheme.tertiary : secondary;
        if (status == QLatin1String("FAILED") || status == QLatin1String("DENIED"))
            return t.colorScheme.error;
        return secondary;
    };
    auto* pill = new GenPill(GenTone::plain, statusColour, kGenStatusAlpha);
    pill->setObjectName(QStringLiteral("session-status-") + row.sessionId);
    auto* statusLabel =
        new QMLabel(GenerationSessionsController::statusLabel(status), [statusColour](const AppTheme& t) {
            return t.textTheme.labelSmall.withWeight(600).withColor(statusColour(t));
        });
    statusLabel->setObjectName(QStringLiteral("session-status-text-") + row.sessionId);
    pill->add(statusLabel);
    auto* second = new QWidget;
    auto* secondRow = new QHBoxLayout(second);
    secondRow->setContentsMargins(0, 0, 0, 0);
    secondRow->setSpacing(px(Space::s));
    secondRow->addWidget(pill);
    // The date takes the rest of the row, so it stays on one line beside the chip.
    if (row.createdAt)
        secondRow->addWidget(consoleText(GenerationSessionsController::createdText(*row.createdAt),
                                         consoleSecondaryStyle(&TextTheme::bodySmall)),
                             1);
    else
        secondRow->addStretch(1);

    auto* lines = new QVBoxLayout(column);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(px(Space::xs));
    lines->addWidget(header);
    lines->addWidget(second);
    const QString material = GenerationSessionsController::materialLine(row);
    if (!material.isEmpty())
        lines->addWidget(consoleText(material, consoleSecondaryStyle(&TextTheme::bodySmall),
                                     QStringLiteral("session-material-") + row.sessionId));
    lines->addWidget(consoleText(GenerationSessionsController::outcomeLine(row),
                                 consoleSecondaryStyle(&TextTheme::bodySmall),
                                 QStringLiteral("session-outcome-") + row.sessionId));
    if (row.failureReason) {
        auto* reason = consoleText(
            *row.failureReason,
            [](const AppTheme& t) { return t.textTheme.bodySmall.withColor(t.colorScheme.error); },
            QStringLiteral("session-failure-") + row.sessionId);
        reason->setMaximumHeight(reason->fontMetrics().lineSpacing() * 2 + 2);
        lines->addWidget(reason);
    }
    auto* card = new QMCard(column, kGenCardPadding);
    card->setObjectName(QStringLiteral("session-") + row.sessionId);
    return card;
}

struct GenMaterialRow
{
    int index = 0;
    qm::api::ResourceGenerationSummary material;
    bool operator==(const GenMaterialRow&) const = default;
};

QWidget* genMaterialCard(const GenMaterialRow& row)
{
    const auto& m = row.material;
    auto* column = new QWidget;
    auto* title = consoleText(m.resourceTitle.value_or(QStringLiteral("(untitled material)")),
                                                       consoleStyle(&TextTheme::titleMedium));
    auto* totals =
        consoleText(GenerationMaterialsController::totalsLine(m), consoleStyle(&TextTheme::bodySmall),
                    QStringLiteral("material-totals-") + QString::number(row.index));
    totals->setWordWrap(false);
    std::vector<QWidget*> parts{totals};
    if (m.costMinor) {
        auto* dot = consoleText(QStringLiteral("\u00B7"), consoleStyle(&TextTheme::bodySmall));
        dot->setWordWrap(false);
        parts.push_back(dot);
        auto* cost = new CostText(*m.costMinor, consoleStyle(&TextTheme::bodySmall));
        cost->setObjectName(QStringLiteral("material-cost-") + QString::number(row.index));
        parts.push_back(cost);
    }
    layout::Column{title, genWrap(parts, px(Space::xs))}.spacing(Space::xs).attachTo(column);
    auto* card = new QMCard(column, kGenCardPadding);
    card->setObjectName(QStringLiteral("material-") + QString::number(row.index));
    return card;
}

} // namespace

GenerationApprovalView::GenerationApprovalView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<GenerationApprovalController>(route))
{
    GenerationApprovalController* c = _controller.get();
    auto* page = new ScreenPage(QStringLiteral("approvals"), {.title = QStringLiteral("Generation approvals"), .refresh = [c] { c->load(); }, .fold = manageFoldOf(route, Routes::adminGenerationApprovals, QStringLiteral("approvals") + QStringLiteral("-fold-tabs"), this), .maxWidth = kScreenWideColumnWidth, .gap = Space::m});
    page->setEmpty(QMIconKind::checkCircle, QStringLiteral("No generation requests waiting for approval."));
    page->bindState([c] {
        switch (c->phase()) {
        case ApprovalPhase::loading:
            return ScreenState::loading();
        case ApprovalPhase::empty:
            return ScreenState::empty();
        case ApprovalPhase::failed:
            return ScreenState::failed(c->error().value_or(QStringLiteral("Couldn't load the queue.")));
        case ApprovalPhase::ready:
            break;
        }
        return ScreenState::content();
    });
    auto* rows = consoleCards<PendingGeneration>(
        [c] { return c->requests(); }, [](const PendingGeneration& p) { return p.sessionId; },
        [c](const PendingGeneration& p) -> QWidget* { return genRequestCard(c, p); }, Space::m);
    page->column()->addWidget(rows);
    page->column()->addStretch(1);
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

GenerationInsightsView::GenerationInsightsView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<GenerationInsightsController>(route))
{
    GenerationInsightsController* c = _controller.get();
    auto push = genPusher(route.navigator);
    auto* sessions = new QMIconButton(QMIconKind::article, QStringLiteral("Generation sessions"));
    sessions->setObjectName(QStringLiteral("insights-sessions"));
    QObject::connect(sessions, &QAbstractButton::clicked, sessions,
                     [push] { push(Routes::adminGenerationInsightsSessions); });
    auto* page = new ScreenPage(QStringLiteral("insights"), {.title = QStringLiteral("Generation insights"), .actions = {sessions}, .refresh = [c] { c->load(); }, .fold = manageFoldOf(route, Routes::adminGenerationInsights, QStringLiteral("insights") + QStringLiteral("-fold-tabs"), this), .maxWidth = kScreenWideColumnWidth, .gap = Space::m});
    page->bindState([c] {
        switch (c->phase()) {
        case InsightsPhase::loading:
            return ScreenState::loading();
        case InsightsPhase::failed:
            return ScreenState::failed(c->error().value_or(QStringLiteral("Couldn't load insights.")));
        case InsightsPhase::ready:
            break;
        }
        return ScreenState::content();
    });
    QVBoxLayout* content = page->column();

    // Generation activity.
    content->addWidget(genHeading(QStringLiteral("Generation activity")));
    auto* noRuns = new QMCard(
        consoleText(QStringLiteral("No generation runs recorded yet. Generate a bank from a material "
                                                         "to populate reuse, token and cost numbers here."),
                                   consoleStyle(&TextTheme::bodyMedium)),
                    kGenCardPadding);
    noRuns->setObjectName(QStringLiteral("insights-no-runs"));
    bindVisible(noRuns, [c] { return !c->insights() || c->insights()->totalSessions.value_or(0) == 0; });
    content->addWidget(noRuns);
    auto* activity = new QWidget;
    new QVBoxLayout(activity);
    activity->layout()->setContentsMargins(0, 0, 0, 0);
    autorun(
        activity, std::function<void()>([c, activity] {
            QLayout* holder = activity->layout();
            while (QLayoutItem* old = holder->takeAt(0)) {
                if (old->widget()) old->widget()->deleteLater();
                delete old;
            }
            const std::optional<qm::api::GenerationInsights> i = c->insights();
            if (!i || i->totalSessions.value_or(0) == 0) return;
            std::vector<QWidget*> tiles{
                genValueTile(
                    QStringLiteral("insights-kpi-reuse"),
                                   QStringLiteral("Bank reuse rate"), percentText(i->bankReuseRate)),
                    genValueTile(
                        QStringLiteral("insights-kpi-questions"),
                            QStringLiteral("Questions generated"),
                                           QString::number(i->totalQuestionsGenerated.value_or(0))),
                        genValueTile(
                            QStringLiteral("insights-kpi-warm"),
                                           QStringLiteral("Warm hits"),
                                                          QString::number(i->totalWarmHits.value_or(0))),
                            genValueTile(
                                QStringLiteral("insights-kpi-cold"),
                                    QStringLiteral("Cold builds"),
                                                   QString::number(i->totalColdSuccess.value_or(0) +
                                                                   i->totalColdFailed.value_or(0))),
                                genValueTile(
                                    QStringLiteral("insights-kpi-tokens"),
                                        QStringLiteral("Tokens"),
                                                       QString::number(i->totalInputTokens.value_or(0) +
                                                                       i->totalOutputTokens.value_or(0))),
                                    genTile(QStringLiteral("insights-kpi-cost"),
                                        QStringLiteral("Cost"),
                                                       new CostText(i->totalCostMinor,
                                                                    consoleStyle(&TextTheme::headlineSmall))),
                                };
            holder->addWidget(genWrap(genEvenTiles(std::move(tiles)), kGenWrapGap));
        }));
    content->addWidget(activity);

    // Corpus and quality, from the platform-wide snapshot.
    content->addWidget(genHeading(QStringLiteral("Corpus & quality")));
    auto* corpus = new QWidget;
    new QVBoxLayout(corpus);
    corpus->layout()->setContentsMargins(0, 0, 0, 0);
    autorun(corpus, std::function<void()>([c, corpus] {
                QLayout* holder = corpus->layout();
                while (QLayoutItem* old = holder->takeAt(0)) {
                    if (old->widget()) old->widget()->deleteLater();
                    delete old;
                }
                const auto g = c->global();
                holder->addWidget(genWrap(genEvenTiles({genValueTile(
                    QStringLiteral("insights-corpus-vetted"),
                                   QStringLiteral("Corpus (vetted)"),
                                                  QString::number(g ? g->questionsVetted.value_or(0) : 0)),
                    genValueTile(QStringLiteral("insights-corpus-active"),
                        QStringLiteral("Active questions"),
                                       QString::number(g ? g->questionsActive.value_or(0) : 0)),
                                 genValueTile(QStringLiteral("insights-corpus-coverage"),
                                                             QStringLiteral("Vetting coverage"),
                                                                            percentText(g ? g->vettingCoverage
                                                                                          : std::nullopt))}),
                                 kGenWrapGap));
            }));
    content->addWidget(corpus);

    // The reuse trend.
    content->addWidget(genHeading(QStringLiteral("Bank reuse rate over time")));
    auto* chart = new TrendLineChart;
    chart->setObjectName(QStringLiteral("insights-trend-chart"));
    bindProperty(chart, &TrendLineChart::setValues, [c] { return c->trendRates(); });
    auto* trendCard = new QMCard(chart, kGenCardPadding);
    trendCard->setObjectName(QStringLiteral("insights-trend"));
    bindVisible(trendCard, [c] { return c->hasTrend(); });
    content->addWidget(trendCard);
    auto* noTrend = new QMCard(
        consoleText(QStringLiteral("Not enough history yet for a trend — check back after a few days "
                                                          "of activity."),
                                   consoleStyle(&TextTheme::bodyMedium)),
                    kGenCardPadding);
    noTrend->setObjectName(QStringLiteral("insights-no-trend"));
    bindVisible(noTrend, [c] { return !c->hasTrend(); });
    content->addWidget(noTrend);

    // Per space.
    auto* spacesHeading = genHeading(QStringLiteral("Per-space breakdown"));
    bindVisible(spacesHeading, [c] { return !c->perSpace().empty(); });
    content->addWidget(spacesHeading);
    auto* spaces = consoleCards<qm::api::MoatMetricSnapshot>(
        [c] { return c->perSpace(); }, [](const auto& s) { return s.scopeSpaceId.value_or(QString()); },
        [](const qm::api::MoatMetricSnapshot& s) -> QWidget* { return genSpaceCard(s); });
    spaces->setObjectName(QStringLiteral("insights-spaces"));
    content->addWidget(spaces);

    auto* materials = new QMButton(
        QStringLiteral("Per-material breakdown"), [push] { push(Routes::adminGenerationInsightsMaterials); },
                       QMButtonVariant::primary);
    materials->setObjectName(QStringLiteral("insights-materials"));
    content->addWidget(materials, 0, Qt::AlignLeft);
    content->addStretch(1);
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

GenerationSessionsView::GenerationSessionsView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<GenerationSessionsController>(route))
{
    GenerationSessionsController* c = _controller.get();
    auto* page = new ScreenPage(QStringLiteral("sessions"), {.title = QStringLiteral("Generation sessions"), .refresh = [c] { c->load(); }, .maxWidth = kScreenWideColumnWidth, .gap = Space::m});
    page->setEmpty(QMIconKind::article, QStringLiteral("No generation sessions yet."));
    page->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (c->error()) return ScreenState::failed(c->error().value_or(QString()));
        if (c->sessionRows().empty()) return ScreenState::empty();
        return ScreenState::content();
    });
    auto* rows = consoleCards<GenerationSessionRow>(
        [c] { return c->sessionRows(); }, [](const GenerationSessionRow& r) { return r.sessionId; },
        [](const GenerationSessionRow& r) -> QWidget* { return genSessionCard(r); });
    page->column()->addWidget(rows);
    page->column()->addStretch(1);
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

GenerationMaterialsView::GenerationMaterialsView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<GenerationMaterialsController>(route))
{
    GenerationMaterialsController* c = _controller.get();
    auto* page =
        new ScreenPage(QStringLiteral("materials"), {.title = QStringLiteral("Generation by material"), .refresh = [c] { c->load(); }, .maxWidth = kScreenWideColumnWidth, .gap = Space::m});
    page->setEmpty(
        QMIconKind::insights,
        QStringLiteral("No generation activity yet. Generate a bank from a material to see it here."));
    page->bindState([c] {
        switch (c->phase()) {
        case MaterialsPhase::loading:
            return ScreenState::loading();
        case MaterialsPhase::failed:
            return ScreenState::failed(c->error().value_or(QStringLiteral("Couldn't load materials.")));
        case MaterialsPhase::ready:
            break;
        }
        return c->materials().empty() ? ScreenState::empty() : ScreenState::content();
    });
    auto* rows = consoleCards<GenMaterialRow>(
        [c] {
            std::vector<GenMaterialRow> shown;
            int index = 0;
            for (const auto& m : c->materials())
                shown.push_back({index++, m});
            return shown;
        },
        [](const GenMaterialRow& r) { return QString::number(r.index); },
        [](const GenMaterialRow& r) -> QWidget* { return genMaterialCard(r); });
    page->column()->addWidget(rows);
    page->column()->addStretch(1);
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm

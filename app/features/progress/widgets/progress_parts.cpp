#include "app/features/progress/widgets/progress_parts.h"

#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/page_cards.h"
#include "app/core/widgets/value_words.h"
#include "app/features/progress/controllers/coverage_controllers.h"
#include "format/qm_format.h"
#include "widgets/qm_progress_bar.h"

#include <cmath>

namespace qm {

QString percentText(const std::optional<double>& percent)
{
    if (!percent) return {};
    return QString::number(std::llround(*percent)) + QLatin1Char('%');
}

QWidget* nodeCard(const qm::api::NodeMasteryDto& node, qint64 minimum, std::function<void()> onOpen,
                  bool showKind)
{
    const auto mastery = AnalyticsController::masteryText(node, minimum);
    auto* title =
        pageText(node.nodeTitle.value_or(QString()), pageTitleStyle(), QStringLiteral("node-title"));
    auto* figure = pageText(mastery ? *mastery + QStringLiteral(" mastery")
                                    : QStringLiteral("Not enough answers yet"),
                                                     mastery ? pageTitleStyle() : pageHintStyle(),
                                                     QStringLiteral("node-mastery"));
    figure->setWordWrap(false);
    QWidget* bar = nullptr;
    if (mastery) bar = new QMProgressBar(*node.masteryPct / 100.0, std::nullopt, 6);
    const QString correct = formatNumber(node.questionsCorrect.value_or(0));
    const QString attempted = formatNumber(node.questionsAttempted.value_or(0));
    QString answered = correct + QStringLiteral(" of ") + attempted + QStringLiteral(" correct");
    if (showKind) answered = words(outlineLevelWords(), node.nodeType) + QStringLiteral(" · ") + answered;
    QWidget* coverage = nullptr;
    if (node.coveragePct) {
        const QString practised = formatNumber(node.childrenPracticed.value_or(0));
        const QString children = formatNumber(node.childrenTotal.value_or(0));
        const QString share = practised + QStringLiteral(" of ") + children + QStringLiteral(" practised");
        const QString covered = percentText(node.coveragePct) + QStringLiteral(" covered · ") + share;
        coverage = pageText(covered, pageHintStyle(), QStringLiteral("node-coverage"));
    }
    auto* answeredLine = pageText(answered, pageHintStyle(), QStringLiteral("node-answered"));
    const QString key = QStringLiteral("node-") + node.nodeId.value_or(QString());
    return pageCard({pageRow({title, figure}), bar, answeredLine, coverage}, key, std::move(onOpen));
}

} // namespace qm

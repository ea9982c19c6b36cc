#include "app/features/progress/widgets/progress_parts.h"

#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/page_cards.h"
#include "app/core/widgets/value_words.h"
#include "app/features/progress/controllers/coverage_controllers.h"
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
    QString answered = QString::number(node.questionsCorrect.value_or(0)) +
                       QStringLiteral(" of ") + QString::number(node.questionsAttempted.value_or(0)) +
                                      QStringLiteral(" correct");
    if (showKind) answered = words(outlineLevelWords(), node.nodeType) + QStringLiteral(" · ") + answered;
    QWidget* coverage = nullptr;
    if (node.coveragePct)
        coverage =
            pageText(percentText(node.coveragePct) +
                     QStringLiteral(" covered · ") + QString::number(node.childrenPracticed.value_or(0)) +
                                    QStringLiteral(" of ") + QString::number(node.childrenTotal.value_or(0)) +
                                                   QStringLiteral(" practised"), pageHintStyle(),
                                                                  QStringLiteral("node-coverage"));
    return pageCard({pageRow({title, figure}), bar, pageText(answered, pageHintStyle()), coverage},
                    QStringLiteral("node-") + node.nodeId.value_or(QString()), std::move(onOpen));
}

} // namespace qm

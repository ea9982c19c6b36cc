#include "app/features/question_bank/question_labels.h"

#include "app/core/attempts/player_types.h"
#include "app/core/markdown/markdown_v1_view.h"

#include "theme/app_theme.h"

#include <QColor>
#include <QRegularExpression>

namespace qm {

namespace {

constexpr int kFailureShown = 90;

} // namespace

QColor questionAmber(const AppTheme& theme)
{
    return QColor::fromRgba(theme.isDark() ? 0xFFF2B24C : 0xFFA35F00);
}

QColor questionGreen(const AppTheme& theme)
{
    return QColor::fromRgba(theme.isDark() ? 0xFF6FD08C : 0xFF1E7F3A);
}

QString QuestionLabels::failureLine(const ParseFailure& failure)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    QString block = failure.block;
    block.replace(spaces, QStringLiteral(" "));
    block = block.trimmed();
    if (block.size() > kFailureShown) block = block.left(kFailureShown) + QStringLiteral("…");
    return QStringLiteral("• ") + block + QStringLiteral("  (") + failure.reason + QLatin1Char(')');
}

QString QuestionLabels::similarHeading(qsizetype count)
{
    if (count == 1) return QStringLiteral("This looks like one already here");
    return QStringLiteral("This looks like ") + QString::number(count) + QStringLiteral(" already here");
}

QString QuestionLabels::passageEntry(const qm::api::StimulusSummaryDto& passage)
{
    if (passage.title && !passage.title->trimmed().isEmpty()) return *passage.title;
    if (passage.snippet) return *passage.snippet;
    return QStringLiteral("Passage");
}

QString QuestionLabels::positionLine(std::optional<qint64> position)
{
    return QStringLiteral("Question ") + QString::number(position.value_or(0) + 1) +
                          QStringLiteral(" of this passage");
}

QString QuestionLabels::plainLine(const std::optional<QString>& markdown, int limit)
{
    QString text = MarkdownV1View::stripToPlainText(markdown.value_or(QString())).simplified();
    if (text.size() > limit) text = text.left(limit).trimmed() + QStringLiteral("…");
    return text;
}

QString QuestionLabels::letter(int index) { return optionLetter(std::nullopt, index); }

} // namespace qm

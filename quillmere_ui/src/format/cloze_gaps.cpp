#include "format/cloze_gaps.h"

#include <QRegularExpression>

namespace qm {

const char* const ClozeGaps::gapPattern =
    "(?:\\*\\*)?\\(\\s*(?:\\d{1,3}|\u2014|-)\\s*\\)(?:\\*\\*)?\\s*(?:\\\\?_){3,}";

int ClozeGaps::count(const std::optional<QString>& passage)
{
    if (!passage || passage->isEmpty()) return 0;
    static const QRegularExpression gap(QString::fromUtf8(gapPattern));
    int n = 0;
    auto it = gap.globalMatch(*passage);
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}

QString ClozeGaps::gapLine(int gap, const QString& passage)
{
    const int total = count(passage);
    QString line = QStringLiteral("this question is gap (") + QString::number(gap) + QLatin1Char(')');
    if (total >= gap) line += QStringLiteral(" of ") + QString::number(total);
    return line;
}

std::optional<QString> ClozeGaps::passageDetail(std::optional<int> gap, const QString& passage)
{
    if (!gap) return std::nullopt;
    return gapLine(*gap, passage);
}

QString ClozeGaps::questionRange(int first, int last)
{
    if (first == last) return QStringLiteral("Question ") + QString::number(first);
    return QStringLiteral("Questions ") + QString::number(first) + QChar(0x2013) + QString::number(last);
}

bool passageEverywhereEnabled(const FeatureSwitches* switches)
{
    return switches && switches->isEnabled(QStringLiteral("passage_everywhere"));
}

} // namespace qm

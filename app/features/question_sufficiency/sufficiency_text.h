#pragma once
// The texts both question-sufficiency screens share: numbers ("1,234"), plurals, how old the
// figures are, a course's one-line label, what is still needed, the readiness label and the
// tone of a course's weakest measure, and the tone's text colour.
//
//   qm::SufficiencyText::workedOut(page.computedAt, clock.now());   // "worked out 5 minutes ago"
//   qm::SufficiencyText::courseLabel(course.code, course.title);     // "MTH 101 · Algebra"
//
// Absent numbers count as 0 and an absent `ready` as false.
#include "quillmere_api_client/src/instant.h"
#include "theme/app_colors.h"
#include "widgets/qm_tones.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <optional>

namespace qm {

class SufficiencyText
{
public:
    // 1234567 gives "1,234,567".
    static QString count(qint64 n);
    // "1 course", "0 courses", "1,204 points".
    static QString plural(qint64 n, const QString& word);
    // "worked out just now", "worked out 5 minutes ago", "worked out 3 hours ago",
    // "worked out on 7 Mar"; none: "not worked out yet: the first count runs within the hour".
    static QString workedOut(const std::optional<qm::api::Instant>& at, const QDateTime& now);
    // The code and, when it differs and is not empty, " · " and the title; the title alone
    // without a code.
    static QString courseLabel(const std::optional<QString>& code, const std::optional<QString>& title);
    // "3 easy, 12 hard"; nothing positive gives "".
    static QString stillNeeded(qint64 easy, qint64 medium, qint64 hard);
    // "Ready", "Short on questions", "Short on difficulty mix", "Short on vetting", "Short".
    static QString readiness(std::optional<bool> ready, const std::optional<QString>& weakest);
    static QMScoreTone weakestTone(qint64 quantityPct, qint64 difficultyPct, qint64 vettedPct,
                                   std::optional<bool> ready, const std::optional<QString>& weakest);
    // The fill towards a target: pct × 100 / target, held in 0..100; a target of 0 or less is full.
    static int towards(qint64 pct, qint64 target);
    // The text colour of a tone in a theme's brightness.
    static QColor toneText(QMScoreTone tone, Brightness brightness);
    // Below 60 poor, below 90 fair, else good.
    static QMScoreTone toneOf(qint64 score);
};

} // namespace qm

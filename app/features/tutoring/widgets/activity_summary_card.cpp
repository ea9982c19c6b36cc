#include "app/features/tutoring/widgets/activity_summary_card.h"

#include "app/core/common/time_labels.h"
#include "app/core/screen/layout.h"
#include "app/core/shared_ui/library_row_parts.h"
#include "format/word_table.h"
#include "widgets/qm_card.h"

#include <QGridLayout>
#include <QHash>
#include <QVBoxLayout>

namespace qm {

QString responseTimeLabel(std::optional<qint64> seconds)
{
    if (!seconds) return QStringLiteral("No answers yet");
    if (*seconds < 60) return QString::number(*seconds) + QStringLiteral(" s");
    const qint64 minutes = *seconds / 60;
    if (minutes < 60) return QString::number(minutes) + QStringLiteral(" min");
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    if (rest == 0) return QString::number(hours) + QStringLiteral(" h");
    return QString::number(hours) + QStringLiteral(" h ") + QString::number(rest) + QStringLiteral(" min");
}

QString activityKindLabel(const std::optional<QString>& kind)
{
    static const WordTable labels{{
        {QStringLiteral("QUESTION_AUTHORED"), QStringLiteral("Questions written")},
         {QStringLiteral("QUESTION_VETTED"), QStringLiteral("Questions vetted")},
          {QStringLiteral("FIX_PROPOSED"), QStringLiteral("Fixes proposed")},
           {QStringLiteral("FIX_APPROVED"), QStringLiteral("Fixes approved")},
            {QStringLiteral("FIX_REJECTED"), QStringLiteral("Fixes rejected")},
             {QStringLiteral("QUESTION_OFFERED"), QStringLiteral("Questions offered to the Library")},
              {QStringLiteral("QUESTION_PROMOTED"), QStringLiteral("Questions taken into the Library")},
               {QStringLiteral("TUTOR_REPLY"), QStringLiteral("@tutor answered")},
                {QStringLiteral("TEST_SET"), QStringLiteral("Class tests set")},
                 {QStringLiteral("EXAM_SET"), QStringLiteral("Exams set")},
                  {QStringLiteral("OUTLINE_SUBMITTED"), QStringLiteral("Outlines submitted")},
                   {QStringLiteral("TIMETABLE_PUBLISHED"), QStringLiteral("Timetable events")},
                    {QStringLiteral("CLASS_LED_DAY"), QStringLiteral("Days leading a class")},
                     {QStringLiteral("QUESTION_REMOVED"), QStringLiteral("Questions removed or rejected")},
                     {QStringLiteral("QUESTION_ANSWERED"), QStringLiteral("@tutor answered")},
                      {QStringLiteral("MENTORING_CALL"), QStringLiteral("Mentoring calls")},
                    }};
    if (!kind) return QStringLiteral("Other");
    return labels(*kind); // a kind not listed here in plain words, never its key
}

QString activityWeightNote(const qm::api::TutorActivityCountDto& count)
{
    const qint64 number = count.count.value_or(0);
    const qint64 weight = count.weightSum.value_or(0);
    if (weight == number) return QString();
    return QStringLiteral("(") + QString::number(weight) + QStringLiteral(" counted)");
}

QString activityMissesLabel(std::optional<qint64> misses)
{
    const qint64 number = misses.value_or(0);
    return QString::number(number) + QStringLiteral(" @tutor ") + (number == 1
                                                                   ? QStringLiteral("question")
                                                                   : QStringLiteral("questions")) +
                                                                   QStringLiteral(" waited over a day");
}

QWidget* makeActivitySummaryCard(const qm::api::TutorActivitySummaryDto& summary)
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::s));
    // Each day as year, month and day joined by hyphens; an absent day is empty text.
    const auto dayOf = [](const std::optional<qm::api::Date>& d) {
        return d ? TimeLabels::pattern(QDate(d->year, d->month, d->day), QStringLiteral("yyyy-MM-dd")) : QString();
    };
    auto* period = libText(dayOf(summary.from) + QStringLiteral(" to ") + dayOf(summary.to), libSmallSecondary());
    period->setObjectName(QStringLiteral("activity-period"));
    column->addWidget(period);
    const auto counts = summary.counts.value_or(std::vector<qm::api::TutorActivityCountDto>{});
    if (counts.empty()) {
        auto* none = libText(QStringLiteral("Nothing recorded yet."), libBody());
        none->setObjectName(QStringLiteral("activity-none"));
        column->addWidget(none);
    } else {
        auto* grid = new QGridLayout;
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(px(Space::s));
        grid->setVerticalSpacing(px(Space::xs));
        int row = 0;
        for (const auto& count : counts) {
            auto* kind = libText(activityKindLabel(count.kind), libBody());
            kind->setObjectName(QStringLiteral("activity-kind-%1").arg(row));
            auto* number = libText(QString::number(count.count.value_or(0)), libBody());
            number->setObjectName(QStringLiteral("activity-count-%1").arg(row));
            number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(kind, row, 0);
            grid->addWidget(number, row, 1);
            const QString note = activityWeightNote(count);
            if (!note.isEmpty()) {
                auto* weight = libText(note, libSmallSecondary());
                weight->setObjectName(QStringLiteral("activity-weight-%1").arg(row));
                // What "counted" means, for whoever wonders at two figures on one line.
                weight->setToolTip(QStringLiteral("How many of these count towards the activity figures, "
                                                  "each weighted by what it involved"));
                grid->addWidget(weight, row, 2);
            }
            ++row;
        }
        grid->setColumnStretch(0, 1);
        column->addLayout(grid);
    }
    column->addWidget(layout::divider());
    auto* response = libText(QStringLiteral("Typical answer to @tutor: ") + responseTimeLabel(summary.medianResponseSeconds), libBody());
    response->setObjectName(QStringLiteral("activity-response"));
    column->addWidget(response);
    auto* misses = libText(activityMissesLabel(summary.misses), libSmallSecondary());
    misses->setObjectName(QStringLiteral("activity-misses"));
    column->addWidget(misses);
    auto* card = new QMCard(inner, 14);
    card->setObjectName(QStringLiteral("activity-summary"));
    return card;
}

} // namespace qm

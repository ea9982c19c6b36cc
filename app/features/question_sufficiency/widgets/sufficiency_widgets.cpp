#include "app/features/question_sufficiency/widgets/sufficiency_widgets.h"

#include "app/core/screen/layout.h"
#include "app/features/question_sufficiency/sufficiency_text.h"
#include "theme/theme_host.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_label.h"
#include "widgets/qm_score_ring.h"

#include <QHBoxLayout>

namespace qm {

SufficiencyBars::SufficiencyBars(qint64 quantityPct, qint64 difficultyPct, qint64 vettedPct,
                                 qint64 vettedTarget, QWidget* parent)
    : QWidget(parent),
      _quantity(new QMMeter(QStringLiteral("Quantity"), int(quantityPct))),
                _difficulty(new QMMeter(QStringLiteral("Difficulty"), int(difficultyPct))),
                            _vetted(new QMMeter(
                                QStringLiteral("Vetted"), int(vettedPct),
                                               SufficiencyText::towards(vettedPct, vettedTarget) / 100.0))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(Space::s));
    row->addWidget(_quantity, 1);
    row->addWidget(_difficulty, 1);
    row->addWidget(_vetted, 1);
}

SufficiencyPill::SufficiencyPill(const QString& label, QMScoreTone tone, QWidget* parent)
    : QMPill(label, parent), _tone(tone)
{}

QMPill::Look SufficiencyPill::look() const
{
    const AppTheme& t = activeTheme();
    const Brightness b = t.colorScheme.brightness;
    Look l;
    l.font = scaledFont(t.textTheme.labelSmall);
    l.text = SufficiencyText::toneText(_tone, b);
    l.fill = QMScoreToneColors::background(_tone, b);
    l.padH = 8;
    l.padV = 2;
    return l;
}

SufficiencyScoreLegend::SufficiencyScoreLegend(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sufficiency-score-legend"));
    auto* flow = new QMFlow(px(Space::xs));
    auto* what = new QMLabel(QStringLiteral("Score out of 100 for question coverage:"),
                             [](const AppTheme& t) {
                                 return t.textTheme.bodySmall.withColor(QMTagColorsOf::secondaryText(t));
                             });
    what->setTextFormat(Qt::PlainText);
    flow->add(what);
    // The bands of QMScoreToneColors::of, best first.
    flow->add(new SufficiencyPill(QStringLiteral("90 and up"), QMScoreTone::good));
    flow->add(new SufficiencyPill(QStringLiteral("60 to 89"), QMScoreTone::fair));
    flow->add(new SufficiencyPill(QStringLiteral("Below 60"), QMScoreTone::poor));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(flow, 1);
}

} // namespace qm

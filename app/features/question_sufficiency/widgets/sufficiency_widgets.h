#pragma once
// The pieces both question-sufficiency screens place: the three bars of a course or node
// (quantity, difficulty mix, vetted towards its target) and the readiness pill in its tone.
//
//   column->addWidget(new qm::SufficiencyBars(course.quantityPct, course.difficultyPct, course.vettedPct, 80));
//   row->addWidget(new qm::SufficiencyPill(u"Short on vetting"_s, qm::QMScoreTone::fair));
//   page->addHeader(new qm::SufficiencyScoreLegend);   // what the score rings' figures and colours mean
#include "widgets/qm_status_chip.h"
#include "widgets/qm_tones.h"

#include <QWidget>

namespace qm {

class QMMeter;

class SufficiencyBars : public QWidget
{
    Q_OBJECT
public:
    SufficiencyBars(qint64 quantityPct, qint64 difficultyPct, qint64 vettedPct, qint64 vettedTarget,
                    QWidget* parent = nullptr);
    QMMeter* quantity() const { return _quantity; }
    QMMeter* difficulty() const { return _difficulty; }
    QMMeter* vetted() const { return _vetted; }

private:
    QMMeter* _quantity;
    QMMeter* _difficulty;
    QMMeter* _vetted;
};

class SufficiencyPill : public QMPill
{
    Q_OBJECT
public:
    SufficiencyPill(const QString& label, QMScoreTone tone, QWidget* parent = nullptr);
    QMScoreTone tone() const { return _tone; }

protected:
    Look look() const override;

private:
    QMScoreTone _tone;
};

// The score rings' legend: the figure is the course's score out of 100 for how well its questions
// cover its outline, and the ring takes one of three tones ("90 and up", "60 to 89", "Below 60"),
// each shown on the ring's own colours. Key "sufficiency-score-legend".
class SufficiencyScoreLegend : public QWidget
{
    Q_OBJECT
public:
    explicit SufficiencyScoreLegend(QWidget* parent = nullptr);
};

} // namespace qm

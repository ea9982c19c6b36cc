#pragma once
// The pieces both question-sufficiency screens place: the three bars of a course or node
// (quantity, difficulty mix, vetted towards its target) and the readiness pill in its tone.
//
//   column->addWidget(new qm::SufficiencyBars(course.quantityPct, course.difficultyPct, course.vettedPct, 80));
//   row->addWidget(new qm::SufficiencyPill(u"Short on vetting"_s, qm::QMScoreTone::fair));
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

} // namespace qm

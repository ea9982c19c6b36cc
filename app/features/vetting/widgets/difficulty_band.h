#pragma once
// The small pieces that show a difficulty band everywhere in the vetting queue, so each band has
// one name, one tint and one text colour per theme: the band name, the share right as a percent,
// the band pill, the compact icon-and-label badge of a vetting card (VettingChip) with its
// difficulty form, and the lines that report a difficulty decision and a conflict.
//
//   qm::difficultyBandName(u"HARD"_s);          // "Hard"; any other value unchanged
//   qm::percentRight(9, 40);                    // "23%"
//   auto* pill = new qm::DifficultyBandPill(u"MEDIUM"_s);
#include "app/core/shared_ui/difficulty_words.h"
#include "theme/color_scheme.h"
#include "widgets/qm_icon.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

namespace qm {

class QMLabel;

// The band's name on its tint, fully rounded.
class DifficultyBandPill : public QWidget
{
    Q_OBJECT
public:
    explicit DifficultyBandPill(const QString& band, QWidget* parent = nullptr);
    QString band() const { return _band; }
    QString text() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString _band;
};

// The outcome of a difficulty decision made here, in green ("difficulty-outcome"), or a
// conflict with another reviewer's decision, in amber ("difficulty-conflict").
class DifficultyResultLine : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { outcome, conflict };
    DifficultyResultLine(Kind kind, const QString& text, QWidget* parent = nullptr);
    QString text() const;

private:
    QMLabel* _text;
};
inline DifficultyResultLine* difficultyOutcomeLine(const QString& text)
{
    return new DifficultyResultLine(DifficultyResultLine::Kind::outcome, text);
}
inline DifficultyResultLine* difficultyConflictLine(const QString& text)
{
    return new DifficultyResultLine(DifficultyResultLine::Kind::conflict, text);
}

// A compact badge of a vetting card: a 16 px icon and a small label, in `color` when given,
// else amber when `warn`, else the theme's small-text colour.
class VettingChip : public QWidget
{
    Q_OBJECT
public:
    VettingChip(QMIconKind icon, const QString& label, bool warn = false,
                std::optional<std::pair<QColor, QColor>> color = std::nullopt, QWidget* parent = nullptr);
    QString text() const;

private:
    QMLabel* _label;
};

// The question's difficulty among a card's badges: the band's name with a signal icon, green,
// amber or red for the three bands (the same green and amber in both themes).
VettingChip* difficultyChip(const QString& band);

} // namespace qm

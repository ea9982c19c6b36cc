#pragma once
// QuestionNavStrip: the strip of numbered question badges of the test player, horizontal (44
// high, under the question on a narrow window) or vertical (56 wide, at the left of a wide
// one). Badge i shows i + 1 in the look of its status (flagged amber, answered green, plain
// otherwise), the current one with a blue ring; a click, Enter or Space goes to it. The strip
// scrolls under the user's hand only; it never follows the current badge by itself.
//
//   auto* strip = new qm::QuestionNavStrip(Qt::Vertical, [c](int i) { c->goTo(i); });
//   qm::autorun(strip, [c, strip] {
//       strip->show(int(c->questions().size()), c->currentIndex(), [c](int i) { return c->statusAt(i); });
//   });
//
// Keys: the strip "question-nav-strip", badge i "question-badge-<i + 1>".
#include "app/core/attempts/player_types.h"

#include <QAbstractButton>
#include <QScrollArea>

#include <functional>
#include <vector>

class QBoxLayout;

namespace qm {

class QuestionBadge : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int diameter = 40;
    static constexpr double flaggedFill = 0.20;
    static constexpr double answeredFill = 0.18;
    static constexpr qreal currentRing = 2.5;
    static constexpr qreal plainRing = 1.0;
    static constexpr int currentWeight = 700;
    static constexpr int plainWeight = 500;

    QuestionBadge(int number, QWidget* parent = nullptr);

    void setState(QuestionStatus status, bool current);
    int number() const { return _number; }
    QuestionStatus status() const { return _status; }
    bool current() const { return _current; }

    // "Question 3, answered".
    static QString spokenLabel(int number, QuestionStatus status);
    static QString spokenState(QuestionStatus status);

    QSize sizeHint() const override { return {diameter, diameter}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    int _number;
    QuestionStatus _status = QuestionStatus::unattempted;
    bool _current = false;
    bool _keyboardFocus = false;
};

class QuestionNavStrip : public QScrollArea
{
    Q_OBJECT
public:
    static constexpr int horizontalHeight = 44;
    static constexpr int verticalWidth = 56;
    static constexpr int badgeGap = 4;
    static inline const QString key = QStringLiteral("question-nav-strip");

    QuestionNavStrip(Qt::Orientation axis, std::function<void(int index)> goTo, QWidget* parent = nullptr);

    // Shows `count` badges; badge i has statusAt(i) and is current when i == current.
    void show(int count, int current, const std::function<QuestionStatus(int)>& statusAt);
    using QScrollArea::show;

    Qt::Orientation axis() const { return _axis; }
    int count() const { return int(_badges.size()); }
    QuestionBadge* badge(int index) const;

    static QString badgeKey(int index)
    {
        return QStringLiteral("question-badge-") + QString::number(index + 1);
    }

protected:
    // The horizontal strip scrolls along its axis under a plain (vertical) wheel too, so later
    // badges are in reach without a horizontal wheel or a bar.
    void wheelEvent(QWheelEvent* event) override;

private:
    Qt::Orientation _axis;
    std::function<void(int)> _goTo;
    QWidget* _content;
    QBoxLayout* _row;
    std::vector<QuestionBadge*> _badges;
};

} // namespace qm

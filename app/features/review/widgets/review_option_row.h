#pragma once
// The option row of the review screen, with its note and the dashed outline of a chosen row.
//
//   auto* row = new qm::ReviewOptionRow(option, [c, id] { c->tapOption(id); });
//   row->setState({.mark = ReviewOptionMark::wrong, .shaking = true, .shakeCount = 3});
//
// A rounded row (radius 14, at least 72 high) with a 48-wide letter circle, the option text in
// projector type (28, semi-bold when right) and a note by mark: "Not this one" (wrong), "Right
// answer" (right), "<label> chose this" (chosen; "They" without a label). The note sits right of
// the text from an inner width of 560, else under it. A wrong, right or plain row has a solid
// 2-wide border; a chosen one a dashed outline in the chosen accent. A new shake count plays a
// 450 ms sideways shake; fill changes fade over 200 ms. It is a button for assistive technology:
// "Option <letter>" and, with a note, ", " and the note.
#include "quillmere_api_client/model/review_option_dto.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPainter;
class QVariantAnimation;

namespace qm {

class ProjectorType;
class QMIconView;

// How an option row is marked, in this order.
enum class ReviewOptionMark { plain, wrong, right, chosen };

// Draws the outline of a chosen row: the rounded rectangle of `radius` inset by half the stroke,
// stroked `stroke` wide in `color` as dashes 10 long with gaps of 6 along each contour from its
// start (the last dash is cut at the contour's end).
class DashedOutlinePainter
{
public:
    static constexpr qreal dashLength = 10;
    static constexpr qreal gapLength = 6;

    QColor color;
    qreal radius = 14;
    qreal stroke = 2.5;

    void paint(QPainter& painter, const QRectF& bounds) const;
    // Whether a painter with these values draws differently from `old`.
    bool shouldRepaint(const DashedOutlinePainter& old) const
    {
        return old.color != color || old.radius != radius;
    }
};

// The note beside an option: an optional glyph (28) and the text in 20-point bold, both in one
// colour; the text wraps.
class ReviewOptionNote : public QWidget
{
    Q_OBJECT
public:
    explicit ReviewOptionNote(QWidget* parent = nullptr);
    void show(const QString& text, const QColor& color, bool cross, bool check);
    QString text() const;

private:
    QMIconView* _glyph;
    QLabel* _label;
};

class ReviewOptionRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int minHeight = 72;
    static constexpr int circleSize = 48;
    static constexpr int noteBesideFrom = 560; // inner width from which the note sits beside
    static constexpr int noteMaxWidth = 280;
    static constexpr int shakeMs = 450;
    static constexpr qreal shakeAmplitude = 10;
    static constexpr int fillFadeMs = 200;
    static constexpr qreal radius = 14;

    struct State
    {
        ReviewOptionMark mark = ReviewOptionMark::plain;
        std::optional<QString> chooserLabel{};
        bool shaking = false;
        int shakeCount = 0;
    };

    ReviewOptionRow(qm::api::ReviewOptionDto option, std::function<void()> onTap, QWidget* parent = nullptr);

    void setState(State state);
    const State& state() const { return _state; }
    // The note's text for a mark ("" for plain).
    static QString noteText(ReviewOptionMark mark, const std::optional<QString>& chooserLabel);
    // "Option " + letter, then ", " + note when there is one.
    QString spokenLabel() const;
    // Whether the row reacts to a tap, and the tap itself (the accessible press too).
    bool tappable() const { return bool(_onTap); }
    void tap();
    // Whether the note stands beside the text at the row's present width.
    bool noteBeside() const;
    // The sideways offset of the shake at t in [0, 1].
    static qreal shakeOffset(qreal t);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    struct Colors
    {
        QColor fill, border, circle, letter;
    };
    Colors colorsFor(ReviewOptionMark mark) const;
    void applyState(bool animate);
    void placeChildren();
    int contentHeight(int innerWidth) const;

    qm::api::ReviewOptionDto _option;
    std::function<void()> _onTap;
    State _state;
    ProjectorType* _text;
    ReviewOptionNote* _note;
    QVariantAnimation* _shake;
    QVariantAnimation* _fade;
    QColor _shownFill;
    qreal _offset = 0;
    bool _keyboardFocus = false;
};

} // namespace qm

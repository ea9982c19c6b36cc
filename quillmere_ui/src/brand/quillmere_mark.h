#pragma once
// The brand mark (an open ring with a dot in its opening, brand blue in both themes): still,
// drawing itself once (splash), or spinning (busy indicator of long server work).
#include <QColor>
#include <QWidget>

class QPainter;
class QVariantAnimation;

namespace qm {

struct MarkWeights
{
    double strokeWidth; // design units
    double dotRadius;
};

class QuillmereMarkPainter
{
public:
    explicit QuillmereMarkPainter(QColor color = QColor::fromRgba(0xFF2F6FED)) : _color(std::move(color)) {}
    // Optical sizes: stroke and dot by s, the smaller side in logical pixels.
    static MarkWeights weightsFor(double s);
    // Paints the still mark in a canvas of `size` (nothing when its smaller side is not above 0).
    void paint(QPainter& painter, const QSizeF& size) const;
    bool shouldRepaint(const QuillmereMarkPainter&) const { return false; }
    QColor color() const { return _color; }

    // The scale (s / 100) and the 3-unit shift to the left, applied to the painter.
    static void applyDesignBox(QPainter& painter, double s);

private:
    QColor _color;
};

// Paints a partly drawn mark: `arc` of the ring (0..1), the dot grown to `dot` × 6.5.
class QuillmereDrawPainter
{
public:
    QuillmereDrawPainter(QColor color, double arc, double dot)
        : _color(std::move(color)), _arc(arc), _dot(dot)
    {}
    void paint(QPainter& painter, const QSizeF& size) const;
    bool shouldRepaint(const QuillmereDrawPainter& old) const { return old._arc != _arc || old._dot != _dot; }
    double arc() const { return _arc; }
    double dot() const { return _dot; }

private:
    QColor _color;
    double _arc, _dot;
};

class QuillmereMark : public QWidget
{
    Q_OBJECT
public:
    explicit QuillmereMark(int size, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {_size, _size}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int _size;
};

class QuillmereMarkDraw : public QWidget
{
    Q_OBJECT
public:
    explicit QuillmereMarkDraw(int size = 96, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {_size, _size}; }

    static constexpr int durationMs = 1350;
    // The two curves at a time since the start (ms).
    static double arcAt(int elapsedMs);
    static double dotAt(int elapsedMs);
    // Jumps to a time of the run (stops the animation); for tests and still renders.
    void seek(int elapsedMs);
    double arc() const { return _arc; }
    double dot() const { return _dot; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int _size;
    double _arc = 0;
    double _dot = 0;
    QVariantAnimation* _controller;
};

class QuillmereLoader : public QWidget
{
    Q_OBJECT
public:
    QuillmereLoader(int size, const QString& semanticsLabel, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {_size, _size}; }
    static constexpr int turnMs = 1600;
    // The turn 0..1 (stops the animation); for tests and still renders.
    void setTurn(double turn);
    double turn() const { return _turn; }
    // The pivot: 3 design units left of the centre, the ring's centre after the shift.
    static QPointF pivotFor(const QSizeF& size);

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    int _size;
    double _turn = 0;
    QVariantAnimation* _controller;
};

} // namespace qm

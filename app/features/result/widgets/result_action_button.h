#pragma once
// ResultActionButton: a button of the kit's look (filled, outlined or text, from the theme's
// button styles) that carries one of the result page's glyphs, an optional colour of its own
// (the amber "In Dispute") and a busy spinner. Reachable by Tab, Enter and Space press it, and
// keyboard focus shows the ring.
//
//   auto* share = new qm::ResultActionButton(u"Share result"_s, qm::ResultGlyph::share, QMButtonVariant::primary);
//   connect(share, &QAbstractButton::clicked, ...);
#include "app/features/result/widgets/result_glyph.h"
#include "widgets/qm_tones.h"

#include <QAbstractButton>
#include <QColor>

namespace qm {

class QMSpinner;

class ResultActionButton : public QAbstractButton
{
    Q_OBJECT
public:
    ResultActionButton(const QString& label, ResultGlyph glyph, QMButtonVariant variant,
                       QWidget* parent = nullptr);

    void setGlyph(ResultGlyph glyph);
    ResultGlyph glyph() const { return _glyph; }
    // An invalid colour: the variant's own.
    void setColor(const QColor& color);
    void setBusy(bool busy);
    bool busy() const { return _busy; }
    void setFullWidth(bool fullWidth);
    void setCompact(bool compact);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QFont labelFont() const;
    qreal padH() const;
    qreal minHeight() const;

    ResultGlyph _glyph;
    QMButtonVariant _variant;
    QColor _color;
    bool _busy = false;
    bool _compact = false;
    bool _hovered = false;
    bool _keyboardFocus = false;
    QMSpinner* _spinner;
};

} // namespace qm

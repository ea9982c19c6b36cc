#pragma once
// QMStyle: the application style over Qt's own, drawing what the kit has no widget for. Today
// that is the scroll bar of every list, scroll area and text box: thin, no arrow buttons, a
// rounded handle in the theme's text colour at low strength on a clear track, a little wider and
// stronger under the pointer and while dragged. Colours are read from the active theme at paint
// time, so a theme change shows at the next repaint (the palette change repaints every widget).
//
//   QApplication::setStyle(new qm::QMStyle); // ThemeHost::applyToApplication does this once
//
// A widget with a style sheet of its own for its scroll bar keeps it.
#include <QProxyStyle>

namespace qm {

class QMStyle : public QProxyStyle
{
    Q_OBJECT
public:
    // Over `base` (taken over), or over the platform's default style when null.
    explicit QMStyle(QStyle* base = nullptr);

    // The scroll bar's thickness, the handle's at rest and under the pointer, its least length.
    static constexpr int kScrollBarExtent = 12;
    static constexpr int kHandleThickness = 6;
    static constexpr int kHandleHoverThickness = 9;
    static constexpr int kHandleLeast = 32;

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    void polish(QWidget* widget) override;
    using QProxyStyle::polish;
};

} // namespace qm

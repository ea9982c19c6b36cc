#pragma once
// The icons of the e-mail pages: the envelope with a check (an address to confirm), the
// envelope with a dot (a reminder), the broken link (a bad verification link), and the kit's own
// icons. The colour is asked of the active theme at every paint, so it follows a theme change.
//
//   new qm::VerifyEmailGlyph(qm::VerifyEmailGlyphKind::mailRead, 48, qm::fixedGlyphColour(blue));
//   new qm::VerifyEmailGlyph(qm::QMIconKind::errorOutline, 20, [](const qm::AppTheme& t) {...});
#include "theme/app_theme.h"
#include "widgets/qm_icon.h"

#include <QColor>
#include <QWidget>

#include <functional>

namespace qm {

enum class VerifyEmailGlyphKind { mailRead, mailUnread, linkOff, kit };

using GlyphColour = std::function<QColor(const AppTheme&)>;
GlyphColour fixedGlyphColour(QRgb rgb);

class VerifyEmailGlyph : public QWidget
{
    Q_OBJECT
public:
    VerifyEmailGlyph(VerifyEmailGlyphKind kind, qreal size, GlyphColour colour, QWidget* parent = nullptr);
    VerifyEmailGlyph(QMIconKind kit, qreal size, GlyphColour colour, QWidget* parent = nullptr);

    VerifyEmailGlyphKind kind() const { return _kind; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    VerifyEmailGlyphKind _kind;
    QMIconKind _kit = QMIconKind::none;
    qreal _size;
    GlyphColour _colour;
};

} // namespace qm

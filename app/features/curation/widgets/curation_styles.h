#pragma once
// The curation screens' colours, text styles and tick icons. Colours that carry a state are
// fixed; the inks that sit on the page (success and warning) have a light and a dark form.
#include "app/features/curation/models/curation_ticks.h"
#include "theme/app_theme.h"
#include "widgets/qm_label.h"

#include <QColor>
#include <QWidget>

#include <functional>

class QPainter;

namespace qm {

QColor curationGreen(); // ticks: 0xFF1E9E5A
QColor curationAmber(); // adoption, the added-to-library heading, the overlap box: 0xFFE0A100
QColor curationBlue();  // the followed heading: 0xFF2F6FED
QColor curationSuccessInk(const AppTheme& theme); // status lines of ticked rows
QColor curationWarningInk(const AppTheme& theme); // overlap warnings and outlines
QColor curationMutedColor(const AppTheme& theme); // the kit's secondary text colour

StyleOf curationStyle(TextStyle TextTheme::*member);
StyleOf curationMuted(TextStyle TextTheme::*member);
StyleOf curationInk(TextStyle TextTheme::*member, std::function<QColor(const AppTheme&)> ink);
StyleOf curationErrorStyle();

// A wrapping plain-text label.
QMLabel* curationText(StyleOf style, const QString& key = {});

// The icon of a tick state in `box`: a filled check circle, a half-filled circle, an outlined
// check circle at 60 % (all green) or an empty circle in the muted colour.
void paintCurationTick(QPainter& painter, CurationTickState state, const QRectF& box);

// A tick icon alone (the key).
class CurationTickIcon : public QWidget
{
public:
    CurationTickIcon(CurationTickState state, int size, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {_size, _size}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    CurationTickState _state;
    int _size;
};

} // namespace qm

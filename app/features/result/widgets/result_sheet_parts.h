#pragma once
// Small pieces the result page's sheets share: plain-text labels in the theme's styles, the
// sheet's width and the sheet frame (title, content, 16 padding) with its objectName.
#include "widgets/qm_label.h"

#include <QString>
#include <QWidget>

namespace qm {

class QMLabel;

inline constexpr int resultSheetMinWidth = 380;
inline constexpr int resultSheetMaxWidth = 560;
inline constexpr int resultSheetPadding = 16;

QMLabel* resultLabel(const QString& text, StyleOf style, QWidget* parent = nullptr);
StyleOf resultTitleStyle();
StyleOf resultBodyStyle();
StyleOf resultSmallStyle();
StyleOf resultSmallSecondaryStyle();
// A sheet's outer widget: fixed width range, the given objectName.
QWidget* resultSheetFrame(const QString& objectName);

} // namespace qm

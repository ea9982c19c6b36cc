#pragma once
// Small pieces of the test creation and question chooser pages: plain-text labels in the page's
// styles and the amber colour of what needs attention (the chips, switch rows and wrapping rows
// are the kit's QMChoiceChip, QMSwitchRow and QMFlow).
//
//   auto* note = qm::createText(u"Not enough questions"_s, qm::createSmallSecondaryStyle());
#include "theme/app_theme.h"
#include "widgets/qm_label.h"
#include "widgets/qm_switch.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

class QMLabel;

// Attention (short pools, not enough questions) and the secondary text colour of the theme.
inline constexpr QRgb createAmber = 0xFFE0A100;
QColor createSecondaryColour(const AppTheme& theme);
QColor createErrorColour(const AppTheme& theme);

// A plain-text, word-wrapping label in a text style of the theme.
QMLabel* createText(const QString& text, StyleOf style, QWidget* parent = nullptr);
StyleOf createBodyStyle();
StyleOf createSmallSecondaryStyle();
StyleOf createErrorStyle();
StyleOf createHeadingStyle();
StyleOf createTitleStyle();
// A section heading (announced as a heading).
QMLabel* createHeading(const QString& text, QWidget* parent = nullptr);

} // namespace qm

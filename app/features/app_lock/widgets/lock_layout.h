#pragma once
// The shape the lock screens share: a column at most `maxWidth` wide with a margin around it,
// centred in a scroll area that lets it scroll on a short window, and the few text styles they
// use.
//
//   auto* column = new QWidget;
//   ... fill column ...
//   layout->addWidget(qm::lockCentredScroll(column, qm::lockColumnWidth, this));
#include "widgets/qm_label.h"

#include <QString>

class QScrollArea;
class QWidget;

namespace qm {

class QMButton;

inline constexpr int lockColumnWidth = 360;
inline constexpr int lockColumnMargin = 24;

// A transparent scroll area (no frame) around `column`, which is centred and kept at most
// `maxWidth` wide (its margin included).
QScrollArea* lockCentredScroll(QWidget* column, int maxWidth, QWidget* parent);

// A centred, word-wrapped plain-text label.
QMLabel* lockCentredLabel(const QString& text, StyleOf style, QWidget* parent);

StyleOf lockTitleStyle();
StyleOf lockErrorStyle();
StyleOf lockSmallStyle();

} // namespace qm

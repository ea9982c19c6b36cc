#pragma once
// The plain-text labels of the dispute, progress, question-quality and question-bank pages and of
// the sheets and cards they share, in their text styles.
//
//   column->addWidget(qm::pageText(item.note, qm::pageHintStyle(), u"dispute-note"_s));
//
// Every label here is plain text (never rich text) and can be selected with the mouse.
#include "theme/app_theme.h"
#include "widgets/qm_label.h"

#include <QString>

namespace qm {

// Text styles of these pages.
StyleOf pageTitleStyle();
StyleOf pageBodyStyle();
StyleOf pageHintStyle();
StyleOf pageErrorStyle();

// A wrapping plain-text label (never rich text); `key` is its object name.
QMLabel* pageText(const QString& text, StyleOf style = pageBodyStyle(), const QString& key = {});

} // namespace qm

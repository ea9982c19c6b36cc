#pragma once
// The colours that carry a state on the programme and directory administration pages, and the
// small text pieces their cards share.
//
//   auto* line = queueText(message, queueColoured(queueRed), u"class-requests-error"_s);

#include <QColor>
#include "app/core/shared_ui/console_parts.h"
#include <QString>

#include <optional>

namespace qm {

inline const QColor queueGreen = QColor::fromRgba(0xFF1E9E5A); // done or live
inline const QColor queueAmber = QColor::fromRgba(0xFFE0A100); // not yet visible, a warning
inline const QColor queueRed = QColor::fromRgba(0xFFD64545);   // an error line
inline const QColor queueBlue = QColor::fromRgba(0xFF2F6FED);  // information

// The small body style in a fixed colour.
StyleOf queueColoured(const QColor& colour);
// The small body style in the secondary text colour.
StyleOf queueSmallSecondary();

// The text, or `fallback` when it is absent or empty.
QString queueOr(const std::optional<QString>& text, const QString& fallback = {});

} // namespace qm

#include "app/features/programme_requests/widgets/queue_texts.h"

#include "theme/app_theme.h"

namespace qm {

StyleOf queueColoured(const QColor& colour)
{
    return [colour](const AppTheme& t) { return t.textTheme.bodyMedium.withColor(colour); };
}

StyleOf queueSmallSecondary() { return consoleSecondaryStyle(&TextTheme::bodySmall); }

QString queueOr(const std::optional<QString>& text, const QString& fallback)
{
    return text && !text->isEmpty() ? *text : fallback;
}

} // namespace qm

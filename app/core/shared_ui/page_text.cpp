#include "app/core/shared_ui/page_text.h"

namespace qm {

StyleOf pageTitleStyle()
{
    return [](const AppTheme& t) { return t.textTheme.titleSmall; };
}
StyleOf pageBodyStyle()
{
    return [](const AppTheme& t) { return t.textTheme.bodyMedium; };
}
StyleOf pageHintStyle()
{
    return [](const AppTheme& t) { return t.textTheme.bodySmall.withColor(t.colorScheme.onSurfaceVariant); };
}
StyleOf pageErrorStyle()
{
    return [](const AppTheme& t) { return t.textTheme.bodySmall.withColor(t.colorScheme.error); };
}

QMLabel* pageText(const QString& text, StyleOf style, const QString& key)
{
    auto* label = new QMLabel(text, std::move(style));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (!key.isEmpty()) label->setObjectName(key);
    return label;
}

} // namespace qm

#include "app/features/result/widgets/result_sheet_parts.h"

#include "theme/app_theme.h"

namespace qm {

QMLabel* resultLabel(const QString& text, StyleOf style, QWidget* parent)
{
    auto* label = new QMLabel(text, std::move(style), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

StyleOf resultTitleStyle()
{
    return [](const AppTheme& theme) { return theme.textTheme.titleLarge; };
}

StyleOf resultBodyStyle() { return bodyMediumStyle(); }

StyleOf resultSmallStyle()
{
    return [](const AppTheme& theme) { return theme.textTheme.bodySmall; };
}

StyleOf resultSmallSecondaryStyle() { return secondaryTextStyle(resultSmallStyle()); }

QWidget* resultSheetFrame(const QString& objectName)
{
    auto* frame = new QWidget;
    frame->setObjectName(objectName);
    frame->setMinimumWidth(resultSheetMinWidth);
    frame->setMaximumWidth(resultSheetMaxWidth);
    return frame;
}

} // namespace qm

#include "app/features/tests/create/test_create_widgets.h"

#include "app/core/screen/layout.h"
#include "theme/app_colors.h"
#include "theme/theme_host.h"
#include "widgets/focus_ring.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace qm {

namespace {

bool createDark(const AppTheme& theme) { return theme.colorScheme.brightness == Brightness::dark; }

} // namespace

QColor createSecondaryColour(const AppTheme& theme)
{
    return QColor::fromRgba(createDark(theme) ? colors::secondaryTextDark : colors::secondaryTextLight);
}

QColor createErrorColour(const AppTheme& theme)
{
    return QColor::fromRgba(createDark(theme) ? colors::errorDark : colors::errorLight);
}

QMLabel* createText(const QString& text, StyleOf style, QWidget* parent)
{
    auto* label = new QMLabel(text, std::move(style), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

StyleOf createBodyStyle()
{
    return [](const AppTheme& t) { return t.textTheme.bodyMedium; };
}

StyleOf createSmallSecondaryStyle()
{
    return [](const AppTheme& t) { return t.textTheme.bodySmall.withColor(createSecondaryColour(t)); };
}

StyleOf createErrorStyle()
{
    return [](const AppTheme& t) { return t.textTheme.bodyMedium.withColor(createErrorColour(t)); };
}

StyleOf createHeadingStyle()
{
    return [](const AppTheme& t) {
        return t.textTheme.titleSmall.withColor(t.colorScheme.onSurfaceVariant).withWeight(QFont::DemiBold);
    };
}

StyleOf createTitleStyle()
{
    return [](const AppTheme& t) { return t.textTheme.bodyLarge.withWeight(QFont::Medium); };
}

QMLabel* createHeading(const QString& text, QWidget* parent)
{
    auto* heading = createText(text, createHeadingStyle(), parent);
    heading->setAccessibleDescription(QStringLiteral("heading"));
    return heading;
}

} // namespace qm

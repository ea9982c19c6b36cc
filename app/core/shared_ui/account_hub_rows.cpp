#include "app/core/shared_ui/account_hub_rows.h"

#include "app/core/screen/layout.h"
#include "theme/app_colors.h"
#include "theme/theme_host.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qm {

namespace {

bool accountIsDark(const AppTheme& theme) { return theme.colorScheme.brightness == Brightness::dark; }

} // namespace

QColor accountErrorColour(const AppTheme& theme)
{
    return QColor::fromRgba(accountIsDark(theme) ? colors::errorDark : colors::errorLight);
}

QColor accountSecondaryColour(const AppTheme& theme)
{
    return QColor::fromRgba(accountIsDark(theme) ? colors::secondaryTextDark : colors::secondaryTextLight);
}

QMLabel* accountPlain(const QString& text, StyleOf style, QWidget* parent)
{
    auto* label = new QMLabel(text, std::move(style), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

StyleOf accountSmallSecondary()
{
    return [](const AppTheme& t) { return t.textTheme.bodySmall.withColor(accountSecondaryColour(t)); };
}

StyleOf accountSmallError()
{
    return [](const AppTheme& t) { return t.textTheme.bodySmall.withColor(accountErrorColour(t)); };
}

QMLabel* accountHeading(const QString& text, QWidget* parent)
{
    auto* heading = accountPlain(
        text,
        [](const AppTheme& t) {
            return t.textTheme.titleSmall.withColor(t.colorScheme.onSurfaceVariant)
                .withWeight(QFont::DemiBold);
        },
        parent);
    heading->setAccessibleDescription(QStringLiteral("heading"));
    return heading;
}

QMIconView* accountIcon(QMIconKind kind, qreal size)
{
    auto* icon = new QMIconView(kind, size);
    watchTheme(icon, [icon] { icon->setColor(accentColor(activeTheme())); });
    return icon;
}

QWidget* accountChevron() { return QMListTile::chevron(); }

QWidget* accountDivider() { return layout::divider(); }

// --- Rows

QMListTile* accountRow(QWidget* leading, const QString& title, std::optional<QString> subtitle,
                       QWidget* trailing, std::function<void()> onTap, QWidget* parent)
{
    auto* row = new QMListTile(leading, title, std::move(subtitle), trailing, std::move(onTap), parent);
    row->setSecondaryStyle(accountSmallSecondary());
    return row;
}

} // namespace qm

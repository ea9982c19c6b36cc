#include "app/core/shared_ui/chat_text_parts.h"

#include <QLayout>
#include <QLayoutItem>
#include <QWidget>

namespace qm {

namespace chatcolors {
QColor linkBlue(const AppTheme& theme)
{
    return theme.isDark() ? QColor(0x6B, 0xA0, 0xF5) : QColor(0x2F, 0x6F, 0xED);
}
QColor accent(const AppTheme& theme) { return theme.isDark() ? linkBlue(theme) : theme.colorScheme.primary; }
QColor secondary(const AppTheme& theme) { return QMTagColorsOf::secondaryText(theme); }
QColor bubble(const AppTheme& theme, bool mine)
{
    const auto& scheme = theme.colorScheme;
    if (mine) return scheme.primaryContainer.isValid() ? scheme.primaryContainer : scheme.primary;
    return scheme.surfaceContainerHighest.isValid() ? scheme.surfaceContainerHighest : scheme.surface;
}
} // namespace chatcolors

QLabel* chatSmallLabel(const QString& text, bool italic)
{
    auto* label = new QMLabel(text, [italic](const AppTheme& t) {
        return t.textTheme.bodySmall.withColor(chatcolors::secondary(t)).withItalic(italic);
    });
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QMLabel* chatPlainText(const QString& text, StyleOf style)
{
    auto* label = new QMLabel(QString(), std::move(style));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(text);
    return label;
}

void clearChatRows(QLayout* rows)
{
    QLayoutItem* item;
    while ((item = rows->takeAt(0))) {
        if (QWidget* gone = item->widget()) {
            gone->hide();
            gone->deleteLater();
        }
        delete item;
    }
}

QString unreadLabel(qint64 count)
{
    return count == 1 ? QStringLiteral("1 unread message")
                      : QString::number(count) + QStringLiteral(" unread messages");
}

} // namespace qm

#include "app/core/shared_ui/directory_row_parts.h"

#include "platform/state/rx.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"

#include <QHBoxLayout>
#include <QLayoutItem>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kDirectoryCardPadding = 14;

} // namespace

StyleOf directoryBody()
{
    return [](const AppTheme& t) { return t.textTheme.bodyMedium; };
}

StyleOf directorySecondary()
{
    return [](const AppTheme& t) { return t.textTheme.bodySmall.withColor(QMTagColorsOf::secondaryText(t)); };
}

StyleOf directoryBodySecondary()
{
    return
        [](const AppTheme& t) { return t.textTheme.bodyMedium.withColor(QMTagColorsOf::secondaryText(t)); };
}

StyleOf directoryError()
{
    return [](const AppTheme& t) { return t.textTheme.bodyMedium.withColor(kDirectoryRed); };
}

StyleOf directoryColoured(QColor colour, bool bold)
{
    return [colour, bold](const AppTheme& t) {
        // The bright amber is for marks and fills; words in it take the caution text colour.
        const QColor ink = colour == kDirectoryAmber ? cautionTextColor(t.colorScheme.brightness) : colour;
        TextStyle style = t.textTheme.bodySmall.withColor(ink);
        return bold ? style.withWeight(QFont::DemiBold) : style;
    };
}

StyleOf directoryTitle()
{
    return [](const AppTheme& t) { return t.textTheme.titleSmall; };
}

StyleOf directoryPageTitle()
{
    return [](const AppTheme& t) { return t.textTheme.titleLarge; };
}

QMLabel* directoryPlain(const QString& text, StyleOf style, QWidget* parent)
{
    auto* label = new QMLabel(text, std::move(style), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QMLabel* directoryHeading(const QString& text, QWidget* parent)
{
    auto* heading = directoryPlain(
        text,
        [](const AppTheme& t) {
            return t.textTheme.titleSmall.withColor(t.colorScheme.onSurfaceVariant)
                .withWeight(QFont::DemiBold);
        },
        parent);
    heading->setContentsMargins(0, px(Space::s), 0, 0);
    return heading;
}

QMLabel* directoryTag(const QString& text, QColor colour, QWidget* parent)
{
    auto* tag = new QMLabel(text, directoryColoured(colour, true), parent);
    tag->setTextFormat(Qt::PlainText);
    tag->setObjectName(QStringLiteral("directory-tag"));
    return tag;
}

QMButton* directoryTextButton(const QString& label, QMIconKind icon, std::function<void()> onPressed,
                              QWidget* parent)
{
    auto* button = new QMButton(label, std::move(onPressed), QMButtonVariant::text, parent);
    if (icon != QMIconKind::none) button->setIconKind(icon);
    button->setCompact(true);
    return button;
}

QMButton* directoryLink(const QString& label, QMIconKind icon, std::function<void()> onPressed, QWidget* parent)
{
    QMButton* button = directoryTextButton(label, icon, std::move(onPressed), parent);
    button->setFlushStart(true);
    return button;
}

QMCard* directoryCard(QWidget* inner, std::function<void()> onTap)
{
    auto* card = new QMCard(inner, kDirectoryCardPadding);
    if (onTap) card->setOnTap(std::move(onTap));
    return card;
}

QMCard* directoryRow(const QString& title, std::optional<QString> subtitle, QWidget* trailing,
                     std::function<void()> onTap)
{
    auto* titleLabel = directoryPlain(title, directoryTitle());
    titleLabel->setObjectName(QStringLiteral("row-title"));
    auto* text = new QWidget;
    auto* column = new QVBoxLayout(text);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::xxs));
    column->addWidget(titleLabel);
    if (subtitle && !subtitle->isEmpty()) {
        auto* second = directoryPlain(*subtitle, directorySecondary());
        second->setObjectName(QStringLiteral("row-subtitle"));
        column->addWidget(second);
    }
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(Space::m));
    row->addWidget(text, 1);
    if (trailing) row->addWidget(trailing, 0, Qt::AlignVCenter);
    return directoryCard(inner, std::move(onTap));
}

QWidget* directoryDivider() { return layout::divider(); }

void clearLayout(QVBoxLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
}

void bindButtonState(QMButton* button, std::function<bool()> enabled, std::function<bool()> busy)
{
    autorun(button, [button, enabled = std::move(enabled), busy = std::move(busy)] {
        const bool isBusy = busy();
        const bool canPress = enabled();
        button->setBusy(isBusy);
        button->setEnabled(canPress && !isBusy);
    });
}

} // namespace qm

#include "app/features/auth/views/auth_message_banner.h"

#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_card.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

namespace {

StyleOf authBannerStyle(AuthMessageBanner::Tone tone)
{
    if (tone == AuthMessageBanner::Tone::information) return bodyMediumStyle();
    return [](const AppTheme& theme) {
        return theme.textTheme.bodyMedium.withColor(errorTextColor(theme.colorScheme.brightness));
    };
}

QMLabel* authBannerLabel(const QString& text, StyleOf style, QWidget* parent)
{
    auto* label = new QMLabel(text, std::move(style), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

AuthMessageBanner::AuthMessageBanner(Tone tone, QWidget* parent) : QWidget(parent), _tone(tone)
{
    setObjectName(tone == Tone::error ? QStringLiteral("auth-error-banner")
                                      : QStringLiteral("auth-info-banner"));
    auto* inside = new QWidget;
    auto* column = new QVBoxLayout(inside);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(lineGap);

    _messageRow = new QWidget(inside);
    auto* row = new QHBoxLayout(_messageRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(iconGap);
    _icon = new QMIconView(tone == Tone::error ? QMIconKind::errorOutline : QMIconKind::info, iconSize,
                           QColor(), _messageRow);
    _text = authBannerLabel(QString(), authBannerStyle(tone), _messageRow);
    _text->setObjectName(QStringLiteral("auth-banner-message"));
    row->addWidget(_icon, 0, Qt::AlignTop);
    row->addWidget(_text, 1);
    column->addWidget(_messageRow);

    _linesLayout = new QVBoxLayout;
    _linesLayout->setContentsMargins(0, 0, 0, 0);
    _linesLayout->setSpacing(lineGap);
    column->addLayout(_linesLayout);

    _card = new QMCard(inside, innerSpacing, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, gapBelow);
    outer->addWidget(_card);

    connect(&ThemeHost::instance(), &ThemeHost::themeChanged, this, [this] { applyColours(); });
    applyColours();
    refresh();
}

void AuthMessageBanner::setMessage(const std::optional<QString>& message)
{
    _message = message;
    refresh();
}

void AuthMessageBanner::setFieldLines(const AuthFieldErrors& lines)
{
    _lines = lines;
    refresh();
}

QString AuthMessageBanner::message() const { return _message.value_or(QString()); }

QStringList AuthMessageBanner::fieldLines() const
{
    QStringList lines;
    for (const auto& [field, message] : _lines)
        lines.append(field + QStringLiteral(": ") + message);
    return lines;
}

void AuthMessageBanner::refresh()
{
    const bool hasMessage = _message && !_message->isEmpty();
    _text->setText(_message.value_or(QString()));
    _messageRow->setVisible(hasMessage);

    while (QLayoutItem* item = _linesLayout->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    int index = 0;
    for (const QString& line : fieldLines()) {
        auto* label = authBannerLabel(line, authBannerStyle(Tone::error), _card->child());
        label->setObjectName(QStringLiteral("auth-field-error-%1").arg(index++));
        _linesLayout->addWidget(label);
    }
    setVisible(hasMessage || !_lines.isEmpty());
}

void AuthMessageBanner::applyColours()
{
    const AppTheme& theme = activeTheme();
    _icon->setColor(_tone == Tone::error ? errorTextColor(theme.colorScheme.brightness)
                                         : QMSecondaryTextOf::secondaryText(theme.colorScheme.brightness));
}

} // namespace qm

#include "app/core/shared_ui/tutor_ruling_banner.h"

#include "theme/theme_host.h"
#include "widgets/qm_label.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace qm {

namespace {

QMLabel* bannerText(const QString& text, StyleOf style, const QString& key)
{
    auto* label = new QMLabel(text, std::move(style));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setObjectName(key);
    return label;
}

} // namespace

QString TutorRulingBanner::quoted(const std::optional<QString>& quote)
{
    const QString text = quote.value_or(QString()).trimmed();
    if (text.isEmpty()) return {};
    return QStringLiteral("\u201C") + text + QStringLiteral("\u201D");
}

TutorRulingBanner::TutorRulingBanner(const QString& title, QMStatusTone tone, std::optional<QString> line,
                                     std::optional<QString> quote, std::optional<QString> footer,
                                     QWidget* parent)
    : QWidget(parent), _tone(tone)
{
    setObjectName(QStringLiteral("tutor-ruling-banner"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(12, 10, 12, 10);
    v->setSpacing(4);
    v->addWidget(bannerText(
        title,
        [tone](const AppTheme& t) {
            return t.textTheme.titleSmall.withColor(
                QMStatusToneColors::foreground(tone, t.colorScheme.brightness));
        },
        QStringLiteral("tutor-ruling-title")));
    if (line && !line->trimmed().isEmpty())
        v->addWidget(bannerText(
            *line, [](const AppTheme& t) { return t.textTheme.bodySmall; },
            QStringLiteral("tutor-ruling-line")));
    const QString shown = quoted(quote);
    if (!shown.isEmpty())
        v->addWidget(bannerText(
            shown,
            [](const AppTheme& t) {
                TextStyle s = t.textTheme.bodyMedium;
                s.italic = true;
                return s;
            },
            QStringLiteral("tutor-ruling-quote")));
    if (footer && !footer->trimmed().isEmpty())
        v->addWidget(bannerText(
            *footer,
            [](const AppTheme& t) { return t.textTheme.bodySmall.withColor(t.colorScheme.onSurfaceVariant); },
            QStringLiteral("tutor-ruling-footer")));
    connect(&ThemeHost::instance(), &ThemeHost::themeChanged, this, qOverload<>(&QWidget::update));
}

void TutorRulingBanner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Brightness b = activeTheme().colorScheme.brightness;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    p.fillPath(path, QMStatusToneColors::background(_tone, b));
    p.setPen(QPen(QMStatusToneColors::border(_tone, b), 1));
    p.drawPath(path);
}

} // namespace qm

#include "app/features/account/views/picture_note.h"

#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_label.h"

#include <QPainter>
#include <QVBoxLayout>

namespace qm {

namespace {
constexpr qreal kNoteOpacityDark = 0.18;
constexpr qreal kNoteOpacityLight = 0.12;
} // namespace

QColor PictureNote::textColour(PictureNoteTone tone, bool dark)
{
    if (tone == PictureNoteTone::waiting) return dark ? QColor(0xFFF2C14E) : QColor(0xFF7A5600);
    return dark ? QColor(0xFFEB6B6B) : QColor(0xFFD64545);
}

QColor PictureNote::background(PictureNoteTone tone, bool dark)
{
    QColor colour = tone == PictureNoteTone::waiting ? QColor(0xFFE0A100) : QColor(0xFFD64545);
    colour.setAlphaF(dark ? kNoteOpacityDark : kNoteOpacityLight);
    return colour;
}

PictureNote::PictureNote(PictureNoteTone tone, std::optional<QString> title, const QString& text,
                         QWidget* parent)
    : QWidget(parent), _tone(tone)
{
    _title = new QMLabel(QString(), [tone](const AppTheme& theme) {
        return theme.textTheme.titleSmall.withWeight(QFont::DemiBold)
            .withColor(textColour(tone, theme.isDark()));
    });
    _text = new QMLabel(text, [tone](const AppTheme& theme) {
        return theme.textTheme.bodySmall.withColor(textColour(tone, theme.isDark()));
    });
    for (QMLabel* label : {_title, _text}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(paddingAcross, paddingDown, paddingAcross, paddingDown);
    layout->setSpacing(titleGap);
    layout->addWidget(_title);
    layout->addWidget(_text);
    setTitle(std::move(title));
    watchTheme(this);
}

void PictureNote::setTitle(std::optional<QString> title)
{
    _title->setText(title.value_or(QString()));
    _title->setVisible(title.has_value());
}

void PictureNote::setText(const QString& text) { _text->setText(text); }

QString PictureNote::text() const { return _text->text(); }

void PictureNote::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background(_tone, activeTheme().isDark()));
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

} // namespace qm

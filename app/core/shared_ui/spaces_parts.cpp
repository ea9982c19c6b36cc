#include "app/core/shared_ui/spaces_parts.h"

#include "app/core/screen/screen_page.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_card.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QLayoutItem>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

namespace {
constexpr int kSpacesChevronSize = 20;
} // namespace

namespace spacesStyle {
StyleOf titleSmall()
{
    return [](const AppTheme& t) { return t.textTheme.titleSmall; };
}
StyleOf titleMedium()
{
    return [](const AppTheme& t) { return t.textTheme.titleMedium; };
}
StyleOf titleLarge()
{
    return [](const AppTheme& t) { return t.textTheme.titleLarge; };
}
StyleOf bodySmall()
{
    return [](const AppTheme& t) { return t.textTheme.bodySmall; };
}
StyleOf bodyMedium()
{
    return [](const AppTheme& t) { return t.textTheme.bodyMedium; };
}
StyleOf bodySmallSecondary() { return secondaryTextStyle(bodySmall()); }
StyleOf labelLarge()
{
    return [](const AppTheme& t) { return t.textTheme.labelLarge; };
}
StyleOf labelSmall()
{
    return [](const AppTheme& t) { return t.textTheme.labelSmall; };
}
StyleOf headlineMedium()
{
    return [](const AppTheme& t) { return t.textTheme.headlineMedium; };
}
StyleOf errorSmall()
{
    return [](const AppTheme& t) { return t.textTheme.bodySmall.withColor(t.colorScheme.error); };
}
StyleOf errorMedium()
{
    return [](const AppTheme& t) { return t.textTheme.bodyMedium.withColor(t.colorScheme.error); };
}
QColor danger() { return QColor(0xD6, 0x45, 0x45); }
} // namespace spacesStyle

QMLabel* spacesText(const QString& text, StyleOf style, QWidget* parent)
{
    auto* label = new QMLabel(text, std::move(style), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QMCard* spacesCard(QWidget* child, QWidget* parent) { return new QMCard(child, kSpacesCardPadding, parent); }

QWidget* spacesIcon(QMIconKind kind, int size)
{
    return new QMIconView(kind, size, [](const AppTheme& t) { return QMTagColorsOf::secondaryText(t); });
}

QMIconKind spacesVaskIcon(const QString& kind)
{
    if (kind == QLatin1String("GROUP")) return QMIconKind::groups;
    if (kind == QLatin1String("CLASS")) return QMIconKind::school;
    if (kind == QLatin1String("PROVIDER_CLASS")) return QMIconKind::folder;
    if (kind == QLatin1String("INSTITUTION")) return QMIconKind::hierarchy;
    return QMIconKind::radioEmpty;
}

QWidget* spacesChevron() { return spacesIcon(QMIconKind::chevronRight, kSpacesChevronSize); }

void spacesLayOutNow(QWidget* changed) { ScreenPane::layOutNow(changed); }

void spacesClear(QVBoxLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide(); // gone from view at once; deleted once the event that rebuilt it is over
            old->deleteLater();
        }
        if (QLayout* nested = item->layout()) {
            while (QLayoutItem* inner = nested->takeAt(0)) {
                if (QWidget* w = inner->widget()) {
                    w->hide();
                    w->deleteLater();
                }
                delete inner;
            }
        }
        delete item;
    }
}

namespace {

// Paints the theme's dialog surface behind its child.
class SpacesDialogSurface : public QWidget
{
public:
    explicit SpacesDialogSurface(QWidget* parent = nullptr) : QWidget(parent) { watchTheme(this); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& t = activeTheme();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(t.dialogSurface());
        p.drawRoundedRect(QRectF(rect()), kSpacesDialogRadius, kSpacesDialogRadius);
    }
};

} // namespace

QWidget* spacesDialogSurface(QWidget* content, int padding)
{
    auto* surface = new SpacesDialogSurface;
    auto* layout = new QVBoxLayout(surface);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->addWidget(content);
    return surface;
}

void spacesRefitDialog(QWidget* content)
{
    QPointer<QWidget> guard(content);
    QTimer::singleShot(0, content, [guard] {
        if (!guard) return;
        for (QWidget* w = guard; w; w = w->parentWidget()) {
            if (w->objectName() == QLatin1String("qmOverlayScrim")) {
                QResizeEvent again(w->size(), w->size());
                QCoreApplication::sendEvent(w, &again);
                return;
            }
        }
    });
}

} // namespace qm

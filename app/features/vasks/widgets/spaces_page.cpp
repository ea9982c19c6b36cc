#include "app/features/vasks/widgets/spaces_page.h"

#include "app/core/screen/bind.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_spinner.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeySequence>
#include <QLayout>
#include <QLayoutItem>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

namespace {
constexpr int kSpacesSpinnerSize = 32;
constexpr qreal kSpacesSpinnerStroke = 3;
constexpr int kSpacesListStretch = 100;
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

SpacesScrollList spacesScrollList(const QString& objectName, QWidget* parent)
{
    SpacesScrollList page;
    page.scroll = new QScrollArea(parent);
    page.scroll->setObjectName(objectName);
    page.scroll->setWidgetResizable(true);
    page.scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* holder = new QWidget(content);
    holder->setMaximumWidth(kSpacesMaxListWidth);
    page.list = static_cast<QVBoxLayout*>(layout::Column{}.spacing(kSpacesCardGap).attachTo(holder));
    layout::Row{layout::Stretch{1}, layout::Grow{holder, kSpacesListStretch}, layout::Stretch{1}}
        .spacing(Space::none)
        .margins(kSpacesPageMargin)
        .attachTo(content);
    page.scroll->setWidget(content);
    return page;
}

void spacesLayOutNow(QWidget* changed)
{
    QScrollArea* area = nullptr;
    for (QWidget* w = changed; w; w = w->parentWidget()) {
        if ((area = qobject_cast<QScrollArea*>(w))) break;
        w->updateGeometry();
        if (QLayout* own = w->layout()) own->activate();
    }
    if (!area || !area->widget()) return;
    // The area resizes its content when the content asks for a new layout.
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(area->widget(), &request);
}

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
        p.setBrush(t.isDark() ? t.colorScheme.surfaceContainerHigh : t.card.color);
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

QWidget* spacesSpinnerPage(const QString& objectName, QWidget* parent)
{
    auto* page = layout::Column{layout::Align{new QMSpinner(kSpacesSpinnerSize, kSpacesSpinnerStroke),
                                              Qt::AlignCenter}}
                     .widget(parent);
    page->setObjectName(objectName);
    return page;
}

QWidget* spacesMessagePage(const QString& objectName, const QString& message, QWidget* parent)
{
    auto* text = spacesText(message, spacesStyle::bodyMedium());
    text->setAlignment(Qt::AlignCenter);
    auto* page = layout::Column{layout::Stretch{1}, text, layout::Stretch{1}}
                     .margins(kSpacesPageMargin)
                     .widget(parent);
    page->setObjectName(objectName);
    return page;
}

QWidget* spacesRetryPage(const QString& objectName, const QString& retryName,
                         std::function<QString()> message, std::function<void()> retry, QWidget* parent)
{
    auto* text = spacesText(QString(), spacesStyle::bodyMedium());
    text->setAlignment(Qt::AlignCenter);
    bindText(text, std::move(message));
    auto* button = new QMButton(QStringLiteral("Try again"), std::move(retry), QMButtonVariant::text);
    button->setObjectName(retryName);
    auto* page =
        layout::Column{layout::Stretch{1}, text, layout::Align{button, Qt::AlignCenter}, layout::Stretch{1}}
            .margins(kSpacesPageMargin)
            .widget(parent);
    page->setObjectName(objectName);
    return page;
}

QWidget* spacesRefreshAction(QWidget* page, const QString& objectName, std::function<void()> refresh)
{
    auto* button = new QMIconButton(QMIconKind::refresh, QStringLiteral("Refresh"));
    button->setObjectName(objectName);
    QObject::connect(button, &QAbstractButton::clicked, button, [refresh] { refresh(); });
    for (const QKeySequence& keys :
         {QKeySequence(QKeySequence::Refresh), QKeySequence(Qt::CTRL | Qt::Key_R)}) {
        auto* shortcut = new QShortcut(keys, page);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, page, [refresh] { refresh(); });
    }
    return button;
}

QMAppBar* spacesAppBar(QWidget* page, const QString& title, const QString& refreshName,
                       std::function<void()> refresh)
{
    QMAppBarOptions bar;
    bar.actions = {spacesRefreshAction(page, refreshName, std::move(refresh))};
    return new QMAppBar(title, bar, page);
}

} // namespace qm

#include "app/features/vasks/widgets/spaces_page.h"

#include "app/core/screen/bind.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_spinner.h"

#include <QFrame>
#include <QKeySequence>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace qm {

namespace {
constexpr int kSpacesSpinnerSize = 32;
constexpr qreal kSpacesSpinnerStroke = 3;
constexpr int kSpacesListStretch = 100;
} // namespace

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

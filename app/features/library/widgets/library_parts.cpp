#include "app/features/library/widgets/library_parts.h"

#include "app/core/screen/page_frame.h"

#include "widgets/qm_button.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_destructive.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_text_field.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLayoutItem>
#include <QMenu>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kLibMaxWidth = 820;
constexpr int kLibColumnStretch = 100;
constexpr Space kLibPageMargin = Space::l;
constexpr Space kLibGap = Space::s;
constexpr qreal kLibSpinnerSize = 28;

} // namespace

StyleOf libBody()
{
    return [](const AppTheme& t) { return t.textTheme.bodyMedium; };
}

StyleOf libSecondary()
{
    return
        [](const AppTheme& t) { return t.textTheme.bodyMedium.withColor(QMTagColorsOf::secondaryText(t)); };
}

StyleOf libSmallSecondary()
{
    return [](const AppTheme& t) { return t.textTheme.bodySmall.withColor(QMTagColorsOf::secondaryText(t)); };
}

StyleOf libSmall()
{
    return [](const AppTheme& t) { return t.textTheme.bodySmall; };
}

StyleOf libTitle()
{
    return [](const AppTheme& t) { return t.textTheme.titleSmall; };
}

StyleOf libColoured(QColor colour)
{
    return [colour](const AppTheme& t) { return t.textTheme.bodyMedium.withColor(colour); };
}

QMLabel* libText(const QString& text, StyleOf style, QWidget* parent)
{
    auto* label = new QMLabel(text, std::move(style), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QMLabel* libHeading(const QString& text)
{
    auto* heading = libText(text, [](const AppTheme& t) {
        return t.textTheme.titleSmall.withColor(t.colorScheme.onSurfaceVariant).withWeight(QFont::DemiBold);
    });
    heading->setContentsMargins(0, px(Space::s), 0, 0);
    return heading;
}

void libClear(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            old->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            libClear(inner);
        }
        delete item;
    }
}

QMButton* libDoor(const QString& label, QMIconKind icon, std::function<void()> onPressed)
{
    auto* button = new QMButton(label, std::move(onPressed), QMButtonVariant::text);
    if (icon != QMIconKind::none) button->setIconKind(icon);
    button->setCompact(true);
    return button;
}

QMIconButton* libRefreshButton(QWidget* page, std::function<void()> reload)
{
    return pageRefreshButton(page, std::move(reload));
}

QHBoxLayout* libSearchRow(QMTextField* field)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(px(Space::s));
    row->addWidget(new QMIconView(QMIconKind::search, 20,
                                  [](const AppTheme& t) { return QMTagColorsOf::secondaryText(t); }));
    row->addWidget(field, 1);
    return row;
}

QMIconButton* libMenuButton(QMIconKind icon, const QString& tooltip, const QString& key,
                            std::vector<LibMenuEntry> entries)
{
    auto* button = new QMIconButton(icon, tooltip);
    button->setObjectName(key);
    auto* menu = new QMMenu(button);
    menu->setObjectName(key + QStringLiteral("-menu"));
    for (auto& entry : entries) {
        QAction* action = entry.destructive ? addDestructiveAction(menu, QMIconKind::deleteOutline, entry.label)
                                            : menu->addAction(entry.label);
        action->setObjectName(entry.key);
        action->setEnabled(entry.enabled);
        QObject::connect(action, &QAction::triggered, button, entry.run);
    }
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [button, menu] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
    return button;
}

LibraryFrame::LibraryFrame(const QString& title, QMAppBarOptions options, QWidget* parent,
                           std::function<void()> retry)
    : QWidget(parent)
{
    _appBar = new QMAppBar(title, std::move(options), this);
    _body = new QStackedWidget(this);

    auto* spinnerPage = new QWidget;
    auto* spinner = new QMSpinner(kLibSpinnerSize);
    spinner->setObjectName(QStringLiteral("page-spinner"));
    layout::Column{layout::Stretch{1}, layout::Align{spinner, Qt::AlignHCenter}, layout::Stretch{1}}.attachTo(
        spinnerPage);
    _body->addWidget(spinnerPage);

    _message = retry ? new QMEmptyState(QString(), QMIconKind::errorOutline, QStringLiteral("Retry"), retry)
                                        : new QMEmptyState(QString(), QMIconKind::errorOutline);
    _message->setObjectName(QStringLiteral("page-message"));
    if (_message->actionButton()) _message->actionButton()->setObjectName(QStringLiteral("page-retry"));
    _body->addWidget(_message);

    _scroll = new QScrollArea;
    _scroll->setObjectName(QStringLiteral("page-list"));
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* holder = new QWidget(content);
    holder->setMaximumWidth(kLibMaxWidth);
    _column = new QVBoxLayout(holder);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(px(kLibGap));
    auto* centre = new QHBoxLayout(content);
    centre->setContentsMargins(px(kLibPageMargin), px(kLibPageMargin), px(kLibPageMargin),
                               px(kLibPageMargin));
    centre->addStretch(1);
    centre->addWidget(holder, kLibColumnStretch, Qt::AlignTop);
    centre->addStretch(1);
    _scroll->setWidget(content);
    _body->addWidget(_scroll);
    _body->setCurrentIndex(int(LibraryFrame::content));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(_appBar);
    outer->addWidget(_body, 1);
}

void LibraryFrame::setPage(int page) { _body->setCurrentIndex(page); }

void LibraryFrame::setMessage(const QString& text) { _message->messageLabel()->setText(text); }

} // namespace qm

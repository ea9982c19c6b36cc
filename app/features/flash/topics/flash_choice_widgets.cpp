#include "app/features/flash/topics/flash_choice_widgets.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/screen_page.h"
#include "platform/state/rx.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/focus_ring.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_spinner.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace qm::flashpages {

namespace {

constexpr qreal kFlashDisabledOpacity = 0.45;
constexpr int kFlashChoiceIcon = 24;
constexpr int kFlashChoiceSpinner = 18;
constexpr int kFlashChoicePadding = 16;

} // namespace

QMLabel* text(const QString& text, Text style, QWidget* parent)
{
    StyleOf of;
    switch (style) {
    case Text::heading:
        of = [](const AppTheme& t) { return t.textTheme.titleLarge; };
        break;
    case Text::title:
        of = [](const AppTheme& t) { return t.textTheme.titleMedium; };
        break;
    case Text::body:
        of = [](const AppTheme& t) { return t.textTheme.bodyMedium; };
        break;
    case Text::secondary:
        of = secondaryTextStyle([](const AppTheme& t) { return t.textTheme.bodyMedium; });
        break;
    case Text::caption:
        of = secondaryTextStyle([](const AppTheme& t) { return t.textTheme.bodySmall; });
        break;
    case Text::section:
        of = secondaryTextStyle([](const AppTheme& t) { return t.textTheme.labelMedium; });
        break;
    case Text::error:
        of = [](const AppTheme& t) { return t.textTheme.bodyMedium.withColor(t.colorScheme.error); };
        break;
    }
    auto* label = new QMLabel(text, std::move(of), parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QColor secondaryColor() { return QMTagColorsOf::secondaryText(activeTheme()); }

QWidget* divider() { return layout::divider(); }

void holdsFocus(QWidget* page)
{
    page->setProperty("flashHoldsFocus", true);
    page->setFocusPolicy(Qt::ClickFocus);
}

void settleFocus(QWidget* pressed)
{
    if (!pressed) return;
    QWidget* page = pressed->parentWidget();
    while (page && !page->property("flashHoldsFocus").toBool())
        page = page->parentWidget();
    QWidget* focused = pressed->window()->focusWidget();
    if (!focused || focused == page) return;
    if (!page) {
        if (focused == pressed) pressed->clearFocus();
        return;
    }
    if (page->isAncestorOf(focused)) page->setFocus(Qt::OtherFocusReason);
}

QMButton* moreButton(const QString& objectName, QMButtonVariant variant, std::function<void()> loadMore,
                     std::function<bool()> hasMore)
{
    auto* more = new QMButton(QStringLiteral("Show more topics"), std::move(loadMore), variant);
    more->setObjectName(objectName);
    bindVisible(more, std::move(hasMore));
    return more;
}

void endList(QVBoxLayout* list, QMButton* more, const Observable<bool>& loadingMore)
{
    bindProperty(more, &QMButton::setBusy, loadingMore);
    list->addWidget(more, 0, Qt::AlignHCenter);
}

QWidget* rebuilt(std::function<void(QVBoxLayout*)> fill, Space gap)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(gap));
    autorun(holder, std::function<void()>([holder, column, fill] {
                while (QLayoutItem* item = column->takeAt(0)) {
                    if (QWidget* old = item->widget()) {
                        old->hide();
                        old->deleteLater();
                    }
                    delete item;
                }
                fill(column);
                // Rows built while the page shows are laid out at once, never squeezed.
                if (holder->parentWidget()) ScreenPane::layOutNow(holder);
            }));
    return holder;
}

// --- ChoiceCard

ChoiceCard::ChoiceCard(QMIconKind icon, const QString& title, const QString& subtitle,
                       std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), _onTap(std::move(onTap))
{
    auto* iconView = new QMIconView(icon, kFlashChoiceIcon, accent);
    auto* titleLabel = flashpages::text(title, Text::title);
    titleLabel->setObjectName(QStringLiteral("flash-choice-title"));
    _subtitle = flashpages::text(subtitle, Text::secondary);
    _subtitle->setObjectName(QStringLiteral("flash-choice-subtitle"));
    _subtitle->setVisible(!subtitle.isEmpty());
    _spinner = new QMSpinner(kFlashChoiceSpinner);
    _spinner->setVisible(false);
    _chevron = new QMIconView(QMIconKind::chevronRight, kFlashChoiceIcon,
                              [](const AppTheme&) { return secondaryColor(); });
    auto* texts = layout::Column{titleLabel, _subtitle}.spacing(Space::xxs).widget();
    auto* inner =
        layout::Row{layout::Align{iconView, Qt::AlignVCenter}, layout::Grow{texts, 1},
                    layout::Align{_spinner, Qt::AlignVCenter}, layout::Align{_chevron, Qt::AlignVCenter}}
            .spacing(Space::m)
            .widget();
    _card = new QMCard(inner, kFlashChoicePadding);
    _card->setAccessibleName(title);
    setTappable(true);
    layout::Column{_card}.spacing(Space::none).attachTo(this);
}

void ChoiceCard::setBusy(bool busy)
{
    _spinner->setVisible(busy);
    _chevron->setVisible(!busy);
}

void ChoiceCard::setSubtitle(const QString& subtitle)
{
    _subtitle->setText(subtitle);
    _subtitle->setVisible(!subtitle.isEmpty());
}

void ChoiceCard::setTappable(bool tappable, bool faded)
{
    if (faded != bool(_card->graphicsEffect())) {
        if (faded) {
            auto* fade = new QGraphicsOpacityEffect(_card);
            fade->setOpacity(kFlashDisabledOpacity);
            _card->setGraphicsEffect(fade);
        } else {
            _card->setGraphicsEffect(nullptr);
        }
    }
    _tappable = tappable;
    if (tappable && _onTap) {
        std::function<void()> run = _onTap;
        QMCard* card = _card;
        _card->setOnTap([card, run] {
            settleFocus(card);
            run();
        });
    } else {
        _card->setOnTap({});
    }
    setEnabled(tappable && _onTap);
}

} // namespace qm::flashpages

#include "app/features/flash/topics/flash_choice_widgets.h"

#include "app/core/screen/bind.h"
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
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace qm::flashpages {

namespace {

constexpr int kPageSegmentHeight = 36;
constexpr int kPageSegmentPadH = 14;
constexpr qreal kPageSegmentRadius = 18;
constexpr int kFlashRowHeight = 40;
constexpr int kFlashMarkSize = 18;
constexpr int kFlashMarkSlot = 36;
constexpr qreal kFlashDisabledOpacity = 0.45;
constexpr int kFlashChoiceIcon = 24;
constexpr int kFlashChoiceSpinner = 18;
constexpr int kFlashChoicePadding = 16;
constexpr int kFlashSpinnerSize = 32;
constexpr int kFlashDropdownArrow = 20;
constexpr qreal kFlashSpinnerStroke = 3;

class PageSegment : public QAbstractButton
{
public:
    PageSegment(const QString& label, int place, int count, QWidget* parent)
        : QAbstractButton(parent), _place(place), _count(count)
    {
        setText(label);
        setAccessibleName(label);
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        watchTheme(this, [this] { updateGeometry(); });
    }
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        return {int(std::ceil(metrics.horizontalAdvance(text()))) + 2 * kPageSegmentPadH, kPageSegmentHeight};
    }
    QSize minimumSizeHint() const override
    {
        const QFontMetrics metrics(font());
        return {int(std::ceil(metrics.horizontalAdvance(text()))) + kPageSegmentPadH, kPageSegmentHeight};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const AppTheme& theme = activeTheme();
        const auto& scheme = theme.colorScheme;
        if (!isEnabled()) p.setOpacity(kFlashDisabledOpacity);
        // The segment's share of the joined pill: rounded only at the row's two ends.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const qreal r = qMin(kPageSegmentRadius, box.height() / 2);
        const bool first = _place == 0, last = _place == _count - 1;
        QPainterPath path;
        path.moveTo(box.left() + (first ? r : 0), box.top());
        path.lineTo(box.right() - (last ? r : 0), box.top());
        if (last) path.arcTo(QRectF(box.right() - 2 * r, box.top(), 2 * r, 2 * r), 90, -90);
        path.lineTo(box.right(), box.bottom() - (last ? r : 0));
        if (last) path.arcTo(QRectF(box.right() - 2 * r, box.bottom() - 2 * r, 2 * r, 2 * r), 0, -90);
        path.lineTo(box.left() + (first ? r : 0), box.bottom());
        if (first) path.arcTo(QRectF(box.left(), box.bottom() - 2 * r, 2 * r, 2 * r), 270, -90);
        path.lineTo(box.left(), box.top() + (first ? r : 0));
        if (first) path.arcTo(QRectF(box.left(), box.top(), 2 * r, 2 * r), 180, -90);
        path.closeSubpath();
        p.setPen(QPen(scheme.outline, 1));
        p.setBrush(isChecked() ? scheme.secondaryContainer : Qt::transparent);
        p.drawPath(path);
        QFont f = font();
        f.setWeight(isChecked() ? QFont::DemiBold : QFont::Medium);
        p.setFont(f);
        p.setPen(isChecked() ? scheme.onSecondaryContainer : scheme.onSurface);
        p.drawText(box, Qt::AlignCenter, text());
        if (_keyboardFocus && hasFocus()) {
            p.setOpacity(1);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(scheme.primary, 2));
            p.drawPath(path);
        }
    }
    void focusInEvent(QFocusEvent* e) override
    {
        _keyboardFocus = isKeyboardFocus(e);
        QAbstractButton::focusInEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        _keyboardFocus = false;
        QAbstractButton::focusOutEvent(e);
    }

private:
    int _place;
    int _count;
    bool _keyboardFocus = false;
};

// Keeps a drop-down's arrow at its right end, whatever its size.
class DropdownArrow : public QObject
{
public:
    DropdownArrow(QComboBox* box, QWidget* arrow) : QObject(box), _box(box), _arrow(arrow)
    {
        box->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == _box && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) place();
        return QObject::eventFilter(watched, event);
    }

private:
    void place()
    {
        const QSize size = _arrow->sizeHint();
        _arrow->setGeometry(_box->width() - size.width() - px(Space::m), (_box->height() - size.height()) / 2,
                            size.width(), size.height());
    }
    QComboBox* _box;
    QWidget* _arrow;
};

} // namespace

QVBoxLayout* column(QStackedWidget* body, const QString& objectName, Space gap)
{
    return layout::scrolledColumn(body, objectName, columnMaxWidth, gap);
}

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

void attachPage(QWidget* page, QWidget* appBar, QWidget* body)
{
    using namespace layout;
    // clang-format off
    Column{
        appBar,
        Grow{body, 1},
    }.spacing(Space::none).attachTo(page);
    // clang-format on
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
    list->addStretch(1);
}

QWidget* spinnerPage(const QString& objectName)
{
    auto* page =
        layout::Column{layout::Align{new QMSpinner(kFlashSpinnerSize, kFlashSpinnerStroke), Qt::AlignCenter}}
            .widget();
    page->setObjectName(objectName);
    return page;
}

QWidget* rebuilt(std::function<void(QVBoxLayout*)> fill, Space gap)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(gap));
    autorun(holder, std::function<void()>([column, fill] {
                while (QLayoutItem* item = column->takeAt(0)) {
                    if (QWidget* old = item->widget()) {
                        old->hide();
                        old->deleteLater();
                    }
                    delete item;
                }
                fill(column);
            }));
    return holder;
}

// --- Segmented

Segmented::Segmented(Options options, const QString& key, QWidget* parent)
    : QWidget(parent), _options(std::move(options))
{
    setObjectName(key);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const int count = int(_options.size());
    for (int i = 0; i < count; ++i) {
        auto* segment = new PageSegment(_options[size_t(i)].second, i, count, this);
        const QString value = _options[size_t(i)].first;
        segment->setObjectName(key + QStringLiteral("-") + value);
        connect(segment, &QAbstractButton::clicked, this, [this, segment, value](bool) {
            segment->setChecked(value == _current); // the controller decides what is chosen
            if (onChosen) onChosen(value);
        });
        row->addWidget(segment, 1);
        _segments.push_back(segment);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void Segmented::setCurrent(const QString& value)
{
    _current = value;
    for (size_t i = 0; i < _segments.size(); ++i)
        _segments[i]->setChecked(_options[i].first == value);
}

// --- PickRow

PickRow::PickRow(Mark mark, const QString& title, QWidget* trailing, QWidget* parent)
    : QAbstractButton(parent), _mark(mark)
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(kFlashRowHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(title);
    setText(title);
    _title = flashpages::text(title, Text::body, this);
    _title->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kFlashMarkSlot, 0, 0, 0);
    row->setSpacing(px(Space::s));
    row->addWidget(_title, 1);
    if (trailing) {
        trailing->setParent(this);
        trailing->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    }
    connect(this, &QAbstractButton::toggled, this, [this](bool) { update(); });
}

QSize PickRow::sizeHint() const
{
    const QSize inner = layout() ? layout()->sizeHint() : QSize();
    return {inner.width(), qMax(kFlashRowHeight, inner.height() + px(Space::s))};
}

QSize PickRow::minimumSizeHint() const
{
    const QSize inner = layout() ? layout()->minimumSize() : QSize();
    return {inner.width(), qMax(kFlashRowHeight, inner.height())};
}

void PickRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto& scheme = activeTheme().colorScheme;
    if (!isEnabled()) p.setOpacity(kFlashDisabledOpacity);
    const QRectF mark(px(Space::xs), (height() - kFlashMarkSize) / 2.0, kFlashMarkSize, kFlashMarkSize);
    const QRectF inner = mark.adjusted(1, 1, -1, -1);
    if (_mark == Mark::tick) {
        p.setPen(isChecked() ? Qt::NoPen : QPen(scheme.onSurfaceVariant, 2));
        p.setBrush(isChecked() ? scheme.primary : Qt::transparent);
        p.drawRoundedRect(inner, 3, 3);
        if (isChecked()) {
            p.setPen(QPen(scheme.onPrimary, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({QPointF(inner.left() + 3.5, inner.center().y()),
                                      QPointF(inner.left() + 6.5, inner.bottom() - 4),
                                      QPointF(inner.right() - 3, inner.top() + 4)}));
        }
    } else {
        p.setPen(QPen(isChecked() ? scheme.primary : scheme.onSurfaceVariant, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(inner);
        if (isChecked()) {
            p.setPen(Qt::NoPen);
            p.setBrush(scheme.primary);
            p.drawEllipse(inner.center(), 4.5, 4.5);
        }
    }
    if (_keyboardFocus && hasFocus()) {
        p.setOpacity(1);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(scheme.primary, 2));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }
}

void PickRow::focusInEvent(QFocusEvent* e)
{
    _keyboardFocus = isKeyboardFocus(e);
    QAbstractButton::focusInEvent(e);
}

void PickRow::focusOutEvent(QFocusEvent* e)
{
    _keyboardFocus = false;
    QAbstractButton::focusOutEvent(e);
}

// --- The drop-down

void styleDropdown(QComboBox* box)
{
    auto* arrow = new QMIconView(
        QMIconKind::expandMore, kFlashDropdownArrow, [](const AppTheme&) { return secondaryColor(); }, box);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    new DropdownArrow(box, arrow);
    watchTheme(box, [box] {
        const AppTheme& theme = activeTheme();
        const auto& scheme = theme.colorScheme;
        box->setStyleSheet(
            QStringLiteral("QComboBox { background: %1; color: %2; border: 1px solid %3; border-radius: 8px;"
                           " padding: 8px 12px; min-height: 22px; }"
                           "QComboBox:focus { border: 2px solid %4; }"
                           "QComboBox:disabled { color: %5; }"
                           "QComboBox::drop-down { border: none; width: 32px; }"
                           "QComboBox::down-arrow { image: none; }"
                           "QComboBox QAbstractItemView { background: %1; color: %2;"
                           " selection-background-color: %6; selection-color: %7; }")
                               .arg(theme.input.fill.name(), scheme.onSurface.name(), scheme.outline.name(),
                                    scheme.primary.name(), secondaryColor().name(),
                                    scheme.secondaryContainer.name(), scheme.onSecondaryContainer.name()));
    });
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

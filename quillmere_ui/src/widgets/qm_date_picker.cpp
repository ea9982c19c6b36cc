#include "widgets/qm_date_picker.h"

#include "theme/theme_host.h"
#include "widgets/focus_ring.h"
#include "widgets/qm_control_paint.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_label.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace qm {

namespace {
constexpr int kGridRows = 6;
constexpr int kWeekDays = 7;
constexpr qreal kOutsideMonthAlpha = 0.55;
} // namespace

// The 7 x 6 grid of days: one widget, one Tab stop, painted.
class QMDayGrid : public QWidget
{
public:
    explicit QMDayGrid(QMDatePicker* picker) : QWidget(picker), _picker(picker)
    {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        watchTheme(this);
    }
    QSize sizeHint() const override
    {
        const int cell = cellSide();
        return {cell * kWeekDays, headerHeight() + cell * kGridRows};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
    int cellSide() const
    {
        const QFontMetricsF metrics(scaledFont(activeTheme().textTheme.bodyMedium));
        return std::max(activeTheme().controls.dayCell, int(std::ceil(metrics.height() * 2)));
    }
    int headerHeight() const
    {
        const QFontMetricsF metrics(scaledFont(activeTheme().textTheme.labelMedium));
        return int(std::ceil(metrics.height())) + activeTheme().controls.chipInnerGap * 2;
    }
    QRect rectOf(QDate day) const
    {
        const qint64 offset = _picker->firstShown().daysTo(day);
        if (offset < 0 || offset >= kGridRows * kWeekDays) return {};
        const int cell = cellSide();
        const int column = int(offset % kWeekDays);
        const int row = int(offset / kWeekDays);
        const int x = layoutDirection() == Qt::RightToLeft ? (kWeekDays - 1 - column) * cell : column * cell;
        return {x, headerHeight() + row * cell, cell, cell};
    }
    QDate dayAt(QPoint point) const
    {
        const int cell = cellSide();
        if (point.y() < headerHeight() || point.x() < 0 || point.x() >= cell * kWeekDays) return {};
        int column = point.x() / cell;
        if (layoutDirection() == Qt::RightToLeft) column = kWeekDays - 1 - column;
        const int row = (point.y() - headerHeight()) / cell;
        if (row >= kGridRows) return {};
        return _picker->firstShown().addDays(row * kWeekDays + column);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const AppTheme& theme = activeTheme();
        const ColorScheme& scheme = theme.colorScheme;
        // Weekday names from the locale, starting at its first day of the week.
        p.setFont(scaledFont(theme.textTheme.labelMedium));
        p.setPen(scheme.onSurfaceVariant);
        const QDate start = _picker->firstShown();
        for (int i = 0; i < kWeekDays; ++i) {
            const QDate day = start.addDays(i);
            QRect r = rectOf(day);
            r.setTop(0);
            r.setHeight(headerHeight());
            p.drawText(r, Qt::AlignCenter, _picker->_locale.dayName(day.dayOfWeek(), QLocale::NarrowFormat));
        }
        const QFont dayFont = scaledFont(theme.textTheme.bodyMedium);
        for (int i = 0; i < kGridRows * kWeekDays; ++i) {
            const QDate day = start.addDays(i);
            const QRectF r = QRectF(rectOf(day)).adjusted(2, 2, -2, -2);
            const bool inMonth = day.month() == _picker->_month.month();
            const bool allowed = _picker->allows(day);
            const bool chosen = day == _picker->_selected;
            const qreal radius = r.height() / 2;
            p.setOpacity(1);
            if (chosen) {
                p.setPen(Qt::NoPen);
                p.setBrush(scheme.primary);
                p.drawRoundedRect(r, radius, radius);
            } else if (day == _picker->_today) {
                p.setPen(QPen(scheme.primary, 1));
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(r, radius, radius);
            }
            QColor ink = chosen ? scheme.onPrimary : scheme.onSurface;
            if (!allowed)
                p.setOpacity(theme.controls.disabledOpacity);
            else if (!inMonth)
                ink.setAlphaF(kOutsideMonthAlpha);
            QFont f = dayFont;
            if (day == _picker->_today || chosen) f.setWeight(QFont::DemiBold);
            p.setFont(f);
            p.setPen(ink);
            p.drawText(r, Qt::AlignCenter, _picker->_locale.toString(day.day()));
            if (day == _picker->_focused && hasFocus() && _keyboardFocus) {
                p.setOpacity(1);
                paintFocusRing(p, r.adjusted(-2, -2, 2, 2), radius + 2); // clear of a chosen day's fill
            }
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton) return;
        const QDate day = dayAt(e->position().toPoint());
        if (!day.isValid() || !_picker->allows(day)) return; // a refused day takes no click
        _picker->moveFocus(day);
        _picker->chooseFocused();
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        const QDate at = _picker->_focused;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        switch (e->key()) {
        case Qt::Key_Left:
            _picker->moveFocus(at.addDays(rtl ? 1 : -1));
            break;
        case Qt::Key_Right:
            _picker->moveFocus(at.addDays(rtl ? -1 : 1));
            break;
        case Qt::Key_Up:
            _picker->moveFocus(at.addDays(-kWeekDays));
            break;
        case Qt::Key_Down:
            _picker->moveFocus(at.addDays(kWeekDays));
            break;
        case Qt::Key_PageUp:
            _picker->moveFocus(at.addMonths(-1));
            break;
        case Qt::Key_PageDown:
            _picker->moveFocus(at.addMonths(1));
            break;
        case Qt::Key_Home: {
            const int back = (at.dayOfWeek() - _picker->firstDayOfWeek() + kWeekDays) % kWeekDays;
            _picker->moveFocus(at.addDays(-back));
            break;
        }
        case Qt::Key_End: {
            const int back = (at.dayOfWeek() - _picker->firstDayOfWeek() + kWeekDays) % kWeekDays;
            _picker->moveFocus(at.addDays(kWeekDays - 1 - back));
            break;
        }
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            _picker->chooseFocused();
            break;
        default:
            QWidget::keyPressEvent(e);
            return;
        }
        _keyboardFocus = true;
        update();
    }
    void focusInEvent(QFocusEvent* e) override
    {
        _keyboardFocus = isKeyboardFocus(e);
        QWidget::focusInEvent(e);
        update();
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        _keyboardFocus = false;
        QWidget::focusOutEvent(e);
        update();
    }

private:
    QMDatePicker* _picker;
    bool _keyboardFocus = false;
};

QMDatePicker::QMDatePicker(QDate today, QWidget* parent)
    : QWidget(parent), _today(today), _focused(today), _month(QDate(today.year(), today.month(), 1))
{
    setObjectName(QStringLiteral("qmDatePicker"));
    _title = new QMLabel(
        QString(), [](const AppTheme& t) { return t.textTheme.titleMedium; }, this);
    _title->setObjectName(QStringLiteral("qmDatePickerMonth"));
    _previous = new QMIconButton(QMIconKind::chevronLeft, QStringLiteral("Previous month"), this);
    _previous->setObjectName(QStringLiteral("qmDatePickerPrevious"));
    _next = new QMIconButton(QMIconKind::chevronRight, QStringLiteral("Next month"), this);
    _next->setObjectName(QStringLiteral("qmDatePickerNext"));
    _grid = new QMDayGrid(this);
    _grid->setObjectName(QStringLiteral("qmDatePickerGrid"));
    connect(_previous, &QAbstractButton::clicked, this, [this] { showMonth(_month.addMonths(-1)); });
    connect(_next, &QAbstractButton::clicked, this, [this] { showMonth(_month.addMonths(1)); });
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(_title, 1);
    header->addWidget(_previous);
    header->addWidget(_next);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(activeTheme().controls.chipInnerGap);
    column->addLayout(header);
    column->addWidget(_grid, 0, Qt::AlignHCenter);
    setFocusProxy(_grid);
    refresh();
}

QWidget* QMDatePicker::grid() const { return _grid; }

QRect QMDatePicker::dayRect(QDate day) const { return _grid->rectOf(day); }

void QMDatePicker::setBounds(QDate first, QDate last)
{
    _first = first;
    _last = last;
    if (_selected.isValid() && !allows(_selected)) _selected = QDate();
    _focused = clampToBounds(_focused);
    showMonth(_focused);
}

bool QMDatePicker::allows(QDate day) const
{
    if (!day.isValid()) return false;
    if (_first.isValid() && day < _first) return false;
    if (_last.isValid() && day > _last) return false;
    return true;
}

QDate QMDatePicker::clampToBounds(QDate day) const
{
    if (_first.isValid() && day < _first) return _first;
    if (_last.isValid() && day > _last) return _last;
    return day;
}

void QMDatePicker::setLocale(const QLocale& locale)
{
    _locale = locale;
    QWidget::setLocale(locale);
    refresh();
}

bool QMDatePicker::setSelected(QDate day)
{
    if (day.isValid() && !allows(day)) return false;
    _selected = day;
    if (day.isValid()) {
        _focused = day;
        showMonth(day);
    }
    refresh();
    return true;
}

void QMDatePicker::showMonth(QDate anyDayOfIt)
{
    QDate month(anyDayOfIt.year(), anyDayOfIt.month(), 1);
    // Never a month wholly outside the bounds.
    if (_first.isValid() && month < QDate(_first.year(), _first.month(), 1))
        month = QDate(_first.year(), _first.month(), 1);
    if (_last.isValid() && month > QDate(_last.year(), _last.month(), 1))
        month = QDate(_last.year(), _last.month(), 1);
    _month = month;
    if (_focused.year() != month.year() || _focused.month() != month.month()) {
        // Keep the focused day's number in the new month where it can.
        const int day = std::min(_focused.day(), month.daysInMonth());
        _focused = clampToBounds(QDate(month.year(), month.month(), day));
    }
    refresh();
}

QDate QMDatePicker::firstShown() const
{
    const int back = (_month.dayOfWeek() - int(_locale.firstDayOfWeek()) + kWeekDays) % kWeekDays;
    return _month.addDays(-back);
}

void QMDatePicker::moveFocus(QDate to)
{
    if (!to.isValid()) return;
    // A move past a bound stays on the bound's side: the day refused is never focused.
    if (!allows(to)) to = clampToBounds(to);
    _focused = to;
    if (to.year() != _month.year() || to.month() != _month.month()) {
        _month = QDate(to.year(), to.month(), 1);
    }
    refresh();
}

void QMDatePicker::chooseFocused()
{
    if (!allows(_focused)) return;
    _selected = _focused;
    refresh();
    Q_EMIT chosen(_selected);
}

void QMDatePicker::refresh()
{
    _title->setText(_locale.standaloneMonthName(_month.month()) + QLatin1Char(' ') +
                    QString::number(_month.year()));
    const QDate lastOfPrevious = _month.addDays(-1);
    const QDate firstOfNext = _month.addMonths(1);
    _previous->setEnabled(!_first.isValid() || lastOfPrevious >= _first);
    _next->setEnabled(!_last.isValid() || firstOfNext <= _last);
    _grid->setAccessibleName(_locale.toString(_focused, QLocale::LongFormat));
    _grid->update();
}

} // namespace qm

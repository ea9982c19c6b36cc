#include "widgets/qm_tab_strip.h"

#include "theme/theme_host.h"
#include "widgets/focus_ring.h"
#include "widgets/qm_control_paint.h"
#include "widgets/qm_label.h"
#include "widgets/qm_segmented.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace qm {

namespace {

class TabButton : public KeyboardFocused<QAbstractButton>
{
public:
    TabButton(const QString& label, QWidget* parent) : KeyboardFocused(parent)
    {
        setText(label);
        setCheckable(true);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        refreshName();
        watchTheme(this);
    }
    void setCount(std::optional<qint64> count)
    {
        _count = count;
        refreshName();
        updateGeometry();
        update();
    }
    QSize sizeHint() const override
    {
        const ControlMetrics& m = activeTheme().controls;
        const QFontMetricsF metrics(labelFont());
        qreal w = metrics.horizontalAdvance(text()) + 2 * m.tabPaddingH;
        if (_count) w += countWidth() + m.chipInnerGap;
        return {int(std::ceil(w)),
                std::max(m.tabHeight, int(std::ceil(metrics.height())) + 2 * m.rowPaddingV)};
    }

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const AppTheme& theme = activeTheme();
        const ColorScheme& scheme = theme.colorScheme;
        const ControlMetrics& m = theme.controls;
        if (!isEnabled()) p.setOpacity(m.disabledOpacity);
        if ((underMouse() || isDown()) && isEnabled()) {
            QColor hover = scheme.onSurface;
            hover.setAlphaF(0.06);
            p.fillRect(rect(), hover);
        }
        const QColor ink = isChecked() ? theme.navigationRail.selectedLabel : scheme.onSurfaceVariant;
        const QFont font = labelFont();
        const QFontMetricsF metrics(font);
        const qreal labelWidth = metrics.horizontalAdvance(text());
        const qreal inner = labelWidth + (_count ? countWidth() + m.chipInnerGap : 0);
        qreal x = (width() - inner) / 2;
        p.setFont(font);
        p.setPen(ink);
        p.drawText(QRectF(x, 0, labelWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
        x += labelWidth + m.chipInnerGap;
        if (_count) paintCountPill(p, x, height() / 2.0, *_count, ink);
        if (isChecked()) {
            const qreal bar = m.tabIndicator;
            const QRectF line((width() - inner) / 2 - m.chipInnerGap, height() - bar,
                              inner + 2 * m.chipInnerGap, bar);
            p.setPen(Qt::NoPen);
            p.setBrush(theme.navigationRail.selectedLabel);
            p.drawRoundedRect(line, bar / 2, bar / 2);
        }
        if (keyboardFocus())
            paintFocusRing(p, QRectF(rect()).adjusted(1, 1, -1, -1), m.chipRadius);
    }
    void enterEvent(QEnterEvent* e) override
    {
        QAbstractButton::enterEvent(e);
        update();
    }
    void leaveEvent(QEvent* e) override
    {
        QAbstractButton::leaveEvent(e);
        update();
    }

private:
    QFont labelFont() const
    {
        QFont f = scaledFont(activeTheme().textTheme.titleSmall);
        f.setWeight(isChecked() ? QFont::DemiBold : QFont::Medium);
        return f;
    }
    qreal countWidth() const { return _count ? countPillWidth(*_count) : 0; }
    void refreshName() { setAccessibleName(withCountName(text(), _count)); }
    std::optional<qint64> _count;
};

} // namespace

QMTabStrip::QMTabStrip(std::vector<Tab> tabs, const QString& key, QWidget* parent)
    : QWidget(parent), _tabs(std::move(tabs)), _key(key)
{
    setObjectName(key);
    const ControlMetrics& m = activeTheme().controls;
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    _title = new QMLabel(
        QString(), [](const AppTheme& t) { return t.textTheme.titleLarge; }, this);
    _title->setObjectName(key + QStringLiteral("-title"));
    _title->setContentsMargins(m.rowPaddingH, m.rowPaddingV, m.rowPaddingH, 0);
    _title->hide();
    _column->addWidget(_title);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (size_t i = 0; i < _tabs.size(); ++i) {
        auto* button = new TabButton(_tabs[i].label, this);
        button->setObjectName(key + QLatin1Char('-') + _tabs[i].value);
        button->setCount(_tabs[i].count);
        connect(button, &QAbstractButton::clicked, this, [this, i](bool) { choose(int(i), false); });
        button->installEventFilter(this);
        row->addWidget(button);
        _buttons.push_back(button);
    }
    row->addStretch(1);
    _column->addLayout(row);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (!_tabs.empty()) setCurrent(_tabs.front().value);
    watchTheme(this);
}

void QMTabStrip::setTitle(const QString& title)
{
    _title->setText(title);
    _title->setVisible(!title.isEmpty());
}

void QMTabStrip::setBottom(QWidget* bottom)
{
    if (_bottom) {
        _column->removeWidget(_bottom);
        _bottom->deleteLater();
    }
    _bottom = bottom;
    if (bottom) _column->addWidget(bottom);
}

int QMTabStrip::currentIndex() const
{
    for (size_t i = 0; i < _tabs.size(); ++i)
        if (_tabs[i].value == _current) return int(i);
    return -1;
}

void QMTabStrip::setCurrent(const QString& value)
{
    _current = value;
    for (size_t i = 0; i < _buttons.size(); ++i)
        _buttons[i]->setChecked(_tabs[i].value == value);
    refreshFocusStops();
}

void QMTabStrip::setCount(const QString& value, std::optional<qint64> count)
{
    for (size_t i = 0; i < _tabs.size(); ++i)
        if (_tabs[i].value == value) {
            _tabs[i].count = count;
            static_cast<TabButton*>(_buttons[i])->setCount(count);
        }
}

QAbstractButton* QMTabStrip::tab(const QString& value) const
{
    for (size_t i = 0; i < _tabs.size(); ++i)
        if (_tabs[i].value == value) return _buttons[i];
    return nullptr;
}

void QMTabStrip::setSwitchKeysOn(QWidget* scope)
{
    installViewSwitchKeys(scope, this, [this](int direction) { step(direction); });
}

void QMTabStrip::step(int direction)
{
    const int count = int(_buttons.size());
    if (count == 0) return;
    int index = std::max(0, currentIndex());
    for (int tries = 0; tries < count; ++tries) {
        index = (index + direction + count) % count;
        if (_buttons[size_t(index)]->isEnabled()) {
            choose(index, false);
            return;
        }
    }
}

void QMTabStrip::choose(int index, bool byKeyboard)
{
    if (index < 0 || index >= int(_buttons.size())) return;
    QAbstractButton* button = _buttons[size_t(index)];
    if (!button->isEnabled()) return;
    const QString value = _tabs[size_t(index)].value;
    const bool changed = value != _current;
    setCurrent(value);
    if (byKeyboard) button->setFocus(Qt::TabFocusReason);
    if (changed)
        if (auto chosen = onChosen) chosen(value);
}

void QMTabStrip::refreshFocusStops()
{
    QAbstractButton* stop = tab(_current);
    if (!stop && !_buttons.empty()) stop = _buttons.front();
    for (QAbstractButton* b : _buttons)
        b->setFocusPolicy(b == stop || b->hasFocus() ? Qt::StrongFocus : Qt::ClickFocus);
}

bool QMTabStrip::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto at = std::find(_buttons.begin(), _buttons.end(), watched);
        if (at != _buttons.end()) {
            const int index = int(at - _buttons.begin());
            const int last = int(_buttons.size()) - 1;
            const bool rtl = layoutDirection() == Qt::RightToLeft;
            switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Right:
                choose(rtl ? std::max(0, index - 1) : std::min(last, index + 1), true);
                return true;
            case Qt::Key_Left:
                choose(rtl ? std::min(last, index + 1) : std::max(0, index - 1), true);
                return true;
            case Qt::Key_Home:
                choose(0, true);
                return true;
            case Qt::Key_End:
                choose(last, true);
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                choose(index, false);
                return true;
            default:
                break;
            }
        }
    }
    if (event->type() == QEvent::FocusOut) refreshFocusStops();
    return QWidget::eventFilter(watched, event);
}

void QMTabStrip::paintEvent(QPaintEvent*)
{
    // A hairline under the tabs, across the whole strip.
    QPainter p(this);
    const ColorScheme& scheme = activeTheme().colorScheme;
    int bottomOfTabs = height();
    if (!_buttons.empty()) bottomOfTabs = _buttons.front()->geometry().bottom() + 1;
    p.setPen(QPen(scheme.outlineVariant, 1));
    p.drawLine(QPointF(0, bottomOfTabs - 0.5), QPointF(width(), bottomOfTabs - 0.5));
}

} // namespace qm

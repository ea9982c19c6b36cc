#include "widgets/qm_overlay_scaffold.h"

#include "theme/theme_host.h"
#include "widgets/qm_fit_scroll_area.h"
#include "widgets/qm_label.h"

#include <QEvent>
#include <QFrame>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace qm {

namespace {
constexpr int kTitleGap = 16;
constexpr int kActionsGap = 20;
constexpr int kActionSpacing = 8;

int heightOf(const QWidget* widget, int width)
{
    if (!widget || widget->isHidden()) return 0;
    return widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
}

// Buttons side by side at the end of the row, or stacked (main first) when they do not fit.
class ActionRow : public QWidget
{
public:
    explicit ActionRow(const std::vector<QWidget*>& buttons)
    {
        for (QWidget* button : buttons) {
            if (!button) continue;
            button->setParent(this);
            _buttons.push_back(button);
        }
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    QSize sizeHint() const override { return {sideBySideWidth(), rowHeight()}; }
    QSize minimumSizeHint() const override
    {
        int w = 0;
        for (QWidget* b : shown()) w = std::max(w, b->minimumSizeHint().width());
        return {w, rowHeight()};
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        if (width >= sideBySideWidth()) return rowHeight();
        int h = 0;
        for (QWidget* b : shown()) h += b->sizeHint().height() + kActionSpacing;
        return std::max(0, h - kActionSpacing);
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::LayoutRequest) {
            updateGeometry();
            place();
        }
        return QWidget::event(e);
    }
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    std::vector<QWidget*> shown() const
    {
        std::vector<QWidget*> out;
        for (QWidget* b : _buttons)
            if (!b->isHidden()) out.push_back(b);
        return out;
    }
    int sideBySideWidth() const
    {
        int w = 0;
        for (QWidget* b : shown()) w += b->sizeHint().width() + kActionSpacing;
        return std::max(0, w - kActionSpacing);
    }
    int rowHeight() const
    {
        int h = 0;
        for (QWidget* b : shown()) h = std::max(h, b->sizeHint().height());
        return h;
    }
    void place()
    {
        const std::vector<QWidget*> buttons = shown();
        if (width() >= sideBySideWidth()) {
            int x = width();
            const int h = rowHeight();
            for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
                const QSize hint = (*it)->sizeHint();
                x -= hint.width();
                (*it)->setGeometry(x, (h - hint.height()) / 2, hint.width(), hint.height());
                x -= kActionSpacing;
            }
            return;
        }
        int y = 0;
        for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
            const int h = (*it)->sizeHint().height();
            (*it)->setGeometry(0, y, width(), h);
            y += h + kActionSpacing;
        }
    }
    std::vector<QWidget*> _buttons;
};

} // namespace

QMOverlayScaffold::QMOverlayScaffold(const QString& title, QWidget* body, QWidget* actions, QWidget* parent)
    : QWidget(parent),
      _title(new QMLabel(title, [](const AppTheme& t) { return t.textTheme.titleLarge; }, this)),
      _body(body),
      _scroll(new QMFitScrollArea(this)),
      _column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("qm-overlay-scaffold"));
    _title->setObjectName(QStringLiteral("overlay-title"));
    _title->setWordWrap(true);
    _title->setVisible(!title.isEmpty());
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    _column->addWidget(_title);
    _column->addSpacing(title.isEmpty() ? 0 : kTitleGap);
    if (_body) {
        _scroll->setWidget(_body);
    }
    _column->addWidget(_scroll, 1);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setActions(actions);
}

void QMOverlayScaffold::setTitle(const QString& title)
{
    _title->setText(title);
    _title->setVisible(!title.isEmpty());
    if (auto* gap = _column->itemAt(1)->spacerItem()) gap->changeSize(0, title.isEmpty() ? 0 : kTitleGap);
    _column->invalidate();
}

void QMOverlayScaffold::setActions(QWidget* actions)
{
    if (_actions) {
        _column->removeWidget(_actions);
        delete _actions;
        delete _column->takeAt(_column->count() - 1); // the gap above the old row
    }
    _actions = actions;
    if (!_actions) return;
    _actions->setObjectName(_actions->objectName().isEmpty() ? QStringLiteral("overlay-actions")
                                                             : _actions->objectName());
    _column->addSpacing(kActionsGap);
    _column->addWidget(_actions);
}

QWidget* QMOverlayScaffold::actionRow(const std::vector<QWidget*>& buttons) { return new ActionRow(buttons); }

int QMOverlayScaffold::heightForWidth(int width) const
{
    int h = 0;
    if (!_title->isHidden()) h += heightOf(_title, width) + kTitleGap;
    h += heightOf(_scroll, width);
    if (_actions) h += kActionsGap + heightOf(_actions, width);
    return h;
}

void QMOverlayScaffold::setPreferredWidth(int width)
{
    _preferredWidth = width;
    updateGeometry();
}

QSize QMOverlayScaffold::sizeHint() const
{
    int w = std::max(_scroll->sizeHint().width(), _preferredWidth);
    if (_actions) w = std::max(w, _actions->sizeHint().width());
    return {w, heightForWidth(w)};
}

QSize QMOverlayScaffold::minimumSizeHint() const
{
    int w = _scroll->minimumSizeHint().width();
    if (_actions) w = std::max(w, _actions->minimumSizeHint().width());
    int h = _scroll->minimumSizeHint().height();
    if (!_title->isHidden()) h += heightOf(_title, w) + kTitleGap;
    if (_actions) h += kActionsGap + heightOf(_actions, w);
    return {w, h};
}

} // namespace qm

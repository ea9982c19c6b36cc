#include "widgets/qm_expandable_tile.h"

#include "theme/theme_host.h"
#include "widgets/focus_ring.h"
#include "widgets/qm_control_paint.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr qreal kHeaderHoverAlpha = 0.05;

// The header row: paints hover and the focus ring; the tile handles its keys and clicks.
class FoldHeader : public QWidget
{
public:
    explicit FoldHeader(QWidget* parent) : QWidget(parent)
    {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }
    bool keyboardFocus = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const AppTheme& theme = activeTheme();
        if (underMouse() && isEnabled()) {
            QColor fill = theme.colorScheme.onSurface;
            fill.setAlphaF(kHeaderHoverAlpha);
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawRoundedRect(QRectF(rect()), theme.controls.rowRadius, theme.controls.rowRadius);
        }
        if (keyboardFocus && hasFocus()) paintFocusRing(p, QRectF(rect()), theme.controls.rowRadius);
    }
    void focusInEvent(QFocusEvent* e) override
    {
        keyboardFocus = isKeyboardFocus(e);
        QWidget::focusInEvent(e);
        update();
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        keyboardFocus = false;
        QWidget::focusOutEvent(e);
        update();
    }
    void enterEvent(QEnterEvent* e) override
    {
        QWidget::enterEvent(e);
        update();
    }
    void leaveEvent(QEvent* e) override
    {
        QWidget::leaveEvent(e);
        update();
    }
};

} // namespace

QMFoldMemory& QMFoldMemory::shared()
{
    static QMFoldMemory memory;
    return memory;
}

std::optional<bool> QMFoldMemory::expanded(const QString& id) const
{
    const auto found = _open.constFind(id);
    if (found == _open.constEnd()) return std::nullopt;
    return *found;
}

void QMFoldMemory::remember(const QString& id, bool expanded) { _open.insert(id, expanded); }

QMExpandableTile::QMExpandableTile(const QString& id, const QString& title, QWidget* parent)
    : QWidget(parent), _id(id), _memory(&QMFoldMemory::shared())
{
    setObjectName(QStringLiteral("fold-") + id);
    const ControlMetrics& m = activeTheme().controls;
    _header = new FoldHeader(this);
    _header->setObjectName(QStringLiteral("fold-header-") + id);
    _header->setAccessibleName(title);
    auto* chevron = new QMIconView(
        QMIconKind::chevronRight, m.trailingIcon,
        [](const AppTheme& t) { return t.colorScheme.onSurfaceVariant; }, _header);
    chevron->setObjectName(QStringLiteral("fold-chevron"));
    _title = new QMLabel(
        title, [](const AppTheme& t) { return t.textTheme.bodyLarge.withWeight(QFont::Medium); }, _header);
    _title->setTextFormat(Qt::PlainText);
    _title->setWordWrap(true);
    _secondary = new QMLabel(QString(), secondaryTextStyle(bodyMediumStyle()), _header);
    _secondary->setTextFormat(Qt::PlainText);
    _secondary->setWordWrap(true);
    _secondary->hide();
    auto* lines = new QVBoxLayout;
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(m.rowLineGap);
    lines->addWidget(_title);
    lines->addWidget(_secondary);
    auto* row = new QHBoxLayout(_header);
    row->setContentsMargins(m.rowPaddingH / 2, m.rowPaddingV, m.rowPaddingH, m.rowPaddingV);
    row->setSpacing(m.rowGap / 2);
    row->addWidget(chevron, 0, Qt::AlignVCenter);
    row->addLayout(lines, 1);
    _header->installEventFilter(this);

    _body = new QWidget(this);
    _body->setObjectName(QStringLiteral("fold-body-") + id);
    _children = new QVBoxLayout(_body);
    _children->setContentsMargins(m.rowPaddingH + m.trailingIcon / 2, 0, 0, 0);
    _children->setSpacing(0);
    _body->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_header);
    column->addWidget(_body);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    apply();
    watchTheme(this);
}

void QMExpandableTile::setMemory(QMFoldMemory* memory)
{
    _memory = memory ? memory : &QMFoldMemory::shared();
    _stateRead = false;
    apply();
}

void QMExpandableTile::setExpandedByDefault(bool expanded)
{
    _defaultExpanded = expanded;
    _stateRead = false;
    apply();
}

void QMExpandableTile::setExpanded(bool expanded)
{
    _stateRead = true;
    _memory->remember(_id, expanded);
    if (expanded == _expanded) return;
    _expanded = expanded;
    apply();
    Q_EMIT expandedChanged(expanded);
}

void QMExpandableTile::apply()
{
    if (!_stateRead) _expanded = _memory->expanded(_id).value_or(_defaultExpanded);
    if (_expanded) buildIfNeeded();
    _body->setVisible(_expanded);
    if (auto* chevron = _header->findChild<QMIconView*>(QStringLiteral("fold-chevron")))
        chevron->setKind(_expanded ? QMIconKind::expandMore : QMIconKind::chevronRight);
    _header->setAccessibleDescription(_expanded ? QStringLiteral("Expanded") : QStringLiteral("Collapsed"));
    updateGeometry();
}

void QMExpandableTile::buildIfNeeded()
{
    if (!_build) return;
    auto build = std::move(_build);
    _build = nullptr;
    build(this);
}

void QMExpandableTile::setSecondary(const QString& text)
{
    _secondary->setText(text);
    _secondary->setVisible(!text.isEmpty());
}

void QMExpandableTile::setTrailing(QWidget* trailing)
{
    if (_trailing) _trailing->deleteLater();
    _trailing = trailing;
    if (!trailing) return;
    trailing->setParent(_header);
    static_cast<QHBoxLayout*>(_header->layout())->addWidget(trailing, 0, Qt::AlignVCenter);
}

void QMExpandableTile::setDepth(int depth) { _depth = std::max(0, depth); }

void QMExpandableTile::addChild(QWidget* child)
{
    if (auto* tile = qobject_cast<QMExpandableTile*>(child)) tile->setDepth(_depth + 1);
    _children->addWidget(child);
}

void QMExpandableTile::clearChildren()
{
    while (QLayoutItem* item = _children->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

int QMExpandableTile::childCount() const { return _children->count(); }

void QMExpandableTile::setBuildChildren(std::function<void(QMExpandableTile*)> build)
{
    _build = std::move(build);
    if (_expanded) buildIfNeeded();
}

bool QMExpandableTile::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != _header) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton && _header->rect().contains(e->position().toPoint())) {
            toggle();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* header = static_cast<FoldHeader*>(_header);
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const bool open = key == (rtl ? Qt::Key_Left : Qt::Key_Right);
        const bool close = key == (rtl ? Qt::Key_Right : Qt::Key_Left);
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            toggle();
            header->keyboardFocus = true;
            return true;
        }
        if (open) {
            if (!_expanded) {
                setExpanded(true);
            } else if (auto* first =
                           _body->findChild<QMExpandableTile*>(QString(), Qt::FindDirectChildrenOnly)) {
                first->header()->setFocus(Qt::TabFocusReason);
            }
            header->keyboardFocus = true;
            return true;
        }
        if (close) {
            if (_expanded) {
                setExpanded(false);
            } else {
                for (QWidget* up = parentWidget(); up; up = up->parentWidget())
                    if (auto* parentTile = qobject_cast<QMExpandableTile*>(up)) {
                        parentTile->header()->setFocus(Qt::TabFocusReason);
                        break;
                    }
            }
            header->keyboardFocus = true;
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qm

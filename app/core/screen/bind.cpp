#include "app/core/screen/bind.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLoggingCategory>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

namespace {
Q_LOGGING_CATEGORY(lcScreenBind, "qm.screen.bind", QtWarningMsg)

// The scroll area around a widget, if any.
QAbstractScrollArea* enclosingScrollArea(QWidget* widget)
{
    for (QWidget* up = widget ? widget->parentWidget() : nullptr; up; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(up)) return area;
    }
    return nullptr;
}

bool holdsFocus(QWidget* row)
{
    QWidget* focused = QApplication::focusWidget();
    return focused && row && (focused == row || row->isAncestorOf(focused));
}

// Focus into `row`: its widget named `name` when it has one that takes focus, else the row (or
// its first widget that takes focus).
void focusInto(QWidget* row, const QString& name)
{
    QWidget* target = row;
    if (!name.isEmpty()) {
        for (QWidget* same : row->findChildren<QWidget*>(name)) {
            if (same->focusPolicy() != Qt::NoFocus) {
                target = same;
                break;
            }
        }
    }
    if (target->focusPolicy() == Qt::NoFocus) {
        if (QWidget* inner = target->nextInFocusChain(); inner && target->isAncestorOf(inner)) target = inner;
    }
    target->setFocus(Qt::OtherFocusReason);
}
} // namespace

namespace detail {

void disposeWithWidget(QObject* widget, Disposer dispose)
{
    if (!widget || !dispose) return;
    QObject::connect(widget, &QObject::destroyed, [dispose = std::move(dispose)] { dispose(); });
}

} // namespace detail

void bindVisible(QWidget* widget, const Observable<bool>& source)
{
    detail::bindObservable<QWidget, bool>(widget, source,
                                          [](QWidget* w, const bool& on) { w->setVisible(on); });
}

void bindEnabled(QWidget* widget, const Observable<bool>& source)
{
    detail::bindObservable<QWidget, bool>(widget, source,
                                          [](QWidget* w, const bool& on) { w->setEnabled(on); });
}

void bindChecked(QAbstractButton* button, const Observable<bool>& source, std::function<void(bool)> toggled)
{
    if (!button) return;
    button->setCheckable(true);
    detail::bindObservable<QAbstractButton, bool>(button, source, [](QAbstractButton* b, const bool& on) {
        if (b->isChecked() != on) b->setChecked(on);
    });
    if (toggled) QObject::connect(button, &QAbstractButton::clicked, button, std::move(toggled));
}

KeyedSection::KeyedSection(QWidget* parent) : QWidget(parent), _layout(new QVBoxLayout(this))
{
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(0);
}

std::vector<QWidget*> KeyedSection::rows() const
{
    std::vector<QWidget*> out;
    out.reserve(_order.size());
    for (const QString& key : _order) {
        auto it = _rows.find(key);
        if (it != _rows.end() && it->second) out.push_back(it->second.data());
    }
    return out;
}

QWidget* KeyedSection::row(const QString& key) const
{
    auto it = _rows.find(key);
    return it == _rows.end() ? nullptr : it->second.data();
}

void KeyedSection::sync(const std::vector<QString>& keys, const std::function<QWidget*(int index)>& make,
                        const std::function<QWidget*(QWidget* row, int index)>& keep)
{
    // The scroll position of the surrounding area, restored once the rows are in place.
    QAbstractScrollArea* area = enclosingScrollArea(this);
    const int vertical = area ? area->verticalScrollBar()->value() : 0;
    const int horizontal = area ? area->horizontalScrollBar()->value() : 0;

    // Unique keys in order; a repeated key keeps its first item.
    std::vector<QString> order;
    std::vector<int> indexOf;
    QSet<QString> seen;
    order.reserve(keys.size());
    for (int i = 0; i < int(keys.size()); ++i) {
        if (seen.contains(keys[std::size_t(i)])) {
            qCWarning(lcScreenBind).noquote() << "a list row key is repeated:" << keys[std::size_t(i)];
            continue;
        }
        seen.insert(keys[std::size_t(i)]);
        order.push_back(keys[std::size_t(i)]);
        indexOf.push_back(i);
    }

    // Rows whose key went: remember where a focused one stood, then delete them.
    int focusedGoneAt = -1;
    for (int position = 0; position < int(_order.size()); ++position) {
        const QString& key = _order[std::size_t(position)];
        if (seen.contains(key)) continue;
        auto it = _rows.find(key);
        if (it == _rows.end()) continue;
        QWidget* gone = it->second.data();
        if (gone) {
            if (holdsFocus(gone) && focusedGoneAt < 0) focusedGoneAt = position;
            _layout->removeWidget(gone);
            gone->hide();
            gone->deleteLater();
        }
        _rows.erase(it);
    }

    // Kept rows are updated and moved into place; new keys get new rows.
    for (int position = 0; position < int(order.size()); ++position) {
        const QString& key = order[std::size_t(position)];
        const int index = indexOf[std::size_t(position)];
        QWidget* rowWidget = nullptr;
        auto it = _rows.find(key);
        if (it != _rows.end() && it->second) {
            QWidget* kept = it->second.data();
            rowWidget = keep ? keep(kept, index) : kept;
            if (!rowWidget) rowWidget = kept;
            if (rowWidget != kept) {
                // Built again: the new row takes the old one's place, and its focus.
                const bool focused = holdsFocus(kept);
                const QString focusedName = focused ? QApplication::focusWidget()->objectName() : QString();
                const int at = _layout->indexOf(kept);
                _layout->insertWidget(at < 0 ? position : at, rowWidget);
                _layout->removeWidget(kept);
                kept->hide();
                kept->deleteLater();
                it->second = rowWidget;
                if (isVisible()) rowWidget->show();
                if (focused) focusInto(rowWidget, focusedName);
            }
        } else {
            rowWidget = make ? make(index) : nullptr;
            if (!rowWidget) rowWidget = new QWidget;
            _rows[key] = rowWidget;
        }
        if (_layout->indexOf(rowWidget) != position) {
            _layout->removeWidget(rowWidget);
            _layout->insertWidget(position, rowWidget);
        }
    }
    _order = std::move(order);

    if (focusedGoneAt >= 0) {
        QWidget* next = nullptr;
        if (!_order.empty())
            next = row(_order[std::size_t(std::min<int>(focusedGoneAt, int(_order.size()) - 1))]);
        QWidget* target = next ? next : this;
        if (target->focusPolicy() == Qt::NoFocus) {
            if (QWidget* inner = target->nextInFocusChain(); inner && target->isAncestorOf(inner))
                target = inner;
        }
        target->setFocus(Qt::OtherFocusReason);
    }

    if (area) {
        // Rows that stay keep the content's height, so this is mostly a no-op; it matters when
        // the rows were re-laid out. Again once the area has taken the new size in.
        auto restore = [area = QPointer<QAbstractScrollArea>(area), vertical, horizontal] {
            if (!area) return;
            area->verticalScrollBar()->setValue(vertical);
            area->horizontalScrollBar()->setValue(horizontal);
        };
        restore();
        QTimer::singleShot(0, area, restore);
    }
    Q_EMIT rowsChanged();
}

} // namespace qm

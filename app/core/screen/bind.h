#pragma once
// One-line bindings from observables to widget properties, bound to the widget's lifetime.
//
//   qm::bindText(title, controller->title);                        // an Rx or Computed of QString
//   qm::bindText(count, [c] { return QString::number(c->items().size()); });   // an expression
//   qm::bindVisible(spinner, [c] { return c->feed().loading; });
//   qm::bindEnabled(send, controller->canSend);                    // Observable<bool>
//   qm::bindChecked(muted, controller->muted);                     // checkable buttons
//   auto* rows = qm::bindList(controller->items, {
//       .key = [](const Item& item) { return item.id; },
//       .create = [](const Item& item) { return new ItemRow(item); },
//       .update = [](QWidget* row, const Item& item) { static_cast<ItemRow*>(row)->show(item); },
//   });                                                            // a section widget to place
//
// An observable source applies its value at once and on every change; an expression (any
// callable) runs as an autorun owned by the widget: at once, then once per event-loop turn
// after anything it read changed. Either way the binding ends when the widget is destroyed
// (and is harmless when the observable goes first). Text is set as plain text on labels, and
// only when it differs, so a line edit keeps its cursor and typed text. An expression that
// concatenates text declares its result (`[c]() -> QString { return a + b; }`): the project
// builds with QStringBuilder, whose lazy result must not outlive the expression (a compile
// error says so).
//
// A list section keeps one row widget per key: a row whose key stays is kept, moved when the
// order changes, and deleted when its key goes; new keys get new rows. A kept row whose item
// changed shows the new item: `update` gives it to the row in place (so focus inside it and
// typed text stay; it is called for every kept row, changed or not, so it may also show what it
// reads beside the item); a list without `update` builds a changed row again with `create`, in
// the same place (the focus, if it was inside, moves to the new row's widget of the same object
// name, else to the row), and leaves an unchanged one alone (items compare with their
// operator==; an item type without one counts as changed every time). The scroll
// position of the surrounding scroll area survives a change. When the focused row goes, the
// focus moves to the row now in its place (or the section). A repeated key keeps the first
// item.
#include "platform/state/lifetime.h"
#include "platform/state/rx.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QStringBuilder>
#include <QWidget>

#include <concepts>
#include <functional>
#include <cstddef>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

class QVBoxLayout;

namespace qm {

namespace detail {

// Ends `dispose` when the widget is destroyed.
void disposeWithWidget(QObject* widget, Disposer dispose);

template <class Fn>
concept BindExpression = std::invocable<Fn&> && !std::derived_from<std::remove_cvref_t<Fn>, RxBase>;

template <class W, class T>
void bindObservable(W* widget, const Observable<T>& source, std::function<void(W*, const T&)> apply)
{
    if (!widget) return;
    apply(widget, source.peek());
    QPointer<W> guard(widget);
    auto& readable = const_cast<Observable<T>&>(source);
    Disposer dispose = readable.subscribe([guard, apply](const T& value) {
        if (guard) apply(guard.data(), value);
    });
    disposeWithWidget(widget, std::move(dispose));
}

template <class T>
inline constexpr bool isStringBuilder = false;
template <class A, class B>
inline constexpr bool isStringBuilder<QStringBuilder<A, B>> = true;

template <class W, class Fn, class Apply>
void bindExpression(W* widget, Fn expression, Apply apply)
{
    static_assert(!isStringBuilder<std::decay_t<std::invoke_result_t<Fn&>>>,
                  "give the expression a QString result (`[..]() -> QString {...}`): a concatenation "
                  "yields a builder that refers to temporaries gone by the time it is read");
    if (!widget) return;
    QPointer<W> guard(widget);
    autorun(widget, [guard, expression = std::move(expression), apply]() mutable {
        if (guard) apply(guard.data(), expression());
    });
}

template <class W>
void applyText(W* widget, const QString& text)
{
    if constexpr (std::derived_from<W, QLabel>) {
        if (widget->textFormat() != Qt::PlainText) widget->setTextFormat(Qt::PlainText);
    }
    if (widget->text() != text) widget->setText(text);
}

} // namespace detail

// Text of any widget with text()/setText(QString): labels, line edits, buttons, kit widgets.
template <class W>
void bindText(W* widget, const Observable<QString>& source)
{
    detail::bindObservable<W, QString>(widget, source,
                                       [](W* w, const QString& t) { detail::applyText(w, t); });
}
template <class W, detail::BindExpression Fn>
void bindText(W* widget, Fn expression)
{
    detail::bindExpression(widget, std::move(expression),
                           [](W* w, const QString& t) { detail::applyText(w, t); });
}

void bindVisible(QWidget* widget, const Observable<bool>& source);
template <detail::BindExpression Fn>
void bindVisible(QWidget* widget, Fn expression)
{
    detail::bindExpression(widget, std::move(expression), [](QWidget* w, bool on) { w->setVisible(on); });
}

void bindEnabled(QWidget* widget, const Observable<bool>& source);
template <detail::BindExpression Fn>
void bindEnabled(QWidget* widget, Fn expression)
{
    detail::bindExpression(widget, std::move(expression), [](QWidget* w, bool on) { w->setEnabled(on); });
}

// Checked state of a checkable button (made checkable). The user's clicks still toggle it; the
// observable's next change sets it again. Pass `toggled` to hand the user's choice back.
void bindChecked(QAbstractButton* button, const Observable<bool>& source,
                 std::function<void(bool)> toggled = {});
template <detail::BindExpression Fn>
void bindChecked(QAbstractButton* button, Fn expression, std::function<void(bool)> toggled = {})
{
    if (!button) return;
    button->setCheckable(true);
    detail::bindExpression(button, std::move(expression), [](QAbstractButton* b, bool on) {
        if (b->isChecked() != on) b->setChecked(on);
    });
    if (toggled) QObject::connect(button, &QAbstractButton::clicked, button, std::move(toggled));
}

// Any property through a setter: qm::bindProperty(bar, &QProgressBar::setValue, controller->percent).
template <class W, class Arg, class T>
void bindProperty(W* widget, void (W::*setter)(Arg), const Observable<T>& source)
{
    detail::bindObservable<W, T>(widget, source, [setter](W* w, const T& v) { (w->*setter)(v); });
}
template <class W, class Arg, detail::BindExpression Fn>
void bindProperty(W* widget, void (W::*setter)(Arg), Fn expression)
{
    using T = std::decay_t<std::invoke_result_t<Fn&>>;
    detail::bindExpression(widget, std::move(expression), [setter](W* w, const T& v) { (w->*setter)(v); });
}

// The non-template part of a keyed list section: the rows by key and their order.
class KeyedSection : public QWidget
{
    Q_OBJECT
public:
    explicit KeyedSection(QWidget* parent = nullptr);

    // The rows in order, and the row of a key (null when absent).
    std::vector<QWidget*> rows() const;
    QWidget* row(const QString& key) const;
    int rowCount() const { return int(_order.size()); }
    QVBoxLayout* rowLayout() const { return _layout; }

    // Puts exactly these keys in this order; `make` builds the row of a new key, `keep` is
    // called for each kept one and answers the row to show (the same, or one built again that
    // takes its place). Used by bindList.
    void sync(const std::vector<QString>& keys, const std::function<QWidget*(int index)>& make,
              const std::function<QWidget*(QWidget* row, int index)>& keep);

Q_SIGNALS:
    void rowsChanged();

private:
    QVBoxLayout* _layout;
    std::map<QString, QPointer<QWidget>> _rows;
    std::vector<QString> _order;
};

// What a kept row does with its changed item: a callable taking the row and the new item.
// There is no "no update" value: a list that has none leaves `update` out, and its changed rows
// are built again.
template <class Item>
class RowUpdate
{
public:
    RowUpdate() = default;
    RowUpdate(std::nullptr_t) = delete;
    template <class F>
        requires(std::invocable<F&, QWidget*, const Item&> && !std::same_as<std::remove_cvref_t<F>, std::nullptr_t>)
    RowUpdate(F apply) : _apply(std::move(apply))
    {}

    explicit operator bool() const { return bool(_apply); }
    void operator()(QWidget* row, const Item& item) const { _apply(row, item); }

private:
    std::function<void(QWidget*, const Item&)> _apply;
};

template <class Item>
struct ListRows
{
    std::function<QString(const Item&)> key;
    std::function<QWidget*(const Item&)> create;
    // Optional: a kept row whose item changed takes it in place; without it the row is built
    // again.
    RowUpdate<Item> update = {};
};

namespace detail {

template <class Item>
bool sameItem(const Item& a, const Item& b)
{
    if constexpr (std::equality_comparable<Item>) {
        return a == b;
    } else {
        return false;
    }
}

// Applies one list to a section: the items last shown by key decide which kept rows changed.
template <class Item>
class ListSync
{
public:
    explicit ListSync(ListRows<Item> rows) : _rows(std::move(rows)) {}

    void apply(KeyedSection* section, const std::vector<Item>& list)
    {
        std::vector<QString> keys;
        keys.reserve(list.size());
        for (const Item& item : list)
            keys.push_back(_rows.key(item));
        std::map<QString, Item> shown;
        section->sync(
            keys,
            [&](int index) {
                const Item& item = list[std::size_t(index)];
                shown.insert_or_assign(keys[std::size_t(index)], item);
                return _rows.create(item);
            },
            [&](QWidget* row, int index) -> QWidget* {
                const Item& item = list[std::size_t(index)];
                const QString& key = keys[std::size_t(index)];
                auto before = _shown.find(key);
                const bool changed = before == _shown.end() || !sameItem(before->second, item);
                shown.insert_or_assign(key, item);
                if (_rows.update) {
                    // Every time: an update may also show what it reads beside the item.
                    _rows.update(row, item);
                    return row;
                }
                return changed ? _rows.create(item) : row;
            });
        _shown = std::move(shown);
    }

private:
    ListRows<Item> _rows;
    std::map<QString, Item> _shown;
};

} // namespace detail

// A section of rows, one per item of `items`, kept by key (see the top of this file). The
// section is a new widget (with no parent until it is placed).
template <class Item>
KeyedSection* bindList(const Observable<std::vector<Item>>& items, ListRows<Item> rows,
                       QWidget* parent = nullptr)
{
    auto* section = new KeyedSection(parent);
    auto sync = std::make_shared<detail::ListSync<Item>>(std::move(rows));
    detail::bindObservable<KeyedSection, std::vector<Item>>(
        section, items, [sync](KeyedSection* s, const std::vector<Item>& list) { sync->apply(s, list); });
    return section;
}

// The same from an expression that yields the items.
template <class Item, detail::BindExpression Fn>
KeyedSection* bindList(Fn expression, ListRows<Item> rows, QWidget* parent = nullptr)
{
    auto* section = new KeyedSection(parent);
    auto sync = std::make_shared<detail::ListSync<Item>>(std::move(rows));
    detail::bindExpression(section, std::move(expression),
                           [sync](KeyedSection* s, const std::vector<Item>& list) { sync->apply(s, list); });
    return section;
}

} // namespace qm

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
// A list section keeps one row widget per key: a row whose key stays is re-used (update is
// called with the new item; no re-creation), moved when the order changes, and deleted when its
// key goes; new keys get new rows. So focus inside a kept row, typed text and the scroll
// position of the surrounding scroll area survive a change. When the focused row goes, the focus
// moves to the row now in its place (or the section). A repeated key keeps the first item.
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
#include <map>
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
    // called for each kept one. Used by bindList.
    void sync(const std::vector<QString>& keys, const std::function<QWidget*(int index)>& make,
              const std::function<void(QWidget* row, int index)>& keep);

Q_SIGNALS:
    void rowsChanged();

private:
    QVBoxLayout* _layout;
    std::map<QString, QPointer<QWidget>> _rows;
    std::vector<QString> _order;
};

template <class Item>
struct ListRows
{
    std::function<QString(const Item&)> key;
    std::function<QWidget*(const Item&)> create;
    std::function<void(QWidget* row, const Item&)> update; // optional: kept rows see the new item
};

// A section of rows, one per item of `items`, kept by key (see the top of this file). The
// section is a new widget (with no parent until it is placed).
template <class Item>
KeyedSection* bindList(const Observable<std::vector<Item>>& items, ListRows<Item> rows,
                       QWidget* parent = nullptr)
{
    auto* section = new KeyedSection(parent);
    auto apply = [rows](KeyedSection* s, const std::vector<Item>& list) {
        std::vector<QString> keys;
        keys.reserve(list.size());
        for (const Item& item : list)
            keys.push_back(rows.key(item));
        s->sync(
            keys, [&](int index) { return rows.create(list[std::size_t(index)]); },
            [&](QWidget* row, int index) {
                if (rows.update) rows.update(row, list[std::size_t(index)]);
            });
    };
    detail::bindObservable<KeyedSection, std::vector<Item>>(section, items, apply);
    return section;
}

// The same from an expression that yields the items.
template <class Item, detail::BindExpression Fn>
KeyedSection* bindList(Fn expression, ListRows<Item> rows, QWidget* parent = nullptr)
{
    auto* section = new KeyedSection(parent);
    detail::bindExpression(section, std::move(expression),
                           [rows](KeyedSection* s, const std::vector<Item>& list) {
                               std::vector<QString> keys;
                               keys.reserve(list.size());
                               for (const Item& item : list)
                                   keys.push_back(rows.key(item));
                               s->sync(
                                   keys, [&](int index) { return rows.create(list[std::size_t(index)]); },
                                   [&](QWidget* row, int index) {
                                       if (rows.update) rows.update(row, list[std::size_t(index)]);
                                   });
                           });
    return section;
}

} // namespace qm

#pragma once
// A long list bound to an observable list of a screen's items: the kit's QMLongList (rows built
// only in sight, heights per id and width, a still view through prepends, selection by id) over a
// model that follows the observable.
//
//   auto* messages = qm::bindLongList(controller->messages, qm::LongListRows<Message>{
//       .key = [](const Message& m) { return m.id; },
//       .text = [](const Message& m) { return m.body; },            // what a screen reader says
//       .create = [] { return new MessageRow; },
//       .bind = [](QWidget* row, const Message& m) { static_cast<MessageRow*>(row)->show(m); },
//   });
//
// Every change of the observable hands the whole list to the model (setItems): rows whose item is
// equal to before keep their widget and remembered height, so give the item type an operator==.
#include "app/core/screen/bind.h"
#include "widgets/qm_long_list.h"

#include <QVariant>

namespace qm {

template <class Item>
struct LongListRows
{
    std::function<QString(const Item&)> key;
    std::function<QString(const Item&)> text; // optional
    std::function<QWidget*()> create;
    std::function<void(QWidget* row, const Item&)> bind;
    std::function<QString(const Item&)> kind{}; // optional: rows of one kind are recycled together
};

template <class Item>
QMLongList* bindLongList(const Observable<std::vector<Item>>& items, LongListRows<Item> rows,
                         QWidget* parent = nullptr)
{
    QMLongListRows kit;
    kit.create = rows.create;
    kit.bind = [bind = rows.bind](QWidget* row, const QMListItem& item) {
        bind(row, item.value.value<Item>());
    };
    if (rows.kind)
        kit.kind = [kind = rows.kind](const QMListItem& item) { return kind(item.value.value<Item>()); };
    auto* list = new QMLongList(std::move(kit), parent);
    auto* model = new QMLongListModel(list);
    list->setModel(model);
    detail::bindObservable<QMLongList, std::vector<Item>>(
        list, items, [rows, model](QMLongList*, const std::vector<Item>& all) {
            std::vector<QMListItem> shown;
            shown.reserve(all.size());
            for (const Item& item : all)
                shown.push_back(
                    {rows.key(item), QVariant::fromValue(item), rows.text ? rows.text(item) : QString()});
            model->setItems(std::move(shown));
        });
    return list;
}

} // namespace qm

#pragma once
// The cards and rows of the dispute, progress, question-quality and question-bank pages (which
// stand on the one page frame, app/core/screen/screen_page.h): a card around a column, a row of
// parts, a compact button, and the keyed card list whose kept card is built again when its item
// changes.
//
//   page->column()->addWidget(qm::pageRows(qm::cardList<Item>([c] { return c->items(); }, keyOf, buildCard)));
#include "app/core/screen/bind.h"
#include "app/core/shared_ui/page_text.h"

#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <initializer_list>

class QLayout;

namespace qm {

class QMButton;

// A card around a column of widgets (nulls skipped).
QWidget* pageCard(std::initializer_list<QWidget*> parts, const QString& key = {},
                  std::function<void()> onTap = {});
// Takes every item out of `rows` and deletes it; a row widget is deleted once the event that
// rebuilds the rows is over.
void clearPageRows(QLayout* rows);
// A row of widgets (nulls skipped): the first label takes the free width and the rest stand at
// the row's end; without a label, a stretch at the end.
QWidget* pageRow(std::initializer_list<QWidget*> parts);
// A compact button with an object name.
QMButton* pageButton(const QString& label, const QString& key, std::function<void()> pressed,
                     bool primary = false);

// A slot that holds the card built for one item and builds it again when the item changes.
class ItemSlot : public QWidget
{
    Q_OBJECT
public:
    explicit ItemSlot(QWidget* parent = nullptr);
    void put(QWidget* card);
    QVariant item;
};

// A keyed section of cards, one per item; a kept key whose item changed gets a new card.
template <class T, detail::BindExpression Fn>
KeyedSection* cardList(Fn items, std::function<QString(const T&)> key,
                       std::function<QWidget*(const T&)> build)
{
    ListRows<T> rows;
    rows.key = key;
    rows.create = [build](const T& item) -> QWidget* {
        auto* slot = new ItemSlot;
        slot->item = QVariant::fromValue(item);
        slot->put(build(item));
        return slot;
    };
    rows.update = [build](QWidget* row, const T& item) {
        auto* slot = static_cast<ItemSlot*>(row);
        if (slot->item.template value<T>() == item) return;
        slot->item = QVariant::fromValue(item);
        slot->put(build(item));
    };
    auto* section = bindList<T>(std::move(items), std::move(rows));
    return section;
}

// `rows` with the pages' gap between its cards (a list of cards under the header).
KeyedSection* pageRows(KeyedSection* rows);

} // namespace qm

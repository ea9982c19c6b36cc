#include "app/core/shared_ui/page_cards.h"

#include "app/core/screen/layout.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr Space kPageCardGap = Space::s;
constexpr int kPageCardPadding = 14;

} // namespace

QWidget* pageCard(std::initializer_list<QWidget*> parts, const QString& key, std::function<void()> onTap)
{
    auto* column = new QWidget;
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    for (QWidget* part : parts)
        if (part) v->addWidget(part);
    auto* card = new QMCard(column, kPageCardPadding);
    if (!key.isEmpty()) card->setObjectName(key);
    if (onTap) card->setOnTap(std::move(onTap));
    return card;
}

QWidget* pageRow(std::initializer_list<QWidget*> parts)
{
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    bool grows = false;
    for (QWidget* part : parts) {
        if (!part) continue;
        // The first label takes the free width, so its text wraps only when the row is full; what
        // follows it (a figure, a chip) stands at the row's end.
        const bool label = !grows && qobject_cast<QLabel*>(part) != nullptr;
        h->addWidget(part, label ? 1 : 0);
        grows = grows || label;
    }
    if (!grows) h->addStretch(1);
    return row;
}

QMButton* pageButton(const QString& label, const QString& key, std::function<void()> pressed, bool primary)
{
    auto* button = new QMButton(label, std::move(pressed),
                                primary ? QMButtonVariant::primary : QMButtonVariant::secondary);
    button->setCompact(true);
    button->setObjectName(key);
    return button;
}

void clearPageRows(QLayout* rows)
{
    while (QLayoutItem* item = rows->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
}

ItemSlot::ItemSlot(QWidget* parent) : QWidget(parent)
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
}

void ItemSlot::put(QWidget* card)
{
    auto* v = static_cast<QVBoxLayout*>(layout());
    clearPageRows(v);
    if (card) v->addWidget(card);
}

KeyedSection* pageRows(KeyedSection* rows)
{
    rows->rowLayout()->setSpacing(px(kPageCardGap));
    return rows;
}

} // namespace qm

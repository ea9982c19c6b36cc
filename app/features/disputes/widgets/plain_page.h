#pragma once
// The plain page of the disputes, progress and question-quality screens: an app bar with the
// title and a refresh action, a body that shows a loader, an error with "Retry", or the content
// (a header, the rows, an empty line and "Show more"), and an optional fixed footer (a composer).
// F5 refreshes. Rows are cards kept by key (cardList), so a kept card keeps its focus.
//
//   auto* page = new qm::PlainPage(QStringLiteral("disputes"), QStringLiteral("My disputes"), this);
//   page->bindState([c] { return qm::PageState::of(c->list()); });
//   page->setRefresh([weak] { if (auto p = weak.lock()) p->reload(); });
//   page->addRows(qm::cardList<Item>([c] { return c->items(); }, keyOf, buildCard));
//   page->bindMoreOf(c, weak);   // or bindMore(visible, busy, more)
#include "app/core/screen/bind.h"
#include "app/core/screen/load_state.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/page_text.h"
#include "widgets/qm_label.h"

#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QLayout;
class QStackedWidget;
class QVBoxLayout;

namespace qm {

class QMButton;
class QMEmptyState;

struct PageState
{
    bool loading = false;
    QString error; // empty: none
    bool empty = false;

    template <class T>
    static PageState of(const LoadState<T>& state, bool empty = false)
    {
        PageState s;
        s.loading = state.loading;
        if (!state.hasValue() && state.error) s.error = state.errorMessage();
        s.empty = state.hasValue() && empty;
        return s;
    }
};

class PlainPage : public QWidget
{
    Q_OBJECT
public:
    // `key` prefixes the object names: "<key>-loading", "<key>-error", "<key>-retry",
    // "<key>-list", "<key>-empty", "<key>-more", "<key>-refresh".
    PlainPage(const QString& key, const QString& title, QWidget* parent = nullptr);
    // With `actions` in the app bar before "Refresh".
    PlainPage(const QString& key, const QString& title, QList<QWidget*> actions, QWidget* parent);
    // A member of a Manage fold: titled with the fold's title and its tab strip under the bar
    // (none: `title` and no strip).
    PlainPage(const QString& key, const QString& title, std::optional<ScreenFold> fold, QWidget* parent);

    void setTitle(const QString& title);
    template <detail::BindExpression Fn>
    void bindTitle(Fn expression)
    {
        bindProperty(this, &PlainPage::setTitle, std::move(expression));
    }
    void bindState(std::function<PageState()> state);
    void setRefresh(std::function<void()> refresh);
    void setEmptyText(const QString& text);
    template <detail::BindExpression Fn>
    void bindEmptyText(Fn expression)
    {
        bindProperty(this, &PlainPage::setEmptyText, std::move(expression));
    }
    // Above the rows, inside the scrolled content.
    void addHeader(QWidget* widget);
    void addRows(QWidget* rows);
    // Below everything, outside the scrolled content.
    void setFooter(QWidget* footer);
    void bindMore(std::function<bool()> visible, std::function<bool()> busy, std::function<void()> more);
    // "Show more" of a paged controller: shown while it hasMore(), busy while loadingMore(), and
    // more() when pressed (while the controller is there).
    template <class C>
    void bindMoreOf(C* c, std::weak_ptr<C> weak)
    {
        bindMore([c] { return c->hasMore(); }, [c] { return c->loadingMore(); },
                 [weak] {
                     if (auto p = weak.lock()) p->more();
                 });
    }

    QString key() const { return _key; }

private:
    PlainPage(const QString& key, const QString& title, QList<QWidget*> actions, std::optional<ScreenFold> fold,
              QWidget* parent);
    void applyState(const PageState& state);

    QString _key;
    class QMAppBar* _bar = nullptr;
    QStackedWidget* _body = nullptr;
    QMEmptyState* _error = nullptr;
    QMLabel* _empty = nullptr;
    QVBoxLayout* _header = nullptr;
    QVBoxLayout* _rows = nullptr;
    QVBoxLayout* _outer = nullptr;
    QMButton* _more = nullptr;
    std::function<void()> _refresh;
};

// A card around a column of widgets (nulls skipped).
QWidget* pageCard(std::initializer_list<QWidget*> parts, const QString& key = {},
                  std::function<void()> onTap = {});
// Takes every item out of `rows` and deletes it; a row widget is deleted once the event that
// rebuilds the rows is over.
void clearPageRows(QLayout* rows);
// A row of widgets (nulls skipped) with a stretch at the end.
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

} // namespace qm

#pragma once
// The frame of the administration console's pages: an app bar (with the manage fold's tabs when
// the page belongs to a fold the staff member holds), and a body that shows a centred spinner,
// an error with "Retry", an empty state, or the scrolling content inside the page insets. F5
// and the app bar's refresh action run the page's reload.
//
//   auto* page = new qm::ConsolePage(u"features"_s, route, u"Features"_s);
//   page->setEmpty(qm::QMIconKind::block, u"No feature flags are defined."_s);
//   page->bindState([c] { return c->loading() ? ConsolePage::State::spinner : ...; });
//   page->bindError([c] { return c->error(); });
//   page->setReload([c] { c->load(); });
//   page->content()->addWidget(note);
//
// Object names: "<key>-view", "<key>-loading", "<key>-error" (its button "<key>-retry"),
// "<key>-empty", "<key>-list", "<key>-refresh".
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "platform/state/router.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"

#include <QLayout>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <optional>

class QStackedWidget;
class QVBoxLayout;

namespace qm {

class QMAppBar;
class QMEmptyState;

class ConsolePage : public QWidget
{
    Q_OBJECT
public:
    enum class State : int { spinner = 0, error = 1, empty = 2, content = 3 };

    // `foldRoute`, when given, is the route whose manage fold gives the title and the tabs.
    ConsolePage(const QString& key, const RouteContext& route, const QString& title,
                const QString& foldRoute = {}, QList<QWidget*> actions = {}, QWidget* parent = nullptr);

    void setEmpty(QMIconKind icon, const QString& text);
    void setReload(std::function<void()> reload);
    void setState(State state);
    void setErrorText(const QString& text);
    template <detail::BindExpression Fn>
    void bindState(Fn expression)
    {
        bindProperty(this, &ConsolePage::setStateIndex, [expression] { return int(expression()); });
    }
    template <detail::BindExpression Fn>
    void bindError(Fn expression)
    {
        bindProperty(this, &ConsolePage::setErrorText, std::move(expression));
    }
    // The column inside the scrolled content.
    QVBoxLayout* content() const { return _column; }
    QMAppBar* appBar() const { return _bar; }
    QString key() const { return _key; }
    QWidget* contentWidget() const { return _holder; }

    void setStateIndex(int index);

private:
    QString _key;
    QMAppBar* _bar = nullptr;
    QStackedWidget* _body = nullptr;
    QMEmptyState* _error = nullptr;
    QMEmptyState* _empty = nullptr;
    QWidget* _emptyHolder = nullptr;
    QWidget* _holder = nullptr;
    QVBoxLayout* _column = nullptr;
    std::function<void()> _reload;
};

// Text styles of the console.
StyleOf consoleSecondary(StyleOf base);
StyleOf consoleStyle(TextStyle TextTheme::*member);
StyleOf consoleSecondaryStyle(TextStyle TextTheme::*member);
StyleOf consoleErrorStyle();

// A wrapping plain-text label.
QMLabel* consoleText(const QString& text, StyleOf style, const QString& key = {}, QWidget* parent = nullptr);
// A 1-pixel rule in the theme's divider colour.
QWidget* consoleDivider();
// A one-line label cut with an ellipsis at its end.
QMLabel* consoleLine(const QString& text, StyleOf style, const QString& key = {}, QWidget* parent = nullptr);

// A slot that holds the card built for one item and builds it again when the item changes.
template <class T>
class ConsoleCardSlot : public QWidget
{
public:
    ConsoleCardSlot(std::function<QWidget*(const T&)> build, const T& item) : _build(std::move(build))
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        put(item);
    }
    void put(const T& item)
    {
        if (_item && *_item == item) return;
        _item = item;
        while (QLayoutItem* old = layout()->takeAt(0)) {
            if (QWidget* w = old->widget()) w->deleteLater();
            delete old;
        }
        layout()->addWidget(_build(item));
    }

private:
    std::function<QWidget*(const T&)> _build;
    std::optional<T> _item;
};

// A keyed section of cards, one per item; a kept key whose item changed gets a new card.
template <class T, detail::BindExpression Fn>
KeyedSection* consoleCards(Fn items, std::function<QString(const T&)> key,
                           std::function<QWidget*(const T&)> build, Space gap = Space::s)
{
    ListRows<T> rows;
    rows.key = std::move(key);
    rows.create = [build](const T& item) -> QWidget* { return new ConsoleCardSlot<T>(build, item); };
    rows.update = [](QWidget* row, const T& item) { static_cast<ConsoleCardSlot<T>*>(row)->put(item); };
    auto* section = bindList<T>(std::move(items), std::move(rows));
    section->rowLayout()->setSpacing(px(gap));
    return section;
}

} // namespace qm

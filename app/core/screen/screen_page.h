#pragma once
// ScreenPage: the one frame of a page. Every screen is built on it, so every page has the same
// app bar, the same refresh keys, the same four bodies and the same column.
//
//   auto* page = new qm::ScreenPage(u"disputes"_s, {
//       .title = u"My disputes"_s,
//       .actions = {qm::screenAction(qm::QMIconKind::filter, u"Filter"_s, u"disputes-filter"_s, pick)},
//       .refresh = [weak] { if (auto c = weak.lock()) c->reload(); },
//   }, this);
//   page->setEmpty(qm::QMIconKind::flag, u"You have no disputes."_s);
//   page->addHeader(filterRow);               // stays above the rows, also while empty
//   page->column()->addWidget(qm::bindList(c->items, qm::ListRows<Dispute>{
//       .key = [](const Dispute& d) { return d.id; },
//       .create = [weak](const Dispute& d) { return disputeCard(weak, d); },
//   }));                                      // the rows: a kept row follows its item (bind.h)
//   page->bindMoreOf(c, weak);                // "Show more" of a paged list
//   page->bindState([c] { return qm::ScreenState::of(c->list(), c->items().empty()); });
//   qm::layout::Column{page}.spacing(qm::Space::none).attachTo(this);
//
// Bind the state after the rows: when a load ends, the rows are then built before the content
// shows, so they show laid out (bound first, the content shows first and the new rows take
// their height a few turns later).
//
// Moving a page onto it: its app bar, refresh button and shortcuts, stacked body, spinner,
// error and empty states and centred scroll column all go; keep the object names the tests and
// the page's description use by passing them in `names` (the scheme above is the default).
//
// The parts, top to bottom:
// - the app bar (QMAppBar): `title` (bindTitle follows an expression), the screen's `actions`,
//   then "Refresh" when `refresh` is set, then the global actions (unless `globalActions` is
//   off); a back button while the navigator can go back (unless `back` is off). A page of the
//   manage fold passes `fold` (its title replaces `title`, its tab strip goes under the bar);
//   `barBottom` goes under that (the screen's own tabs, a refreshing strip).
// - "Refresh" runs `refresh`; so do F5 and Ctrl+R (and the platform's refresh key) while the
//   page is shown.
// - a fixed header (setHeader: a search row), lined up with the column (also while a scroll bar
//   shows beside it), outside the scroll.
// - the body, one of (setState / bindState):
//     loading: a centred spinner (or the page's own, setLoadingWidget: a skeleton of its rows);
//     error:   the kit's empty state with the error icon, the sentence and "Retry"
//              (`retryLabel`), which runs `retry` (else `refresh`);
//     empty:   the header rows (addHeader) and under them the empty state (setEmpty, or the
//              page's own widget through setEmptyWidget), centred in what is left;
//     content: the scrolled column, at most `maxWidth` wide (0: the full width), centred, the
//              page insets (Space::l) around it, `gap` between its widgets: the header rows,
//              the rows (column()), "Show more" (bindMore). A page that shows one widget
//              filling the body instead (a long list, a split pane) gives it to setContent.
// - fixed footers (addFooter), in order: a composer, a bottom bar, the bottom navigation; a
//   footer lined up with the column as the header is (addColumnFooter: a thread's composer). A
//   bottom bar (QMBottomBar, given or standing in what is given) keeps to the column by itself.
//   Notices stand above them (keepNoticesClearOf), never over the field being typed in.
//
// The body is a ScreenPane; a page of tabs gives each tab a pane of its own (keyed by the tab)
// and hands the tabs to setContent:
//
//   auto* verify = new qm::ScreenPane(u"verification"_s, {.maxWidth = qm::kScreenWideColumnWidth});
//   verify->bindState([c] { return qm::ScreenState::of(c->list(), c->items().empty()); });
//   page->setContent(tabs);   // a QStackedWidget of the panes, switched by the bar's own tabs
//
// Object names: the page "<key>-view", then "<key>-loading" (the spinner), "<key>-error" (its
// button "<key>-retry"), "<key>-empty", "<key>-list" (the scroll area), "<key>-refresh",
// "<key>-more"; a screen whose names are fixed otherwise sets them in `names`.
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/load_state.h"
#include "widgets/qm_icon.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace qm {

class QMAppBar;
class QMButton;
class QMEmptyState;
class QMIconButton;

// The widest the column grows, centred beyond: cards and forms; tables and consoles.
inline constexpr int kScreenColumnWidth = 760;
inline constexpr int kScreenWideColumnWidth = 880;

enum class ScreenBody { loading, error, empty, content };

// Which body a page shows, with the error's sentence.
struct ScreenState
{
    ScreenBody body = ScreenBody::content;
    QString error = {};

    static ScreenState loading() { return {ScreenBody::loading, {}}; }
    static ScreenState failed(const QString& sentence) { return {ScreenBody::error, sentence}; }
    static ScreenState empty() { return {ScreenBody::empty, {}}; }
    static ScreenState content() { return {ScreenBody::content, {}}; }
    // From a load: its spinner while nothing is shown, its error while nothing is shown (or it
    // was refused), else empty when `empty` says so, else the content.
    template <class T>
    static ScreenState of(const LoadState<T>& load, bool empty = false)
    {
        if (load.loading) return loading();
        if (!load.hasValue() && load.error) return failed(load.errorMessage());
        if (load.hasValue() && empty) return ScreenState::empty();
        return content();
    }
    bool operator==(const ScreenState&) const = default;
};

// Object names that differ from "<key>-<part>"; each left empty keeps the scheme.
struct ScreenNames
{
    QString view = {};
    QString loading = {};
    QString error = {};
    QString retry = {};
    QString empty = {};
    QString list = {};
    QString refresh = {};
    QString more = {};
};

// The manage fold a page belongs to: its title and its tab strip.
struct ScreenFold
{
    QString title = {};
    QWidget* tabs = nullptr;
};

// What a pane is built with (and a page, for its pane).
struct ScreenPaneOptions
{
    std::function<void()> retry = {};
    QString retryLabel = QStringLiteral("Retry");
    int maxWidth = kScreenColumnWidth;
    Space gap = Space::s;
    ScreenNames names = {};
};

// One body: the spinner, the error, the empty state or the content (the capped column, or a
// widget of the page's own). A page has one; a page of tabs gives each tab its own.
class ScreenPane : public QWidget
{
    Q_OBJECT
public:
    explicit ScreenPane(const QString& key, ScreenPaneOptions options = {}, QWidget* parent = nullptr);

    QString key() const { return _key; }

    void setState(const ScreenState& state);
    template <detail::BindExpression Fn>
    void bindState(Fn expression)
    {
        bindProperty(this, &ScreenPane::setState, std::move(expression));
    }
    ScreenBody body() const { return _state.body; }

    // The content column: add the rows here; they sit at the top, in order.
    QVBoxLayout* column() const { return _rows; }
    // Rows that stay shown with the empty state too (a count, a filter).
    void addHeader(QWidget* widget);
    QScrollArea* scroll() const { return _scroll; }
    // One widget that fills the body instead of the column (the column and its header go).
    void setContent(QWidget* content);
    // Lays out at once the widgets from `changed` up to the scroll area holding it and lets the
    // area take the content's new height, so rows just built never show squeezed to no height
    // while the layout requests climb one event-loop turn per level. The content is laid out so
    // whenever it shows; a page whose rows change while shown calls it for them.
    static void layOutNow(QWidget* changed);

    // The empty state: the kit's, or the page's own widget.
    void setEmpty(QMIconKind icon, const QString& text, std::optional<QString> actionLabel = {},
                  std::function<void()> action = {});
    void setEmptyWidget(QWidget* widget);
    QMEmptyState* emptyState() const { return _empty; }
    void setEmptyText(const QString& text);
    template <detail::BindExpression Fn>
    void bindEmptyText(Fn expression)
    {
        bindProperty(this, &ScreenPane::setEmptyText, std::move(expression));
    }

    QMEmptyState* errorState() const { return _error; }

    // A loading body of the page's own instead of the spinner (a skeleton of its rows); it takes
    // the spinner's object name.
    void setLoadingWidget(QWidget* widget);

    // "Show more" under the rows: shown while `visible`, busy while `busy`, runs `more`; with
    // `enabled`, pressable only while it holds too (a typed search still waiting to be read).
    void bindMore(std::function<bool()> visible, std::function<bool()> busy, std::function<void()> more);
    void bindMore(std::function<bool()> visible, std::function<bool()> busy, std::function<void()> more,
                  std::function<bool()> enabled);
    // Its label in the page's own words ("Show more courses", "Show more (20 of 134)").
    void setMoreLabel(const QString& label);
    template <detail::BindExpression Fn>
    void bindMoreLabel(Fn expression)
    {
        bindProperty(this, &ScreenPane::setMoreLabel, std::move(expression));
    }
    // The same for a paged controller: hasMore(), loadingMore(), more() (while it lives).
    template <class C>
    void bindMoreOf(C* c, std::weak_ptr<C> weak)
    {
        bindMore([c] { return c->hasMore(); }, [c] { return c->loadingMore(); },
                 [weak] {
                     if (auto p = weak.lock()) p->more();
                 });
    }

private:
    QString nameOf(const QString& given, const char* part) const;
    void showBody();

    QString _key;
    ScreenPaneOptions _options;
    ScreenState _state;
    QStackedWidget* _stack = nullptr;
    QWidget* _loadingPage = nullptr;
    QMEmptyState* _error = nullptr;
    QWidget* _contentPage = nullptr;
    QScrollArea* _scroll = nullptr;
    QVBoxLayout* _headerRows = nullptr;
    QWidget* _rowsBox = nullptr;
    QVBoxLayout* _rows = nullptr;
    QMButton* _more = nullptr;
    QWidget* _emptyHolder = nullptr;
    QMEmptyState* _empty = nullptr;
    QWidget* _filler = nullptr;
    QWidget* _emptyPage = nullptr;
    bool _moreWanted = false;
};

struct ScreenPageOptions
{
    QString title = {};
    QList<QWidget*> actions = {};
    std::function<void()> refresh = {};
    std::function<void()> retry = {};
    QString retryLabel = QStringLiteral("Retry");
    bool globalActions = true;
    bool back = true;
    QWidget* leading = nullptr;
    QWidget* titleContent = nullptr;
    std::optional<ScreenFold> fold = {};
    QWidget* barBottom = nullptr;
    int maxWidth = kScreenColumnWidth;
    Space gap = Space::s;
    ScreenNames names = {};
};

// The page: the app bar, a fixed header, its pane and fixed footers. What the pane does is
// forwarded, so a page reads like one widget.
class ScreenPage : public QWidget
{
    Q_OBJECT
public:
    ScreenPage(const QString& key, ScreenPageOptions options = {}, QWidget* parent = nullptr);

    QString key() const { return _key; }
    QMAppBar* appBar() const { return _bar; }
    ScreenPane* pane() const { return _pane; }

    void setTitle(const QString& title);
    template <detail::BindExpression Fn>
    void bindTitle(Fn expression)
    {
        bindProperty(this, &ScreenPage::setTitle, std::move(expression));
    }

    // Outside the body: above it, lined up with the column; below it, in order, across the
    // page (the bottom navigation) or lined up with the column (a bottom bar's buttons, a
    // thread's composer).
    void setHeader(QWidget* header);
    void addFooter(QWidget* footer);
    void addColumnFooter(QWidget* footer);

    // What "Refresh" and the refresh keys run.
    void refresh();

    // The pane's.
    void setState(const ScreenState& state) { _pane->setState(state); }
    template <detail::BindExpression Fn>
    void bindState(Fn expression)
    {
        _pane->bindState(std::move(expression));
    }
    ScreenBody body() const { return _pane->body(); }
    QVBoxLayout* column() const { return _pane->column(); }
    void addHeader(QWidget* widget) { _pane->addHeader(widget); }
    QScrollArea* scroll() const { return _pane->scroll(); }
    void setContent(QWidget* content) { _pane->setContent(content); }
    void setEmpty(QMIconKind icon, const QString& text, std::optional<QString> actionLabel = {},
                  std::function<void()> action = {})
    {
        _pane->setEmpty(icon, text, std::move(actionLabel), std::move(action));
    }
    void setEmptyWidget(QWidget* widget) { _pane->setEmptyWidget(widget); }
    QMEmptyState* emptyState() const { return _pane->emptyState(); }
    template <detail::BindExpression Fn>
    void bindEmptyText(Fn expression)
    {
        _pane->bindEmptyText(std::move(expression));
    }
    QMEmptyState* errorState() const { return _pane->errorState(); }
    void setLoadingWidget(QWidget* widget) { _pane->setLoadingWidget(widget); }
    void bindMore(std::function<bool()> visible, std::function<bool()> busy, std::function<void()> more)
    {
        _pane->bindMore(std::move(visible), std::move(busy), std::move(more));
    }
    void bindMore(std::function<bool()> visible, std::function<bool()> busy, std::function<void()> more,
                  std::function<bool()> enabled)
    {
        _pane->bindMore(std::move(visible), std::move(busy), std::move(more), std::move(enabled));
    }
    void setMoreLabel(const QString& label) { _pane->setMoreLabel(label); }
    template <detail::BindExpression Fn>
    void bindMoreLabel(Fn expression)
    {
        _pane->bindMoreLabel(std::move(expression));
    }
    template <class C>
    void bindMoreOf(C* c, std::weak_ptr<C> weak)
    {
        _pane->bindMoreOf(c, std::move(weak));
    }

private:
    // `content` in a band as wide as the page, lined up with the scrolled column.
    QWidget* columnBand(QWidget* content) const;

    QString _key;
    ScreenPageOptions _options;
    QMAppBar* _bar = nullptr;
    QVBoxLayout* _outer = nullptr;
    ScreenPane* _pane = nullptr;
};

// `content` in a band as wide as its holder, lined up with a page's centred column at most
// `maxWidth` wide (the page insets at its sides): a page's own tabs over panes of that width, in
// the bar's bottom or above a stack of panes. `lineUpWith`: the scrolled viewport to centre on
// while it shows (so a scroll bar beside it does not shift the band).
//
//   .barBottom = qm::screenColumnBand(qm::segmentedRow(tabs, QMargins(0, px(Space::s), 0, px(Space::s))))
QWidget* screenColumnBand(QWidget* content, int maxWidth = kScreenColumnWidth, QWidget* lineUpWith = nullptr);

// An icon action for the app bar: the icon, its label (tooltip and accessible name), its object
// name, and what it does.
QMIconButton* screenAction(QMIconKind icon, const QString& label, const QString& objectName,
                           std::function<void()> pressed);

// Binds a button's spinner and whether it can be pressed together: busy first, then enabled
// only when not busy and `enabled` (when given) holds. QMButton::setBusy enables a button
// again, so the two are never bound apart.
void bindBusy(QMButton* button, std::function<bool()> busy, std::function<bool()> enabled = {});

} // namespace qm

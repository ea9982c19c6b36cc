#include "app/core/screen/screen_page.h"

#include "app/core/screen/page_frame.h"
#include "app/core/screen/retry_state.h"
#include "platform/state/overlays.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_bottom_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_spinner.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QPointer>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace qm {

namespace {

constexpr Space kScreenInset = Space::l;
constexpr qreal kScreenSpinnerSize = 32;
constexpr qreal kScreenSpinnerStroke = 3;

// A column at most `maxWidth` wide (0: no cap), centred, the page insets at its sides and `top`
// and `bottom` above and below; up to the cap it takes the whole width. It is the layout of the
// widget the scroll area holds, so rows sit as few levels deep as they can.
//
// A band above or below the scroll area (a fixed header, a composer) lines up with the scrolled
// column through `lineUpWith`, the area's viewport: while it shows, the band's column stays
// within the viewport's width, which leaves out the scroll bar when one shows.
class ScreenColumnLayout : public QVBoxLayout
{
public:
    ScreenColumnLayout(QWidget* parent, int maxWidth, Space top, Space bottom, QWidget* lineUpWith = nullptr)
        : QVBoxLayout(parent), _maxWidth(maxWidth), _lineUpWith(lineUpWith)
    {
        setContentsMargins(0, px(top), 0, px(bottom));
        if (lineUpWith) lineUpWith->installEventFilter(this);
    }

    int heightForWidth(int width) const override
    {
        return QVBoxLayout::heightForWidth(innerWidth(lineWidth(width)));
    }
    int minimumHeightForWidth(int width) const override
    {
        return QVBoxLayout::minimumHeightForWidth(innerWidth(lineWidth(width)));
    }
    QSize sizeHint() const override { return around(QVBoxLayout::sizeHint()); }
    QSize minimumSize() const override { return around(QVBoxLayout::minimumSize()); }
    void setGeometry(const QRect& rect) override
    {
        const int room = lineWidth(rect.width());
        const int width = innerWidth(room);
        // Centred on the page's whole width, scroll bar or none, so a column starts at the same
        // place on every page; it never reaches under the scroll bar.
        const int inset = px(kScreenInset);
        const int centred = (centreWidth(rect.width()) - width) / 2;
        const int lowest = std::min(inset, std::max(0, room - width));
        const int highest = std::max(lowest, room - inset - width);
        const int x = std::clamp(centred, lowest, highest);
        QVBoxLayout::setGeometry(QRect(rect.x() + x, rect.y(), width, rect.height()));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        const bool moved = type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide;
        if (watched == _lineUpWith && moved) {
            invalidate();
            activate();
        }
        return QVBoxLayout::eventFilter(watched, event);
    }

private:
    // The width the column may take: the viewport's while it shows (the scroll bar stands right
    // of it), else the band's own.
    int lineWidth(int own) const
    {
        if (!_lineUpWith || !_lineUpWith->isVisible()) return own;
        return std::min(own, _lineUpWith->width());
    }
    // The width the column is centred on: a scrolled column's whole scroll area (its scroll bar
    // included), a band's own width.
    int centreWidth(int own) const
    {
        const QWidget* holder = parentWidget();
        const QWidget* viewport = holder ? holder->parentWidget() : nullptr;
        const auto* area = viewport ? qobject_cast<const QScrollArea*>(viewport->parentWidget()) : nullptr;
        if (area && area->widget() == holder && area->viewport() == viewport)
            return std::max(own, area->width());
        return own;
    }
    int innerWidth(int outer) const
    {
        const int room = std::max(0, outer - 2 * px(kScreenInset));
        return _maxWidth > 0 ? std::min(room, _maxWidth) : room;
    }
    QSize around(QSize inner) const
    {
        const int width = _maxWidth > 0 ? std::min(inner.width(), _maxWidth) : inner.width();
        return {width + 2 * px(kScreenInset), inner.height()};
    }

    int _maxWidth;
    QPointer<QWidget> _lineUpWith;
};

// A column of no margins and `gap` between its widgets, on a widget of its own.
QVBoxLayout* screenColumn(QWidget* holder, Space gap)
{
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(gap));
    return column;
}

} // namespace

ScreenPane::ScreenPane(const QString& key, ScreenPaneOptions options, QWidget* parent)
    : QWidget(parent), _key(key), _options(std::move(options))
{
    _stack = new QStackedWidget(this);

    auto* spinner = new QMSpinner(kScreenSpinnerSize, kScreenSpinnerStroke);
    spinner->setObjectName(nameOf(_options.names.loading, "loading"));
    _loadingPage =
        layout::Column{layout::Stretch{}, layout::Align{spinner, Qt::AlignCenter}, layout::Stretch{}}.widget();
    _stack->addWidget(_loadingPage);

    _error = retryState(
        nameOf(_options.names.error, "error"), {},
        [this] {
            if (_options.retry) _options.retry();
        },
        nameOf(_options.names.retry, "retry"), _options.retryLabel);
    _stack->addWidget(_error);

    // The content: the header rows, the rows, "Show more", and the empty state or the filler
    // that keeps them at the top.
    auto* holder = new QWidget;
    auto* column = new ScreenColumnLayout(holder, _options.maxWidth, kScreenInset, kScreenInset);
    column->setSpacing(px(_options.gap));
    _headerRows = new QVBoxLayout;
    _headerRows->setSpacing(px(_options.gap));
    column->addLayout(_headerRows);
    _rowsBox = new QWidget;
    _rows = screenColumn(_rowsBox, _options.gap);
    column->addWidget(_rowsBox);
    _more = new QMButton(QStringLiteral("Show more"), {}, QMButtonVariant::secondary);
    _more->setCompact(true);
    _more->setObjectName(nameOf(_options.names.more, "more"));
    _more->hide();
    column->addWidget(_more, 0, Qt::AlignHCenter);
    _emptyHolder = new QWidget;
    screenColumn(_emptyHolder, Space::none);
    _emptyHolder->hide();
    column->addWidget(_emptyHolder, 1);
    _filler = new QWidget;
    _filler->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    column->addWidget(_filler, 1);

    _scroll = new QScrollArea;
    _scroll->setObjectName(nameOf(_options.names.list, "list"));
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setWidget(holder);
    _contentPage = _scroll;
    _stack->addWidget(_contentPage);

    auto* own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(_stack);
    showBody();
}

QString ScreenPane::nameOf(const QString& given, const char* part) const
{
    return given.isEmpty() ? _key + QLatin1Char('-') + QLatin1String(part) : given;
}

void ScreenPane::setState(const ScreenState& state)
{
    if (state.body == ScreenBody::error && _error->messageLabel()->text() != state.error)
        _error->messageLabel()->setText(state.error);
    if (state == _state) return;
    _state = state;
    showBody();
}

void ScreenPane::showBody()
{
    const bool empty = _state.body == ScreenBody::empty;
    switch (_state.body) {
    case ScreenBody::loading:
        _stack->setCurrentWidget(_loadingPage);
        return;
    case ScreenBody::error:
        _stack->setCurrentWidget(_error);
        return;
    case ScreenBody::empty:
    case ScreenBody::content:
        break;
    }
    if (_emptyPage) {
        _stack->setCurrentWidget(empty ? _emptyPage : _contentPage);
        return;
    }
    // Hidden before shown, so the column never holds both at once.
    if (empty) {
        _rowsBox->hide();
        _filler->hide();
        _emptyHolder->show();
    } else {
        _emptyHolder->hide();
        _rowsBox->show();
        _filler->show();
    }
    _more->setHidden(empty || !_moreWanted);
    _stack->setCurrentWidget(_contentPage);
    layOutNow(_rowsBox);
}

void ScreenPane::layOutNow(QWidget* changed)
{
    QScrollArea* area = nullptr;
    for (QWidget* w = changed; w; w = w->parentWidget()) {
        if ((area = qobject_cast<QScrollArea*>(w))) break;
        w->updateGeometry();
        if (QLayout* own = w->layout()) own->activate();
    }
    if (!area || !area->widget()) return;
    // The area resizes its content when the content asks for a new layout.
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(area->widget(), &request);
}

void ScreenPane::addHeader(QWidget* widget) { _headerRows->addWidget(widget); }

void ScreenPane::setContent(QWidget* content)
{
    if (!content || content == _contentPage) return;
    // The empty state moves to a page of its own beside the content. It is never shown while it
    // has no parent: it would open as a window of its own for a moment and take the activation
    // from the page's window (the stack shows it when it is the current page).
    if (!_emptyPage) {
        _emptyHolder->setParent(nullptr);
        _emptyPage = _emptyHolder;
        _stack->addWidget(_emptyPage);
    }
    _stack->removeWidget(_contentPage);
    _contentPage->hide();
    _contentPage->deleteLater();
    if (_contentPage == _scroll) _scroll = nullptr;
    _contentPage = content;
    _stack->addWidget(content);
    showBody();
}

void ScreenPane::setEmpty(QMIconKind icon, const QString& text, std::optional<QString> actionLabel,
                          std::function<void()> action)
{
    auto* state = new QMEmptyState(text, icon, std::move(actionLabel), std::move(action));
    state->setObjectName(nameOf(_options.names.empty, "empty"));
    state->setProperty("text", text); // read as its sentence, like a label
    setEmptyWidget(state);
    _empty = state;
}

void ScreenPane::setEmptyWidget(QWidget* widget)
{
    QLayout* holder = _emptyHolder->layout();
    while (QLayoutItem* old = holder->takeAt(0)) {
        if (QWidget* w = old->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete old;
    }
    _empty = nullptr;
    if (widget) holder->addWidget(widget);
}

void ScreenPane::setLoadingWidget(QWidget* widget)
{
    if (!widget) return;
    const int at = _stack->indexOf(_loadingPage);
    _stack->removeWidget(_loadingPage);
    _loadingPage->hide();
    _loadingPage->deleteLater();
    widget->setObjectName(nameOf(_options.names.loading, "loading"));
    _loadingPage = widget;
    _stack->insertWidget(at, widget);
    showBody();
}

void ScreenPane::setEmptyText(const QString& text)
{
    if (!_empty || _empty->messageLabel()->text() == text) return;
    _empty->messageLabel()->setText(text);
    _empty->setProperty("text", text);
}

void ScreenPane::bindMore(std::function<bool()> visible, std::function<bool()> busy,
                          std::function<void()> more)
{
    bindMore(std::move(visible), std::move(busy), std::move(more), {});
}

void ScreenPane::bindMore(std::function<bool()> visible, std::function<bool()> busy,
                          std::function<void()> more, std::function<bool()> enabled)
{
    _more->setOnPressed(std::move(more));
    autorun(_more, [this, visible = std::move(visible)] {
        _moreWanted = visible();
        _more->setVisible(_moreWanted && _state.body != ScreenBody::empty);
    });
    bindBusy(_more, std::move(busy), std::move(enabled));
}

void ScreenPane::setMoreLabel(const QString& label)
{
    if (_more->label() != label) _more->setLabel(label);
}

ScreenPage::ScreenPage(const QString& key, ScreenPageOptions options, QWidget* parent)
    : QWidget(parent), _key(key), _options(std::move(options))
{
    setObjectName(_options.names.view.isEmpty() ? key + QStringLiteral("-view") : _options.names.view);

    QMAppBarOptions bar;
    bar.titleContent = _options.titleContent;
    bar.leading = _options.leading;
    bar.automaticallyImplyLeading = _options.back;
    bar.showGlobalActions = _options.globalActions;
    bar.actions = _options.actions;
    if (_options.refresh) {
        auto* again = pageRefreshButton(this, [this] { refresh(); });
        again->setObjectName(_options.names.refresh.isEmpty() ? key + QStringLiteral("-refresh")
                                                              : _options.names.refresh);
        bar.actions.append(again);
    }
    QString title = _options.title;
    QWidget* fold = _options.fold ? _options.fold->tabs : nullptr;
    if (_options.fold && !_options.fold->title.isEmpty()) title = _options.fold->title;
    if (fold && _options.barBottom) {
        bar.bottom = layout::Column{fold, _options.barBottom}.spacing(Space::none).widget();
    } else {
        bar.bottom = fold ? fold : _options.barBottom;
    }
    _bar = new QMAppBar(title, bar, this);

    ScreenPaneOptions pane{.retry = _options.retry,
                           .retryLabel = _options.retryLabel,
                           .maxWidth = _options.maxWidth,
                           .gap = _options.gap,
                           .names = _options.names};
    if (!pane.retry) pane.retry = [this] { refresh(); };
    _pane = new ScreenPane(key, std::move(pane), this);

    _outer = new QVBoxLayout(this);
    _outer->setContentsMargins(0, 0, 0, 0);
    _outer->setSpacing(0);
    _outer->addWidget(_bar);
    _outer->addWidget(_pane, 1);
}

void ScreenPage::setTitle(const QString& title)
{
    if (_bar->title() != title) _bar->setTitle(title);
}

QWidget* screenColumnBand(QWidget* content, int maxWidth, QWidget* lineUpWith)
{
    auto* band = new QWidget;
    (new ScreenColumnLayout(band, maxWidth, Space::none, Space::none, lineUpWith))->addWidget(content);
    return band;
}

QWidget* ScreenPage::columnBand(QWidget* content) const
{
    return screenColumnBand(content, _options.maxWidth,
                            _pane->scroll() ? _pane->scroll()->viewport() : nullptr);
}

void ScreenPage::setHeader(QWidget* header) { _outer->insertWidget(1, columnBand(header)); }

void ScreenPage::addFooter(QWidget* footer)
{
    // A bottom bar's buttons keep to the page's column, as the rows above them do: the bar
    // given, or one standing in what is given (under a divider across the window).
    const auto lineUp = [this](QMBottomBar* bar) {
        bar->setSideInset(0);
        return columnBand(bar);
    };
    if (auto* bar = qobject_cast<QMBottomBar*>(footer)) {
        footer = lineUp(bar);
    } else if (auto* box = qobject_cast<QBoxLayout*>(footer->layout())) {
        for (QMBottomBar* bar : footer->findChildren<QMBottomBar*>(QString(), Qt::FindDirectChildrenOnly)) {
            const int at = box->indexOf(bar);
            if (at < 0) continue;
            box->insertWidget(at, lineUp(bar)); // the bar left the box when the band took it
        }
    }
    _outer->addWidget(footer);
    keepNoticesClearOf(footer); // a notice never covers the composer or the bottom bar
}

void ScreenPage::addColumnFooter(QWidget* footer) { addFooter(columnBand(footer)); }

void ScreenPage::refresh()
{
    if (_options.refresh) _options.refresh();
}

QMIconButton* screenAction(QMIconKind icon, const QString& label, const QString& objectName,
                           std::function<void()> pressed)
{
    auto* button = new QMIconButton(icon, label);
    button->setObjectName(objectName);
    button->setAccessibleName(label);
    QObject::connect(button, &QAbstractButton::clicked, button, std::move(pressed));
    return button;
}

void bindBusy(QMButton* button, std::function<bool()> busy, std::function<bool()> enabled)
{
    autorun(button, [button, busy = std::move(busy), enabled = std::move(enabled)] {
        const bool isBusy = busy();
        const bool canPress = !isBusy && (!enabled || enabled());
        button->setBusy(isBusy);
        button->setEnabled(canPress);
    });
}

} // namespace qm

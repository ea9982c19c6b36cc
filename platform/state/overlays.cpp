#include "platform/state/overlays.h"

#include <QColor>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qm {

namespace {
Q_LOGGING_CATEGORY(lcQmOverlays, "qm.overlays", QtWarningMsg)

constexpr int kOverlayMargin = 16;
constexpr int kNoticeMaxWidth = 560;
constexpr int kDialogMaxWidth = 560;
constexpr int kDialogLeastWidth = 200;
constexpr int kSheetMaxWidth = 640;
constexpr double kSheetMaxHeightShare = 0.9;
constexpr int kCardPadding = 20;

// The widgets notices keep clear of (keepNoticesClearOf); the gone ones are dropped as met.
std::vector<QPointer<QWidget>>& noticeFloors()
{
    static std::vector<QPointer<QWidget>> floors;
    return floors;
}

OverlayLayer* gCurrentOverlayLayer = nullptr;

const char* overlayKindName(NoticeKind kind)
{
    switch (kind) {
    case NoticeKind::Success:
        return "success";
    case NoticeKind::Error:
        return "error";
    case NoticeKind::Info:
        break;
    }
    return "info";
}

QString overlayDefaultStyleSheet()
{
    return QStringLiteral(
        "QFrame#qmDialogCard { background-color: palette(window); border-radius: 12px; }"
        "QFrame#qmBottomSheet { background-color: palette(window);"
        " border-top-left-radius: 16px; border-top-right-radius: 16px; }"
        "QFrame#qmNotice { background-color: palette(window-text); border-radius: 8px;"
        " border-left: 4px solid palette(highlight); }"
        "QFrame#qmNotice[kind=\"success\"] { border-left-color: #2e7d32; }"
        "QFrame#qmNotice[kind=\"error\"] { border-left-color: #c62828; }"
        "QLabel#qmNoticeTitle { color: palette(window); font-weight: bold; }"
        "QLabel#qmNoticeText { color: palette(window); }"
        "QPushButton#qmNoticeAction { color: palette(window); font-weight: bold; border: none;"
        " background: transparent; padding: 4px 8px; }"
        "QToolButton#qmNoticeDismiss { color: palette(window); border: none; background: transparent; }");
}

// Dims the page, blocks pointer input to it and holds the card.
class OverlayScrimWidget : public QWidget
{
public:
    OverlayScrimWidget(QWidget* parent, bool sheet, std::function<void()> onDismiss)
        : QWidget(parent), _sheet(sheet), _onDismiss(std::move(onDismiss))
    {
        setObjectName(QStringLiteral("qmOverlayScrim"));
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_NoSystemBackground);
    }

    void setCard(QFrame* card)
    {
        _card = card;
        // Content that grows or shrinks after opening (a load, an error line) is placed again.
        card->installEventFilter(this);
    }

    // Where a dialog stands over (OverlayOptions::position, in this scrim's coordinates, which
    // are the host's); none: centred.
    void setPosition(std::optional<QRect> position) { _position = position; }

    // Sheets rise from the bottom, at most kSheetMaxWidth wide and kSheetMaxHeightShare of the
    // window high; dialogs are centred (or stand over their position, shifted to stay inside),
    // within the window less kOverlayMargin on every side and at most kDialogMaxWidth wide.
    // Either takes the width its content cannot do without, up to the window, so nothing inside
    // runs past the card's edge; its height follows its content at that width, up to the window,
    // and content that scrolls its own body (QMOverlayScaffold) keeps its title and actions in
    // view.
    void placeCard()
    {
        if (!_card) return;
        const QRect area = rect();
        const int least = _card->minimumSizeHint().width();
        if (_sheet) {
            const int width = std::min(area.width(), std::max(kSheetMaxWidth, least));
            int height =
                _card->hasHeightForWidth() ? _card->heightForWidth(width) : _card->sizeHint().height();
            height = std::min(height, int(area.height() * kSheetMaxHeightShare));
            _card->setGeometry((area.width() - width) / 2, area.height() - height, width, height);
        } else {
            const QSize hint = _card->sizeHint();
            const int room = area.width() - 2 * kOverlayMargin;
            const int wanted = std::max({std::min(hint.width(), kDialogMaxWidth), least, kDialogLeastWidth});
            const int width = std::min(wanted, room);
            int height = _card->hasHeightForWidth() ? _card->heightForWidth(width) : hint.height();
            height = std::min(height, area.height() - 2 * kOverlayMargin);
            QPoint at((area.width() - width) / 2, (area.height() - height) / 2);
            if (_position) {
                const QRect over = *_position;
                at = QPoint(over.center().x() < area.center().x() ? over.left() : over.right() + 1 - width,
                            over.top());
                at.setX(std::clamp(at.x(), kOverlayMargin,
                                   std::max(kOverlayMargin, area.width() - kOverlayMargin - width)));
                at.setY(std::clamp(at.y(), kOverlayMargin,
                                   std::max(kOverlayMargin, area.height() - kOverlayMargin - height)));
            }
            _card->setGeometry(at.x(), at.y(), std::max(width, 0), std::max(height, 0));
        }
        if (least > _card->width())
            qCWarning(lcQmOverlays) << "overlay content needs" << least << "px but the window gives"
                                    << _card->width() << "(" << _card->objectName() << ")";
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, OverlayLayer::kScrimAlpha));
    }
    void resizeEvent(QResizeEvent*) override { placeCard(); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == _card && event->type() == QEvent::LayoutRequest && !_placing) {
            _placing = true;
            QMetaObject::invokeMethod(this, [this] {
                _placing = false;
                placeCard();
            }, Qt::QueuedConnection);
        }
        return QWidget::eventFilter(watched, event);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        if (_card && _card->geometry().contains(event->position().toPoint())) return;
        if (_onDismiss) _onDismiss();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            if (_onDismiss) _onDismiss();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    bool _sheet;
    std::optional<QRect> _position;
    bool _placing = false;
    std::function<void()> _onDismiss;
    QPointer<QFrame> _card;
};

} // namespace

void keepNoticesClearOf(QWidget* widget)
{
    if (!widget) return;
    std::erase_if(noticeFloors(), [](const QPointer<QWidget>& floor) { return floor.isNull(); });
    noticeFloors().emplace_back(widget);
}

void detail::logNoOverlayLayer()
{
    qCWarning(lcQmOverlays) << "no overlay layer installed: the dialog or sheet answers none";
}

OverlayLayer::OverlayLayer(QWidget* host, QWidget* blocked)
    : QObject(host), _host(host), _blocked(blocked), _styleSheet(overlayDefaultStyleSheet())
{
    _noticeTimer.setSingleShot(true);
    connect(&_noticeTimer, &QTimer::timeout, this, &OverlayLayer::endNotice);
    if (host) host->installEventFilter(this);
}

OverlayLayer::~OverlayLayer()
{
    if (gCurrentOverlayLayer == this) gCurrentOverlayLayer = nullptr;
    auto open = std::move(_open);
    _open.clear();
    for (auto& session : open) {
        session->layer = nullptr;
        delete session->scrim.data();
        session->shot.complete(std::nullopt);
    }
    delete _notice.data();
}

OverlayLayer* OverlayLayer::current() { return gCurrentOverlayLayer; }

void OverlayLayer::setCurrent(OverlayLayer* layer) { gCurrentOverlayLayer = layer; }

void showNotice(const QString& text, NoticeKind kind, std::chrono::milliseconds duration)
{
    showNotice(Notice(text, kind, duration));
}

void showNotice(Notice notice)
{
    if (auto* layer = OverlayLayer::current()) {
        layer->showNotice(std::move(notice));
    } else {
        qCWarning(lcQmOverlays) << "no overlay layer installed: notice dropped";
    }
}

void dismissNotices(const std::function<bool(const Notice&)>& which)
{
    if (auto* layer = OverlayLayer::current()) layer->dismissNotices(which);
}

bool OverlayLayer::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == _host && (type == QEvent::Resize || type == QEvent::Show)) {
        layoutOverlays();
    } else if (_notice && watched != _host && (type == QEvent::Move || type == QEvent::Resize ||
                                               type == QEvent::Show || type == QEvent::Hide)) {
        layoutNotice(); // a widget it keeps clear of moved (its page laid out again, scrolled)
    }
    return QObject::eventFilter(watched, event);
}

// ---- notices ----

void OverlayLayer::showNotice(const QString& text, NoticeKind kind, std::chrono::milliseconds duration)
{
    showNotice(Notice(text, kind, duration));
}

void OverlayLayer::showNotice(Notice notice)
{
    _queue.push_back(std::move(notice));
    if (!_notice) showNextNotice();
}

void OverlayLayer::showNextNotice()
{
    if (_notice || _queue.empty() || !_host) return;
    const Notice next = std::move(_queue.front());
    _queue.pop_front();

    auto* notice = new QFrame(_host);
    notice->setObjectName(QStringLiteral("qmNotice"));
    notice->setProperty("kind", QString::fromLatin1(overlayKindName(next.kind)));
    notice->setStyleSheet(_styleSheet);
    auto* row = new QHBoxLayout(notice);
    row->setContentsMargins(16, 10, 8, 10);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    if (!next.title.isEmpty()) {
        auto* title = new QLabel(notice);
        title->setObjectName(QStringLiteral("qmNoticeTitle"));
        title->setTextFormat(Qt::PlainText);
        title->setText(next.title);
        column->addWidget(title);
    }
    auto* label = new QLabel(notice);
    label->setObjectName(QStringLiteral("qmNoticeText"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(next.text);
    column->addWidget(label);
    row->addLayout(column, 1);
    if (!next.actionLabel.isEmpty()) {
        auto* button = new QPushButton(next.actionLabel, notice);
        button->setObjectName(QStringLiteral("qmNoticeAction"));
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        // The action runs after the notice is gone, so what it shows comes next.
        connect(button, &QPushButton::clicked, this, [this, action = next.action] {
            dismissNotice();
            if (action) action();
        });
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
    auto* dismiss = new QToolButton(notice);
    dismiss->setObjectName(QStringLiteral("qmNoticeDismiss"));
    dismiss->setText(QStringLiteral("\u00d7"));
    dismiss->setToolTip(tr("Dismiss"));
    dismiss->setAccessibleName(tr("Dismiss"));
    connect(dismiss, &QToolButton::clicked, this, &OverlayLayer::dismissNotice);
    row->addWidget(dismiss, 0, Qt::AlignTop);
    _notice = notice;
    _shown = next;
    layoutNotice();
    notice->show();
    notice->raise();
    if (next.duration.count() > 0) _noticeTimer.start(next.duration);
    Q_EMIT noticeShown(next.text);
}

void OverlayLayer::endNotice()
{
    _noticeTimer.stop();
    for (const QPointer<QWidget>& w : _floorsWatched)
        if (w) w->removeEventFilter(this);
    _floorsWatched.clear();
    if (!_notice) return;
    QWidget* notice = _notice;
    _notice = nullptr;
    _shown.reset();
    notice->hide();
    notice->deleteLater();
    Q_EMIT noticeEnded();
    showNextNotice();
}

void OverlayLayer::dismissNotice() { endNotice(); }

void OverlayLayer::clearNotices()
{
    _queue.clear();
    endNotice();
}

void OverlayLayer::dismissNotices(const std::function<bool(const Notice&)>& which)
{
    if (!which) return;
    std::erase_if(_queue, [&](const Notice& queued) { return which(queued); });
    if (_notice && _shown && which(*_shown)) endNotice();
}

std::optional<Notice> OverlayLayer::currentNotice() const
{
    if (!_notice) return std::nullopt;
    return _shown;
}

QString OverlayLayer::currentNoticeText() const
{
    if (!_notice) return {};
    auto* label = _notice->findChild<QLabel*>(QStringLiteral("qmNoticeText"));
    return label ? label->text() : QString();
}

void OverlayLayer::layoutNotice()
{
    if (!_notice || !_host) return;
    const QRect area = _host->rect();
    const int width = std::max(0, std::min(area.width() - 2 * kOverlayMargin, kNoticeMaxWidth));
    const int height =
        _notice->hasHeightForWidth() ? _notice->heightForWidth(width) : _notice->sizeHint().height();
    // Above an open bottom sheet, so it never hides the sheet's actions; else above the shown
    // widgets it keeps clear of.
    int bottom = area.height();
    if (!_open.empty() && _open.back()->sheet && _open.back()->card) {
        bottom = _open.back()->card->geometry().top();
    } else {
        std::erase_if(noticeFloors(), [](const QPointer<QWidget>& floor) { return floor.isNull(); });
        for (const QPointer<QWidget>& floor : noticeFloors()) {
            if (!_host->isAncestorOf(floor)) continue;
            watchFloor(floor);
            if (!floor->isVisible()) continue;
            const int top = floor->mapTo(_host.data(), QPoint(0, 0)).y();
            if (top > area.height() / 2 && top < bottom) bottom = top;
        }
    }
    _notice->setGeometry((area.width() - width) / 2, std::max(0, bottom - kOverlayMargin - height), width,
                         height);
}

// While a notice shows, the widgets it keeps clear of and their parents up to the host are
// watched: the floor's place changes when its page is laid out again (rows built a turn after
// the notice came, a new window size) or scrolled, and the notice follows it.
void OverlayLayer::watchFloor(QWidget* floor)
{
    for (QWidget* w = floor; w && w != _host; w = w->parentWidget()) {
        if (std::find(_floorsWatched.begin(), _floorsWatched.end(), w) != _floorsWatched.end()) return;
        w->installEventFilter(this);
        _floorsWatched.emplace_back(w);
    }
}

// ---- dialogs and sheets ----

detail::OneShot<detail::OverlayValue> OverlayLayer::open(Presentation presentation, ErasedBuild build,
                                                         OverlayOptions options)
{
    auto session = std::make_shared<detail::OverlaySession>();
    session->layer = this;
    session->dismissible = options.dismissible;
    session->sheet = presentation == Presentation::Sheet;
    if (!_host) {
        session->shot.complete(std::nullopt);
        return session->shot;
    }
    const bool sheet = presentation == Presentation::Sheet;
    detail::OverlaySession* raw = session.get();
    auto* scrim = new OverlayScrimWidget(_host, sheet, [raw] {
        if (raw->dismissible) raw->complete(nullptr);
    });
    session->scrim = scrim;
    auto* card = new QFrame(scrim);
    card->setObjectName(options.objectName.isEmpty()
                        ? (sheet ? QStringLiteral("qmBottomSheet") : QStringLiteral("qmDialogCard"))
                        : options.objectName);
    card->setStyleSheet(_styleSheet);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(kCardPadding, kCardPadding, kCardPadding, kCardPadding);
    scrim->setCard(card);
    if (!sheet) scrim->setPosition(options.position);
    session->card = card;
    _open.push_back(session);

    QWidget* content = nullptr;
    try {
        content = build ? build(session) : nullptr;
    } catch (const std::exception& e) {
        qCWarning(lcQmOverlays) << "building an overlay's content failed:" << e.what();
    }
    if (session->shot.isDone()) return session->shot; // finished while being built
    if (!content) {
        close(raw, nullptr);
        return session->shot;
    }
    column->addWidget(content);
    scrim->setGeometry(_host->rect());
    scrim->placeCard();
    scrim->show();
    scrim->raise();
    if (_notice) _notice->raise();
    updateBlocking();
    layoutNotice();

    QWidget* focus = scrim;
    const auto children = content->findChildren<QWidget*>();
    if (content->focusPolicy() & Qt::TabFocus) {
        focus = content;
    } else {
        for (QWidget* child : children) {
            if ((child->focusPolicy() & Qt::TabFocus) && child->isEnabled()) {
                focus = child;
                break;
            }
        }
    }
    focus->setFocus(Qt::PopupFocusReason);
    Q_EMIT overlayOpened();
    return session->shot;
}

void OverlayLayer::close(detail::OverlaySession* session, detail::OverlayValue value)
{
    auto it =
        std::find_if(_open.begin(), _open.end(), [session](const auto& s) { return s.get() == session; });
    std::shared_ptr<detail::OverlaySession> keep;
    if (it != _open.end()) {
        keep = *it;
        _open.erase(it);
    }
    if (QWidget* scrim = session->scrim) {
        scrim->hide();
        scrim->deleteLater(); // the content may be in the middle of a click handler
    }
    session->scrim = nullptr;
    updateBlocking();
    layoutNotice();
    session->shot.complete(std::move(value));
    if (keep) Q_EMIT overlayClosed();
}

QWidget* OverlayLayer::topOverlay() const { return _open.empty() ? nullptr : _open.back()->scrim.data(); }

bool OverlayLayer::dismissTop()
{
    if (_open.empty()) return false;
    auto top = _open.back();
    top->complete(nullptr);
    return true;
}

void OverlayLayer::dismissAll()
{
    while (dismissTop()) {}
}

void OverlayLayer::updateBlocking()
{
    const bool modal = !_open.empty();
    if (_blocked) _blocked->setEnabled(!modal);
    for (std::size_t i = 0; i < _open.size(); ++i) {
        if (QWidget* scrim = _open[i]->scrim) scrim->setEnabled(i + 1 == _open.size());
    }
    if (modal) {
        if (QWidget* top = _open.back()->scrim) {
            if (!top->isAncestorOf(top->focusWidget()) && !top->hasFocus())
                top->setFocus(Qt::PopupFocusReason);
        }
    }
}

void OverlayLayer::layoutOverlays()
{
    if (!_host) return;
    for (const auto& session : _open) {
        if (QWidget* scrim = session->scrim) scrim->setGeometry(_host->rect());
    }
    layoutNotice();
}

void OverlayLayer::setOverlayStyleSheet(const QString& styleSheet)
{
    _styleSheet = styleSheet;
    if (_notice) _notice->setStyleSheet(styleSheet);
    for (const auto& session : _open) {
        if (QWidget* card = session->card) card->setStyleSheet(styleSheet);
    }
}

} // namespace qm

#pragma once
// Overlays drawn inside the main window, above the pages and inside the navigator (so an
// app-lock gate over the navigator covers them too): a notice queue at the bottom, modal
// dialogs and bottom sheets.
//
// Notices (plain text only, one at a time, the next after the previous ends):
//   qm::showNotice(QStringLiteral("Saved"), qm::NoticeKind::Success);
//   qm::Notice notice(message, qm::NoticeKind::Success, 3s);
//   notice.title = QStringLiteral("Success");
//   notice.actionLabel = QStringLiteral("Undo");
//   notice.action = [=] { restore(); };
//   qm::showNotice(std::move(notice));
// A notice's button closes the notice, then runs its action.
//
// Dialogs and sheets return what their content finishes with, or none when dismissed
// (Escape, a click on the dimmed scrim, or the overlay layer going away):
//   QCoro::Task<> SomeController::confirmDelete() {
//       std::optional<bool> sure = co_await qm::showDialog<bool>([](qm::OverlayResult<bool> done) {
//           auto* box = new ConfirmBox;                    // any QWidget
//           QObject::connect(box->yes, &QPushButton::clicked, [done] { done.finish(true); });
//           QObject::connect(box->no, &QPushButton::clicked, [done] { done.dismiss(); });
//           return box;
//       });
//       if (!sure || !*sure) co_return;
//       ...
//   }
// The layer owns the content widget from then on and deletes it when the overlay closes.
// While a dialog or sheet is open the page layer (and any lower overlay) is disabled, so it
// takes no input.
//
// Styling: every piece has an objectName for style sheets: "qmOverlayScrim", "qmDialogCard",
// "qmBottomSheet", "qmNotice" (with the dynamic property "kind": "info", "success", "error"),
// "qmNoticeTitle", "qmNoticeText", "qmNoticeAction", "qmNoticeDismiss". `setOverlayStyleSheet()` replaces the neutral default.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <any>
#include <chrono>
#include <coroutine>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace qm {

namespace detail {

// A value handed over once to at most one awaiting coroutine. The waiter is resumed from the
// event loop, never inside complete(), so the completing code finishes first.
template <class V>
class OneShot
{
public:
    struct State
    {
        bool done = false;
        std::optional<V> value;
        std::coroutine_handle<> waiter;
    };

    OneShot() : _state(std::make_shared<State>()) {}

    bool isDone() const { return _state->done; }

    void complete(std::optional<V> value) const
    {
        if (_state->done) return;
        _state->done = true;
        _state->value = std::move(value);
        resumeLater(std::exchange(_state->waiter, {}));
    }

    bool await_ready() const noexcept { return _state->done; }
    void await_suspend(std::coroutine_handle<> handle) const noexcept { _state->waiter = handle; }
    std::optional<V> await_resume() const { return std::move(_state->value); }

private:
    static void resumeLater(std::coroutine_handle<> handle)
    {
        if (!handle) return;
        QTimer::singleShot(0, [handle] { handle.resume(); });
    }

    std::shared_ptr<State> _state;
};

struct OverlaySession;
// What a dialog or sheet finished with; null when dismissed.
using OverlayValue = std::shared_ptr<std::any>;

} // namespace detail

enum class NoticeKind { Info, Success, Error };

// A widget notices keep clear of: while it shows in the lower half of the layer's host (a page's
// composer, its bottom bar), a notice stands above it instead of over it, so the field a person
// types in stays in sight. Forgotten when the widget goes.
void keepNoticesClearOf(QWidget* widget);

// One notice: its text, an optional title above it, its look, how long it stays (zero or less:
// until dismissed) and an optional button.
struct Notice
{
    static constexpr std::chrono::milliseconds kDefaultDuration{4000};
    Notice() = default;
    Notice(QString text, NoticeKind kind, std::chrono::milliseconds duration = kDefaultDuration,
           QString title = {})
        : text(std::move(text)), title(std::move(title)), kind(kind), duration(duration)
    {}
    QString text;
    QString title;
    NoticeKind kind = NoticeKind::Info;
    std::chrono::milliseconds duration = kDefaultDuration;
    QString actionLabel;
    std::function<void()> action;
    // Names the notice for dismissNotices (for example the undo notice of one decision).
    QString tag;
};

struct OverlayOptions
{
    bool dismissible = true; // Escape and a scrim click close it with none
    QString objectName;      // replaces the card's objectName when set
    // A dialog opened over something (a menu over the message it is for): the rectangle, in the
    // layer's host's coordinates (OverlayLayer::host()), that the card stands over, its top on the
    // rectangle's top and lined up with the rectangle's nearer side (the left edge when the
    // rectangle's middle lies left of the host's, else the right edge), then shifted as little as
    // it takes to lie wholly inside the host, kOverlayMargin clear of its edges. None: centred.
    // Sheets rise from the bottom whatever it says.
    std::optional<QRect> position;
};

// Handed to a dialog's or sheet's content: finish with a value, or dismiss.
template <class T>
class OverlayResult
{
public:
    explicit OverlayResult(std::shared_ptr<detail::OverlaySession> session) : _session(std::move(session)) {}
    void finish(T value) const;
    void dismiss() const;
    bool isDone() const;

private:
    std::shared_ptr<detail::OverlaySession> _session;
};

class OverlayLayer : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultNoticeDuration = Notice::kDefaultDuration;
    // How dark each open dialog's or sheet's scrim is over what lies under it (of 255).
    static constexpr int kScrimAlpha = 110;

    // `host` is the widget the overlays cover; `blocked` is disabled while a modal is open.
    OverlayLayer(QWidget* host, QWidget* blocked);
    ~OverlayLayer() override;

    // The layer of the installed navigator (null when none).
    static OverlayLayer* current();
    static void setCurrent(OverlayLayer* layer);
    // The widget the overlays cover: positions of dialogs are in its coordinates.
    QWidget* host() const { return _host; }

    // Queues a plain-text notice. A duration of zero or less keeps it until dismissed.
    void showNotice(const QString& text, NoticeKind kind = NoticeKind::Info,
                    std::chrono::milliseconds duration = kDefaultNoticeDuration);
    void showNotice(Notice notice);
    // Ends the notice on screen; the next queued one follows.
    void dismissNotice();
    // Drops the notice on screen and every queued one.
    void clearNotices();
    // Drops the queued notices for which `which` holds, and ends the one on screen when it holds
    // for that one; the others stay (in their order).
    void dismissNotices(const std::function<bool(const Notice&)>& which);
    // The notice on screen (none when nothing shows).
    std::optional<Notice> currentNotice() const;
    QString currentNoticeText() const;
    int queuedNoticeCount() const { return int(_queue.size()); }
    QWidget* noticeWidget() const { return _notice; }

    template <class T>
    [[nodiscard]] QCoro::Task<std::optional<T>> showDialog(std::function<QWidget*(OverlayResult<T>)> build,
                                                           OverlayOptions options = {});
    template <class T>
    [[nodiscard]] QCoro::Task<std::optional<T>>
    showBottomSheet(std::function<QWidget*(OverlayResult<T>)> build, OverlayOptions options = {});

    int openOverlayCount() const { return int(_open.size()); }
    // The scrim of the top dialog or sheet (null when none).
    QWidget* topOverlay() const;
    // Closes the top dialog or sheet with none, as Escape does; false when none is open.
    bool dismissTop();
    // Closes every dialog and sheet with none.
    void dismissAll();

    void setOverlayStyleSheet(const QString& styleSheet);
    QString overlayStyleSheet() const { return _styleSheet; }

    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void noticeShown(const QString& text);
    void noticeEnded();
    void overlayOpened();
    void overlayClosed();

private:
    friend struct detail::OverlaySession;
    enum class Presentation { Dialog, Sheet };
    using ErasedBuild = std::function<QWidget*(std::shared_ptr<detail::OverlaySession>)>;
    detail::OneShot<detail::OverlayValue> open(Presentation presentation, ErasedBuild build,
                                               OverlayOptions options);
    void close(detail::OverlaySession* session, detail::OverlayValue value);
    void updateBlocking();
    void showNextNotice();
    void endNotice();
    void layoutNotice();
    void watchFloor(QWidget* floor);
    void layoutOverlays();

    template <class T>
    static ErasedBuild erase(std::function<QWidget*(OverlayResult<T>)> build)
    {
        return [build = std::move(build)](std::shared_ptr<detail::OverlaySession> session) {
            return build(OverlayResult<T>(std::move(session)));
        };
    }
    template <class T>
    [[nodiscard]] static QCoro::Task<std::optional<T>> awaitAs(detail::OneShot<detail::OverlayValue> shot);

    QPointer<QWidget> _host;
    QPointer<QWidget> _blocked;
    QString _styleSheet;
    std::deque<Notice> _queue;
    QPointer<QWidget> _notice;
    std::vector<QPointer<QWidget>> _floorsWatched; // while a notice shows
    std::optional<Notice> _shown;
    QTimer _noticeTimer;
    std::vector<std::shared_ptr<detail::OverlaySession>> _open;
};

namespace detail {

struct OverlaySession
{
    OneShot<OverlayValue> shot;
    QPointer<OverlayLayer> layer;
    QPointer<QWidget> scrim;
    QPointer<QWidget> card;
    bool sheet = false;
    bool dismissible = true;

    void complete(OverlayValue value)
    {
        if (shot.isDone()) return;
        if (layer) {
            layer->close(this, std::move(value));
        } else {
            shot.complete(std::move(value));
        }
    }
};

} // namespace detail

template <class T>
void OverlayResult<T>::finish(T value) const
{
    if (_session) _session->complete(std::make_shared<std::any>(std::move(value)));
}

template <class T>
void OverlayResult<T>::dismiss() const
{
    if (_session) _session->complete(nullptr);
}

template <class T>
bool OverlayResult<T>::isDone() const
{
    return !_session || _session->shot.isDone();
}

template <class T>
[[nodiscard]] QCoro::Task<std::optional<T>> OverlayLayer::awaitAs(detail::OneShot<detail::OverlayValue> shot)
{
    std::optional<detail::OverlayValue> value = co_await shot;
    if (!value || !*value) co_return std::nullopt;
    if (T* typed = std::any_cast<T>(value->get())) co_return std::move(*typed);
    co_return std::nullopt;
}

template <class T>
[[nodiscard]] QCoro::Task<std::optional<T>>
OverlayLayer::showDialog(std::function<QWidget*(OverlayResult<T>)> build, OverlayOptions options)
{
    return awaitAs<T>(open(Presentation::Dialog, erase<T>(std::move(build)), std::move(options)));
}

template <class T>
[[nodiscard]] QCoro::Task<std::optional<T>>
OverlayLayer::showBottomSheet(std::function<QWidget*(OverlayResult<T>)> build, OverlayOptions options)
{
    return awaitAs<T>(open(Presentation::Sheet, erase<T>(std::move(build)), std::move(options)));
}

// Through the installed navigator's layer. Without one, notices are dropped and dialogs and
// sheets answer none at once (logged).
void showNotice(const QString& text, NoticeKind kind = NoticeKind::Info,
                std::chrono::milliseconds duration = OverlayLayer::kDefaultNoticeDuration);
void showNotice(Notice notice);
// OverlayLayer::dismissNotices through the installed navigator's layer (nothing without one).
void dismissNotices(const std::function<bool(const Notice&)>& which);

namespace detail {
void logNoOverlayLayer();
template <class T>
[[nodiscard]] QCoro::Task<std::optional<T>> noOverlayAnswer()
{
    logNoOverlayLayer();
    co_return std::nullopt;
}
} // namespace detail

template <class T>
[[nodiscard]] QCoro::Task<std::optional<T>> showDialog(std::function<QWidget*(OverlayResult<T>)> build,
                                                       OverlayOptions options = {})
{
    if (auto* layer = OverlayLayer::current())
        return layer->showDialog<T>(std::move(build), std::move(options));
    return detail::noOverlayAnswer<T>();
}

template <class T>
[[nodiscard]] QCoro::Task<std::optional<T>> showBottomSheet(std::function<QWidget*(OverlayResult<T>)> build,
                                                            OverlayOptions options = {})
{
    if (auto* layer = OverlayLayer::current())
        return layer->showBottomSheet<T>(std::move(build), std::move(options));
    return detail::noOverlayAnswer<T>();
}

} // namespace qm

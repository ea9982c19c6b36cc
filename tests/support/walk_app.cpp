#include "walk_app.h"

#include "demo_data.h"
#include "layout_watch.h"

#include "app/app_start.h"
#include "app/core/deep_links/session_warmup_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/http/network_send_adapter.h"
#include "app/core/local_db/app_database.h"
#include "app/core/markdown/markdown_plain_text.h"
#include "app/core/markdown/markdown_v1_view.h"
#include "app/core/navigation/routes.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/features/chat/widgets/chat_parts.h"
#include "app/root_view.h"
#include "avatar/qm_image_source.h"
#include "brand/quillmere_mark.h"
#include "platform/state/navigator.h"
#include "platform/state/overlays.h"
#include "platform/state/registry.h"
#include "platform/storage/memory_secure_store.h"
#include "quillmere_api_client/src/transport.h"
#include "task_probe.h"
#include "theme/theme_host.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_progress_bar.h"
#include "widgets/qm_skeleton.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_status_chip.h"
#include "widgets/qm_text_field.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <mutex>
#include <set>
#include <utility>

namespace qm::test {

namespace {

QString walkTextOf(const QWidget* widget)
{
    if (auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    return {};
}

// What a widget says as a person reads it: a label's rich text as plain text, a field's text,
// question text as written, a pill's label; a drawn widget without text of its own, its
// accessible name.
QString walkSaidBy(const QWidget* widget)
{
    if (auto* label = qobject_cast<const QLabel*>(widget)) {
        const QString text = label->text();
        if (label->textFormat() == Qt::PlainText || !Qt::mightBeRichText(text)) return text;
        return QTextDocumentFragment::fromHtml(text).toPlainText();
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(widget); button && !button->text().isEmpty())
        return button->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text();
    if (auto* area = qobject_cast<const QPlainTextEdit*>(widget)) return area->toPlainText();
    if (auto* rich = qobject_cast<const QTextEdit*>(widget)) return rich->toPlainText();
    if (auto* pill = qobject_cast<const QMPill*>(widget)) return pill->label();
    if (auto* markdown = qobject_cast<const MarkdownV1View*>(widget)) return markdown->source();
    if (auto* plain = qobject_cast<const MarkdownPlainText*>(widget)) return plain->text();
    // A chat message's text, which it paints itself.
    if (auto* message = qobject_cast<const MessageBody*>(widget)) return message->plainText();
    return widget->accessibleName();
}

// Shown: the widget and every parent up to the window are shown (it may be scrolled away).
bool walkShown(const QWidget* widget) { return widget->isVisible(); }

// In sight: shown and not scrolled away (a person sees it).
bool walkInSight(const QWidget* widget) { return widget->isVisible() && !widget->visibleRegion().isEmpty(); }

} // namespace

// Counts the requests the application's HTTP client has on their way.
struct WalkApp::Counting : qm::api::Transport
{
    explicit Counting(std::shared_ptr<qm::api::Transport> inner) : inner(std::move(inner)) {}

    QCoro::Task<qm::api::RawResponse> send(qm::api::ApiRequest request) override
    {
        ++*sent;
        return counted(inner, inFlight, std::move(request));
    }

    static QCoro::Task<qm::api::RawResponse> counted(std::shared_ptr<qm::api::Transport> inner,
                                                     std::shared_ptr<int> count, qm::api::ApiRequest request)
    {
        struct Done
        {
            std::shared_ptr<int> count;
            ~Done() { --*count; }
        };
        ++*count;
        const Done done{count};
        auto sent = inner->send(std::move(request));
        co_return co_await std::move(sent);
    }

    std::shared_ptr<qm::api::Transport> inner;
    std::shared_ptr<int> inFlight = std::make_shared<int>(0);
    // Every request sent so far.
    std::shared_ptr<int> sent = std::make_shared<int>(0);
};

// The feature switches the demo service answers while some are turned off: what the application
// had stored of them when the first went off, those turned off as such. With none off, the
// demo's own answer.
struct WalkApp::SwitchesOff
{
    std::mutex lock;
    QMap<QString, bool> answered;
    std::set<QString> off;

    FakeResponse answer()
    {
        std::lock_guard guard(lock);
        if (off.empty()) return FakeResponse::passToEarlier();
        QJsonArray flags;
        for (auto it = answered.constBegin(); it != answered.constEnd(); ++it)
            flags.append(QJsonObject{{"key", it.key()}, {"enabled", it.value() && !off.count(it.key())}});
        return FakeResponse::json(200, QJsonObject{{"flags", flags}});
    }
};

QString walkAccountName(WalkAccount account)
{
    switch (account) {
    case WalkAccount::student:
        return QStringLiteral("student");
    case WalkAccount::tutor:
        return QStringLiteral("tutor");
    case WalkAccount::staff:
        return QStringLiteral("staff");
    }
    return {};
}

std::optional<WalkAccount> walkAccountNamed(const QString& name)
{
    for (WalkAccount account : {WalkAccount::student, WalkAccount::tutor, WalkAccount::staff})
        if (walkAccountName(account) == name) return account;
    return std::nullopt;
}

QString walkAccountEmail(WalkAccount account)
{
    switch (account) {
    case WalkAccount::student:
        return QString::fromLatin1(demoStudentEmail);
    case WalkAccount::tutor:
        return QString::fromLatin1(demoTutorEmail);
    case WalkAccount::staff:
        return QString::fromLatin1(demoStaffEmail);
    }
    return {};
}

QString WalkPage::describe() const
{
    static const char* const names[] = {"finished", "loading", "failed", "unknown link"};
    QString text = QString::fromLatin1(names[int(state)]) + QStringLiteral(" at ") + path;
    if (!pattern.isEmpty() && pattern != path) text += QStringLiteral(" (") + pattern + QLatin1Char(')');
    if (!detail.isEmpty()) text += QStringLiteral(": ") + detail;
    if (!notices.isEmpty())
        text += QStringLiteral(" [notices: ") + notices.join(QStringLiteral(" | ")) + u']';
    return text;
}

WalkApp::WalkApp() : WalkApp(Options{}) {}

namespace {

FakeService::Options walkServiceOptions()
{
    FakeService::Options options;
    // QM_WALK_LOG=1: one line per request of the demo service on stderr.
    options.logRequests = qEnvironmentVariable("QM_WALK_LOG") == QLatin1String("1");
    return options;
}

} // namespace

WalkApp::WalkApp(Options options) : _options(options), _service(walkServiceOptions())
{
    // The application's folders (key-value store, database, caches) are this walk's own.
    const QString home = _home.path();
    qputenv("XDG_DATA_HOME", QDir(home).filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", QDir(home).filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_CACHE_HOME", QDir(home).filePath(QStringLiteral("cache")).toUtf8());

    _service.start();
    installDemoData(_service);
    _counting = std::make_shared<Counting>(std::make_shared<NetworkSendAdapter>(QUrl(_service.baseUrl())));

    AppStart::Options start;
    start.secureStore = std::make_shared<MemorySecureStore>();
    start.adapter = _counting;
    // The counting wrapper hides the network adapter's address from the chat's live stream.
    start.streamBase = QUrl(_service.baseUrl());
    AppStart::startServices(std::move(start));

    _window = std::make_unique<QWidget>();
    _window->setObjectName(QStringLiteral("walkWindow"));
    auto* layout = new QVBoxLayout(_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* container = new QWidget(_window.get());
    container->setObjectName(QStringLiteral("hostContent"));
    layout->addWidget(container);
    _window->resize(_options.size);
    _root = AppStart::openRootView(container);
    // The root view follows the desktop's scheme; the walk says which.
    ThemeHost::instance().setBrightness(_options.dark ? Brightness::dark : Brightness::light);
    ThemeHost::instance().applyToApplication();
    _window->show();
    _layouts = std::make_unique<LayoutWatch>();
}

WalkApp::~WalkApp()
{
    _window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    _service.stop();
}

void WalkApp::closeWindow()
{
    _layouts.reset();
    _root = nullptr;
    _window.reset();
}

Navigator& WalkApp::navigator() const { return *_root->navigator(); }

int WalkApp::requestsInFlight() const { return *_counting->inFlight; }

bool WalkApp::waitUntil(const std::function<bool()>& condition, int limitMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() > limitMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

QWidget* WalkApp::find(const QString& objectName) const
{
    for (QWidget* widget : _window->findChildren<QWidget*>(objectName))
        if (walkInSight(widget)) return widget;
    return nullptr;
}

QWidget* WalkApp::findShown(const QString& objectName) const
{
    for (QWidget* widget : _window->findChildren<QWidget*>(objectName))
        if (walkShown(widget)) return widget;
    return nullptr;
}

bool WalkApp::tap(const QString& objectName)
{
    QWidget* widget = nullptr;
    if (!waitUntil([&] { return (widget = findShown(objectName)) != nullptr; })) return false;
    if (!widget->isEnabled()) return false;
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
            scroll->ensureWidgetVisible(widget);
            break;
        }
    }
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    return true;
}

QStringList WalkApp::visibleTexts() const
{
    QStringList texts;
    for (QWidget* widget : _window->findChildren<QWidget*>()) {
        const QString text = walkTextOf(widget);
        if (!text.isEmpty() && walkShown(widget)) texts << text;
    }
    return texts;
}

std::vector<WalkShownWidget> WalkApp::shownWidgets() const
{
    std::vector<WalkShownWidget> shown;
    QWidget* top = navigator().currentPage();
    if (!top) return shown;
    for (QWidget* widget : top->findChildren<QWidget*>()) {
        if (widget->objectName().isEmpty() || !walkShown(widget)) continue;
        WalkShownWidget named{widget->objectName(), {}};
        if (const QString own = walkSaidBy(widget).trimmed(); !own.isEmpty()) named.texts << own;
        for (QWidget* inner : widget->findChildren<QWidget*>()) {
            if (!walkShown(inner)) continue;
            if (const QString said = walkSaidBy(inner).trimmed(); !said.isEmpty()) named.texts << said;
        }
        shown.push_back(std::move(named));
    }
    return shown;
}

bool WalkApp::setServerSwitch(const QString& name, bool on)
{
    auto flags = ServiceRegistry::instance().findOrNull<FeatureFlagService>();
    if (!flags) return false;
    if (!_switchesOff) {
        _switchesOff = std::make_shared<SwitchesOff>();
        std::shared_ptr<SwitchesOff> state = _switchesOff;
        _service.extend("GET", "/api/v1/feature-flags",
                        [state](const FakeRequest&) { return state->answer(); });
    }
    bool expected = false;
    {
        std::lock_guard guard(_switchesOff->lock);
        if (_switchesOff->off.empty()) _switchesOff->answered = flags->stored().peek();
        if (on)
            _switchesOff->off.erase(name);
        else
            _switchesOff->off.insert(name);
        expected = on && _switchesOff->answered.value(name, false);
    }
    auto fetched = qm::testing::watch(flags->fetchAndCache());
    return waitUntil([&] { return fetched->done; }) && fetched->succeeded() &&
           flags->isEnabled(name) == expected;
}

bool WalkApp::signIn(WalkAccount account)
{
    // Past the start page's decision, then on the sign-in page.
    if (!waitUntil([this] { return navigator().currentPattern() != Routes::splash; })) return false;
    if (navigator().currentPattern() != Routes::login)
        navigator().replaceAll(Routes::login, {}, LeaveChecks::skip);
    if (!waitUntil([this] {
            return navigator().currentPattern() == Routes::login && find(QStringLiteral("login-submit"));
        }))
        return false;
    auto fill = [this](const QString& name, const QString& text) {
        auto* field = qobject_cast<QMTextField*>(find(name));
        if (!field) return false;
        _window->activateWindow();
        field->lineEdit()->setFocus(Qt::OtherFocusReason);
        field->lineEdit()->clear();
        QTest::keyClicks(field->lineEdit(), text);
        return true;
    };
    if (!fill(QStringLiteral("login-email"), walkAccountEmail(account))) return false;
    if (!fill(QStringLiteral("login-password"), QString::fromLatin1(demoPassword))) return false;
    QWidget* submit = find(QStringLiteral("login-submit"));
    if (!submit) return false;
    auto warmup = ServiceRegistry::instance().findOrNull<SessionWarmupService>();
    const std::optional<qint64> warmedBefore = warmup ? warmup->finishedAtMs() : std::nullopt;
    QTest::mouseClick(submit, Qt::LeftButton, Qt::NoModifier, submit->rect().center());
    // After another account on this device, the sign-in asks whether to hand its data over: yes,
    // as a person taking the device over answers.
    QWidget* handover = nullptr;
    if (!waitUntil([&] {
            handover = find(QStringLiteral("qm-confirm-dialog"));
            return handover || navigator().currentPattern() == Routes::homeFeed;
        }))
        return false;
    if (handover) {
        if (QWidget* confirm = handover->findChild<QWidget*>(QStringLiteral("dialog-confirm"))) {
            QTest::mouseClick(confirm, Qt::LeftButton, Qt::NoModifier, confirm->rect().center());
        }
        if (!waitUntil([this] { return navigator().currentPattern() == Routes::homeFeed; })) return false;
    }
    // The session's warm-up (feature switches, profile, pending tests) has answered, so a page
    // opened next reads the switches of this account as a person would see them a moment after
    // signing in. A warm-up that never ends leaves the pages on their defaults, as in the app.
    if (warmup) waitUntil([&] { return warmup->finishedAtMs() && warmup->finishedAtMs() != warmedBefore; });
    _signedIn = account;
    return true;
}

bool WalkApp::signOut()
{
    open(Routes::home);
    QWidget* logout = find(QStringLiteral("shell-logout"));
    if (!logout) return false;
    QTest::mouseClick(logout, Qt::LeftButton, Qt::NoModifier, logout->rect().center());
    if (!waitUntil([this] { return navigator().currentPattern() == Routes::login; })) return false;
    _signedIn.reset();
    return true;
}

bool WalkApp::finish()
{
    bool ended = true;
    const auto closeOverlays = [this] {
        OverlayLayer* layer = navigator().overlays();
        if (!layer) return true;
        // An answer may open the next dialog (a confirmation): a few rounds.
        for (int round = 0; round < 3 && layer->openOverlayCount() > 0; ++round) {
            layer->dismissAll();
            settle();
        }
        layer->clearNotices();
        return layer->openOverlayCount() == 0;
    };
    ended = closeOverlays() && ended;
    if (_signedIn) ended = signOut() && ended;
    ended = closeOverlays() && ended;
    ended = waitUntil([this] { return requestsInFlight() == 0; }) && ended;
    // Held answers and open streams of the demo service end with a connection error.
    _service.stop();
    ended = waitUntil([this] { return requestsInFlight() == 0; }) && ended;
    // A finished write queues its pause at the end of its turn, behind the flush that waited
    // for it: a few rounds.
    for (int round = 0; round < 3; ++round) {
        auto flushed = qm::testing::watch(AppStart::flushStorage());
        ended = waitUntil([&] { return flushed->done; }) && ended;
        QCoreApplication::processEvents();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ended;
}

bool WalkApp::quiet() const { return busyWith().isEmpty(); }

QString WalkApp::busyWith() const
{
    // Asked first, so each turn's layouts are counted in that turn.
    if (_layouts->laidOutSinceAsked()) return QStringLiteral("a layout");
    if (requestsInFlight() > 0) return QStringLiteral("a request");
    // Pictures come from storage on a client of their own, which the request count misses.
    if (QMImageCache::instance().anyLoading()) return QStringLiteral("a picture loading");
    const auto* page = navigator().currentPage();
    if (!page) return QStringLiteral("no page");
    const auto stack = navigator().stack();
    if (stack.empty() || !stack.back().ready) return QStringLiteral("a page not yet shown");
    // What a person sees spinning (a list's "more" spinner scrolled away below does not count).
    for (QWidget* spinner : _window->findChildren<QMSpinner*>())
        if (walkInSight(spinner)) return QStringLiteral("a spinner");
    for (QWidget* skeleton : _window->findChildren<QMSkeleton*>())
        if (walkInSight(skeleton)) return QStringLiteral("a skeleton");
    for (QWidget* loader : _window->findChildren<QuillmereLoader*>())
        if (walkInSight(loader)) return QStringLiteral("a loader");
    for (QMProgressBar* bar : _window->findChildren<QMProgressBar*>())
        if (!bar->value() && walkInSight(bar)) return QStringLiteral("a progress bar");
    return {};
}

WalkPage WalkApp::settle(int quietTurns, int limitMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    const auto remaining = [&] { return std::max<int>(0, limitMs - int(elapsed.elapsed())); };
    // What kept the last turn that was not quiet busy.
    QString busy;
    const auto quietFor = [&] {
        int turns = 0;
        return waitUntil(
            [&] {
                const QString now = busyWith();
                if (!now.isEmpty()) busy = now;
                turns = now.isEmpty() ? turns + 1 : 0;
                return turns >= quietTurns;
            },
            remaining());
    };
    // An answer reaches its page only once the response cache has written it on the database's
    // thread, which no request counts: a job queued behind those writes, then quiet turns again,
    // until no request started meanwhile.
    // Every page of the stack has had its first-frame work first: a page covered at once counts
    // ready a moment later, and what it starts then (an update check, the session's warm-up)
    // belongs to this step, not the next one.
    const auto allReady = [this] {
        for (const Navigator::PageInfo& page : navigator().stack())
            if (!page.ready) return false;
        return true;
    };
    waitUntil(allReady, remaining());
    auto database = ServiceRegistry::instance().findOrNull<AppDatabase>();
    while (quietFor() && database) {
        const int sentBefore = *_counting->sent;
        auto barrier = qm::testing::watch(database->run<int>([](SqlConnection&) { return 0; }));
        if (!waitUntil([&] { return barrier->done; }, remaining()) || !quietFor()) break;
        if (*_counting->sent == sentBefore) {
            busy.clear();
            break;
        }
    }
    // A page still busy when the wait ran out never came to rest: something on it lays itself
    // out, or asks the service again, turn after turn, as it would in the running app.
    return read(remaining() == 0 ? busy : QString());
}

WalkPage WalkApp::open(const QString& path, const QVariant& arguments)
{
    navigator().replaceAll(path, arguments, LeaveChecks::skip);
    return settle();
}

WalkPage WalkApp::push(const QString& path, const QVariant& arguments)
{
    navigator().push(path, arguments);
    return settle();
}

WalkPage WalkApp::openOver(const QStringList& below, const QString& path, const QVariant& arguments)
{
    if (below.isEmpty()) return open(path, arguments);
    // The pages a person already passed stay as they are; the rest of the stack goes.
    const auto stack = navigator().stack();
    qsizetype kept = 0;
    while (kept < below.size() && std::size_t(kept) < stack.size() &&
           stack[std::size_t(kept)].path == below[kept])
        ++kept;
    if (kept == 0) {
        open(below.front());
        kept = 1;
    } else if (std::size_t(kept) < stack.size()) {
        const quint64 keep = stack[std::size_t(kept - 1)].scope;
        navigator().withoutLeaveChecks([&] {
            navigator().popUntil([keep](const Navigator::PageInfo& page) { return page.scope == keep; });
        });
        settle();
    }
    for (qsizetype i = kept; i < below.size(); ++i)
        push(below[i]);
    return push(path, arguments);
}

WalkPage WalkApp::read(const QString& stillBusy) const
{
    WalkPage page;
    page.pattern = navigator().currentPattern();
    page.path = navigator().currentPath();
    page.depth = navigator().depth();
    page.requests = requestsInFlight();
    page.signedIn = _signedIn.has_value();
    page.backArrow = showsBackArrow();
    page.texts = pageTexts();
    if (OverlayLayer* overlays = navigator().overlays()) {
        if (QWidget* notice = overlays->noticeWidget(); notice && walkShown(notice)) {
            QStringList parts;
            for (QWidget* child : notice->findChildren<QWidget*>()) {
                const QString text = walkTextOf(child);
                if (!text.isEmpty() && walkShown(child)) parts << text;
            }
            if (!parts.isEmpty()) page.notices << parts.join(u' ');
        }
    }
    if (page.pattern == Routes::unknownLink || find(QStringLiteral("unknownLinkView"))) {
        page.state = WalkPage::State::unknownLink;
        return page;
    }
    if (!stillBusy.isEmpty()) {
        page.state = WalkPage::State::loading;
        page.detail = QStringLiteral("never at rest: still ") + stillBusy + QStringLiteral(" when the wait ran out");
        return page;
    }
    if (!quiet()) {
        page.state = WalkPage::State::loading;
        const auto namedAround = [](QWidget* widget) {
            QWidget* named = widget;
            while (named && named->objectName().isEmpty())
                named = named->parentWidget();
            return named ? named->objectName() : QStringLiteral("the page");
        };
        for (QWidget* spinner : _window->findChildren<QMSpinner*>()) {
            if (!walkInSight(spinner)) continue;
            page.detail = QStringLiteral("a spinner in ") + namedAround(spinner);
            break;
        }
        for (QWidget* skeleton : _window->findChildren<QMSkeleton*>()) {
            if (!walkInSight(skeleton)) continue;
            page.skeleton = true;
            if (page.detail.isEmpty()) page.detail = QStringLiteral("a skeleton in ") + namedAround(skeleton);
            break;
        }
        for (QWidget* loader : _window->findChildren<QuillmereLoader*>()) {
            if (!page.detail.isEmpty() || !walkInSight(loader)) continue;
            page.detail = QStringLiteral("the loader ") + loader->objectName();
        }
        if (page.detail.isEmpty() && requestsInFlight() > 0)
            page.detail = QString::number(requestsInFlight()) + QStringLiteral(" requests on their way");
        return page;
    }
    for (QWidget* widget : _window->findChildren<QWidget*>()) {
        if (!walkShown(widget)) continue;
        const QString text = walkTextOf(widget);
        const bool retry = qobject_cast<QAbstractButton*>(widget) &&
                           (text == QStringLiteral("Retry") || text == QStringLiteral("Try again"));
        if (retry || text == ApiError::genericMessage) {
            page.state = WalkPage::State::failed;
            QStringList around;
            if (QWidget* parent = widget->parentWidget()) {
                for (QWidget* sibling : parent->findChildren<QWidget*>()) {
                    const QString said = walkTextOf(sibling);
                    if (!said.isEmpty() && walkShown(sibling)) around << said;
                }
            }
            page.detail = around.join(QStringLiteral(" · "));
            return page;
        }
    }
    page.state = WalkPage::State::finished;
    return page;
}

QStringList WalkApp::pageTexts() const
{
    QStringList texts;
    QWidget* top = navigator().currentPage();
    if (!top) return texts;
    for (QWidget* widget : top->findChildren<QWidget*>()) {
        if (!walkShown(widget)) continue;
        const QString said = walkSaidBy(widget).trimmed();
        if (!said.isEmpty()) texts << said;
    }
    return texts;
}

bool WalkApp::showsBackArrow() const
{
    QWidget* top = navigator().currentPage();
    if (!top) return false;
    for (QMAppBar* bar : top->findChildren<QMAppBar*>()) {
        if (!walkInSight(bar)) continue;
        for (QMIconButton* button : bar->findChildren<QMIconButton*>())
            if (button->iconKind() == QMIconKind::arrowBack && walkInSight(button)) return true;
    }
    return false;
}

bool WalkApp::draw() const { return !_window->grab().toImage().isNull(); }

bool WalkApp::shot(const QString& path) const
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QImage image = _window->grab().toImage();
    return !image.isNull() && image.save(path);
}

} // namespace qm::test

#include "app/core/platform/single_instance.h"

#include "platform/state/navigator.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QTimer>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcSingleInstance, "SingleInstance")

const QString kBaseName = QStringLiteral("quillmere-links");

bool acceptedScheme(const QString& scheme)
{
    return scheme == QLatin1String("quillmere") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("http");
}

std::optional<QUrl> parseLink(const QByteArray& encoded)
{
    if (encoded.isEmpty() || encoded.size() > SingleInstance::maxLinkBytes) return std::nullopt;
    const QUrl link = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    if (!SingleInstance::acceptsLink(link)) return std::nullopt;
    return link;
}

} // namespace

QString SingleInstance::defaultServerName()
{
    // $XDG_RUNTIME_DIR is the user's own folder (mode 0700): nobody else can place a socket there.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return QDir(runtime).filePath(kBaseName);
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty()) user = qEnvironmentVariable("USERNAME");
    const QByteArray who = (user + QLatin1Char('|') + QDir::homePath()).toUtf8();
    const QByteArray digest = QCryptographicHash::hash(who, QCryptographicHash::Sha256).toHex().left(16);
    return kBaseName + QLatin1Char('-') + QString::fromLatin1(digest);
}

bool SingleInstance::acceptsLink(const QUrl& link)
{
    if (!link.isValid() || link.isRelative() || !acceptedScheme(link.scheme())) return false;
    return link.toEncoded().size() <= maxLinkBytes;
}

std::optional<QUrl> SingleInstance::linkFromArguments(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument.startsWith(QLatin1Char('-')) || argument.size() > maxLinkBytes) continue;
        const QUrl link(argument, QUrl::StrictMode);
        if (acceptsLink(link)) return link;
    }
    return std::nullopt;
}

SingleInstance::SingleInstance(QString serverName, std::optional<QUrl> initial)
    : _serverName(std::move(serverName)), _initial(std::move(initial))
{}

SingleInstance::~SingleInstance()
{
    if (_server) _server->close();
}

std::shared_ptr<SingleInstance> SingleInstance::start(const QStringList& arguments, const QString& serverName,
                                                      std::chrono::milliseconds connectTimeout)
{
    std::shared_ptr<SingleInstance> instance = handOver(arguments, serverName, connectTimeout);
    instance->listenForLaterStarts();
    return instance;
}

std::shared_ptr<SingleInstance> SingleInstance::handOver(const QStringList& arguments,
                                                         const QString& serverName,
                                                         std::chrono::milliseconds connectTimeout)
{
    std::optional<QUrl> link = linkFromArguments(arguments);
    std::shared_ptr<SingleInstance> instance(new SingleInstance(serverName, link));
    if (link && instance->forward(*link, connectTimeout)) {
        instance->_forwarded = true;
        instance->_initial.reset();
    }
    return instance;
}

bool SingleInstance::forward(const QUrl& link, std::chrono::milliseconds timeout)
{
    QLocalSocket socket;
    socket.connectToServer(_serverName, QIODevice::WriteOnly);
    if (!socket.waitForConnected(int(timeout.count()))) return false;
    QByteArray line = link.toEncoded();
    line.append('\n');
    socket.write(line);
    const bool written = socket.waitForBytesWritten(int(timeout.count())) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(int(timeout.count()));
    return written;
}

void SingleInstance::listenForLaterStarts()
{
    if (_forwarded || _server) return;
    // Somebody listens already: this copy runs on its own. (Listening with access options would
    // put a new socket in place of the running copy's, so ask first.)
    {
        QLocalSocket probe;
        probe.connectToServer(_serverName);
        if (probe.waitForConnected(200)) {
            probe.disconnectFromServer();
            return;
        }
    }
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    bool listening = server->listen(_serverName);
    if (!listening && server->serverError() == QAbstractSocket::AddressInUseError) {
        // A crashed copy left its socket behind (nobody answered on it above).
        QLocalServer::removeServer(_serverName);
        listening = server->listen(_serverName);
    }
    if (!listening) {
        qCWarning(lcSingleInstance).noquote()
            << "Cannot listen for links of later starts:" << server->errorString();
        delete server;
        return;
    }
    _server = server;
    connect(_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
}

bool SingleInstance::listening() const { return _server && _server->isListening(); }

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* socket = _server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadable(socket); });
        if (socket->bytesAvailable() > 0) onReadable(socket);
    }
}

void SingleInstance::onReadable(QLocalSocket* socket)
{
    if (socket->property("qmDone").toBool()) {
        socket->readAll();
        return;
    }
    if (!socket->canReadLine()) {
        // A line longer than a link may be is not waited for.
        if (socket->bytesAvailable() > maxLinkBytes + 1) {
            socket->setProperty("qmDone", true);
            socket->abort();
        }
        return;
    }
    const QByteArray line = socket->readLine(maxLinkBytes + 2).trimmed();
    socket->setProperty("qmDone", true);
    socket->disconnectFromServer();
    if (const std::optional<QUrl> link = parseLink(line)) {
        deliver(*link);
    } else {
        qCWarning(lcSingleInstance) << "A handed-over link was not accepted";
    }
}

void SingleInstance::deliver(const QUrl& link)
{
    if (_hub->listenerCount() == 0) {
        _early.push_back(link);
    } else {
        _hub->deliver(link);
    }
    Q_EMIT linkReceived(link);
}

QCoro::Task<std::optional<QUrl>> SingleInstance::initialLink()
{
    std::optional<QUrl> link = _initial;
    co_return link;
}

Disposer SingleInstance::listen(LinkListener onLink, ErrorListener onError)
{
    Disposer stop = _hub->listen(std::move(onLink), std::move(onError));
    const auto early = std::exchange(_early, {});
    for (const QUrl& link : early)
        _hub->deliver(link);
    return stop;
}

namespace {

std::shared_ptr<SingleInstance>& keptInstance()
{
    static std::shared_ptr<SingleInstance> kept;
    return kept;
}

} // namespace

bool startSingleInstance(const QStringList& arguments)
{
    auto instance = SingleInstance::handOver(arguments);
    if (instance->forwarded()) return false;
    keptInstance() = instance;
    setProcessDeepLinkSource(instance);
    return true;
}

void listenForLaterStartsOnceLanded(const std::shared_ptr<SingleInstance>& instance, Navigator* navigator,
                                    const QString& startPath, std::chrono::milliseconds limit)
{
    if (!instance) return;
    // Whichever comes first, once. The context object is the instance's child, so neither runs
    // after the instance is gone.
    SingleInstance* self = instance.get();
    auto* once = new QObject(self);
    const auto listen = [self, once, done = std::make_shared<bool>(false)] {
        if (std::exchange(*done, true)) return;
        once->deleteLater();
        self->listenForLaterStarts();
    };
    if (navigator) {
        // On the turn after, so that what the page itself does once it is ready goes first.
        QObject::connect(navigator, &Navigator::pageReady, once,
                         [listen, once, startPath](QWidget*, const QString& path) {
                             if (path != startPath) QTimer::singleShot(0, once, listen);
                         });
    }
    QTimer::singleShot(limit, once, listen);
}

void listenForLaterStartsOnceLanded(Navigator* navigator, const QString& startPath,
                                    std::chrono::milliseconds limit)
{
    listenForLaterStartsOnceLanded(keptInstance(), navigator, startPath, limit);
}

} // namespace qm

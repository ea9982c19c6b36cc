#pragma once
// SingleInstance: the link the application was started with, and links handed over by later
// starts of the program while this one runs.
//
// Start-up (before the global registrations, with the application object made):
//
//   if (!qm::startSingleInstance(QCoreApplication::arguments()))
//       return ...;                    // the link went to the running copy: end the process (exit 0)
//   // otherwise go on; DeepLinkService (default constructed) reads this start's link and hears
//   // the links later starts hand over.
//
// How it works: the command line is searched for the first argument that is a link the
// application opens ("quillmere:", "https:" or "http:" and at most maxLinkBytes long). With such a
// link, the start first tries to connect to the running copy's local socket; when that works it
// writes the link there (one line, the link's encoded form) and reports `forwarded()`: the
// process should end at once. Otherwise (no link, or nobody listening) it starts listening itself
// when nobody else does; a second copy started without a link runs on its own and does not listen.
//
// The socket is open only to the same user (QLocalServer::UserAccessOption) and its name is per
// user: inside $XDG_RUNTIME_DIR (a folder only the user can enter) where there is one, else a name
// made from a hash of the user's name and home folder. A stale socket left by a crashed copy is
// removed. What arrives is read as one line of at most maxLinkBytes and accepted only when it
// parses strictly as a link the application opens; anything else is dropped (the connection
// closes). Links that arrive before anyone listens are kept and delivered to the first listener.
//
// Tests make two instances in one process with their own server name (start(args, name)).
// UI thread only (it needs the event loop to hear handed-over links).
#include "app/core/deep_links/deep_link_service.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class QLocalServer;
class QLocalSocket;

namespace qm {

class SingleInstance : public QObject, public DeepLinkSource
{
    Q_OBJECT
public:
    // The longest link accepted, from the command line or the socket.
    static constexpr int maxLinkBytes = 4096;

    // The per-user socket name of this application.
    static QString defaultServerName();
    // The first argument that is a link the application opens (see acceptsLink).
    static std::optional<QUrl> linkFromArguments(const QStringList& arguments);
    // A valid link with the scheme "quillmere", "https" or "http", no longer than maxLinkBytes.
    static bool acceptsLink(const QUrl& link);

    // Hands this start's link to a running copy, or becomes the one that listens (see above).
    // `arguments` as QCoreApplication::arguments() (the program first; it is never a link).
    static std::shared_ptr<SingleInstance>
    start(const QStringList& arguments, const QString& serverName = defaultServerName(),
          std::chrono::milliseconds connectTimeout = std::chrono::milliseconds(1000));
    ~SingleInstance() override;

    // This start's link was handed to the running copy: end the process now.
    bool forwarded() const { return _forwarded; }
    // This copy listens for links of later starts.
    bool listening() const;
    const QString& serverName() const { return _serverName; }

    // DeepLinkSource: this start's link (none when it was forwarded), and the handed-over links.
    [[nodiscard]] QCoro::Task<std::optional<QUrl>> initialLink() override;
    [[nodiscard]] Disposer listen(LinkListener onLink, ErrorListener onError) override;

Q_SIGNALS:
    // A later start handed over a link (after the listeners were told).
    void linkReceived(const QUrl& link);

private:
    SingleInstance(QString serverName, std::optional<QUrl> initial);
    bool forward(const QUrl& link, std::chrono::milliseconds timeout);
    void listenOnSocket();
    void onNewConnection();
    void onReadable(QLocalSocket* socket);
    void deliver(const QUrl& link);

    QString _serverName;
    std::optional<QUrl> _initial;
    bool _forwarded = false;
    QLocalServer* _server = nullptr;
    std::shared_ptr<ManualDeepLinkSource> _hub = std::make_shared<ManualDeepLinkSource>();
    std::vector<QUrl> _early;
};

// The start-up step: SingleInstance::start with the default name; when the link was forwarded,
// answers false (end the process, exit code 0). Otherwise keeps the instance for the life of the
// process, makes it the process deep-link source (setProcessDeepLinkSource) and answers true.
bool startSingleInstance(const QStringList& arguments);

} // namespace qm

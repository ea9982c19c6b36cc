#pragma once
// SingleInstance: the link the application was started with, and links handed over by later
// starts of the program while this one runs.
//
// Start-up (before the global registrations, with the application object made):
//
//   if (!qm::startSingleInstance(QCoreApplication::arguments()))
//       return ...;                    // the link went to the running copy: end the process (exit 0)
//   // otherwise go on; DeepLinkService (default constructed) reads this start's link and hears
//   // the links later starts hand over, once this copy listens:
//   qm::listenForLaterStartsOnceLanded(navigator, qm::Routes::splash, std::chrono::milliseconds(500));
//
// How it works: the command line is searched for the first argument that is a link the
// application opens ("quillmere:", "https:" or "http:" and at most maxLinkBytes long). With such a
// link, the start first tries to connect to the running copy's local socket; when that works it
// writes the link there (one line, the link's encoded form) and reports `forwarded()`: the
// process should end at once. Otherwise (no link, or nobody listening) it starts listening itself
// when nobody else does; a second copy started without a link runs on its own and does not listen.
// start() does both at once; handOver() only the first, and listenForLaterStarts() the second
// later: the hand-over has to come before anything else a start does, while listening is no part
// of a start's first frame (its socket, and on Linux the private folder Qt makes it in, take about
// a millisecond), so start-up listens once the page it lands on is on screen.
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

class Navigator;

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
    // Only the first half of start(): hands this start's link to a running copy; does not listen.
    static std::shared_ptr<SingleInstance>
    handOver(const QStringList& arguments, const QString& serverName = defaultServerName(),
             std::chrono::milliseconds connectTimeout = std::chrono::milliseconds(1000));
    ~SingleInstance() override;

    // The second half: listens for links of later starts when nobody else does. Nothing once it
    // listens, or when this start's link was forwarded.
    void listenForLaterStarts();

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

// The start-up step: SingleInstance::handOver with the default name; when the link was
// forwarded, answers false (end the process, exit code 0). Otherwise keeps the instance for the
// life of the process, makes it the process deep-link source (setProcessDeepLinkSource) and
// answers true. The kept instance does not listen yet (see below).
bool startSingleInstance(const QStringList& arguments);

// Has `instance` listen for later starts on the event-loop turn after `navigator` has painted a
// page other than `startPath` (the page start-up lands on after its splash; its pageReady has
// gone out), or `limit` after this call when that comes first (a start can wait at its splash,
// for the keyring's prompt say). The form without `instance` does so for the instance
// startSingleInstance kept (nothing when it kept none).
void listenForLaterStartsOnceLanded(const std::shared_ptr<SingleInstance>& instance, Navigator* navigator,
                                    const QString& startPath, std::chrono::milliseconds limit);
void listenForLaterStartsOnceLanded(Navigator* navigator, const QString& startPath,
                                    std::chrono::milliseconds limit);

} // namespace qm

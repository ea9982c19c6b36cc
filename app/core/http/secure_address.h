#pragma once
// Which addresses handed out by the server the client may send bytes to or read bytes from:
// signed upload and download addresses, export links, installers.
//
//   if (!qm::isSecureAddress(url, qm::serviceOnLoopback())) throw ...;   // https, or a dev build
//
// An address must be https with a host. Plain http is taken only on a loopback host, and only
// when the caller allows it; the client allows it exactly when its own service address is on a
// loopback host (development and test builds talk to the local demo service over http), so a
// release build never sends a byte over plain http.
#include <QString>
#include <QUrl>

namespace qm {

// "localhost", 127.0.0.0/8 or ::1.
bool isLoopbackHost(const QString& host);
// https with a host; http on a loopback host when `allowLoopbackHttp`; nothing else.
bool isSecureAddress(const QUrl& url, bool allowLoopbackHttp);
// Whether `baseUrl` (default: the configured service address) is on a loopback host.
bool serviceOnLoopback(const QString& baseUrl = {});

} // namespace qm

#pragma once
// UrlLauncherAdapter: the one way screens open a web address outside the application (the
// user's default browser, or the mail program for "mailto:").
//
//   qm::UrlLauncherAdapter launcher;
//   if (!co_await launcher.openExternal(link)) notices.show(...);
//
// openExternal() opens only http, https and mailto addresses; any other text (not an address,
// another scheme such as "file:", "javascript:" or a custom handler) answers false and opens
// nothing, so a link from a chat message or the server cannot start a local program or file.
// An http(s) address needs a host; a mailto address needs a recipient.
//
// The platform's own handler sits behind launch(): tests derive and override it. A failure of
// the platform passes to the caller unchanged. Stateless; create one where it is needed.
#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <optional>

namespace qm {

class UrlLauncherAdapter
{
public:
    UrlLauncherAdapter() = default;
    virtual ~UrlLauncherAdapter() = default;

    // False when `address` is not an http, https or mailto address; otherwise whether the
    // platform opened it.
    [[nodiscard]] virtual QCoro::Task<bool> openExternal(QString address);

    // The address as it would be opened, or none when openExternal() refuses it.
    static std::optional<QUrl> openableUrl(const QString& address);

protected:
    // Hands the address to the platform (QDesktopServices); true when it was opened.
    virtual bool launch(const QUrl& url);
};

} // namespace qm

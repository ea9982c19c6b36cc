#include "app/core/platform/url_launcher_adapter.h"

#include <QDesktopServices>

namespace qm {

std::optional<QUrl> UrlLauncherAdapter::openableUrl(const QString& address)
{
    const QString text = address.trimmed();
    if (text.isEmpty()) return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative()) return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        if (url.host().isEmpty()) return std::nullopt;
        return url;
    }
    if (scheme == QLatin1String("mailto")) {
        if (url.path().isEmpty()) return std::nullopt;
        return url;
    }
    return std::nullopt;
}

QCoro::Task<bool> UrlLauncherAdapter::openExternal(QString address)
{
    const std::optional<QUrl> url = openableUrl(address);
    if (!url) co_return false;
    co_return launch(*url);
}

bool UrlLauncherAdapter::launch(const QUrl& url) { return QDesktopServices::openUrl(url); }

} // namespace qm

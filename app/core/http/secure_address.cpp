#include "app/core/http/secure_address.h"

#include "app/app_config.h"

#include <QHostAddress>

namespace qm {

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool isSecureAddress(const QUrl& url, bool allowLoopbackHttp)
{
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    return allowLoopbackHttp && scheme == QLatin1String("http") && isLoopbackHost(url.host());
}

bool serviceOnLoopback(const QString& baseUrl)
{
    const QString address = baseUrl.isEmpty() ? QString::fromUtf8(config::apiBaseUrl) : baseUrl;
    return isLoopbackHost(QUrl(address).host());
}

} // namespace qm

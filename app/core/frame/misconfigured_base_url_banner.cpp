#include "app/core/frame/misconfigured_base_url_banner.h"

#include "app/app_config.h"
#include "app/core/http/api_http_client.h"
#include "theme/theme_host.h"
#include "widgets/qm_icon.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace qm {

namespace {
constexpr int addressPaddingH = 16;
constexpr int addressPaddingV = 10;
constexpr int addressIconSize = 20;
constexpr int addressIconGap = 8;
constexpr qreal addressTextSize = 12;
constexpr qreal addressLineHeight = 1.3;

QFont bannerFont() { return scaledFont(activeTheme().textTheme.bodySmall.withSize(addressTextSize)); }
qreal lineStep() { return addressTextSize * appTextScale() * addressLineHeight; }

// Lays the text out in `width`, lines `lineStep` apart; gives the height used.
qreal layOut(QTextLayout& layout, qreal width)
{
    layout.setFont(bannerFont());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const qreal step = lineStep();
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(qMax<qreal>(1, width));
        // Centre each line's own height within its step.
        line.setPosition(QPointF(0, y + (step - line.height()) / 2));
        y += step;
    }
    layout.endLayout();
    return y;
}
} // namespace

QString MisconfiguredBaseUrlBanner::message(const QString& baseUrl)
{
    return QStringLiteral("This build points at a local address (") + baseUrl +
        QStringLiteral(") and cannot reach the Quillmere server. It was packaged without the backend URL — "
                          "reinstall a correctly built version.");
}

MisconfiguredBaseUrlBanner::MisconfiguredBaseUrlBanner(QWidget* parent, std::optional<QString> baseUrl,
                                                       std::optional<bool> developmentBuild)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("misconfigured-base-url-banner"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    decide(baseUrl ? *baseUrl : QString::fromUtf8(config::apiBaseUrl),
           developmentBuild ? *developmentBuild : isDevelopmentBuild());
    watchTheme(this);
}

void MisconfiguredBaseUrlBanner::decide(const QString& baseUrl, bool developmentBuild)
{
    _showing = !developmentBuild && isMisconfiguredReleaseBaseUrl(baseUrl);
    _message = _showing ? message(baseUrl) : QString();
    setAccessibleName(_message);
    setVisible(_showing);
    updateGeometry();
}

QString MisconfiguredBaseUrlBanner::text() const { return _message; }

int MisconfiguredBaseUrlBanner::heightForWidth(int width) const
{
    if (!_showing) return 0;
    QTextLayout layout(_message);
    const qreal textHeight = layOut(layout, width - 2 * addressPaddingH - addressIconSize - addressIconGap);
    return int(std::ceil(qMax<qreal>(addressIconSize, textHeight))) + 2 * addressPaddingV;
}

QSize MisconfiguredBaseUrlBanner::sizeHint() const
{
    const int w = width() > 0 ? width() : 800;
    return {w, heightForWidth(w)};
}

void MisconfiguredBaseUrlBanner::paintEvent(QPaintEvent*)
{
    if (!_showing) return;
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(red));
    const qreal textLeft = addressPaddingH + addressIconSize + addressIconGap;
    QTextLayout layout(_message);
    const qreal textHeight = layOut(layout, width() - textLeft - addressPaddingH);
    // The icon stands by the first line, as in a row that centres its children.
    const qreal contentHeight = qMax<qreal>(addressIconSize, textHeight);
    paintIcon(p, QMIconKind::errorOutline,
              QRectF(addressPaddingH, addressPaddingV + (contentHeight - addressIconSize) / 2,
                     addressIconSize, addressIconSize),
              Qt::white);
    p.setPen(Qt::white);
    layout.draw(&p, QPointF(textLeft, addressPaddingV + (contentHeight - textHeight) / 2));
}

} // namespace qm

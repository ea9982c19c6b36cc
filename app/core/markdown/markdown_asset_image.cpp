#include "app/core/markdown/markdown_asset_image.h"

#include "app/core/seams/question_asset_resolver.h"
#include "platform/state/async.h"
#include "platform/state/registry.h"
#include "theme/theme_host.h"
#include "widgets/qm_skeleton.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace qm {

Q_LOGGING_CATEGORY(lcAssetImage, "qm.markdown.image", QtWarningMsg)

// Outside the coroutine: the logging macro's helper type must not live in a coroutine frame.
static void logAssetFailure(const char* what) { qCWarning(lcAssetImage) << "asset address failed:" << what; }

namespace {

constexpr qreal kIconStroke = 2;
constexpr qreal kIconRadius = 4;

// A picture frame with a mountain and a sun; struck through when not shown, cracked when
// broken.
void paintPictureIcon(QPainter& p, const QRectF& r, const QColor& colour, bool broken)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, kIconStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QRectF frame = r.adjusted(r.width() * 0.1, r.height() * 0.16, -r.width() * 0.1, -r.height() * 0.16);
    p.drawRoundedRect(frame, kIconRadius, kIconRadius);
    QPainterPath hill;
    hill.moveTo(frame.left() + frame.width() * 0.1, frame.bottom() - frame.height() * 0.15);
    hill.lineTo(frame.left() + frame.width() * 0.4, frame.top() + frame.height() * 0.45);
    hill.lineTo(frame.left() + frame.width() * 0.6, frame.top() + frame.height() * 0.65);
    hill.lineTo(frame.left() + frame.width() * 0.72, frame.top() + frame.height() * 0.55);
    hill.lineTo(frame.right() - frame.width() * 0.1, frame.bottom() - frame.height() * 0.15);
    p.drawPath(hill);
    const qreal sun = frame.width() * 0.09;
    p.drawEllipse(QPointF(frame.right() - frame.width() * 0.25, frame.top() + frame.height() * 0.28), sun,
                  sun);
    if (broken) {
        QPainterPath crack;
        crack.moveTo(frame.center().x() + frame.width() * 0.05, frame.top() - 2);
        crack.lineTo(frame.center().x() - frame.width() * 0.08, frame.center().y() - frame.height() * 0.1);
        crack.lineTo(frame.center().x() + frame.width() * 0.06, frame.center().y() + frame.height() * 0.1);
        crack.lineTo(frame.center().x() - frame.width() * 0.04, frame.bottom() + 2);
        p.setPen(QPen(activeTheme().colorScheme.surface, kIconStroke * 2.5));
        p.drawPath(crack);
        p.setPen(QPen(colour, kIconStroke));
        p.drawPath(crack);
    } else {
        p.drawLine(QPointF(r.left() + r.width() * 0.12, r.top() + r.height() * 0.12),
                   QPointF(r.right() - r.width() * 0.12, r.bottom() - r.height() * 0.12));
    }
    p.restore();
}

} // namespace

MarkdownAssetImage::MarkdownAssetImage(std::optional<QString> assetId, QString label,
                                       std::optional<int> width, std::optional<int> height,
                                       ServiceRegistry& registry, QWidget* parent)
    : QWidget(parent),
      _registry(registry),
      _assetId(std::move(assetId)),
      _label(std::move(label)),
      _width(width),
      _height(height)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (!_assetId) {
        setObjectName(QStringLiteral("markdown-web-image-not-shown"));
        setAccessibleName(_label.isEmpty() ? QStringLiteral("Picture not shown") : _label);
        _state = State::notShown;
    } else {
        setObjectName(QStringLiteral("markdown-asset-image"));
        setAccessibleName(_label);
        _skeleton = new QMSkeleton(std::nullopt, placeholderHeight, 8, this);
        _state = State::loading;
    }
}

MarkdownAssetImage::~MarkdownAssetImage() { _lifetime.end(); }

void MarkdownAssetImage::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (_started || !_assetId) return;
    _started = true;
    detach(resolve(_lifetime.token(), *_assetId), lcAssetImage(), QStringLiteral("asset image"));
}

QCoro::Task<> MarkdownAssetImage::resolve(Lifetime::Token alive, QString assetId)
{
    auto bank = _registry.findOrNull<QuestionAssetResolver>();
    if (!bank) {
        setState(State::failed);
        co_return;
    }
    QString address;
    try {
        address = co_await bank->resolveAssetUrl(assetId);
    } catch (const std::exception& e) {
        logAssetFailure(e.what());
    }
    if (!alive.alive()) co_return;
    if (address.isEmpty()) {
        setState(State::failed);
        co_return;
    }
    download(address);
}

void MarkdownAssetImage::download(const QString& address)
{
    const QUrl url(address);
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) {
        setState(State::failed);
        return;
    }
    if (!_network) _network = new QNetworkAccessManager(this);
    QNetworkReply* reply = _network->get(QNetworkRequest(url));
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        QImage image;
        if (reply->error() == QNetworkReply::NoError) image.loadFromData(reply->readAll());
        if (image.isNull()) {
            setState(State::failed);
            return;
        }
        _image = std::move(image);
        setState(State::shown);
    });
}

void MarkdownAssetImage::setState(State state)
{
    _state = state;
    if (_skeleton) _skeleton->setVisible(state == State::loading);
    if (state == State::failed)
        setAccessibleName(_label.isEmpty() ? QStringLiteral("Image failed to load") : _label);
    updateGeometry();
    update();
}

QSize MarkdownAssetImage::pictureSize(int width) const
{
    if (_image.isNull()) return {};
    qreal maxW = width;
    if (_width) maxW = qMin<qreal>(maxW, *_width);
    const qreal maxH = _height.value_or(defaultMaxHeight);
    const qreal scale = std::min({1.0, maxW / _image.width(), maxH / _image.height()});
    return {qMax(1, int(_image.width() * scale)), qMax(1, int(_image.height() * scale))};
}

int MarkdownAssetImage::heightForWidth(int width) const
{
    switch (_state) {
    case State::loading:
        return placeholderHeight;
    case State::shown:
        return pictureSize(width).height();
    case State::notShown:
    case State::failed:
        break;
    }
    return iconSize;
}

QSize MarkdownAssetImage::sizeHint() const { return {iconSize, heightForWidth(iconSize)}; }

void MarkdownAssetImage::resizeEvent(QResizeEvent*)
{
    if (_skeleton) _skeleton->setGeometry(0, 0, width(), placeholderHeight);
}

void MarkdownAssetImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (_state == State::shown) {
        const QSize size = pictureSize(width());
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(QPoint((width() - size.width()) / 2, 0), size), _image);
        return;
    }
    if (_state == State::loading) return;
    const QColor colour = QMTagColorsOf::secondaryText(activeTheme());
    paintPictureIcon(p, QRectF((width() - iconSize) / 2.0, 0, iconSize, iconSize), colour,
                     _state == State::failed);
}

} // namespace qm

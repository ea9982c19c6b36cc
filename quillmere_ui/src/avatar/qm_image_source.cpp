#include "avatar/qm_image_source.h"

#include <QPixmapCache>
#include <QPointer>

namespace qm {

QString QMResizedImageSource::cacheKey() const
{
    return _inner->cacheKey() + QLatin1Char('@') + QString::number(_side);
}

QString QMResizedImageSource::describe() const
{
    return _inner->describe() + QStringLiteral(" at ") + QString::number(_side) + QStringLiteral(" px");
}

QImage QMResizedImageSource::fitInside(const QImage& image, int side)
{
    if (image.isNull() || side <= 0 || (image.width() <= side && image.height() <= side)) return image;
    return image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void QMResizedImageSource::load(std::function<void(QImage)> done, std::function<void(QString)> failed) const
{
    const int side = _side;
    _inner->load([done = std::move(done), side](QImage image) { done(fitInside(image, side)); },
                 std::move(failed));
}

QMImageCache& QMImageCache::instance()
{
    static QMImageCache* cache = new QMImageCache;
    return *cache;
}

std::optional<QPixmap> QMImageCache::find(const QString& key) const
{
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) return pixmap;
    return std::nullopt;
}

void QMImageCache::fetch(const QMImageSourcePtr& source)
{
    if (!source) return;
    const QString key = source->cacheKey();
    if (_loading.contains(key) || find(key)) return;
    _loading.insert(key);
    QPointer<QMImageCache> self(this);
    source->load(
        [self, key](QImage image) {
            if (!self) return;
            self->_loading.remove(key);
            if (image.isNull()) {
                Q_EMIT self->failed(key);
                return;
            }
            QPixmapCache::insert(key, QPixmap::fromImage(image));
            Q_EMIT self->ready(key);
        },
        [self, key](const QString&) {
            if (!self) return;
            self->_loading.remove(key);
            QPixmapCache::remove(key);
            Q_EMIT self->failed(key);
        });
}

void QMImageCache::evict(const QString& key) { QPixmapCache::remove(key); }

} // namespace qm

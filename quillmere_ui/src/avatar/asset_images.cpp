#include "avatar/asset_images.h"

#include <QHash>
#include <QImageReader>

namespace qm {
namespace {

struct Store
{
    AssetImages::Lookup lookup;
    QHash<QString, QImage> images;
    QHash<QString, QPixmap> scaled;
};

Store& store()
{
    static Store s;
    return s;
}

QString scaledKey(const QString& path, int side) { return path + QLatin1Char('@') + QString::number(side); }

} // namespace

QImage AssetImages::fromBundle(const QString& path)
{
    QImageReader reader(QStringLiteral(":/") + path);
    return reader.read();
}

QImage AssetImages::image(const QString& path)
{
    Store& s = store();
    const auto found = s.images.constFind(path);
    if (found != s.images.constEnd()) return *found;
    QImage loaded = s.lookup ? s.lookup(path) : fromBundle(path);
    s.images.insert(path, loaded);
    return loaded;
}

QPixmap AssetImages::scaled(const QString& path, int side)
{
    if (side <= 0) return {};
    Store& s = store();
    const QString key = scaledKey(path, side);
    const auto found = s.scaled.constFind(key);
    if (found != s.scaled.constEnd()) return *found;
    const QImage source = image(path);
    QPixmap pixmap;
    if (!source.isNull())
        pixmap =
            QPixmap::fromImage(source.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    s.scaled.insert(key, pixmap);
    return pixmap;
}

bool AssetImages::exists(const QString& path) { return !image(path).isNull(); }

void AssetImages::setLookupForTesting(Lookup lookup)
{
    store().lookup = std::move(lookup);
    clear();
}

void AssetImages::clear()
{
    store().images.clear();
    store().scaled.clear();
}

} // namespace qm

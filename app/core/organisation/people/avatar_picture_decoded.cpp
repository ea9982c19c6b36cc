#include "app/core/organisation/people/avatar_picture_decoded.h"

#include <QHash>
#include <QPixmapCache>
#include <QSet>

namespace qm {

namespace {

QHash<QString, QSet<QString>>& decodedKeys()
{
    static QHash<QString, QSet<QString>> keys;
    return keys;
}

} // namespace

QString AvatarPictureDecoded::cacheKey(const QString& pictureId, QSize size)
{
    return QStringLiteral("avatar-picture:%1@%2x%3").arg(pictureId).arg(size.width()).arg(size.height());
}

void AvatarPictureDecoded::remember(const QString& pictureId, const QString& key)
{
    decodedKeys()[pictureId].insert(key);
}

void AvatarPictureDecoded::evict(const QStringList& pictureIds)
{
    QSet<QString> collected;
    for (const QString& id : pictureIds) {
        const auto found = decodedKeys().constFind(id);
        if (found == decodedKeys().constEnd()) continue;
        collected.unite(*found);
        decodedKeys().remove(id);
    }
    for (const QString& key : collected)
        QPixmapCache::remove(key);
}

void AvatarPictureDecoded::evictAll() { evict(decodedKeys().keys()); }

QStringList AvatarPictureDecoded::keysOf(const QString& pictureId)
{
    const auto found = decodedKeys().constFind(pictureId);
    if (found == decodedKeys().constEnd()) return {};
    QStringList keys(found->begin(), found->end());
    keys.sort();
    return keys;
}

} // namespace qm

#pragma once
// AvatarPictureDecoded: which decoded images in QPixmapCache belong to which avatar picture, so
// that they are thrown away together with the picture (a changed picture is drawn anew).
//
//   const QString key = qm::AvatarPictureDecoded::cacheKey(pictureId, size);   // any text works
//   if (!QPixmapCache::find(key, &pixmap)) {
//       pixmap = decode(bytes, size);
//       QPixmapCache::insert(key, pixmap);
//       qm::AvatarPictureDecoded::remember(pictureId, key);
//   }
//   qm::AvatarPictureDecoded::evict({pictureId});   // AvatarPictureService.forget does this
//
// One process-wide map; UI thread only (QPixmapCache is the GUI thread's).
#include <QSize>
#include <QString>
#include <QStringList>

namespace qm {

class AvatarPictureDecoded
{
public:
    AvatarPictureDecoded() = delete;

    // A cache key for a picture decoded at a size: "avatar-picture:<id>@<w>x<h>".
    static QString cacheKey(const QString& pictureId, QSize size);
    // Adds `key` to the picture's set.
    static void remember(const QString& pictureId, const QString& key);
    // Removes the sets of these pictures from the map and their keys from QPixmapCache.
    static void evict(const QStringList& pictureIds);
    // evict of every picture in the map.
    static void evictAll();
    // The keys remembered for a picture (for tests and diagnostics).
    static QStringList keysOf(const QString& pictureId);
};

} // namespace qm

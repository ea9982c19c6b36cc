#pragma once
// Images of the application's asset bundle, looked up by their asset path ("assets/mascot/
// body.png"): the bundle is the Qt resource tree, so the file is ":/" + path. A path that is not
// in the bundle, or an image that cannot be decoded, gives a null image, and callers draw
// nothing for it.
//
//   QImage layer = qm::AssetImages::image(u"assets/mascot/body.png"_s);
//   QPixmap small = qm::AssetImages::scaled(u"assets/mascot/body.png"_s, 240);   // cached
//
// UI thread only (the scaled copies are pixmaps).
#include <QImage>
#include <QPixmap>
#include <QString>

#include <functional>

namespace qm {

class AssetImages
{
public:
    AssetImages() = delete;

    // The decoded image at an asset path (kept after the first look-up), or a null image.
    static QImage image(const QString& path);
    // The image scaled smoothly to `side` by `side` device pixels (kept per path and side), or a
    // null pixmap.
    static QPixmap scaled(const QString& path, int side);
    // Whether the bundle holds an image at the path.
    static bool exists(const QString& path);

    // Tests replace the bundle: the function gets the asset path and gives the image (a null
    // image for a missing one); an empty function restores the bundle. Kept images are dropped.
    using Lookup = std::function<QImage(const QString& path)>;
    static void setLookupForTesting(Lookup lookup);
    // The image as the bundle holds it (for a test lookup that changes only a few paths).
    static QImage fromBundle(const QString& path);
    // Forgets every kept image.
    static void clear();
};

} // namespace qm

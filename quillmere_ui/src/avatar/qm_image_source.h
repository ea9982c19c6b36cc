#pragma once
// Images that arrive later (an uploaded picture from the network), and the process-wide cache
// of the decoded ones. A source names its image by a cache key: two sources with the same key
// are the same image, loaded once. Decoded images live in QPixmapCache under that key, so
// whoever knows the key can evict them (QPixmapCache::remove).
//
//   auto source = std::make_shared<MyPictureSource>(id);
//   auto& cache = qm::QMImageCache::instance();
//   if (auto pixmap = cache.find(source->cacheKey())) draw(*pixmap);
//   else cache.fetch(source);       // ready(key) or failed(key) follow
//
// A failed load keeps nothing, so the next fetch tries again. UI thread only.
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qm {

class QMImageSource
{
public:
    virtual ~QMImageSource() = default;
    virtual QString cacheKey() const = 0;
    // Starts the load; later (or at once) calls exactly one of the two on the UI thread.
    virtual void load(std::function<void(QImage)> done, std::function<void(QString error)> failed) const = 0;
    // A short text for logs.
    virtual QString describe() const { return cacheKey(); }
};

using QMImageSourcePtr = std::shared_ptr<const QMImageSource>;

// A source that decodes another's image to fit inside a square of `side` pixels, proportions
// kept (never enlarged). Its key is the inner key and the side.
class QMResizedImageSource : public QMImageSource
{
public:
    QMResizedImageSource(QMImageSourcePtr inner, int side) : _inner(std::move(inner)), _side(side) {}
    const QMImageSourcePtr& inner() const { return _inner; }
    int side() const { return _side; }
    QString cacheKey() const override;
    void load(std::function<void(QImage)> done, std::function<void(QString)> failed) const override;
    QString describe() const override;
    // The image scaled down to fit inside side by side (unchanged when it already fits).
    static QImage fitInside(const QImage& image, int side);

private:
    QMImageSourcePtr _inner;
    int _side;
};

class QMImageCache : public QObject
{
    Q_OBJECT
public:
    static QMImageCache& instance();

    std::optional<QPixmap> find(const QString& key) const;
    // Starts the source's load unless its image is cached or already loading.
    void fetch(const QMImageSourcePtr& source);
    bool loading(const QString& key) const { return _loading.contains(key); }
    // Whether any image is still on its way.
    bool anyLoading() const { return !_loading.isEmpty(); }
    void evict(const QString& key);

Q_SIGNALS:
    void ready(const QString& key);
    void failed(const QString& key);

private:
    QMImageCache() = default;
    QSet<QString> _loading;
};

} // namespace qm

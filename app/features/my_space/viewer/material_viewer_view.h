#pragma once
// The reader page ("/home/resource/:resourceId/read"): the material's pages one below the other,
// each with "Page n of m" under it, inside the standard page insets, and the page in view as
// "Page n of m" in the bar; a spinner while it opens, the error with "Retry", or "This material
// has no pages.". Page Up, Page Down and the arrows scroll. No zoom, search, selection or
// download.
//
// Pages are drawn lazily: a page is rendered only when it comes into view (or is next to one in
// view), at its shown size times the screen's pixel ratio (never above 300 dpi), and only the
// last few rendered pages are kept (MaterialPageCache); the rest are drawn again when they come
// back. Only the pages in or near the view have widgets at all, so opening a material of hundreds
// of pages costs no more than opening one of a few. Nothing of the material is written to disk.
//
// Keys: "material-viewer", "material-viewer-loading", "material-viewer-error" with
// "material-viewer-retry", "material-viewer-empty", "material-viewer-pages",
// "material-viewer-position" (the bar's page in view), per page in or
// near the view "material-page-<n>" and "material-page-caption-<n>".
#include "app/core/content/material_document.h"
#include "platform/state/binding.h"

#include <QImage>
#include <QWidget>

#include <list>
#include <memory>

namespace qm {

class MaterialViewerController;

// The rendered images of the pages lately shown, newest first, at most `capacity` of them.
class MaterialPageCache
{
public:
    static constexpr int defaultCapacity = 6;
    explicit MaterialPageCache(int capacity = defaultCapacity) : _capacity(capacity) {}

    // The page's image at `pixels`, rendered when not held (and the oldest dropped).
    QImage image(const MaterialPage& page, QSize pixels);
    int size() const { return int(_entries.size()); }
    int renders() const { return _renders; }
    qint64 bytesHeld() const;
    void clear() { _entries.clear(); }

private:
    struct Entry
    {
        int index;
        QSize pixels;
        QImage image;
    };
    int _capacity;
    int _renders = 0;
    std::list<Entry> _entries;
};

class MaterialViewerView : public QWidget
{
    Q_OBJECT
public:
    explicit MaterialViewerView(const RouteContext& route, QWidget* parent = nullptr);
    ~MaterialViewerView() override;

    MaterialPageCache& cache() { return *_cache; }

private:
    std::shared_ptr<MaterialViewerController> _controller;
    std::shared_ptr<MaterialPageCache> _cache = std::make_shared<MaterialPageCache>();
};

class MaterialViewerBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm

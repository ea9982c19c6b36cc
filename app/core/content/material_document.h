#pragma once
// An opened study material: its pages, each rendered on demand by the PDF renderer from the
// bytes held in memory. Made by MaterialViewerService::open (material_viewer_service.h); the
// caller owns the document and disposes of it.
//
//   std::shared_ptr<qm::MaterialDocument> doc = co_await viewer->open(resourceId);
//   qm::MaterialPage first = doc->pageAt(0);          // page number 1
//   QImage picture = first.render(QSize(1200, 1600)); // fits the box, at most 300 dpi
//   co_await doc->dispose();                          // pages then render nothing
//
// MaterialPageView (app/core/content/material_page_view.h) shows a page. UI thread only.
#include <QCoro/QCoroTask>
#include <QImage>
#include <QSize>
#include <QSizeF>

#include <memory>

namespace qm {

// What draws the pages of one document; pages hold it weakly.
class MaterialPageRenderer
{
public:
    virtual ~MaterialPageRenderer() = default;
    // The page at `index` as an image of exactly `pixels`; a null image once closed.
    virtual QImage renderPage(int index, QSize pixels) = 0;
};

// One page of a document: what a page view needs to show it.
class MaterialPage
{
public:
    static constexpr double kMaxDpi = 300.0;
    static constexpr double kPointsPerInch = 72.0;
    // Width to height of a page whose own height is not above 0 (1 / 1.414).
    static constexpr double kFallbackAspectRatio = 0.7072135785007072;

    MaterialPage(std::weak_ptr<MaterialPageRenderer> renderer, int index, QSizeF pointSize);

    int index() const { return _index; }
    int pageNumber() const { return _index + 1; }
    QSizeF pointSize() const { return _pointSize; }
    // The page's width divided by its height, or kFallbackAspectRatio.
    double aspectRatio() const;
    // The largest size of this page's ratio inside `box` (device pixels), no larger than the
    // page at kMaxDpi.
    QSize renderSize(QSize box) const;
    // The page rendered at renderSize(box); a null image when the box is empty or the
    // document is closed.
    QImage render(QSize box) const;

private:
    std::weak_ptr<MaterialPageRenderer> _renderer;
    int _index = 0;
    QSizeF _pointSize;
};

class MaterialDocument
{
public:
    virtual ~MaterialDocument() = default;
    virtual int pageCount() const = 0;
    // The page at `index` (0 is page 1); std::out_of_range outside the document.
    virtual MaterialPage pageAt(int index) const = 0;
    // Closes the document and frees what the renderer holds for it.
    [[nodiscard]] virtual QCoro::Task<> dispose() = 0;
};

} // namespace qm

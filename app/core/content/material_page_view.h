#pragma once
// MaterialPageView: one page of an opened material, drawn centred in a box of the page's own
// width-to-height ratio (the fallback ratio for a page without height), at the widget's device
// pixel ratio and never above 300 dpi.
//
//   auto* view = new qm::MaterialPageView(document->pageAt(0), parent);   // page number 1
//
// The page is rendered again only when the box changes; nothing is kept but that image. Once
// the document is disposed of the view shows an empty page.
#include "app/core/content/material_document.h"

#include <QImage>
#include <QWidget>

namespace qm {

class MaterialPageView : public QWidget
{
    Q_OBJECT

public:
    explicit MaterialPageView(MaterialPage page, QWidget* parent = nullptr);

    const MaterialPage& page() const { return _page; }
    // Where the page is drawn inside the widget (logical pixels).
    QRect pageRect() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MaterialPage _page;
    QImage _rendered;
    QSize _renderedFor;
};

} // namespace qm

#pragma once
// A scroll area that asks for its content's whole size, so the overlay or column that holds it
// sizes to the content and only scrolls when it must give less (a plain QScrollArea asks for a
// small fixed box, which is why sheets used to scroll in a small inner area). Vertical only: the
// content gets the area's width. A thin scroll bar in the theme's colours stands clear of the
// content. The content's background stays the surface under it (no box in a box).
//
//   auto* scroll = new qm::QMFitScrollArea;
//   scroll->setWidget(form);            // after this, form paints no background of its own
#include <QScrollArea>

namespace qm {

class QMFitScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit QMFitScrollArea(QWidget* parent = nullptr);
    // Also keeps the content transparent (QScrollArea::setWidget fills it).
    void setWidget(QWidget* content);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    // A content that grows or shrinks (a load, an error line) asks its holder to size again.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace qm

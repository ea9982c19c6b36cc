#pragma once
// ChevronView: the small right-pointing chevron at the end of a tappable card.
#include <QColor>
#include <QWidget>

namespace qm {

class ChevronView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int defaultSize = 20;

    explicit ChevronView(QColor color = {}, int size = defaultSize, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor _color;
    int _size;
};

} // namespace qm

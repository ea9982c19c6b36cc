#pragma once
// ReviewWrapLayout: lays its widgets out left to right and wraps to a new row when the next one
// does not fit; `spacing` across and between rows. Its height follows its width. An optional
// alignment centres each row.
#include <QLayout>
#include <QList>

namespace qm {

class ReviewWrapLayout : public QLayout
{
public:
    explicit ReviewWrapLayout(int spacing, QWidget* parent = nullptr);
    ~ReviewWrapLayout() override;

    void setCentred(bool centred) { _centred = centred; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> _items;
    int _gap;
    bool _centred = false;
};

} // namespace qm

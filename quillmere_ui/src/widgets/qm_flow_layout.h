#pragma once
// A layout that places its items left to right and wraps to a new row when the next one does
// not fit. Its height follows its width (so a parent layout gives it the rows it needs); rows
// can be centred, or wrapping turned off for one row. Gaps: `spacing` across and between rows (a negative value takes the theme's
// flow gap), or setSpacing / setRowSpacing apart.
//
//   auto* flow = new qm::QMFlowLayout(chips, px(Space::s));
//   flow->addWidget(chip);
//   flow->setCentred(true);
//
//   auto* chips = new qm::QMFlow(px(Space::s));   // a plain widget holding one
//   chips->add(chip);
#include <QLayout>
#include <QList>
#include <QWidget>

namespace qm {

class QMFlowLayout : public QLayout
{
public:
    explicit QMFlowLayout(QWidget* parent = nullptr, int spacing = -1);
    ~QMFlowLayout() override;

    void setCentred(bool centred);
    bool centred() const { return _centred; }
    // Items shorter than their row sit in its middle instead of at its top.
    void setMiddleAligned(bool middle);
    // Off: one row that never wraps (and asks for its whole width).
    void setWraps(bool wraps);
    bool wraps() const { return _wraps; }
    void setSpacing(int spacing) override;
    int spacing() const override;
    void setRowSpacing(int spacing);
    int rowSpacing() const;
    // How many rows the items take at `width` (for tests and callers that align beside them).
    int rowCount(int width) const;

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
    // Lays the items out in `rect` (placing them when `apply`); returns the height taken and
    // the number of rows.
    int arrange(const QRect& rect, bool apply, int* rows = nullptr) const;

    QList<QLayoutItem*> _items;
    int _gap;
    int _rowGap = -1;
    bool _centred = false;
    bool _wraps = true;
    bool _middle = false;
};

// A plain widget laid out by a QMFlowLayout; its height follows its width.
class QMFlow : public QWidget
{
    Q_OBJECT
public:
    explicit QMFlow(int spacing = -1, QWidget* parent = nullptr);
    void add(QWidget* child);
    QMFlowLayout* flow() const { return _flow; }

private:
    QMFlowLayout* _flow;
};

} // namespace qm

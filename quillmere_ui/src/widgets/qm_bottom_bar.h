#pragma once
// Paddings for bottom bars, sheet bodies and scrolling pages. A desktop window has no
// on-screen keyboard and no safe-area insets, so those insets are 0 here; the rule stays in
// one place should a platform ever report them.
#include <QMargins>
#include <QWidget>

class QScrollArea;

namespace qm {

class QMBottomBar : public QWidget
{
    Q_OBJECT
public:
    QMBottomBar(QWidget* child, int top = 16, int horizontal = 16, QWidget* parent = nullptr);
    // The room left and right of the child: none where the bar stands in a page's centred
    // column, whose own insets it then keeps (ScreenPage's footers).
    void setSideInset(int inset);
    // The bottom safe-area inset alone.
    static int inset(const QWidget* context);
    // The keyboard inset (0 on desktop).
    static int keyboardInset(const QWidget* context);
};

class QMSheetBody : public QWidget
{
    Q_OBJECT
public:
    QMSheetBody(QWidget* child, bool scrollable, int top = 16, int horizontal = 16,
                QWidget* parent = nullptr);
    QScrollArea* scrollArea() const { return _scroll; }

private:
    QScrollArea* _scroll = nullptr;
};

struct QMPageInsets
{
    // 16 left and right, `top` above, the bottom safe-area inset plus 16 below.
    static QMargins of(const QWidget* context, int top = 16);
};

} // namespace qm

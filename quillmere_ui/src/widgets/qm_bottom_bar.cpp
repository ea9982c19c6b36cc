#include "widgets/qm_bottom_bar.h"

#include "widgets/qm_fit_scroll_area.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qm {

namespace {
constexpr int barBottomGap = 16;

QMargins bottomBarMargins(const QWidget* context, int top, int horizontal)
{
    return {horizontal, top, horizontal,
            QMBottomBar::keyboardInset(context) + QMBottomBar::inset(context) + barBottomGap};
}
} // namespace

QMBottomBar::QMBottomBar(QWidget* child, int top, int horizontal, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(bottomBarMargins(this, top, horizontal));
    if (child) layout->addWidget(child);
}

void QMBottomBar::setSideInset(int inset)
{
    QMargins margins = layout()->contentsMargins();
    margins.setLeft(inset);
    margins.setRight(inset);
    layout()->setContentsMargins(margins);
}

int QMBottomBar::inset(const QWidget*) { return 0; }
int QMBottomBar::keyboardInset(const QWidget*) { return 0; }

QMSheetBody::QMSheetBody(QWidget* child, bool scrollable, int top, int horizontal, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    const QMargins margins = bottomBarMargins(this, top, horizontal);
    if (!scrollable) {
        layout->setContentsMargins(margins);
        if (child) layout->addWidget(child);
        return;
    }
    layout->setContentsMargins(0, 0, 0, 0);
    // Through the fit area's own setWidget, which keeps the content unpainted: the sheet's
    // surface shows through, with no panel of another colour inside it.
    auto* scroll = new QMFitScrollArea(this);
    auto* content = new QWidget(scroll);
    auto* inner = new QVBoxLayout(content);
    inner->setContentsMargins(margins);
    if (child) inner->addWidget(child);
    scroll->setWidget(content);
    _scroll = scroll;
    layout->addWidget(_scroll);
}

QMargins QMPageInsets::of(const QWidget* context, int top)
{
    return {16, top, 16, QMBottomBar::inset(context) + 16};
}

} // namespace qm

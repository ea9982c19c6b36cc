#include "widgets/qm_fit_scroll_area.h"

#include "theme/theme_host.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

namespace qm {

namespace {
constexpr int kLeastHeight = 64; // what the area keeps in the shortest window
constexpr int kBarWidth = 6;
constexpr int kBarGap = 4; // between the content and its scroll bar
constexpr qreal kHandleAlpha = 0.3;

int fitHeightOf(const QWidget* widget, int width)
{
    if (!widget || widget->isHidden()) return 0;
    return widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
}
} // namespace

QMFitScrollArea::QMFitScrollArea(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    watchTheme(this, [this] {
        const QColor handle = withAlpha(activeTheme().colorScheme.onSurface, kHandleAlpha);
        verticalScrollBar()->setStyleSheet(
            QStringLiteral("QScrollBar:vertical { background: transparent; width: %1px; margin: 0; }"
                           "QScrollBar::handle:vertical { background: %2; border-radius: %3px;"
                           " min-height: 32px; }"
                           "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                           "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical"
                           " { background: transparent; }")
                .arg(kBarWidth)
                .arg(handle.name(QColor::HexArgb))
                .arg(kBarWidth / 2));
    });
    setViewportMargins(0, 0, kBarGap, 0);
}

void QMFitScrollArea::setWidget(QWidget* content)
{
    QScrollArea::setWidget(content);
    if (content) content->setAutoFillBackground(false);
}

QSize QMFitScrollArea::sizeHint() const
{
    const QWidget* w = widget();
    if (!w) return {0, 0};
    const QSize hint = w->sizeHint();
    return {hint.width() + kBarGap, fitHeightOf(w, hint.width())};
}

QSize QMFitScrollArea::minimumSizeHint() const
{
    const QWidget* w = widget();
    const int least = w ? std::max(w->minimumSizeHint().width(), w->minimumWidth()) + kBarGap : 0;
    return {least, std::min(kLeastHeight, sizeHint().height())};
}

int QMFitScrollArea::heightForWidth(int width) const { return fitHeightOf(widget(), width - kBarGap); }

bool QMFitScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

} // namespace qm

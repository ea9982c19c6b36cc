#include "app/features/tests/daily/daily_dialog_card.h"

#include "app/core/screen/layout.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace qm {

namespace {
constexpr Space kDailyCardTitleGap = Space::l;
constexpr Space kDailyCardContentGap = Space::m;
constexpr Space kDailyCardActionsGap = Space::xl;
constexpr Space kDailyCardActionGap = Space::s;
} // namespace

DailyDialogCard::DailyDialogCard(const QString& title, QWidget* parent) : QWidget(parent)
{
    setMinimumWidth(minimumWidth);
    setMaximumWidth(maximumWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(0);
    _title = new QMLabel(title, [](const AppTheme& t) { return t.textTheme.headlineSmall; });
    _title->setTextFormat(Qt::PlainText);
    _title->setWordWrap(true);
    _title->setObjectName(QStringLiteral("dialog-title"));
    column->addWidget(_title);
    column->addSpacing(px(kDailyCardTitleGap));
    _content = new QVBoxLayout();
    _content->setSpacing(px(kDailyCardContentGap));
    column->addLayout(_content);
    column->addSpacing(px(kDailyCardActionsGap));
    _actions = new QHBoxLayout();
    _actions->setSpacing(px(kDailyCardActionGap));
    _actions->addStretch(1);
    column->addLayout(_actions);
    watchTheme(this);
}

void DailyDialogCard::addContent(QWidget* widget) { _content->addWidget(widget); }

void DailyDialogCard::addContentLayout(QBoxLayout* layout) { _content->addLayout(layout); }

void DailyDialogCard::addAction(QWidget* button) { _actions->addWidget(button); }

void DailyDialogCard::paintEvent(QPaintEvent*)
{
    const AppTheme& t = activeTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(t.dialogSurface());
    p.drawRoundedRect(QRectF(rect()), radius, radius);
}

bool DailyDialogCard::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest) {
        QPointer<DailyDialogCard> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self) self->fitFrame();
        });
    }
    return handled;
}

void DailyDialogCard::fitFrame()
{
    QWidget* frame = parentWidget();
    QWidget* area = frame ? frame->parentWidget() : nullptr;
    if (!frame || !area || !frame->isVisible()) return;
    const int width = frame->width();
    int height = frame->hasHeightForWidth() ? frame->heightForWidth(width) : frame->sizeHint().height();
    height = std::min(height, area->height() - 2 * frameMargin);
    if (height <= 0 || height == frame->height()) return;
    frame->setGeometry(frame->x(), (area->height() - height) / 2, width, height);
}

} // namespace qm

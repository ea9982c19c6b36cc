#include "app/features/player/widgets/flash_verdict_overlay.h"

#include "app/features/player/question/player_texts.h"
#include "mascot/mascot_widget.h"
#include "mascot/reduced_motion.h"
#include "theme/app_colors.h"
#include "theme/theme_host.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace qm {

FlashVerdictOverlay::FlashVerdictOverlay(bool right, std::optional<MascotPose> pose, int seq, QWidget* parent)
    : QWidget(parent), _right(right)
{
    setObjectName(QStringLiteral("flash-verdict-overlay"));
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::StrongFocus);
    _column = new QWidget(this);
    auto* column = new QVBoxLayout(_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(wordGap);
    QWidget* figure = nullptr;
    if (pose) {
        auto* mascot = new MascotWidget(*pose, mascotSize, _column);
        mascot->setCue(seq);
        mascot->setObjectName(QStringLiteral("flash-verdict-vasker"));
        mascot->setAccessibleName(QString());
        figure = mascot;
    } else {
        auto* icon =
            new QMIconView(right ? QMIconKind::checkCircle : QMIconKind::crossCircle, iconSize,
                           QColor::fromRgba(right ? playerColors::done : playerColors::attention), _column);
        icon->setObjectName(QStringLiteral("flash-verdict-icon"));
        figure = icon;
    }
    _word = new QMLabel(
        word(), [](const AppTheme& theme) { return theme.textTheme.headlineSmall; }, _column);
    _word->setObjectName(QStringLiteral("flash-verdict-word"));
    _word->setAlignment(Qt::AlignCenter);
    column->addWidget(figure, 0, Qt::AlignHCenter);
    column->addWidget(_word, 0, Qt::AlignHCenter);
    setAccessibleName(word());
    if (!resolveReducedMotion(std::nullopt)) {
        _scale = popFrom;
        _pop = new QVariantAnimation(this);
        _pop->setDuration(popMs);
        _pop->setStartValue(popFrom);
        _pop->setEndValue(1.0);
        _pop->setEasingCurve(QEasingCurve::OutBack);
        connect(_pop, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            _scale = value.toDouble();
            update();
        });
        connect(_pop, &QVariantAnimation::finished, this, [this] {
            _scale = 1.0;
            _snapshot = QPixmap();
            _column->show();
            update();
        });
        _column->hide();
        _pop->start();
    }
    watchTheme(this);
}

QString FlashVerdictOverlay::word() const
{
    return _right ? QStringLiteral("Correct") : QStringLiteral("Not quite");
}

void FlashVerdictOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), withAlpha(activeTheme().colorScheme.surface, coverOpacity));
    if (_column->isVisible()) return;
    // Popping in: the column drawn from a still, grown around its centre.
    if (_snapshot.isNull()) {
        _column->adjustSize();
        _snapshot = _column->grab();
    }
    const QRectF natural(_column->geometry());
    const QSizeF shown = natural.size() * _scale;
    const QRectF target(natural.center().x() - shown.width() / 2, natural.center().y() - shown.height() / 2,
                        shown.width(), shown.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, _snapshot, QRectF(_snapshot.rect()));
}

void FlashVerdictOverlay::mousePressEvent(QMouseEvent* e) { e->accept(); }
void FlashVerdictOverlay::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }
void FlashVerdictOverlay::keyPressEvent(QKeyEvent* e) { e->accept(); }

void FlashVerdictOverlay::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    place();
}

void FlashVerdictOverlay::place()
{
    const QSize natural = _column->sizeHint();
    _column->setGeometry((width() - natural.width()) / 2, (height() - natural.height()) / 2, natural.width(),
                         natural.height());
    _snapshot = QPixmap();
}

} // namespace qm

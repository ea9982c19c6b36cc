#include "widgets/qm_picker_card.h"

#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_label.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace qm {

namespace {
constexpr qreal kPickerCardRadius = 28; // the toolkit's dialog shape, as the confirm card
} // namespace

QMPickerCard::QMPickerCard(const QString& title, QWidget* body, QWidget* parent)
    : QWidget(parent), _body(body)
{
    setObjectName(QStringLiteral("qmPickerCard"));
    const ControlMetrics& m = activeTheme().controls;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(m.pickerPadding * 3 / 2, m.pickerPadding * 3 / 2, m.pickerPadding * 3 / 2,
                               m.pickerPadding);
    column->setSpacing(m.pickerPadding);
    auto* heading = new QMLabel(title, [](const AppTheme& t) { return t.textTheme.headlineSmall; });
    heading->setObjectName(QStringLiteral("qmPickerTitle"));
    heading->setWordWrap(true);
    heading->setAccessibleName(title);
    column->addWidget(heading);
    body->setParent(this);
    column->addWidget(body);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(m.chipGap);
    actions->addStretch(1);
    auto* cancel = new QMButton(
        QStringLiteral("Cancel"), [this] { Q_EMIT cancelled(); }, QMButtonVariant::text);
    cancel->setObjectName(QStringLiteral("qmPickerCancel"));
    _ok = new QMButton(
        QStringLiteral("OK"), [this] { Q_EMIT confirmed(); }, QMButtonVariant::text);
    _ok->setObjectName(QStringLiteral("qmPickerOk"));
    actions->addWidget(cancel);
    actions->addWidget(_ok);
    column->addLayout(actions);
    setAccessibleName(title);
    watchTheme(this);
}

void QMPickerCard::setOkEnabled(bool enabled) { _ok->setEnabled(enabled); }

void QMPickerCard::paintEvent(QPaintEvent*)
{
    const AppTheme& t = activeTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(t.dialogSurface());
    p.drawRoundedRect(QRectF(rect()), kPickerCardRadius, kPickerCardRadius);
}

void QMPickerCard::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        Q_EMIT cancelled();
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace qm

#include "app/features/app_lock/widgets/lock_layout.h"

#include "theme/app_theme.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qm {

QScrollArea* lockCentredScroll(QWidget* column, int maxWidth, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);

    auto* canvas = new QWidget(scroll);
    canvas->setAutoFillBackground(false);
    auto* rows = new QVBoxLayout(canvas);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    column->setMaximumWidth(maxWidth);
    row->addStretch(1);
    row->addWidget(column, 1 << 8);
    row->addStretch(1);
    rows->addStretch(1);
    rows->addLayout(row);
    rows->addStretch(1);
    scroll->setWidget(canvas);
    return scroll;
}

QMLabel* lockCentredLabel(const QString& text, StyleOf style, QWidget* parent)
{
    auto* label = new QMLabel(text, std::move(style), parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

StyleOf lockTitleStyle()
{
    return [](const AppTheme& theme) { return theme.textTheme.titleLarge; };
}

StyleOf lockErrorStyle()
{
    return
        [](const AppTheme& theme) { return theme.textTheme.bodyMedium.withColor(theme.colorScheme.error); };
}

StyleOf lockSmallStyle()
{
    return secondaryTextStyle([](const AppTheme& theme) { return theme.textTheme.bodySmall; });
}

} // namespace qm

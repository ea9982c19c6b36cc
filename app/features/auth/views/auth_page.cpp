#include "app/features/auth/views/auth_page_body.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

AuthPageBody::AuthPageBody(QWidget* parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("auth-page-body"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("auth-page-content"));
    auto* centring = new QHBoxLayout(content);
    centring->setContentsMargins(padding, padding, padding, padding);
    centring->addStretch(1);
    _column = new QWidget(content);
    _column->setObjectName(QStringLiteral("auth-page-column"));
    _column->setMaximumWidth(maxColumnWidth);
    _column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    centring->addWidget(_column, 100, Qt::AlignTop);
    centring->addStretch(1);

    _layout = new QVBoxLayout(_column);
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(gap);
    setWidget(content);
    // The page's background shows through.
    viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
}

void AuthPageBody::add(QWidget* widget, Qt::Alignment alignment) { _layout->addWidget(widget, 0, alignment); }

void AuthPageBody::addGap(int pixels) { _layout->addSpacing(pixels); }

} // namespace qm

#include "app/root_view.h"
#include "app/app_config.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qm {

RootView::RootView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("rootView"));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    _title = new QLabel(QStringLiteral("Quillmere"), this);
    _title->setAlignment(Qt::AlignCenter);
    QFont f = _title->font();
    f.setPointSizeF(f.pointSizeF() * 2.4);
    f.setWeight(QFont::DemiBold);
    _title->setFont(f);
    layout->addWidget(_title);
    _route = new QLabel(this);
    _route->setTextFormat(Qt::PlainText);
    _route->setAlignment(Qt::AlignCenter);
    _route->setText(QString::fromUtf8(config::apiBaseUrl));
    layout->addWidget(_route);
    layout->addStretch(1);
}

void RootView::openRoute(const QString& path)
{
    _route->setText(path);
}

} // namespace qm

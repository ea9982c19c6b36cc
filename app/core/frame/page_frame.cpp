#include "app/core/frame/page_frame.h"

#include "app/core/frame/generation_indicator.h"
#include "app/core/frame/global_nav_shell.h"
#include "app/core/frame/misconfigured_base_url_banner.h"
#include "app/core/frame/offline_banner.h"

#include <QEvent>

namespace qm {

PageFrame::PageFrame(QWidget* page, ServiceRegistry* registry, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("page-frame"));
    _shell = new GlobalNavShell(page, registry, this);
    _generation = new GenerationIndicator(this, registry);
    _offline = new OfflineBanner(this, registry);
    _address = new MisconfiguredBaseUrlBanner(this);
    // Later layers lie on top.
    _generation->raise();
    _offline->raise();
    _address->raise();
    for (QWidget* layer : {static_cast<QWidget*>(_generation), static_cast<QWidget*>(_offline),
                           static_cast<QWidget*>(_address)})
        layer->installEventFilter(this);
    placeLayers();
}

void PageFrame::placeLayers()
{
    // The offline strip takes its height off the page, so a bottom bar stands whole above it.
    const int offlineHeight = _offline->isVisibleTo(this) ? _offline->sizeHint().height() : 0;
    _shell->setGeometry(0, 0, width(), height() - offlineHeight);
    _generation->setWindowWidth(window() ? window()->width() : width());
    if (_generation->isVisibleTo(this)) {
        _generation->resize(_generation->sizeHint());
        _generation->move(_generation->anchorIn(_shell->size()));
    }
    if (offlineHeight > 0) _offline->setGeometry(0, height() - offlineHeight, width(), offlineHeight);
    if (_address->isVisibleTo(this)) _address->setGeometry(0, 0, width(), _address->heightForWidth(width()));
}

void PageFrame::resizeEvent(QResizeEvent*) { placeLayers(); }

bool PageFrame::event(QEvent* e)
{
    if (e->type() == QEvent::LayoutRequest) placeLayers();
    return QWidget::event(e);
}

bool PageFrame::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Show || e->type() == QEvent::Hide || e->type() == QEvent::LayoutRequest)
        placeLayers();
    return QWidget::eventFilter(watched, e);
}

} // namespace qm

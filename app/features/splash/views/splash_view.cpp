#include "app/features/splash/views/splash_view.h"

#include "app/features/splash/controllers/splash_controller.h"
#include "brand/quillmere_mark.h"
#include "platform/state/binding.h"

#include <QVBoxLayout>

namespace qm {

SplashView::SplashView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<SplashController>(route))
{
    setObjectName(QStringLiteral("splashView"));
    auto* layout = new QVBoxLayout(this);
    auto* mark = new QuillmereMarkDraw(markSize, this);
    mark->setObjectName(QStringLiteral("splash-mark"));
    layout->addWidget(mark, 0, Qt::AlignCenter);
}

} // namespace qm

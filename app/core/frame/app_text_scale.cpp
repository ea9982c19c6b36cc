#include "app/core/frame/app_text_scale.h"

#include "app/core/preferences/text_scale_service.h"
#include "platform/state/registry.h"
#include "platform/state/rx.h"
#include "theme/theme_host.h"

#include <QApplication>
#include <QVBoxLayout>

namespace qm {

AppTextScale::AppTextScale(QWidget* child, ServiceRegistry* registry, std::shared_ptr<const TextScaler> base,
                           QWidget* parent)
    : QWidget(parent), _child(child), _base(base ? std::move(base) : LinearTextScaler::noScaling())
{
    setObjectName(QStringLiteral("app-text-scale"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (_child) layout->addWidget(_child);

    ServiceRegistry& reg = registry ? *registry : ServiceRegistry::instance();
    auto scales = reg.findOrNull<TextScaleService>();
    if (!scales) return; // no service: the child as it is
    _hostScaleBefore = ThemeHost::instance().textScale();
    _applied = true;
    autorun(this, [this, scales] { apply(scales->appScale().value()); });
}

AppTextScale::~AppTextScale()
{
    if (_applied) ThemeHost::instance().setTextScale(_hostScaleBefore);
}

void AppTextScale::apply(double appScale)
{
    const std::shared_ptr<const TextScaler> scaler = TextScaleService::scalerOn(_base, appScale);
    _factor = scaler->textScaleFactor();
    // Plain Qt widgets of the subtree inherit this font; the kit reads the theme host's scale.
    if (scaler == _base) {
        setFont(QFont());
    } else {
        // The surroundings' font already carries the base; only the app scale is added to it.
        QFont scaled = parentWidget() ? parentWidget()->font() : QApplication::font();
        if (scaled.pointSizeF() > 0)
            scaled.setPointSizeF(scaled.pointSizeF() * appScale);
        else if (scaled.pixelSize() > 0)
            scaled.setPixelSize(qRound(scaled.pixelSize() * appScale));
        setFont(scaled);
    }
    ThemeHost::instance().setTextScale(_factor);
}

} // namespace qm

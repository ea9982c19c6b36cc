#pragma once
// AppTextScale: applies the app text size the user chose to everything below it (the outermost
// wrapper of the root view).
//
//   auto* scaled = new qm::AppTextScale(lockGate);     // follows TextScaleService.appScale
//   double f = scaled->appliedFactor();                // 1.3 for "Larger" on an unscaled base
//
// Without a registered TextScaleService the child is shown unchanged. With one, every change of
// its app scale re-applies TextScaleService::scalerOn(base, appScale): kit widgets (whose sizes
// come from the theme host's text scale) and plain Qt widgets of the subtree (through the
// subtree's font) have every font size multiplied by the app scale before the base applies.
// The base is the platform's setting, which a desktop expresses through its font DPI, so it is
// no scaling unless `base` is given. For the factor 1.0 the base is used unchanged: the subtree
// font is reset to the surroundings' and the theme host's scale to the base's own factor.
// Destroying the wrapper puts back the theme host's scale of before.
#include <QFont>
#include <QWidget>

#include <memory>

namespace qm {

class ServiceRegistry;
class TextScaler;

class AppTextScale : public QWidget
{
    Q_OBJECT
public:
    explicit AppTextScale(QWidget* child, ServiceRegistry* registry = nullptr,
                          std::shared_ptr<const TextScaler> base = nullptr, QWidget* parent = nullptr);
    ~AppTextScale() override;

    QWidget* child() const { return _child; }
    // The factor every font size of the subtree is multiplied by now.
    double appliedFactor() const { return _factor; }

private:
    void apply(double appScale);

    QWidget* _child;
    std::shared_ptr<const TextScaler> _base;
    double _factor = 1.0;
    double _hostScaleBefore = 1.0;
    bool _applied = false;
};

} // namespace qm

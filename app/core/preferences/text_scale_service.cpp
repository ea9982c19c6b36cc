#include "app/core/preferences/text_scale_service.h"

#include "app/core/session/storage_writes.h"

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

// A scaler that applies an extra factor on top of another scaler.
class ChainedTextScaler : public TextScaler
{
public:
    ChainedTextScaler(std::shared_ptr<const TextScaler> inner, double factor)
        : _inner(std::move(inner)), _factor(factor)
    {}

    double textScaleFactor() const override { return _inner->textScaleFactor() * _factor; }
    // The extra factor first, then the inner scaling.
    double scale(double fontSize) const override { return _inner->scale(fontSize * _factor); }
    std::shared_ptr<const TextScaler> clamp(double minScaleFactor, double maxScaleFactor) const override
    {
        return std::make_shared<ChainedTextScaler>(_inner->clamp(minScaleFactor, maxScaleFactor), _factor);
    }
    bool equals(const TextScaler& other) const override
    {
        const auto* chained = dynamic_cast<const ChainedTextScaler*>(&other);
        return chained && _factor == chained->_factor && _inner->equals(*chained->_inner);
    }

private:
    std::shared_ptr<const TextScaler> _inner;
    double _factor;
};

} // namespace

std::shared_ptr<const TextScaler> LinearTextScaler::noScaling()
{
    static const auto none = std::make_shared<const LinearTextScaler>(1.0);
    return none;
}

std::shared_ptr<const TextScaler> LinearTextScaler::clamp(double minScaleFactor, double maxScaleFactor) const
{
    return std::make_shared<LinearTextScaler>(
        std::clamp(_factor, minScaleFactor, std::max(minScaleFactor, maxScaleFactor)));
}

bool LinearTextScaler::equals(const TextScaler& other) const
{
    const auto* linear = dynamic_cast<const LinearTextScaler*>(&other);
    return linear && linear->_factor == _factor;
}

TextScaleService::TextScaleService(KeyValueBox& defaultBox) : _box(defaultBox) {}

void TextScaleService::onInit() { load(); }

void TextScaleService::load()
{
    const QJsonValue question = _box.get(questionKey);
    if (question.isDouble()) _questionScale.set(nearestStep(question.toDouble()));
    const QJsonValue app = _box.get(appKey);
    if (app.isDouble()) _appScale.set(nearestStep(app.toDouble()));
}

double TextScaleService::nearestStep(double value)
{
    if (std::isnan(value)) return steps.front();
    double best = steps.front();
    double bestDistance = std::abs(best - value);
    for (double step : steps) {
        const double distance = std::abs(step - value);
        if (distance < bestDistance) {
            best = step;
            bestDistance = distance;
        }
    }
    return best;
}

int TextScaleService::stepIndexOf(double value)
{
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i] == value) return int(i);
    }
    return 0;
}

int TextScaleService::stepIndex() const { return stepIndexOf(_questionScale.peek()); }
int TextScaleService::appStepIndex() const { return stepIndexOf(_appScale.peek()); }
QString TextScaleService::label() const { return labels[std::size_t(stepIndex())]; }
QString TextScaleService::appLabel() const { return labels[std::size_t(appStepIndex())]; }
bool TextScaleService::canIncrease() const { return stepIndex() < int(steps.size()) - 1; }
bool TextScaleService::canDecrease() const { return stepIndex() > 0; }
bool TextScaleService::canIncreaseApp() const { return appStepIndex() < int(steps.size()) - 1; }
bool TextScaleService::canDecreaseApp() const { return appStepIndex() > 0; }

void TextScaleService::increase() { move(_questionScale, questionKey, +1); }
void TextScaleService::decrease() { move(_questionScale, questionKey, -1); }
void TextScaleService::increaseApp() { move(_appScale, appKey, +1); }
void TextScaleService::decreaseApp() { move(_appScale, appKey, -1); }

void TextScaleService::move(Rx<double>& scale, const QString& key, int delta)
{
    const int next = stepIndexOf(scale.peek()) + delta;
    if (next < 0 || next >= int(steps.size())) return;
    const double value = steps[std::size_t(next)];
    scale.set(value);
    // Not waited for: the write goes on, and a failure goes to the storage failure handler.
    auto write = StorageWrites::write(_box, key, value);
    Q_UNUSED(write);
}

std::shared_ptr<const TextScaler> TextScaleService::scalerOn(std::shared_ptr<const TextScaler> base,
                                                             double factor)
{
    if (factor == 1.0) return base;
    return std::make_shared<ChainedTextScaler>(std::move(base), factor);
}

} // namespace qm

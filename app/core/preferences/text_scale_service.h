#pragma once
// TextScaleService: the two text sizes the user picks for this device, one for question text
// and one for the whole application, each one of four steps:
//
//   step 0  1.0   "Default"      step 2  1.3  "Larger"
//   step 1  1.15  "Large"        step 3  1.5  "Largest"
//
//   auto scales = registry.put(std::make_shared<qm::TextScaleService>(box), {}, true); // loads
//   qm::autorun(frame, [&] { applyScale(scales->appScale().value()); });
//   if (scales->canIncrease()) scales->increase();       // writes "textScale"
//
// Stored under "textScale" (question text) and "appTextScale" (application) in the default
// key-value box, kept across sign-out. Loading (onInit, i.e. when registered, or load()) snaps a
// stored number to the nearest step (a tie keeps the smaller step, NaN gives 1.0) and ignores a
// stored value that is not a number. A move past either end does nothing and writes nothing; a
// move sets the observable and writes the key through StorageWrites without waiting.
//
// TextScaler / scalerOn(): how a page applies a scale on top of the ambient one. scalerOn(base,
// f) gives `base` itself when f is exactly 1.0, else a chained scaler whose factor is base's
// times f. UI thread only.
#include "platform/state/registry.h"
#include "platform/state/rx.h"
#include "platform/storage/key_value_box.h"

#include <QString>

#include <array>
#include <memory>

namespace qm {

// Maps a font size to the size shown, with an overall text scale factor.
class TextScaler
{
public:
    virtual ~TextScaler() = default;
    virtual double textScaleFactor() const = 0;
    virtual double scale(double fontSize) const = 0;
    // The same scaler with its scale factor held within [minScaleFactor, maxScaleFactor].
    virtual std::shared_ptr<const TextScaler> clamp(double minScaleFactor, double maxScaleFactor) const = 0;
    virtual bool equals(const TextScaler& other) const = 0;

    friend bool operator==(const TextScaler& a, const TextScaler& b) { return a.equals(b); }
};

// Multiplies every font size by one factor (1.0: no scaling).
class LinearTextScaler : public TextScaler
{
public:
    explicit LinearTextScaler(double factor = 1.0) : _factor(factor) {}
    static std::shared_ptr<const TextScaler> noScaling();

    double textScaleFactor() const override { return _factor; }
    double scale(double fontSize) const override { return fontSize * _factor; }
    std::shared_ptr<const TextScaler> clamp(double minScaleFactor, double maxScaleFactor) const override;
    bool equals(const TextScaler& other) const override;

private:
    double _factor;
};

class TextScaleService : public Lifecycle
{
public:
    static inline const QString questionKey = QStringLiteral("textScale");
    static inline const QString appKey = QStringLiteral("appTextScale");
    static constexpr std::array<double, 4> steps{1.0, 1.15, 1.3, 1.5};
    static inline const std::array<QString, 4> labels{QStringLiteral("Default"), QStringLiteral("Large"), QStringLiteral("Larger"), QStringLiteral("Largest")};

    explicit TextScaleService(KeyValueBox& defaultBox);

    // Loads both scales (see above). Runs when the service is registered.
    void onInit() override;
    void load();

    Rx<double>& questionScale() { return _questionScale; }
    Rx<double>& appScale() { return _appScale; }

    int stepIndex() const;
    int appStepIndex() const;
    QString label() const;
    QString appLabel() const;
    bool canIncrease() const;
    bool canDecrease() const;
    bool canIncreaseApp() const;
    bool canDecreaseApp() const;
    void increase();
    void decrease();
    void increaseApp();
    void decreaseApp();

    // The step nearest to `value` (ties keep the smaller step; NaN gives 1.0).
    static double nearestStep(double value);
    // The index of the step equal to `value`; 0 when none is.
    static int stepIndexOf(double value);
    // `base` itself when `factor` is exactly 1.0, else a chained scaler of the two.
    static std::shared_ptr<const TextScaler> scalerOn(std::shared_ptr<const TextScaler> base, double factor);

private:
    void move(Rx<double>& scale, const QString& key, int delta);

    KeyValueBox& _box;
    Rx<double> _questionScale{1.0};
    Rx<double> _appScale{1.0};
};

} // namespace qm

#pragma once
// VaskerSettingsCard: the flash home's mascot setting. A card with the mascot, still, in its
// serving pose, the switch "Hide Vasker" (key "flash-vasker-hide") and what hiding does. The
// switch follows the device preference and is always enabled.
#include <QWidget>

#include <memory>

namespace qm {

class FlashController;

class VaskerSettingsCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr int figureSize = 40;
    static inline const QString switchKey = QStringLiteral("flash-vasker-hide");
    static inline const QString title = QStringLiteral("Hide Vasker");
    static inline const QString line = QStringLiteral(
        "The tutor who serves your cards and reacts to answers. Hidden, the lines still show as text.");

    explicit VaskerSettingsCard(std::shared_ptr<FlashController> controller, QWidget* parent = nullptr);
};

} // namespace qm

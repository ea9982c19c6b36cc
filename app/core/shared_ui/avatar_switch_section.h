#pragma once
// AvatarSwitchSection: a space's "Show members' own pictures" switch, for the settings page of a
// group and the subjects page of a class. It draws nothing unless the signed-in user may change
// the setting; turning the switch sends the change at once.
//
//   auto* section = new qm::AvatarSwitchSection(controller->pictures, spaceId);
#include "widgets/qm_switch.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace qm {

class AvatarSwitch;

class AvatarSwitchSection : public QWidget
{
    Q_OBJECT
public:
    static constexpr int dividerHeight = 24;

    // `avatarSwitch` must outlive the section (it lives in the page's controller).
    AvatarSwitchSection(AvatarSwitch& avatarSwitch, std::optional<QString> spaceId,
                        QWidget* parent = nullptr);

    QMSwitch* toggle() const { return _toggle; }

private:
    QMSwitch* _toggle;
};

} // namespace qm

#pragma once
// AvatarSwitchSection: a space's "Show members' own pictures" switch, for the settings page of a
// group and the subjects page of a class. It draws nothing unless the signed-in user may change
// the setting; turning the switch sends the change at once.
//
//   auto* section = new qm::AvatarSwitchSection(controller->pictures, spaceId);
#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <optional>

namespace qm {

class AvatarSwitch;

// The round on/off switch of the section (checkable; Space toggles it).
class AvatarSwitchToggle : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int trackWidth = 44;
    static constexpr int trackHeight = 24;

    explicit AvatarSwitchToggle(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {trackWidth + 4, trackHeight + 4}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    bool _keyboardFocus = false;
};

class AvatarSwitchSection : public QWidget
{
    Q_OBJECT
public:
    static constexpr int dividerHeight = 24;

    // `avatarSwitch` must outlive the section (it lives in the page's controller).
    AvatarSwitchSection(AvatarSwitch& avatarSwitch, std::optional<QString> spaceId,
                        QWidget* parent = nullptr);

    AvatarSwitchToggle* toggle() const { return _toggle; }

private:
    AvatarSwitchToggle* _toggle;
};

} // namespace qm

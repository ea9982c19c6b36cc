#include "app/features/flash/home/vasker_settings_card.h"

#include "app/core/screen/layout.h"
#include "app/features/flash/home/flash_controller.h"
#include "app/features/flash/home/flash_home_parts.h"
#include "mascot/mascot_widget.h"
#include "platform/state/rx.h"
#include "widgets/qm_card.h"
#include "widgets/qm_switch.h"

#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kVaskerCardPadding = 16;

} // namespace

VaskerSettingsCard::VaskerSettingsCard(std::shared_ptr<FlashController> controller, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("flash-vasker-card"));
    FlashController* c = controller.get();
    std::weak_ptr<FlashController> weak = controller;
    auto* figure = new MascotWidget(MascotPose::serve, figureSize);
    figure->setStill(true);
    auto* toggle = new QMSwitch;
    toggle->setObjectName(switchKey);
    toggle->setAccessibleName(title);
    toggle->setCheckable(true);
    autorun(toggle, [c, toggle] {
        const bool hidden = c->vaskerHidden();
        if (toggle->isChecked() != hidden) toggle->setChecked(hidden);
    });
    QObject::connect(toggle, &QAbstractButton::clicked, toggle, [weak](bool checked) {
        if (auto held = weak.lock()) held->setVaskerHidden(checked);
    });
    auto* lines = layout::Column{flashhome::homeLabel(title, flashhome::homeRowTitleStyle()),
                                 flashhome::homeLabel(line, secondaryTextStyle(bodyMediumStyle()))}
                      .spacing(Space::xxs)
                      .widget();
    auto* row = layout::Row{layout::Align{figure, Qt::AlignVCenter}, layout::Grow{lines, 1},
                            layout::Align{toggle, Qt::AlignVCenter}}
                    .spacing(Space::m)
                    .widget();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new QMCard(row, kVaskerCardPadding));
}

} // namespace qm

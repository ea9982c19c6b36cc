#include "app/core/shared_ui/manage_fold_tab_strip.h"

#include "app/core/navigation/navigation_service.h"
#include "widgets/qm_tab_strip.h"

#include <vector>

namespace qm {

QMTabStrip* manageFoldTabStrip(const ManageFoldTabs& fold, const QString& objectName, Navigator* navigator,
                               QWidget* keysOn)
{
    std::vector<QMTabStrip::Tab> members;
    for (int i = 0; i < int(fold.held.size()); ++i)
        members.push_back({QString::number(i), fold.tabLabel(fold.held[size_t(i)])});
    auto* tabs = new QMTabStrip(std::move(members), objectName);
    tabs->setCurrent(QString::number(fold.index));
    tabs->onChosen = [navigator, held = fold.held, index = fold.index](const QString& value) {
        const int i = value.toInt();
        if (i != index && i >= 0 && i < int(held.size()))
            NavigationService(navigator).offNamed(held[size_t(i)].route);
    };
    tabs->setSwitchKeysOn(keysOn);
    return tabs;
}

} // namespace qm

#include "app/features/programme_requests/widgets/queue_page.h"

#include "app/core/navigation/wayfinding_service.h"
#include "app/core/screen/layout.h"

#include <QFrame>
#include <QHBoxLayout>

namespace qm {

namespace {
constexpr int kQpMaxWidth = 880;
} // namespace

std::optional<ManageFoldTabs> queueFoldTabs(const RouteContext& route, const QString& foldRoute)
{
    auto wayfinding = route.findOrNull<WayfindingService>();
    if (!wayfinding || !wayfinding->manifest()) return std::nullopt;
    std::vector<qm::api::NavDestination> destinations;
    for (const auto& tab : wayfinding->manifest()->tabs.value_or(std::vector<qm::api::NavTab>{}))
        if (tab.key == QLatin1String("manage"))
            destinations = tab.destinations.value_or(std::vector<qm::api::NavDestination>{});
    return ManageFoldTabs::of(foldRoute, destinations);
}

QScrollArea* queueScrollColumn(const QString& objectName, QVBoxLayout** column)
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(objectName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* holder = new QWidget(content);
    holder->setMaximumWidth(kQpMaxWidth);
    *column = new QVBoxLayout(holder);
    (*column)->setContentsMargins(0, 0, 0, 0);
    (*column)->setSpacing(px(Space::m));
    auto* outer = new QHBoxLayout(content);
    outer->setContentsMargins(px(Space::l), px(Space::l), px(Space::l), px(Space::l));
    outer->addStretch(1);
    outer->addWidget(holder, 100);
    outer->addStretch(1);
    scroll->setWidget(content);
    return scroll;
}

} // namespace qm

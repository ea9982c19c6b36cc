#pragma once
// AppUsageView: the app usage report ("/home/admin/app-usage"). Keys: "app-usage-view",
// "app-usage-list", "app-usage-scope", "app-usage-scope-name", "app-usage-window",
// "app-usage-reloading", "app-usage-reload-error", "app-usage-kpis", "app-usage-kpi-<tile>",
// "app-usage-too-small", "app-usage-chart-card", "app-usage-chart-title", "app-usage-chip-all",
// "app-usage-chip-<key>", "app-usage-chart", "app-usage-legend-today", "app-usage-features",
// "app-usage-row-<key>", "app-usage-how"; the picker: "app-usage-picker", "app-usage-picker-search",
// "app-usage-picker-all", "app-usage-picker-<id>", "app-usage-picker-more",
// "app-usage-picker-error", "app-usage-picker-retry", "app-usage-picker-stale".
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class AppUsageController;

class AppUsageView : public QWidget
{
    Q_OBJECT
public:
    explicit AppUsageView(const RouteContext& route, QWidget* parent = nullptr);

    // KPI tiles in one row from this width on; two a row below it.
    static constexpr int kpiOneRowFrom = 640;
    static int kpiTilesPerRow(int width, int tiles);

private:
    void openPicker();

    std::shared_ptr<AppUsageController> _controller;
};

} // namespace qm

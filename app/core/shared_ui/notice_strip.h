#pragma once
// NoticeStrip: what a class page or a group page shows of the class's notices: the latest notice
// with the number of notices, and the user's own recent @admin alerts about the class. Not a
// screen: the hosting page's binding asks forPage() (none without a ClassNoticesService), its
// controller owns the strip and launches load() with the space id, and its view places
// NoticeStripCards. Each part shows only while its switch ("class_notices", "admin_alerts") is
// on: the cards follow the switches, and a load asks only for the parts switched on then (the
// owner loads again when one turns on).
//
//   _strip = qm::NoticeStrip::forPage(registry);              // in the binding
//   if (_strip) launch(_strip->load(spaceId));                 // in the controller
//   if (strip) column->addWidget(new qm::NoticeStripCards(strip));   // in the view
//
// Each part (notices, alerts) fails alone and silently. Answers of a load for an earlier space
// are dropped, so the card, the count and "All notices" always name the space of the last load.
// UI thread only.
#include "app/core/preferences/feature_switches.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/my_admin_alert_dto.h"
#include "quillmere_api_client/model/notice_dto.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ClassNoticesService;
class NavigationService;
class ServiceRegistry;

class NoticeStrip
{
public:
    NoticeStrip(std::shared_ptr<ClassNoticesService> service, FeatureSwitch noticesOn,
                FeatureSwitch alertsOn);

    // A new strip over the switches of `registry`, or none when the notices service is not
    // registered. `registry`: where to look; null: the process registry.
    static std::shared_ptr<NoticeStrip> forPage(ServiceRegistry* registry = nullptr);

    // Read on every ask.
    const FeatureSwitch noticesOn;
    const FeatureSwitch alertsOn;
    Rx<std::optional<qm::api::NoticeDto>> latest{std::nullopt};
    Rx<qint64> noticeCount{0};
    Rx<std::vector<qm::api::MyAdminAlertDto>> myAlerts{{}};
    const std::optional<QString>& spaceId() const { return _spaceId; }

    // Fills the strip for one space; completes when every part it started has finished.
    [[nodiscard]] Job<> load(QString spaceId);

    void openLatest() const;
    void openAll() const;
    void openAlert(const qm::api::MyAdminAlertDto& alert) const;

    // Navigation goes here (null: the shared NavigationService).
    void setNavigation(const NavigationService* navigation) { _nav = navigation; }

private:
    const NavigationService& nav() const;

    std::shared_ptr<ClassNoticesService> _service;
    std::optional<QString> _spaceId;
    quint64 _run = 0;
    const NavigationService* _nav = nullptr;
};

// The strip's cards, in a column as wide as the page: the notice card ("notice-strip-card") when
// there is a latest notice, the alerts card ("my-alerts-card") when there are alerts; no size at
// all when there is neither.
class NoticeStripCards : public QWidget
{
    Q_OBJECT
public:
    explicit NoticeStripCards(std::shared_ptr<NoticeStrip> strip, QWidget* parent = nullptr);

    // The state line of an alert: "New answer", "Handled" or "Open".
    static QString alertState(const qm::api::MyAdminAlertDto& alert);

private:
    void rebuild();
    std::shared_ptr<NoticeStrip> _strip;
    QWidget* _cards = nullptr;
    bool _showNotices = false;
    bool _showAlerts = false;
};

} // namespace qm

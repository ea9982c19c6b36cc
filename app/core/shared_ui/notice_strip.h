#pragma once
// NoticeStrip: what a class page or a group page shows of the class's notices: the latest notice
// with the number of notices, and the user's own recent @admin alerts about the class. Not a
// screen: the hosting page's binding asks forPage() (none when both switches are off or there is
// no ClassNoticesService), its controller owns the strip and launches load() with the space id,
// and its view places NoticeStripCards.
//
//   _strip = qm::NoticeStrip::forPage(registry);              // in the binding
//   if (_strip) launch(_strip->load(spaceId));                 // in the controller
//   if (strip) column->addWidget(new qm::NoticeStripCards(strip));   // in the view
//
// Each part (notices, alerts) fails alone and silently. Answers of a load for an earlier space
// are dropped, so the card, the count and "All notices" always name the space of the last load.
// UI thread only.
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
    NoticeStrip(std::shared_ptr<ClassNoticesService> service, bool noticesOn, bool alertsOn);

    // A new strip, or none when "class_notices" and "admin_alerts" are both off or the notices
    // service is not registered. `registry`: where to look; null: the process registry.
    static std::shared_ptr<NoticeStrip> forPage(ServiceRegistry* registry = nullptr);

    const bool noticesOn;
    const bool alertsOn;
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
};

} // namespace qm

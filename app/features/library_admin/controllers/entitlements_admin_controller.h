#pragma once
// EntitlementsAdminController: which catalogs one class may read ("/home/class/:spaceId/
// entitlements"). Staff grant a catalog (with a reason and an optional end day), withdraw a grant,
// and narrow a grant to a curation or widen it back. Access the service made by itself (a
// published cohort, a programme offering) is listed and never withdrawn here.
//
// Days and the clock: an end day is chosen on this device and sent as the moment that day begins
// in the device's time zone; a day read back from the server is shown as the device's calendar
// day of that moment, so it reads as it was chosen. One grant at a time (`granting`); each
// entitlement's own actions hold its id in `busy`.
#include "app/core/shared_ui/library_course_picker.h"
#include "platform/state/clock.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/content_entitlement_admin_dto.h"
#include "quillmere_api_client/model/curation_dto.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QTimeZone>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class CurationService;
class EntitlementsAdminService;
class LibraryAdminService;

class EntitlementsAdminController : public Controller
{
    Q_OBJECT
public:
    using Entitlement = qm::api::ContentEntitlementAdminDto;

    static inline const QString complimentary = QStringLiteral("COMPLIMENTARY");
    static constexpr qint64 catalogPageSize = 50;

    struct Deps
    {
        std::shared_ptr<EntitlementsAdminService> entitlements;
        std::shared_ptr<LibraryAdminService> library;
        std::shared_ptr<CurationService> curations;
        QString spaceId;
        Clock* clock = nullptr;                       // the process clock when null
        QTimeZone zone = QTimeZone::systemTimeZone(); // the device's time zone
    };

    explicit EntitlementsAdminController(Deps deps);

    const QString spaceId;

    Rx<bool> loading{true};
    Rx<bool> granting{false};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<Entitlement>> entitlements{{}};
    Rx<QSet<QString>> busy{{}}; // entitlements whose action is on its way

    // The grant card: what is chosen (fresh after every load, kept after a failed grant).
    Rx<std::optional<IdPickerItem>> cardCatalog{std::nullopt};
    Rx<QString> cardReason{complimentary};
    Rx<std::optional<QDate>> cardEnd{std::nullopt};

    void onInit() override;

    [[nodiscard]] Job<> load();
    void reload() { launch(load()); }
    // Counts the loads begun: a picker that answers after a newer load belongs to a card that is
    // gone.
    int loadCount() const { return _loads; }
    [[nodiscard]] Job<> grant(QString catalogSpaceId, std::optional<QDate> endDay, QString reason);
    [[nodiscard]] Job<> revoke(Entitlement entitlement);
    [[nodiscard]] Job<> attachCuration(Entitlement entitlement, QString curationId);
    [[nodiscard]] Job<> detachCuration(Entitlement entitlement);
    // The curations that may scope the entitlement; none when the read failed (its message is
    // then the error line).
    [[nodiscard]] Job<std::optional<std::vector<qm::api::CurationDto>>>
    scopeCandidates(Entitlement entitlement);
    // The catalog search behind the picker: 50 library courses, the text trimmed.
    LibraryCourseLister catalogLister() const;

    QDateTime now() const;
    QDate today() const { return now().toTimeZone(_deps.zone).date(); }
    const QTimeZone& zone() const { return _deps.zone; }
    bool isLive(const Entitlement& entitlement) const { return isLiveAt(entitlement, now()); }
    QString statusLabel(const Entitlement& entitlement) const { return statusLabelAt(entitlement, now()); }
    QString serverDay(const qm::api::Instant& instant) const { return dayText(dayOf(instant, _deps.zone)); }
    // A day as its plain numbers joined by "/" (5 March 2027 reads 5/3/2027).
    QString dayText(const QDate& day) const;

    static bool isLiveAt(const Entitlement& entitlement, const QDateTime& now);
    static QString statusLabelAt(const Entitlement& entitlement, const QDateTime& now);
    static QString catalogTitle(const Entitlement& entitlement);
    static QString sourceLabel(const std::optional<QString>& source);
    static bool isAutomatic(const Entitlement& entitlement);
    // The moment `day` begins in `zone`, in UTC.
    static qm::api::Instant startOfDay(const QDate& day, const QTimeZone& zone);
    // The calendar day of `instant` in `zone`.
    static QDate dayOf(const qm::api::Instant& instant, const QTimeZone& zone);

private:
    // The shared pattern of an entitlement's own actions: the call for its id, the notice.
    [[nodiscard]] Job<> rowAction(Entitlement entitlement,
                                  std::function<QCoro::Task<Entitlement>(QString)> send, QString success);
    void setBusy(const QString& id, bool on);

    Deps _deps;
    Clock* _clock;
    int _loads = 0;
};

} // namespace qm

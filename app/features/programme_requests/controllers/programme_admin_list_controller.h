#pragma once
// ProgrammeAdminListController: the programmes a staff member may administer
// ("/home/admin/programmes"), searched by code, edition or title and read 50 at a time.
//
//   controller->search(u"jamb"_s);   // waits 250 ms after the last change, then reads page 0
//   controller->loadMore();          // appends the next page (never while a search waits)
//   controller->openManage(id);      // the management page; "deleted" back removes the programme
//
// Every load carries a generation: a search, reload or later page started meanwhile makes the
// earlier answer void, and only the current load changes loading, searching and the error. The
// role answers are read at once and again once a missing profile has been fetched. UI thread.
#include "app/core/organisation/institutions/programmes_admin_service.h"
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariant>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace qm {

class Clock;
class Navigator;
class ServiceRegistry;

class ProgrammeAdminListController : public Controller
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds searchPause{250};

    struct Deps
    {
        std::function<QCoro::Task<DecodedPage<ProgrammeAdminSummary>>(std::optional<QString> q, qint64 page)>
            listAll;
        std::function<bool()> canVerifyDirectory;
        std::function<bool()> hasProfile;
        std::function<QCoro::Task<>()> fetchProfile;
        std::function<void(const QString&, const QVariant&)> toNamed;
        std::function<QCoro::Task<std::optional<QVariant>>(QString)> openForResult;
        Clock* clock = nullptr; // the process clock when null

        static Deps fromRegistry(ServiceRegistry* registry, Navigator* navigator, Clock* clock);
    };

    explicit ProgrammeAdminListController(Deps deps);

    Rx<bool> canVerifyDirectoryRole{false};
    Rx<bool> canEditProgrammesRole{false};
    Rx<bool> loading{true};
    Rx<bool> searching{false};
    Rx<bool> loadingMore{false};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<ProgrammeAdminSummary>> items{{}};
    Rx<qint64> total{0};
    Rx<bool> hasMore{false};
    Rx<QString> query{QString()};

    void onInit() override;

    void load();
    void search(const QString& text);
    void loadMore();
    void openManage(const QString& programmeId);
    void openCreate();
    void open(const QString& route);
    bool canEditProgrammes() const { return canEditProgrammesRole(); }
    bool canVerifyDirectory() const { return canVerifyDirectoryRole(); }

private:
    void readRoles();
    [[nodiscard]] Job<> ensureProfile();
    [[nodiscard]] Job<> loadJob(quint64 generation);
    [[nodiscard]] Job<> firstPage(quint64 generation);
    [[nodiscard]] Job<> searchJob(quint64 generation);
    [[nodiscard]] Job<> moreJob(quint64 generation, QString q);
    [[nodiscard]] Job<> manageJob(QString programmeId);
    void takePage(const DecodedPage<ProgrammeAdminSummary>& page, bool append);

    Deps _deps;
    quint64 _generation = 0;
    qint64 _currentPage = 0;
};

} // namespace qm

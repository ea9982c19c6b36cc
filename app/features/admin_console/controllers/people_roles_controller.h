#pragma once
// PeopleRolesController: the staff search for any registered user by name or e-mail address
// ("/home/admin/people"), with the platform roles each one holds; a user opens their roles page.
//
//   controller->search(u"ada"_s);     // waits 300 ms after the last change, then asks
//   controller->openRoles(user);      // "/home/admin/users/<id>/roles" with the display name
//
// Searches overlap freely: a number per search makes the last keystroke win, so an older wait
// or answer changes nothing. A failed search shows its message with "Retry" (runs the search
// again at once). UI thread only.
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/user_roles_dto.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <vector>

namespace qm {

class Clock;
class Navigator;
class ServiceRegistry;

class PeopleRolesController : public Controller
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds searchPause{300};
    static constexpr int shortestQuery = 2;

    struct Deps
    {
        std::function<QCoro::Task<std::vector<qm::api::UserRolesDto>>(QString)> search;
        std::function<void(const QString&, const QVariant&)> toNamed;
        Clock* clock = nullptr; // the process clock when null

        static Deps fromRegistry(ServiceRegistry* registry, Navigator* navigator, Clock* clock);
    };

    explicit PeopleRolesController(Deps deps);

    Rx<QString> query;
    Rx<std::vector<qm::api::UserRolesDto>> results;
    Rx<bool> searching{false};
    Rx<QString> error;

    void search(const QString& text);
    // The failed search again, without the pause.
    void retry();
    bool tooShort() const;
    void openRoles(const qm::api::UserRolesDto& user);

    // The card's lines of one user.
    static QString nameOf(const qm::api::UserRolesDto& user);
    static QString rolesLine(const qm::api::UserRolesDto& user);

private:
    [[nodiscard]] Job<> searchJob(quint64 number, QString trimmed, bool pause);

    Deps _deps;
    quint64 _generation = 0;
};

} // namespace qm

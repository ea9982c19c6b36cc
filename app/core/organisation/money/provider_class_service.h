#pragma once
// ProviderClassService: the classes that providers run, free or paid, and a learner's enrolments
// in them: the provider's profile, classes, their status and rosters, admitting a request, and
// the learner's own enrolments, paid for with credits or withdrawn.
//
//   auto providers = qm::ProviderClassService::ensureRegistered(registry);  // then registry.find<...>()
//   std::optional<qm::api::ProviderProfileDto> me = co_await providers->myProfile();   // none: 404
//   co_await providers->setClassStatus(classId, u"OPEN"_s);           // the status in the query
//   co_await providers->pay(enrolmentId);                              // POST .../pay, no body
//
// One request per call, the answer handed on as it came. Only myProfile turns an answer into a
// result: the 404 of a user without a provider profile gives none. Every other failure reaches
// the caller unchanged (map it with ApiErrorMapper::map). Answers without a body give an empty
// list or none. Statuses are plain text. Stateless; UI thread only.
#include "app/core/cache/cache_policy.h"
#include "quillmere_api_client/api/enrolments_api.h"
#include "quillmere_api_client/api/providers_api.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ServiceRegistry;

class ProviderClassService
{
public:
    static constexpr qint64 rosterPageSize = 50;
    static inline const QString statusOpen = QStringLiteral("OPEN");
    static inline const QString statusClosed = QStringLiteral("CLOSED");

    ProviderClassService(std::shared_ptr<qm::api::ProvidersApi> providers,
                         std::shared_ptr<qm::api::EnrolmentsApi> enrolments);

    // Registers a service over the registered ProvidersApi and EnrolmentsApi (lazily) when none
    // is registered yet.
    static void ensureRegistered(ServiceRegistry& registry);

    [[nodiscard]] QCoro::Task<std::optional<qm::api::ProviderProfileDto>> myProfile();
    [[nodiscard]] QCoro::Task<std::optional<qm::api::ProviderProfileDto>>
    saveProfile(QString displayName, std::optional<QString> subjects, std::optional<QString> bio,
                std::optional<QString> credentials);
    [[nodiscard]] QCoro::Task<std::vector<qm::api::ProviderClassDto>> myClasses();
    // Sends title, price, term and approval always, the description only when given.
    [[nodiscard]] QCoro::Task<std::optional<qm::api::ProviderClassDto>>
    createClass(QString title, std::optional<QString> description, qint64 priceCredits, qint64 termMonths,
                bool approvalRequired);
    [[nodiscard]] QCoro::Task<std::optional<qm::api::ProviderClassDto>> setClassStatus(QString classId,
                                                                                       QString status);
    // The first 50 enrolments of the class (page 0); no further page is asked for.
    [[nodiscard]] QCoro::Task<std::vector<qm::api::EnrolmentDto>> roster(QString classId);
    [[nodiscard]] QCoro::Task<std::optional<qm::api::EnrolmentDto>> approve(QString enrolmentId);
    // `policy`: the saved answer first (savedOnly) or a fresh one (refresh) for the page that
    // shows what was saved first.
    [[nodiscard]] QCoro::Task<std::vector<qm::api::EnrolmentDto>>
    myEnrolments(CachePolicy policy = CachePolicy::standard);
    [[nodiscard]] QCoro::Task<std::optional<qm::api::EnrolmentDto>> pay(QString enrolmentId);
    // Withdraws the learner's enrolment, or declines a request on the provider's roster.
    [[nodiscard]] QCoro::Task<std::optional<qm::api::EnrolmentDto>> cancel(QString enrolmentId);

private:
    std::shared_ptr<qm::api::ProvidersApi> _providers;
    std::shared_ptr<qm::api::EnrolmentsApi> _enrolments;
};

} // namespace qm

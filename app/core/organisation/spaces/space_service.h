#pragma once
// SpaceService: which space the user works in right now. While a group page is open its space
// is current (entered by the group page, made without a request); otherwise the personal space
// is: the first space of type "PERSONAL" on the first page of 20 spaces, or that page's first
// space when none is of that type, cached until sign-out.
//
//   auto spaces = registry.find<qm::SpaceService>();
//   qm::api::SpaceDetail current = co_await spaces->mySpace();
//   co_await spaces->mySpace(qm::CachePolicy::savedOnly);  // the page's saved-only pass
//   spaces->enterGroupSpace(groupId, title, spaceId);      // the group page, once loaded
//   qm::autorun(lifetime, [&] { banner->setVisible(spaces->activeGroup().value().has_value()); });
//   co_await spaces->setArchived(spaceId, true);
//
// An empty first page fails personalSpace with a ServiceStateError "No space found for the
// current user."; the list is read under the given cache policy, and a space found in a saved
// copy only (CachePolicy::savedOnly) is not kept; HTTP failures pass unchanged (an answer without a body fails with an
// ApiException of kind Unknown); nothing is cached on a failure. clearCache runs at every
// sign-out (SignOutSlot::SpaceCache):
//
//   registry.put<qm::SignOutStep>(std::make_shared<qm::SpaceSignOutStep>(spaces),
//                                 qm::signOutTag(qm::SignOutSlot::SpaceCache), /*permanent=*/true);
//
// UI thread only; the service must outlive its calls.
#include "app/core/cache/cache_policy.h"
#include "app/core/session/sign_out_steps.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/api/spaces_api.h"
#include "quillmere_api_client/model/space_detail.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace qm {

// The entered group space; replaced whole, never changed in place.
struct ActiveGroupContext
{
    QString spaceId;
    QString groupId;
    QString title;
    bool operator==(const ActiveGroupContext&) const = default;
};

class SpaceService
{
public:
    static inline const QString personalType = QStringLiteral("PERSONAL");
    static inline const QString groupType = QStringLiteral("GROUP");
    static inline const QString noSpaceMessage = QStringLiteral("No space found for the current user.");
    static constexpr qint64 spacePageSize = 20;

    explicit SpaceService(std::shared_ptr<qm::api::SpacesApi> spaces);
    SpaceService(const SpaceService&) = delete;
    SpaceService& operator=(const SpaceService&) = delete;

    // The entered group's space when there is one, else the personal space.
    [[nodiscard]] QCoro::Task<qm::api::SpaceDetail> mySpace(CachePolicy policy = CachePolicy::standard);
    // From the cache, else the first page of spaces (read under `policy`).
    [[nodiscard]] QCoro::Task<qm::api::SpaceDetail> personalSpace(CachePolicy policy = CachePolicy::standard);
    // GET "/api/v1/spaces/{spaceId}".
    [[nodiscard]] QCoro::Task<qm::api::SpaceDetail> space(QString spaceId);
    // POST (archived) or DELETE (reopened) "/api/v1/spaces/{spaceId}/archive".
    [[nodiscard]] QCoro::Task<qm::api::SpaceDetail> setArchived(QString spaceId, bool archived);

    void enterGroupSpace(const QString& groupId, const QString& title, const QString& spaceId);
    void exitGroupSpace();
    bool inGroupSpace() const { return _activeGroup.peek().has_value(); }
    std::optional<QString> activeGroupId() const;
    std::optional<QString> activeGroupSpaceId() const;
    Rx<std::optional<ActiveGroupContext>>& activeGroup() { return _activeGroup; }
    // The personal space when one is cached.
    const std::optional<qm::api::SpaceDetail>& cachedPersonalSpace() const { return _personal; }

    // Forgets the personal space and leaves the group space.
    void clearCache();

private:
    std::shared_ptr<qm::api::SpacesApi> _spaces;
    std::optional<qm::api::SpaceDetail> _personal;
    Rx<std::optional<ActiveGroupContext>> _activeGroup{std::nullopt};
};

// The sign-out step of the service: clearCache (nothing once the service is gone).
class SpaceSignOutStep : public SignOutStep
{
public:
    explicit SpaceSignOutStep(std::weak_ptr<SpaceService> service) : _service(std::move(service)) {}
    [[nodiscard]] QCoro::Task<> run(std::optional<QString> userId) override;

private:
    std::weak_ptr<SpaceService> _service;
};

} // namespace qm

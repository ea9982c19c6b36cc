#pragma once
// The rig of the chat's quieter pages: the chat rig (the real chat engine over a temporary
// database, pictures, the routes without guards) with the policy keeper and name visibility over
// the demo service, and notices recorded instead of shown.
#include "app/core/app_lock/app_lifecycle_service.h"
#include "app/core/chat/chat_policy_keeper.h"
#include "app/core/chat/chat_storage_service.h"
#include "app/core/organisation/spaces/name_visibility_service.h"
#include "app/features/chat/chat_notices.h"
#include "chat_rig.h"

#include "quillmere_api_client/api/admin_api.h"
#include "quillmere_api_client/api/spaces_api.h"

#include <QScrollArea>

#include <vector>

namespace qm::test {

class ChatPages : public ChatRig
{
protected:
    QJsonObject switches() const override
    {
        return QJsonObject{{"chat", true},        {"chat_policy", true},     {"chat_control", true},
                           {"chat_search", true}, {"name_visibility", true}, {"avatar_pictures", true},
                           {"avatars", true}};
    }

    void registerMore(qm::ServiceRegistry& registry) override
    {
        qm::ChatPolicyKeeper::Options policyOptions;
        policyOptions.registry = &registry;
        keeper = std::make_shared<qm::ChatPolicyKeeper>(
            std::make_shared<qm::api::AdminApi>(transport),
            []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("1.4.0"); },
            std::make_shared<qm::api::ChatApi>(transport), chat, policyOptions);
        registry.put<qm::ChatPolicyService>(keeper, {}, true);
        registry.put(keeper, {}, true);
        names = std::make_shared<qm::NameVisibilityService>(
            std::make_shared<qm::api::UsersApi>(transport), std::make_shared<qm::api::SpacesApi>(transport),
            [] { return std::optional<QString>(QStringLiteral("Ada Student")); },
            [] { return std::optional<QString>(QStringLiteral("demo-student")); },
            [this]() -> qm::KeyValueBox& { return *box; });
        registry.put(names, {}, true);
    }

    // The controller of the page on top, found through its view.
    template <class View>
    View* view()
    {
        auto* page = screen.page();
        if (!page) return nullptr;
        if (auto* v = qobject_cast<View*>(page)) return v;
        return page->findChild<View*>();
    }

    // Notices of a controller, recorded here.
    qm::chat::Notices recordNotices()
    {
        qm::chat::Notices n;
        n.onSuccess = [this](const QString& text) { successes.push_back(text); };
        n.onError = [this](const QString& text) { errors.push_back(text); };
        return n;
    }

    // Scrolls the first widget named `key` into its scroll area's view, so a click lands on it.
    void reveal(const QString& key) { screen.reveal(key); }

    std::shared_ptr<qm::ChatPolicyKeeper> keeper;
    std::shared_ptr<qm::NameVisibilityService> names;
    std::vector<QString> successes, errors;
};

} // namespace qm::test

#pragma once
// ChatPolicyAdminController: the chat policy's versions for a platform administrator
// ("/home/admin/chat-policy"): the current version as everyone reads it, every published
// version with how many agreed to it, and writing and publishing the next version, which asks
// everyone to agree again.
//
//   controller->startEditing();          // the next version starts as a copy of the current one
//   controller->purpose.set(text);       // the editor's fields write here
//   if (controller->validate()) ...;     // each part 1 to 10,000 UTF-16 units after trimming
//   controller->publish();               // one request at a time
//
// Whether the user may see the page is decided once the signed-in profile is known: when it is
// not yet, it is fetched first, so an administrator who opens the page early is not turned away.
// UI thread only.
#include "app/core/http/page_decoding.h"
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/chat_policy_dto.h"
#include "quillmere_api_client/model/chat_policy_version_dto.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

class ServiceRegistry;

class ChatPolicyAdminController : public Controller
{
    Q_OBJECT
public:
    static constexpr int longestPart = 10000;
    static inline const QString purposeKey = QStringLiteral("purpose");
    static inline const QString offLimitsKey = QStringLiteral("offLimits");
    static inline const QString consequencesKey = QStringLiteral("consequences");

    struct Deps
    {
        std::function<bool()> isAdmin;
        std::function<bool()> profileKnown;
        std::function<QCoro::Task<>()> fetchProfile; // none: the profile is never fetched here
        std::function<QCoro::Task<DecodedPage<qm::api::ChatPolicyVersionDto>>(qint64)> versions;
        std::function<QCoro::Task<qm::api::ChatPolicyDto>(qint64)> version;
        // purpose, off limits, consequences
        std::function<QCoro::Task<qm::api::ChatPolicyDto>(QString, QString, QString)> publish;
        std::function<void(const QString&)> success;
        std::function<void(const QString&)> failure;

        static Deps fromRegistry(ServiceRegistry* registry);
    };

    explicit ChatPolicyAdminController(Deps deps);

    Rx<bool> deciding{true}; // whether the user may see the page is not known yet
    Rx<bool> allowed{false};
    Rx<bool> loading{true};
    Rx<std::optional<QString>> error;
    Rx<std::optional<qm::api::ChatPolicyDto>> policy;
    Rx<std::vector<qm::api::ChatPolicyVersionDto>> versions;
    Rx<bool> hasMore{false};
    Rx<bool> loadingMore{false};
    Rx<bool> editing{false};
    Rx<bool> preview{false};
    Rx<bool> publishing{false};
    Rx<QString> purpose;
    Rx<QString> offLimits;
    Rx<QString> consequences;
    Rx<QMap<QString, QString>> fieldErrors;

    void onInit() override;
    void load();
    void loadMore();
    void startEditing();
    void cancelEditing();
    void togglePreview();
    bool validate();
    // Starts the publication; false when it was not started (one runs, or the text is not valid).
    bool publish();
    qint64 nextVersion() const;

    // The problem of one part's text, or none.
    static std::optional<QString> partProblem(const QString& text);
    static QString agreedText(std::optional<qint64> acceptances);
    static QString publishedLine(const qm::api::ChatPolicyVersionDto& version);
    static QString dateText(const QDateTime& at);

private:
    [[nodiscard]] Job<> decideJob();
    [[nodiscard]] Job<> loadJob(quint64 number);
    [[nodiscard]] Job<> moreJob(quint64 number, qint64 page);
    [[nodiscard]] Job<> publishJob(QString purposeText, QString offLimitsText, QString consequencesText);

    Deps _deps;
    quint64 _loadNumber = 0;
    qint64 _lastPage = 0;
};

} // namespace qm

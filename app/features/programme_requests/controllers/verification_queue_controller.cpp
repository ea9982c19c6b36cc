#include "app/features/programme_requests/controllers/verification_queue_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/session/auth_service.h"
#include "app/core/shared_ui/message_person_controller.h"
#include "platform/state/async.h"
#include "platform/state/registry.h"

#include <QLoggingCategory>
#include <QPointer>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcVerificationQueue, "VerificationQueueController")

std::optional<QString> vqcTrimmedOrNone(const std::optional<QString>& text)
{
    if (!text) return std::nullopt;
    const QString trimmed = text->trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

QCoro::Task<> vqcVerifyCall(std::shared_ptr<DirectoryService> directory, QString type, QString id,
                            VerifiedEntry entry)
{
    co_await directory->verify(std::move(type), std::move(id), std::move(entry));
}

QCoro::Task<> vqcRejectCall(std::shared_ptr<DirectoryService> directory, QString type, QString id)
{
    co_await directory->reject(std::move(type), std::move(id));
}

QCoro::Task<> vqcClaimCall(std::shared_ptr<DirectoryService> directory, QString id, QString owner)
{
    co_await directory->claimInstitution(std::move(id), std::move(owner));
}

using VqcCall3 = std::function<QCoro::Task<>(QString, QString, VerifiedEntry)>;
using VqcCall2 = std::function<QCoro::Task<>(QString, QString)>;

QCoro::Task<> vqcVerified(VqcCall3 call, QString type, QString id, VerifiedEntry entry, QString shown)
{
    co_await call(std::move(type), std::move(id), std::move(entry));
    NoticeService::success(shown + QStringLiteral(" verified."));
}

QCoro::Task<> vqcRejected(VqcCall2 call, QString type, QString id, QString text, bool offerMessage,
                          QPointer<VerificationQueueController> self)
{
    co_await call(type, id);
    if (offerMessage) {
        ActionNotice::show(text, QStringLiteral("Message requester"), [self, type, id] {
                               if (self) self->messageRequester(type, id);
                           });
    } else {
        NoticeService::success(text);
    }
}

QCoro::Task<> vqcClaimed(VqcCall2 call, QString id, QString owner, QString text)
{
    co_await call(std::move(id), std::move(owner));
    NoticeService::success(text);
}

} // namespace

QString verificationCounted(const QString& word, qint64 count)
{
    if (count < 1) return word;
    return word + QStringLiteral(" (") + QString::number(count) + QStringLiteral(")");
}

// --- The verification queue

VerificationQueueController::Deps VerificationQueueController::Deps::fromRegistry(ServiceRegistry* registry)
{
    ServiceRegistry& where = registry ? *registry : ServiceRegistry::instance();
    auto directory = where.find<DirectoryService>();
    auto auth = where.findOrNull<AuthService>();
    Deps deps;
    deps.queue = [directory](std::optional<QString> type) {
        return directory->verificationQueue(std::move(type));
    };
    deps.verify = [directory](QString type, QString id, VerifiedEntry entry) {
        return vqcVerifyCall(directory, std::move(type), std::move(id), std::move(entry));
    };
    deps.reject = [directory](QString type, QString id) {
        return vqcRejectCall(directory, std::move(type), std::move(id));
    };
    deps.claim = [directory](QString id, QString owner) {
        return vqcClaimCall(directory, std::move(id), std::move(owner));
    };
    deps.profileId = [auth]() -> std::optional<QString> {
        if (!auth) return std::nullopt;
        const auto& profile = auth->cachedProfile().peek();
        if (!profile || !profile->id || profile->id->isEmpty()) return std::nullopt;
        return profile->id;
    };
    deps.isAdmin = [auth] { return auth && auth->isAdmin(); };
    deps.adminMessages = [registry] { return adminMessagesEnabled(registry); };
    deps.messageRequester = [registry](QString kind, QString id) {
        ServiceRegistry& at = registry ? *registry : ServiceRegistry::instance();
        auto people = at.findOrNull<MessagePersonController>();
        if (!people) return;
        detach(openRequesterPicker(people, std::move(kind), std::move(id)), lcVerificationQueue(),
               QStringLiteral("messaging a requester"));
    };
    return deps;
}

VerificationQueueController::VerificationQueueController(Deps deps) : _deps(std::move(deps)) {}

void VerificationQueueController::onInit() { load(); }

void VerificationQueueController::load()
{
    launch(loadJob(), lcVerificationQueue(), QStringLiteral("loading the verification queue"));
}

Job<> VerificationQueueController::loadJob()
{
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto reading = _deps.queue(filter.peek());
        DecodedPage<qm::api::DirectoryQueueItemDto> page = co_await std::move(reading);
        items.set(std::move(page.items));
        total.set(page.total);
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

void VerificationQueueController::setFilter(std::optional<QString> type)
{
    filter.set(std::move(type));
    load();
}

QString VerificationQueueController::typeOf(const qm::api::DirectoryQueueItemDto& entry)
{
    return entry.targetType ? QString::fromLatin1(qm::api::wireName(*entry.targetType)) : QString();
}

QString VerificationQueueController::typeLabel(const std::optional<QString>& type)
{
    const QString t = type.value_or(QString());
    if (t == QLatin1String("INSTITUTION")) return QStringLiteral("Institution");
    if (t == QLatin1String("DIVISION")) return QStringLiteral("Faculty");
    if (t == QLatin1String("DEPARTMENT")) return QStringLiteral("Department");
    if (t == QLatin1String("PROGRAMME")) return QStringLiteral("Programme");
    return QStringLiteral("All");
}

bool VerificationQueueController::canClaim(const qm::api::DirectoryQueueItemDto& entry)
{
    return typeOf(entry) == QLatin1String("INSTITUTION") && entry.targetId && !entry.targetId->isEmpty();
}

QString VerificationQueueController::supportLabel(const qm::api::DirectoryQueueItemDto& entry)
{
    const qint64 supporters = entry.supporters.value_or(0);
    if (supporters == 0) return QStringLiteral("Nobody has asked for this yet");
    return QString::number(supporters) + QStringLiteral(" of ") +
                                                        QString::number(entry.threshold.value_or(0)) +
                                                        QStringLiteral(" asked for this");
}

bool VerificationQueueController::canMessageRequester() const
{
    return _deps.adminMessages && _deps.adminMessages() && _deps.isAdmin && _deps.isAdmin();
}

bool VerificationQueueController::isBusy(const qm::api::DirectoryQueueItemDto& entry) const
{
    return entry.targetId && busy().contains(*entry.targetId);
}

bool VerificationQueueController::decide(const qm::api::DirectoryQueueItemDto& entry, Action action)
{
    if (!entry.targetId || entry.targetId->isEmpty() || !entry.targetType) return false;
    const QString id = *entry.targetId;
    if (busy.peek().contains(id)) return false;
    busy.update([&](QSet<QString>& set) { set.insert(id); });
    error.set(std::nullopt);
    launch(decideJob(id, std::move(action)), lcVerificationQueue(), QStringLiteral("deciding on an entry"));
    return true;
}

Job<> VerificationQueueController::decideJob(QString id, Action action)
{
    std::optional<QString> failed;
    try {
        auto acting = action();
        co_await std::move(acting);
    } catch (...) {
        failed = ApiErrorMapper::map(std::current_exception()).message;
    }
    if (!failed) {
        items.update([&](std::vector<qm::api::DirectoryQueueItemDto>& list) {
            std::erase_if(list, [&](const auto& item) { return item.targetId == id; });
        });
    }
    auto reload = loadJob();
    co_await std::move(reload);
    if (failed) error.set(failed);
    busy.update([&](QSet<QString>& set) { set.remove(id); });
}

void VerificationQueueController::verify(const qm::api::DirectoryQueueItemDto& entry,
                                         std::optional<QString> locationState, std::optional<QString> name,
                                         std::optional<QString> searchAliases)
{
    const QString type = typeOf(entry);
    const QString id = entry.targetId.value_or(QString());
    VerifiedEntry verified;
    verified.locationState = vqcTrimmedOrNone(locationState);
    verified.name = vqcTrimmedOrNone(name);
    verified.searchAliases = vqcTrimmedOrNone(searchAliases) ? searchAliases : std::nullopt;
    const QString shown = verified.name.value_or(entry.name.value_or(QString()));
    auto call = _deps.verify;
    decide(entry, [call, type, id, verified, shown] { return vqcVerified(call, type, id, verified, shown); });
}

void VerificationQueueController::reject(const qm::api::DirectoryQueueItemDto& entry)
{
    const QString type = typeOf(entry);
    const QString id = entry.targetId.value_or(QString());
    const QString text = entry.name.value_or(QString()) + QStringLiteral(" turned down.");
    const bool offerMessage = canMessageRequester();
    auto call = _deps.reject;
    QPointer<VerificationQueueController> self(this);
    decide(entry, [call, type, id, text, offerMessage, self] {
        return vqcRejected(call, type, id, text, offerMessage, self);
    });
}

void VerificationQueueController::claimForMe(const qm::api::DirectoryQueueItemDto& entry)
{
    const std::optional<QString> me = _deps.profileId ? _deps.profileId() : std::nullopt;
    if (!me) {
        NoticeService::error(QStringLiteral("Could not tell who you are. Reopen the app and try again."));
        return;
    }
    const QString id = entry.targetId.value_or(QString());
    const QString text = entry.name.value_or(QString()) + QStringLiteral(" is yours now. You run its tree.");
    const QString owner = *me;
    auto call = _deps.claim;
    decide(entry, [call, id, owner, text] { return vqcClaimed(call, id, owner, text); });
}

void VerificationQueueController::messageRequester(const QString& kind, const QString& id)
{
    if (_deps.messageRequester) _deps.messageRequester(kind, id);
}

// --- Node requests

NodeRequestQueueController::Deps NodeRequestQueueController::Deps::fromRegistry(ServiceRegistry* registry)
{
    ServiceRegistry& where = registry ? *registry : ServiceRegistry::instance();
    auto directory = where.find<DirectoryService>();
    Deps deps;
    deps.queue = [directory] { return directory->nodeRequestQueue(); };
    deps.fulfil = [directory](QString id) { return directory->fulfilNodeRequest(std::move(id)); };
    return deps;
}

NodeRequestQueueController::NodeRequestQueueController(Deps deps) : _deps(std::move(deps)) {}

void NodeRequestQueueController::onInit() { load(); }

void NodeRequestQueueController::load()
{
    launch(loadJob(), lcVerificationQueue(), QStringLiteral("loading the node requests"));
}

Job<> NodeRequestQueueController::loadJob()
{
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto reading = _deps.queue();
        DecodedPage<qm::api::NodeRequestDto> page = co_await std::move(reading);
        items.set(std::move(page.items));
        total.set(page.total);
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

bool NodeRequestQueueController::isBusy(const qm::api::NodeRequestDto& request) const
{
    return request.requestId && busy().contains(*request.requestId);
}

void NodeRequestQueueController::fulfil(const qm::api::NodeRequestDto& request)
{
    if (!request.requestId || request.requestId->isEmpty()) return;
    const QString id = *request.requestId;
    if (busy.peek().contains(id)) return;
    busy.update([&](QSet<QString>& set) { set.insert(id); });
    error.set(std::nullopt);
    launch(fulfilJob(id, request.requestedName.value_or(QString())), lcVerificationQueue(),
           QStringLiteral("creating a requested node"));
}

Job<> NodeRequestQueueController::fulfilJob(QString id, QString name)
{
    try {
        auto fulfilling = _deps.fulfil(id);
        const qint64 answered = co_await std::move(fulfilling);
        items.update([&](std::vector<qm::api::NodeRequestDto>& list) {
            std::erase_if(list, [&](const auto& item) { return item.requestId == id; });
        });
        NoticeService::success(answered > 1
                               ? QString(name + QStringLiteral(" created — ") + QString::number(answered) +
                                                               QStringLiteral(" requests answered."))
                                         : QString(name + QStringLiteral(" created.")));
        auto reload = loadJob();
        co_await std::move(reload);
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    busy.update([&](QSet<QString>& set) { set.remove(id); });
}

QString NodeRequestQueueController::describe(const qm::api::NodeRequestDto& request)
{
    const bool faculty = request.nodeType && QString::fromLatin1(qm::api::wireName(*request.nodeType)) ==
                                                 QLatin1String("DIVISION");
    QString text = faculty ? QStringLiteral("Faculty") : QStringLiteral("Department");
    const QString place =
        request.parentName ? *request.parentName : request.institutionName.value_or(QString());
    if (!place.isEmpty()) text += QStringLiteral(" under ") + place;
    return text;
}

QString NodeRequestQueueController::askersLabel(const qm::api::NodeRequestDto& request)
{
    const qint64 askers = request.askers.value_or(1);
    return askers == 1 ? QStringLiteral("1 person asked")
                       : QString::number(askers) + QStringLiteral(" people asked");
}

} // namespace qm

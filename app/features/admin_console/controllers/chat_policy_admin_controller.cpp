#include "app/features/admin_console/controllers/chat_policy_admin_controller.h"

#include "app/core/chat/chat_policy_keeper.h"
#include "app/core/common/notice_service.h"
#include "app/core/common/time_labels.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/session/auth_service.h"
#include "app/features/admin_console/console_formats.h"
#include "platform/state/registry.h"

#include <QLocale>
#include <QLoggingCategory>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcPolicyAdmin, "ChatPolicyAdminController")

QCoro::Task<> policyAdminFetchProfile(std::shared_ptr<AuthService> auth) { co_await auth->fetchMe(); }

} // namespace

ChatPolicyAdminController::Deps ChatPolicyAdminController::Deps::fromRegistry(ServiceRegistry* registry)
{
    ServiceRegistry& where = registry ? *registry : ServiceRegistry::instance();
    auto auth = where.findOrNull<AuthService>();
    auto keeper = where.findOrNull<ChatPolicyKeeper>();
    Deps deps;
    deps.isAdmin = [auth] { return auth && auth->isAdmin(); };
    deps.profileKnown = [auth] { return !auth || auth->cachedProfile().peek().has_value(); };
    if (auth) deps.fetchProfile = [auth] { return policyAdminFetchProfile(auth); };
    if (keeper) {
        deps.versions = [keeper](qint64 page) { return keeper->versions(page); };
        deps.version = [keeper](qint64 v) { return keeper->version(v); };
        deps.publish = [keeper](QString purpose, QString offLimits, QString consequences) {
            return keeper->publish(std::move(consequences), std::move(offLimits), std::move(purpose));
        };
    }
    deps.success = [](const QString& text) { NoticeService::success(text); };
    deps.failure = [](const QString& text) { NoticeService::error(text); };
    return deps;
}

ChatPolicyAdminController::ChatPolicyAdminController(Deps deps) : _deps(std::move(deps)) {}

void ChatPolicyAdminController::onInit()
{
    launch(decideJob(), lcPolicyAdmin(), QStringLiteral("checking the user"));
}

Job<> ChatPolicyAdminController::decideJob()
{
    if (_deps.profileKnown && !_deps.profileKnown() && _deps.fetchProfile) {
        try {
            auto fetching = _deps.fetchProfile();
            co_await std::move(fetching);
        } catch (...) {
            qCWarning(lcPolicyAdmin) << "The signed-in profile could not be read:"
                                     << ApiErrorMapper::map(std::current_exception()).message;
        }
    }
    const bool admin = _deps.isAdmin && _deps.isAdmin();
    allowed.set(admin);
    deciding.set(false);
    if (admin)
        load();
    else
        loading.set(false);
}

void ChatPolicyAdminController::load()
{
    if (!allowed.peek() || !_deps.versions) return;
    const quint64 number = ++_loadNumber;
    loading.set(true);
    error.set(std::nullopt);
    launch(loadJob(number), lcPolicyAdmin(), QStringLiteral("loading the chat policy versions"));
}

Job<> ChatPolicyAdminController::loadJob(quint64 number)
{
    try {
        auto reading = _deps.versions(0);
        DecodedPage<qm::api::ChatPolicyVersionDto> page = co_await std::move(reading);
        std::optional<qm::api::ChatPolicyDto> current;
        if (!page.items.empty() && page.items.front().version) {
            auto readingCurrent = _deps.version(*page.items.front().version);
            current = co_await std::move(readingCurrent);
        }
        if (number != _loadNumber) co_return;
        _lastPage = 0;
        hasMore.set(page.totalPages > 1);
        versions.set(std::move(page.items));
        policy.set(std::move(current));
    } catch (...) {
        if (number != _loadNumber) co_return;
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

void ChatPolicyAdminController::loadMore()
{
    if (!hasMore.peek() || loadingMore.peek() || !_deps.versions) return;
    loadingMore.set(true);
    launch(moreJob(_loadNumber, _lastPage + 1), lcPolicyAdmin(), QStringLiteral("loading older versions"));
}

Job<> ChatPolicyAdminController::moreJob(quint64 number, qint64 page)
{
    try {
        auto reading = _deps.versions(page);
        DecodedPage<qm::api::ChatPolicyVersionDto> answer = co_await std::move(reading);
        if (number == _loadNumber) {
            _lastPage = answer.page;
            versions.update([&answer](std::vector<qm::api::ChatPolicyVersionDto>& list) {
                list.insert(list.end(), answer.items.begin(), answer.items.end());
            });
            hasMore.set(_lastPage + 1 < answer.totalPages);
        }
    } catch (...) {
        if (_deps.failure) _deps.failure(ApiErrorMapper::map(std::current_exception()).message);
    }
    loadingMore.set(false);
}

void ChatPolicyAdminController::startEditing()
{
    const std::optional<qm::api::ChatPolicyDto> current = policy.peek();
    purpose.set(current ? current->purpose.value_or(QString()) : QString());
    offLimits.set(current ? current->offLimits.value_or(QString()) : QString());
    consequences.set(current ? current->consequences.value_or(QString()) : QString());
    fieldErrors.set({});
    preview.set(false);
    editing.set(true);
}

void ChatPolicyAdminController::cancelEditing()
{
    editing.set(false);
    preview.set(false);
    fieldErrors.set({});
}

void ChatPolicyAdminController::togglePreview() { preview.set(!preview.peek()); }

std::optional<QString> ChatPolicyAdminController::partProblem(const QString& text)
{
    const qsizetype length = text.trimmed().size(); // UTF-16 code units
    if (length == 0) return QStringLiteral("Write this part. Every version has all three.");
    if (length > longestPart)
        return QStringLiteral("At most 10,000 characters (this has ") + groupedCount(length) +
                              QStringLiteral(").");
    return std::nullopt;
}

bool ChatPolicyAdminController::validate()
{
    QMap<QString, QString> problems;
    const std::pair<QString, QString> parts[] = {{purposeKey, purpose.peek()},
                                                 {offLimitsKey, offLimits.peek()},
                                                 {consequencesKey, consequences.peek()}};
    for (const auto& [key, text] : parts)
        if (const auto problem = partProblem(text)) problems.insert(key, *problem);
    fieldErrors.set(problems);
    if (!problems.isEmpty()) preview.set(false);
    return problems.isEmpty();
}

bool ChatPolicyAdminController::publish()
{
    if (publishing.peek() || !_deps.publish) return false;
    if (!validate()) return false;
    publishing.set(true);
    launch(publishJob(purpose.peek().trimmed(), offLimits.peek().trimmed(), consequences.peek().trimmed()),
           lcPolicyAdmin(), QStringLiteral("publishing a chat policy"));
    return true;
}

Job<> ChatPolicyAdminController::publishJob(QString purposeText, QString offLimitsText,
                                            QString consequencesText)
{
    try {
        auto sending = _deps.publish(purposeText, offLimitsText, consequencesText);
        const qm::api::ChatPolicyDto published = co_await std::move(sending);
        editing.set(false);
        preview.set(false);
        if (_deps.success)
            _deps.success(
                QStringLiteral("Version ") + QString::number(published.version.value_or(nextVersion())) +
                               QStringLiteral(" published. Everyone will be asked to agree again."));
        publishing.set(false);
        load();
    } catch (...) {
        const ApiError mapped = ApiErrorMapper::map(std::current_exception());
        if (!mapped.fieldErrors.isEmpty()) {
            QMap<QString, QString> problems;
            for (auto it = mapped.fieldErrors.cbegin(); it != mapped.fieldErrors.cend(); ++it)
                problems.insert(it.key(), it.value());
            fieldErrors.set(problems);
            preview.set(false);
        }
        if (_deps.failure) _deps.failure(mapped.message);
        publishing.set(false);
    }
}

qint64 ChatPolicyAdminController::nextVersion() const
{
    const std::optional<qm::api::ChatPolicyDto>& current = policy();
    return current && current->version ? *current->version + 1 : 1;
}

QString ChatPolicyAdminController::agreedText(std::optional<qint64> acceptances)
{
    const qint64 n = acceptances.value_or(0);
    if (n == 1) return QStringLiteral("1 agreed");
    return groupedCount(n) + QStringLiteral(" agreed");
}

QString ChatPolicyAdminController::dateText(const QDateTime& at)
{
    return TimeLabels::pattern(at, QStringLiteral("d MMM y"));
}

QString ChatPolicyAdminController::publishedLine(const qm::api::ChatPolicyVersionDto& version)
{
    QStringList parts;
    if (version.publishedAt)
        parts.append(QStringLiteral("Published ") + dateText(version.publishedAt->toQDateTime()));
    const QString by = version.publishedByName.value_or(QString());
    parts.append(by.isEmpty() ? QStringLiteral("at launch") : QString(QStringLiteral("by ") + by));
    return parts.join(QLatin1Char(' '));
}

} // namespace qm

#include "app/features/account/controllers/avatar_picture_queue_controller.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/organisation/people/avatar_picture_service.h"
#include "platform/state/clock.h"
#include "platform/state/registry.h"

#include <QLoggingCategory>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcPictureQueue, "AvatarPictureQueueController")

constexpr qint64 kQueueSecondsPerMinute = 60;
constexpr qint64 kQueueSecondsPerHour = 60 * kQueueSecondsPerMinute;
constexpr qint64 kQueueSecondsPerDay = 24 * kQueueSecondsPerHour;

QString queueIdOf(const qm::api::AdminAvatarPictureDto& picture)
{
    return picture.pictureId.value_or(QString());
}

} // namespace

const QList<std::pair<QString, QString>>& AvatarPictureQueueController::statuses()
{
    static const QList<std::pair<QString, QString>> table{
        {waiting, QStringLiteral("Waiting")},
         {approved, QStringLiteral("Approved")},
          {rejected, QStringLiteral("Rejected")},
         };
    return table;
}

const QList<std::pair<QString, QString>>& AvatarPictureQueueController::reasons()
{
    static const QList<std::pair<QString, QString>> table{
        {QStringLiteral("NOT_SUITABLE"), QStringLiteral("Not suitable for school")},
         {QStringLiteral("SHOWS_A_PERSON"), QStringLiteral("Shows a real person")},
          {QStringLiteral("LOGO_OR_BRAND"), QStringLiteral("A logo or brand")},
           {QStringLiteral("HARD_TO_SEE"), QStringLiteral("Too hard to see")},
            {QStringLiteral("OTHER"), QStringLiteral("Something else")},
           };
    return table;
}

std::optional<QString> AvatarPictureQueueController::reasonLabel(const QString& reason)
{
    for (const auto& [code, label] : reasons())
        if (code == reason) return label;
    return std::nullopt;
}

AvatarPictureQueueController::Deps AvatarPictureQueueController::Deps::fromRegistry(ServiceRegistry* registry,
                                                                                    Clock* clock)
{
    ServiceRegistry& where = registry ? *registry : ServiceRegistry::instance();
    auto pictures = where.find<AvatarPictureService>();
    Deps deps;
    deps.queue = [pictures](qint64 page, QString status) { return pictures->queue(page, std::move(status)); };
    deps.approve = [pictures](QString id) { return pictures->approve(std::move(id)); };
    deps.reject = [pictures](QString id, QString reason) {
        return pictures->reject(std::move(id), std::move(reason));
    };
    deps.clock = clock;
    return deps;
}

AvatarPictureQueueController::AvatarPictureQueueController(Deps deps) : _deps(std::move(deps)) {}

void AvatarPictureQueueController::load()
{
    const quint64 number = ++_loadNumber;
    loading.set(true);
    loadError.set(std::nullopt);
    launch(loadJob(number, status.peek()), lcPictureQueue(), QStringLiteral("loading the picture queue"));
}

Job<> AvatarPictureQueueController::loadJob(quint64 number, QString filter)
{
    try {
        auto reading = _deps.queue(0, filter);
        const qm::api::AdminAvatarPicturePageDto page = co_await std::move(reading);
        if (number != _loadNumber) co_return; // a newer load owns the flags
        _pageIndex = 0;
        std::vector<qm::api::AdminAvatarPictureDto> read =
            page.items.value_or(std::vector<qm::api::AdminAvatarPictureDto>{});
        total.set(page.totalElements.value_or(qint64(read.size())));
        hasMore.set(page.totalPages.value_or(1) > 1);
        items.set(std::move(read));
    } catch (...) {
        if (number != _loadNumber) co_return;
        loadError.set(ApiErrorMapper::map(std::current_exception()).message);
        items.set({});
        hasMore.set(false);
    }
    loading.set(false);
}

void AvatarPictureQueueController::loadMore()
{
    if (loadingMore.peek() || !hasMore.peek()) return;
    loadingMore.set(true);
    // The page that holds the first picture not shown yet: approvals and rejections moved the
    // server's pages up by the pictures that left the list.
    const qint64 offset = qint64(items.peek().size());
    launch(loadMoreJob(_loadNumber, offset / pageSize, status.peek()), lcPictureQueue(),
           QStringLiteral("loading more pictures"));
}

Job<> AvatarPictureQueueController::loadMoreJob(quint64 number, qint64 pageToRead, QString filter)
{
    try {
        auto reading = _deps.queue(pageToRead, filter);
        const qm::api::AdminAvatarPicturePageDto page = co_await std::move(reading);
        if (number == _loadNumber) {
            _pageIndex = pageToRead;
            std::vector<qm::api::AdminAvatarPictureDto> list = items.peek();
            QSet<QString> shown;
            for (const auto& item : list)
                shown.insert(queueIdOf(item));
            for (const auto& item : page.items.value_or(std::vector<qm::api::AdminAvatarPictureDto>{})) {
                const QString id = queueIdOf(item);
                if (!id.isEmpty() && shown.contains(id)) continue;
                shown.insert(id);
                list.push_back(item);
            }
            hasMore.set(_pageIndex + 1 < page.totalPages.value_or(0));
            items.set(std::move(list));
        }
    } catch (...) {
        if (number == _loadNumber) actionError.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loadingMore.set(false);
}

void AvatarPictureQueueController::setStatus(const QString& next)
{
    if (next == status.peek()) return;
    const bool known = std::any_of(statuses().begin(), statuses().end(),
                                   [&next](const auto& entry) { return entry.first == next; });
    if (!known) return;
    status.set(next);
    rejectingId.set(std::nullopt);
    load();
}

void AvatarPictureQueueController::startReject(const qm::api::AdminAvatarPictureDto& picture)
{
    rejectingId.set(queueIdOf(picture));
}

void AvatarPictureQueueController::cancelReject() { rejectingId.set(std::nullopt); }

void AvatarPictureQueueController::approve(const qm::api::AdminAvatarPictureDto& picture)
{
    const QString id = queueIdOf(picture);
    if (id.isEmpty() || busyIds.peek().contains(id)) return;
    act(id, true, QString());
}

void AvatarPictureQueueController::reject(const qm::api::AdminAvatarPictureDto& picture,
                                          const QString& reason)
{
    const QString id = queueIdOf(picture);
    if (id.isEmpty() || busyIds.peek().contains(id) || !reasonLabel(reason)) return;
    act(id, false, reason);
}

void AvatarPictureQueueController::act(const QString& id, bool approving, const QString& reason)
{
    busyIds.update([&id](QSet<QString>& ids) { ids.insert(id); });
    actionError.set(std::nullopt);
    launch(actJob(id, approving, reason), lcPictureQueue(), QStringLiteral("deciding on a picture"));
}

Job<> AvatarPictureQueueController::actJob(QString id, bool approving, QString reason)
{
    try {
        if (approving) {
            auto deciding = _deps.approve(id);
            co_await std::move(deciding);
        } else {
            auto deciding = _deps.reject(id, reason);
            co_await std::move(deciding);
        }
        items.update([&id](std::vector<qm::api::AdminAvatarPictureDto>& list) {
            std::erase_if(list, [&id](const auto& item) { return item.pictureId == id; });
        });
        if (total.peek() > 0) total.set(total.peek() - 1);
        if (rejectingId.peek() == id) rejectingId.set(std::nullopt);
    } catch (...) {
        actionError.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    busyIds.update([&id](QSet<QString>& ids) { ids.remove(id); });
}

QString AvatarPictureQueueController::ago(const QDateTime& from, const QDateTime& now)
{
    const qint64 seconds = from.secsTo(now);
    if (seconds < kQueueSecondsPerMinute) return QStringLiteral("just now");
    if (seconds < kQueueSecondsPerHour)
        return QString::number(seconds / kQueueSecondsPerMinute) + QStringLiteral(" min ago");
    if (seconds < kQueueSecondsPerDay)
        return QString::number(seconds / kQueueSecondsPerHour) + QStringLiteral(" h ago");
    const qint64 days = seconds / kQueueSecondsPerDay;
    if (days == 1) return QStringLiteral("yesterday");
    return QString::number(days) + QStringLiteral(" days ago");
}

QString AvatarPictureQueueController::ageOf(const QDateTime& uploaded) const
{
    const Clock& clock = _deps.clock ? *_deps.clock : Clock::instance();
    return ago(uploaded.toLocalTime(), clock.now().toLocalTime());
}

} // namespace qm

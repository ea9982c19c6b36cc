#include "app/features/chat/controllers/profile_reports_controller.h"

#include "app/core/chat/chat_engine.h"
#include "app/core/common/time_labels.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/organisation/spaces/name_visibility_service.h"

namespace qm {

ProfileReportsController::ProfileReportsController(std::shared_ptr<ChatEngine> engine,
                                                   std::shared_ptr<NameVisibilityService> names,
                                                   std::optional<QString> tabName,
                                                   std::function<bool()> picturesEnabled)
    : tab(std::move(tabName)),
      _engine(std::move(engine)),
      _names(std::move(names)),
      _picturesEnabled(std::move(picturesEnabled))
{}

void ProfileReportsController::onInit() { launch(load()); }

bool ProfileReportsController::isPending(const qm::api::ProfileReportDto& report)
{
    return report.status == QStringLiteral("PENDING");
}

bool ProfileReportsController::canReset(const qm::api::ProfileReportDto& report)
{
    return isPending(report) && !report.nicknameWhenReported.value_or(QString()).isEmpty();
}

bool ProfileReportsController::canRemovePicture(const qm::api::ProfileReportDto& report) const
{
    return isPending(report) && report.aspect == QStringLiteral("AVATAR") && _picturesEnabled &&
                                                                _picturesEnabled();
}

QString ProfileReportsController::outcome(const qm::api::ProfileReportDto& report)
{
    const QString decision = report.decision.value_or(QString());
    if (decision == QLatin1String("REMOVE_PICTURE"))
        return QStringLiteral("Picture removed; new uploads blocked for 30 days.");
    if (decision == QLatin1String("RESET_NICKNAME")) {
        if (!report.lockedUntil) return QStringLiteral("Nickname reset.");
        const QString day = TimeLabels::pattern(report.lockedUntil->toQDateTime(), QStringLiteral("d MMM"));
        return QStringLiteral("Nickname reset; name choices locked until ") + day + QStringLiteral(".");
    }
    return QStringLiteral("Dismissed.");
}

bool ProfileReportsController::staffInAnyChannel() const
{
    if (!_engine) return false;
    for (const auto& channel : _engine->channels().peek())
        if (channel.standing && channel.standing->staff.value_or(false)) return true;
    return false;
}

void ProfileReportsController::setBusy(const QString& id, bool on)
{
    busy.update([&](QSet<QString>& ids) {
        if (on) {
            ids.insert(id);
        } else {
            ids.remove(id);
        }
    });
}

Job<> ProfileReportsController::load()
{
    const int generation = ++_generation;
    loading.set(true);
    error.set(std::nullopt);
    _pagesLoaded = 0;
    NameVisibilityService::ReportQuery query;
    query.status = status.peek();
    query.page = 0;
    try {
        auto asked = _names->profileReports(pageSize, query);
        auto page = co_await std::move(asked);
        if (generation != _generation) co_return;
        reports.set(page.items);
        _pagesLoaded = 1;
        hasMore.set(page.totalPages > 1);
        if (!_staffDecided) {
            staffSomewhere.set(staffInAnyChannel() || page.total >= 1);
            _staffDecided = true;
        }
    } catch (...) {
        if (generation != _generation) co_return;
        if (!_staffDecided) {
            staffSomewhere.set(staffInAnyChannel());
            _staffDecided = true;
        }
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

Job<> ProfileReportsController::loadMore()
{
    if (!hasMore.peek() || loadingMore.peek()) co_return;
    const int generation = _generation;
    loadingMore.set(true);
    NameVisibilityService::ReportQuery query;
    query.status = status.peek();
    query.page = _pagesLoaded;
    try {
        auto asked = _names->profileReports(pageSize, query);
        auto page = co_await std::move(asked);
        if (generation == _generation) {
            reports.update([&page](std::vector<qm::api::ProfileReportDto>& list) {
                list.insert(list.end(), page.items.begin(), page.items.end());
            });
            ++_pagesLoaded;
            hasMore.set(_pagesLoaded < page.totalPages);
        }
    } catch (...) {
        if (generation == _generation) notices.error(ApiErrorMapper::map(std::current_exception()).message);
    }
    loadingMore.set(false);
}

void ProfileReportsController::setStatus(const QString& value)
{
    if (value == status.peek()) return;
    status.set(value);
    launch(load());
}

Job<> ProfileReportsController::reset(qm::api::ProfileReportDto report, int lockDays,
                                      std::optional<QString> note)
{
    co_await decide(std::move(report), QStringLiteral("RESET_NICKNAME"), qint64(lockDays), std::move(note));
}

Job<> ProfileReportsController::removePicture(qm::api::ProfileReportDto report)
{
    co_await decide(std::move(report), QStringLiteral("REMOVE_PICTURE"), std::nullopt, std::nullopt);
}

Job<> ProfileReportsController::dismiss(qm::api::ProfileReportDto report)
{
    co_await decide(std::move(report), QStringLiteral("DISMISS"), std::nullopt, std::nullopt);
}

Job<> ProfileReportsController::decide(qm::api::ProfileReportDto report, QString action,
                                       std::optional<qint64> lockDays, std::optional<QString> note)
{
    if (!report.id) co_return;
    const QString id = *report.id;
    setBusy(id, true);
    NameVisibilityService::Decision decision;
    decision.action = action;
    decision.lockDays = lockDays;
    if (note && !note->trimmed().isEmpty()) decision.note = note->trimmed();
    bool decided = false;
    try {
        auto sent = _names->decideProfileReport(id, decision);
        co_await std::move(sent);
        decided = true;
    } catch (...) {
        notices.error(NameVisibilityService::explainDecision(std::current_exception()));
    }
    if (decided) {
        co_await load();
        if (action == QLatin1String("RESET_NICKNAME")) {
            notices.success(QStringLiteral("Nickname reset. Their name choices are locked for ") +
                                           QString::number(lockDays.value_or(defaultLockDays)) +
                                           QStringLiteral(" days."));
        } else if (action == QLatin1String("REMOVE_PICTURE")) {
            notices.success(QStringLiteral("Picture removed. They can upload another in 30 days."));
        } else {
            notices.success(QStringLiteral("Dismissed. The name stays."));
        }
    }
    setBusy(id, false);
}

} // namespace qm

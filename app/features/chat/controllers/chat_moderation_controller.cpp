#include "app/features/chat/controllers/chat_moderation_controller.h"

#include "app/core/chat/chat_engine.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/shared_ui/report_reason_sheet.h"
#include "format/word_table.h"

namespace qm {

QString reportReasonLabel(const std::optional<QString>& reason)
{
    if (!reason) return QStringLiteral("Reported");
    for (const auto& [code, label] : ReportReasonSheet::reasons())
        if (code == *reason) return label;
    return WordTable::plainWords(*reason); // a reason of a newer server in plain words, never its key
}

ChatModerationController::ChatModerationController(std::shared_ptr<ChatEngine> engine)
    : _engine(std::move(engine))
{}

void ChatModerationController::onInit() { launch(load()); }

bool ChatModerationController::isDirect(const qm::api::ChatReportDto& report)
{
    return report.kind == QStringLiteral("DIRECT");
}

bool ChatModerationController::isWithheld(const qm::api::ChatReportDto& report)
{
    return isDirect(report) && !report.message;
}

void ChatModerationController::setBusy(const QString& id, bool on)
{
    busy.update([&](QSet<QString>& ids) {
        if (on) {
            ids.insert(id);
        } else {
            ids.remove(id);
        }
    });
}

Job<> ChatModerationController::load()
{
    const int generation = ++_generation;
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto asked = _engine->moderationQueue(queueSize);
        auto page = co_await std::move(asked);
        if (generation == _generation) {
            if (page.items.size() > std::size_t(queueSize)) page.items.resize(std::size_t(queueSize));
            reports.set(page.items);
        }
    } catch (...) {
        if (generation == _generation) error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    if (generation == _generation) loading.set(false);
}

Job<> ChatModerationController::decide(qm::api::ChatReportDto report, QString action, bool mute)
{
    if (!report.id) co_return;
    const QString id = *report.id;
    setBusy(id, true);
    bool decided = false;
    try {
        auto sent = _engine->decide(id, action, mute ? std::optional<qint64>(muteMinutes) : std::nullopt);
        co_await std::move(sent);
        decided = true;
    } catch (...) {
        notices.error(ApiErrorMapper::map(std::current_exception()).message);
    }
    if (decided) {
        co_await load();
        if (action == QLatin1String("DISMISS")) {
            notices.success(QStringLiteral("Dismissed. The message stays."));
        } else if (mute) {
            notices.success(QStringLiteral("Removed, and the author is muted for a day."));
        } else {
            notices.success(QStringLiteral("Removed."));
        }
    }
    setBusy(id, false);
}

Job<> ChatModerationController::reveal(qm::api::ChatReportDto report)
{
    if (!report.id) co_return;
    const QString id = *report.id;
    setBusy(id, true);
    try {
        auto opened = _engine->openReport(id);
        qm::api::ChatReportDto full = co_await std::move(opened);
        reports.update([&](std::vector<qm::api::ChatReportDto>& list) {
            for (auto& entry : list)
                if (entry.id == id) {
                    entry = full;
                    break;
                }
        });
    } catch (...) {
        notices.error(ApiErrorMapper::map(std::current_exception()).message);
    }
    setBusy(id, false);
}

} // namespace qm

#pragma once
// ProfileReportsController: the "People" tab of the moderation page: reports about a person's
// name, nickname or avatar picture, by status ("PENDING", "ACTIONED", "DISMISSED"), 20 a page.
// It decides once, at the end of its first load, whether the user is staff somewhere (and so
// whether the tab shows). Only the newest first-page load changes the list.
//
//   c->setStatus(u"DISMISSED"_s);                       // reloads from the first page
//   c->launch(c->reset(report, 30, u"Please choose another nickname."_s));
#include "app/features/chat/chat_notices.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"

#include "quillmere_api_client/model/profile_report_dto.h"

#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ChatEngine;
class NameVisibilityService;

class ProfileReportsController : public Controller
{
    Q_OBJECT
public:
    static constexpr qint64 pageSize = 20;
    static constexpr int defaultLockDays = 30;

    ProfileReportsController(std::shared_ptr<ChatEngine> engine, std::shared_ptr<NameVisibilityService> names,
                             std::optional<QString> tab, std::function<bool()> picturesEnabled);
    void onInit() override;

    const std::optional<QString> tab;
    Rx<bool> staffSomewhere{false};
    Rx<bool> loading{true};
    Rx<bool> loadingMore{false};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<qm::api::ProfileReportDto>> reports;
    Rx<QString> status{QStringLiteral("PENDING")};
    Rx<bool> hasMore{false};
    Rx<QSet<QString>> busy;
    chat::Notices notices;

    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> loadMore();
    void setStatus(const QString& value);
    [[nodiscard]] Job<> reset(qm::api::ProfileReportDto report, int lockDays, std::optional<QString> note);
    [[nodiscard]] Job<> removePicture(qm::api::ProfileReportDto report);
    [[nodiscard]] Job<> dismiss(qm::api::ProfileReportDto report);

    static bool isPending(const qm::api::ProfileReportDto& report);
    static bool canReset(const qm::api::ProfileReportDto& report);
    bool canRemovePicture(const qm::api::ProfileReportDto& report) const;
    qint64 pagesLoaded() const { return _pagesLoaded; }
    // The line under a decided report.
    static QString outcome(const qm::api::ProfileReportDto& report);

private:
    [[nodiscard]] Job<> decide(qm::api::ProfileReportDto report, QString action,
                               std::optional<qint64> lockDays, std::optional<QString> note);
    bool staffInAnyChannel() const;
    void setBusy(const QString& id, bool on);

    std::shared_ptr<ChatEngine> _engine;
    std::shared_ptr<NameVisibilityService> _names;
    std::function<bool()> _picturesEnabled;
    qint64 _pagesLoaded = 0;
    bool _staffDecided = false;
    int _generation = 0;
};

} // namespace qm

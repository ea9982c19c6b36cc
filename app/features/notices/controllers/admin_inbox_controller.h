#pragma once
// AdminInboxController: "/home/admin-inbox": the service team's alerts, sent notices and direct
// conversations, in up to three tabs that the notice switches (and the summary's messagesOn)
// decide. On a wide window (1000 px and more) each list stands beside a pane that shows the
// item picked; on a narrow one picking opens the item's own screen.
//
// Lists: 20 a page; "Show more" appends, leaving out items already listed. A filter change or
// a reload supersedes the first page and any "Show more" in flight: a late page of the old list
// is dropped and does not move the next page number. A failed first page shows its message only
// while the list is empty; a failed "Show more" changes nothing.
#include "app/core/preferences/feature_switches.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/admin_alert_dto.h"
#include "quillmere_api_client/model/admin_inbox_summary_dto.h"
#include "quillmere_api_client/model/admin_notice_dto.h"
#include "quillmere_api_client/model/direct_conversation_dto.h"

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ClassNoticesService;

// One list of the inbox: its items, busy flag, error and paging.
template <class Item>
struct InboxList
{
    Rx<std::vector<Item>> items{{}};
    Rx<bool> loading{false};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<qint64> nextPage{0};
    Rx<qint64> pageCount{1};
    quint64 run = 0; // advanced by every first-page load
    bool more() const { return nextPage() < pageCount(); }
};

class AdminInboxController : public Controller
{
    Q_OBJECT
public:
    static constexpr int alertsTab = 0;
    static constexpr int noticesTab = 1;
    static constexpr int messagesTab = 2;
    static inline const QString allFilter = QStringLiteral("ALL");
    static inline const QString newRepliesFilter = QStringLiteral("NEW_REPLIES");

    // `alertsOn`, `noticesOn`: "admin_alerts" and "class_notices", read on every ask: the tabs
    // and "New notice" follow them, and a change loads the inbox again.
    AdminInboxController(std::shared_ptr<ClassNoticesService> service, FeatureSwitch alertsOn,
                         FeatureSwitch noticesOn, bool messagesOn);

    const FeatureSwitch alertsOn;
    const FeatureSwitch noticesOn;
    Rx<bool> messagesOn;
    Rx<int> tab;
    Rx<std::optional<qm::api::AdminInboxSummaryDto>> summary{std::nullopt};
    InboxList<qm::api::AdminAlertDto> alerts;
    InboxList<qm::api::AdminNoticeDto> notices;
    InboxList<qm::api::DirectConversationDto> conversations;
    Rx<QString> noticeFilter{allFilter};
    Rx<QString> messageFilter{allFilter};
    Rx<std::optional<QString>> selectedAlertId{std::nullopt};
    Rx<std::optional<QString>> selectedNoticeId{std::nullopt};
    Rx<std::optional<QString>> selectedThreadId{std::nullopt};

    void onInit() override;
    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> loadAlerts();
    [[nodiscard]] Job<> loadNotices();
    [[nodiscard]] Job<> loadMessages();
    [[nodiscard]] Job<> moreAlerts();
    [[nodiscard]] Job<> moreNotices();
    [[nodiscard]] Job<> moreMessages();
    void setNoticeFilter(const QString& filter);
    void setMessageFilter(const QString& filter);
    QString selectAlert(const qm::api::AdminAlertDto& alert);
    QString selectNotice(const qm::api::AdminNoticeDto& notice);
    QString selectThread(const QString& threadId);
    void openAlert(const qm::api::AdminAlertDto& alert) const;
    void openNotice(const qm::api::AdminNoticeDto& notice) const;
    void openThread(const QString& threadId) const;
    void newNotice() const;
    qint64 newReplies() const;
    qint64 newMessages() const;
    // The tabs that exist, in order.
    std::vector<int> tabs() const;
    // The tab the pane follows: the only one, else `tab`.
    int paneTab() const;

    void reload() { launch(load()); }

    // Tab labels with their counts.
    QString tabLabel(int id) const;

private:
    [[nodiscard]] Job<> loadSummaryThenMessages();
    std::shared_ptr<ClassNoticesService> _service;
};

} // namespace qm

#pragma once
// HomeController: what waits on the signed-in user, for the home feed ("/home/feed"): the
// server's feed items and vetting summary, the tests still to sit, the flash state and the
// attention queues; which sections show, what they count and where each entry leads.
//
//   auto home = std::make_shared<qm::HomeController>(qm::HomeController::Deps::fromRegistry());
//   home->feed();                    // the load: loading, value, error, refreshing
//   home->decisions();               // derived values (Computed), following the feed
//   home->open(item);                // pushes the item's page
//
// The feed is a SavedFirst load (the saved feed first, then the server's): it runs at creation,
// when shown or resumed after 30 s, on pull to refresh and "Retry", and after the vetting
// courses page closes. Each reload also starts (without waiting, failures dropped) the chat,
// flash and attention refreshes; the flash cards follow the flash service's own state, so what the
// session's warm-up reads shows on a home built before it answered. The pending tests are the first page of 3 unattempted active
// tests; their failure empties the list and the count without failing the load. After the
// page's first frame the update check runs once and shows the update prompt for an available or
// mandatory update. Values derived from the feed and the attention queues are Computed; the ones
// that also depend on feature switches are functions (read inside a binding, they still follow
// the observables they read).
#include "app/core/glance/attention_snapshot.h"
#include "app/core/http/page_decoding.h"
#include "app/core/screen/saved_first.h"
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/flash_summary_dto.h"
#include "quillmere_api_client/model/flash_today_dto.h"
#include "quillmere_api_client/model/home_feed.h"
#include "quillmere_api_client/model/home_item.h"
#include "quillmere_api_client/model/test_summary.h"
#include "quillmere_api_client/model/vetting_summary.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class AttentionCenterService;
class ChatService;
class FlashSummarySource;
class ServiceRegistry;
class WayfindingService;

class HomeController : public Controller
{
    Q_OBJECT
public:
    static inline const QString decisionsKey = QStringLiteral("decisions");
    static inline const QString vettingKey = QStringLiteral("vetting");
    static inline const QString invalidInviteMessage =
        QStringLiteral("That does not look like a Quillmere invite link.");
    static constexpr qint64 pendingTestsShown = 3;

    using HomeFetch = std::function<QCoro::Task<qm::api::HomeFeed>(CachePolicy)>;
    using PendingTestsFetch = std::function<QCoro::Task<DecodedPage<qm::api::TestSummary>>(CachePolicy)>;
    using ToNamed = std::function<void(const QString& route, const QVariant& arguments)>;
    using ToNamedForResult =
        std::function<QCoro::Task<std::optional<QVariant>>(QString route, QVariant arguments)>;
    using Switch = std::function<bool()>;

    struct Deps
    {
        HomeFetch home;                                    // WayfindingService::home
        PendingTestsFetch pendingTests;                    // GET /api/v1/tests, unattempted, active, 3
        std::shared_ptr<FlashSummarySource> flash;         // optional
        std::shared_ptr<AttentionCenterService> attention; // optional
        std::shared_ptr<ChatService> chat;                 // optional: refreshed at every load
        Switch dailyTests, flashQuestions, dailyFlash, difficultyChecks, chatSwitch;
        ToNamed toNamed;                   // NavigationService::toNamed
        ToNamedForResult toNamedForResult; // NavigationService::toNamedForResult
        Clock* clock = nullptr;            // the process clock
        ServiceRegistry* registry = nullptr; // where the application's resumes are heard (null: the process one)

        // Everything from the registry (the process one when null), the feature switches and
        // the installed navigator.
        static Deps fromRegistry(ServiceRegistry* registry = nullptr);
    };

    struct HomeData
    {
        qm::api::HomeFeed feed;
        DecodedPage<qm::api::TestSummary> pending;
    };

    explicit HomeController(Deps deps);
    ~HomeController() override;

private:
    Deps _deps; // first: the values below read it as they are built

public:
    // The feed and the pending tests, as one load.
    SavedFirst<HomeData> feed;

    // Observable state of the page itself.
    Rx<QSet<QString>> expandedSections;
    Rx<std::optional<QString>> inviteLinkError{std::nullopt};

    // The flash service's summary and today's state, as its last refresh kept them, whoever ran
    // it (the session's warm-up, this page's loads, a flash page); none without the service.
    Computed<std::optional<qm::api::FlashSummaryDto>> flashSummary;
    Computed<std::optional<qm::api::FlashTodayDto>> flashToday;

    // Derived from the feed (empty while nothing is shown) and the attention queues.
    Computed<std::vector<qm::api::HomeItem>> items;
    Computed<std::optional<qm::api::VettingSummary>> vettingSummary;
    Computed<std::vector<qm::api::TestSummary>> pendingTests;
    Computed<qint64> pendingTestCount;
    Computed<std::vector<qm::api::HomeItem>> pendingVetting; // vetting items the card does not count
    Computed<qint64> pendingVettingQuestions;
    Computed<bool> vettingByCourse;
    Computed<std::vector<AttentionItem>> attentionQueues;
    Computed<std::vector<qm::api::HomeItem>> decisions; // decision items no attention queue counts
    Computed<std::optional<QString>> flashReadyLine;

    void onInit() override;
    void onReady() override;
    // Reloads the feed and starts the side refreshes.
    void reload();
    // Reloads (the feed and the side refreshes) when the feed is stale and no load is under
    // way; every resume of the application runs it.
    void onShown();

    // Derived values that also depend on feature switches.
    bool showFlash() const;
    bool showDailyFlash() const;
    qint64 vettingChecks() const;
    bool showVettingCard() const;
    QString vettingSummaryLine() const;
    std::optional<QString> vettingChecksLine() const;
    std::vector<AttentionItem> attentionSectionQueues() const;
    bool dailyOn() const;
    // The time of the controller's clock.
    QDateTime now() const;
    bool hasAttentionCentre() const { return bool(_deps.attention); }
    // The unread chat messages for the unread row: none unless the "chat" switch is on and the
    // chat engine is registered.
    std::optional<qint64> unreadMessages() const;

    bool isExpanded(const QString& key) const;
    void toggleSection(const QString& key);

    // Actions.
    static bool canOpen(const qm::api::HomeItem& item);
    void open(const qm::api::HomeItem& item);
    void openAttention(const AttentionItem& queue);
    void openVettingCourses();
    void openTest(const qm::api::TestSummary& test);
    void openAllTests();
    void openFlash();
    void openMessages();
    bool openInviteLink(const QString& text);

private:
    void startSideRefreshes();
    [[nodiscard]] Job<> refreshFlash(bool today);
    [[nodiscard]] Job<> reloadAfterVettingCourses();
};

} // namespace qm

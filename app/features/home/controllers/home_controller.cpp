#include "app/features/home/controllers/home_controller.h"

#include "app/core/cache/cache_policy.h"
#include "app/core/deep_links/pending_invite_service.h"
#include "app/core/glance/attention_center_service.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/navigation/wayfinding_service.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/seams/chat_policy_service.h"
#include "app/core/seams/chat_service.h"
#include "app/core/seams/flash_summary_source.h"
#include "app/core/shared_ui/update_dialog.h"
#include "platform/state/clock.h"
#include "platform/state/async.h"
#include "platform/state/registry.h"
#include "quillmere_api_client/api/tests_api.h"

#include <QLoggingCategory>
#include <QVariantMap>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcHome, "HomeController")

const QString kHomeCVetting = QStringLiteral("VETTING");
const QString kHomeCVetPrefix = QStringLiteral("Vet · ");
const QString kHomeCVettingQueueTitle = QStringLiteral("Vetting queue");
const QString kHomeCActive = QStringLiteral("ACTIVE");

// Item kinds that stand for a decision, and the attention queue that already counts them.
const QHash<QString, QString>& homecDecisionQueues()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("DISPUTE_RULING"), QStringLiteral("disputes")},
         {QStringLiteral("QUESTION_FIX"), QStringLiteral("questionFixes")},
          {QStringLiteral("LIBRARY_OFFER"), QStringLiteral("libraryOffers")},
         };
    return table;
}

const QSet<QString>& homecOpenableTargets()
{
    static const QSet<QString> keys{
        QStringLiteral("studyPlan"),         QStringLiteral("studyTopic"),  QStringLiteral("vetting"),
                                                                                           QStringLiteral("disciplineVetting"), QStringLiteral("smeDisputes"), QStringLiteral("promotions"),
                                                                                                                                                              QStringLiteral("questionFixes")};
    return keys;
}

QString homecPlural(qint64 n, const QString& one, const QString& many) { return n == 1 ? one : many; }

bool homecPresent(const std::optional<QString>& text) { return text && !text->isEmpty(); }

QCoro::Task<HomeController::HomeData>
homecFetchHome(HomeController::HomeFetch home, HomeController::PendingTestsFetch pending, CachePolicy policy)
{
    HomeController::HomeData data;
    data.feed = co_await home(policy);
    try {
        if (pending) data.pending = co_await pending(policy);
    } catch (...) {
        // The pending tests never fail the feed: the section disappears.
        data.pending = {};
    }
    co_return data;
}

QCoro::Task<DecodedPage<qm::api::TestSummary>> homecFetchPendingTests(std::shared_ptr<qm::api::TestsApi> api,
                                                                      CachePolicy policy)
{
    const auto answer =
        co_await api->apiV1TestsGet(kHomeCActive, 0, HomeController::pendingTestsShown, std::nullopt,
                                    std::nullopt, std::nullopt, false, withCachePolicy(policy));
    if (!answer.value) co_return DecodedPage<qm::api::TestSummary>{};
    co_return PageResponseDecoder::decode<qm::api::TestSummary>(*answer.value);
}

QCoro::Task<> homecRefreshChat(std::shared_ptr<ChatService> chat)
{
    try {
        co_await chat->refresh();
    } catch (...) {}
}

QCoro::Task<> homecPassChatPolicyThenOpen(HomeController::ToNamed toNamed)
{
    if (auto gate = ServiceRegistry::instance().findOrNull<ChatPolicyService>()) {
        if (!co_await gate->ensureAccepted()) co_return;
    }
    toNamed(Routes::chat, {});
}

} // namespace

HomeController::Deps HomeController::Deps::fromRegistry(ServiceRegistry* registry)
{
    ServiceRegistry& where = registry ? *registry : ServiceRegistry::instance();
    Deps deps;
    deps.registry = registry;
    auto wayfinding = where.find<WayfindingService>();
    deps.home = [wayfinding](CachePolicy policy) { return wayfinding->home(policy); };
    auto tests = where.find<qm::api::TestsApi>();
    deps.pendingTests = [tests](CachePolicy policy) { return homecFetchPendingTests(tests, policy); };
    deps.flash = where.findOrNull<FlashSummarySource>();
    deps.attention = where.findOrNull<AttentionCenterService>();
    deps.chat = where.findOrNull<ChatService>();
    // Read where the page's services are, on every ask: the sections that read them follow them.
    ServiceRegistry* at = &where;
    deps.dailyTests = [at] { return dailyTestsEnabled(at); };
    deps.flashQuestions = [at] { return flashQuestionsEnabled(at); };
    deps.dailyFlash = [at] { return dailyFlashEnabled(at); };
    deps.difficultyChecks = [at] { return difficultyChecksEnabled(at); };
    deps.chatSwitch = [at] { return chatEnabled(at); };
    deps.toNamed = [](const QString& route, const QVariant& arguments) {
        NavigationService::instance().toNamed(route, arguments);
    };
    deps.toNamedForResult = [](QString route, QVariant arguments) {
        return NavigationService::instance().toNamedForResult(std::move(route), std::move(arguments));
    };
    return deps;
}

namespace {

HomeController::Deps homecWithDefaults(HomeController::Deps deps)
{
    const auto off = [] { return false; };
    if (!deps.dailyTests) deps.dailyTests = off;
    if (!deps.flashQuestions) deps.flashQuestions = off;
    if (!deps.dailyFlash) deps.dailyFlash = off;
    if (!deps.difficultyChecks) deps.difficultyChecks = off;
    if (!deps.chatSwitch) deps.chatSwitch = off;
    if (!deps.toNamed) deps.toNamed = [](const QString&, const QVariant&) {};
    return deps;
}

SavedFirst<HomeController::HomeData>::Fetch homecFeedFetch(const HomeController::Deps& deps)
{
    HomeController::HomeFetch home = deps.home;
    HomeController::PendingTestsFetch pending = deps.pendingTests;
    return [home, pending](CachePolicy policy) { return homecFetchHome(home, pending, policy); };
}

} // namespace

HomeController::HomeController(Deps deps)
    : _deps(homecWithDefaults(std::move(deps))),
      feed(*this, homecFeedFetch(_deps), _deps.clock),
      flashSummary([this]() -> std::optional<qm::api::FlashSummaryDto> {
          return _deps.flash ? _deps.flash->summary.value() : std::nullopt;
      }),
      flashToday([this]() -> std::optional<qm::api::FlashTodayDto> {
          return _deps.flash ? _deps.flash->today.value() : std::nullopt;
      }),
      items([this] {
          const HomeData* data = feed().get();
          return data ? data->feed.items.value_or(std::vector<qm::api::HomeItem>{})
                      : std::vector<qm::api::HomeItem>{};
      }),
      vettingSummary([this]() -> std::optional<qm::api::VettingSummary> {
          const HomeData* data = feed().get();
          return data ? data->feed.vettingSummary : std::nullopt;
      }),
      pendingTests([this] {
          const HomeData* data = feed().get();
          return data ? data->pending.items : std::vector<qm::api::TestSummary>{};
      }),
      pendingTestCount([this] {
          const HomeData* data = feed().get();
          return data ? data->pending.total : qint64(0);
      }),
      pendingVetting([this] {
          std::vector<qm::api::HomeItem> result;
          for (const auto& item : items()) {
              if (item.kind.value_or(QString()) == kHomeCVetting && item.inVettingCard != true)
                  result.push_back(item);
          }
          return result;
      }),
      pendingVettingQuestions([this] {
          qint64 sum = 0;
          for (const auto& item : pendingVetting())
              sum += item.count.value_or(1);
          return sum;
      }),
      vettingByCourse([this] { return vettingSummary().has_value(); }),
      attentionQueues([this]() -> std::vector<AttentionItem> {
          if (!_deps.attention) return {};
          const auto& snapshot = _deps.attention->snapshot().value();
          if (!snapshot) return {};
          return snapshot->queues();
      }),
      decisions([this] {
          QSet<QString> queued;
          for (const auto& queue : attentionQueues())
              queued.insert(queue.kind());
          std::vector<qm::api::HomeItem> result;
          for (const auto& item : items()) {
              const auto match = homecDecisionQueues().constFind(item.kind.value_or(QString()));
              if (match == homecDecisionQueues().constEnd()) continue;
              if (queued.contains(*match)) continue;
              result.push_back(item);
          }
          return result;
      }),
      flashReadyLine([this]() -> std::optional<QString> {
          const auto& today = flashToday();
          if (!today || !today->items) return std::nullopt;
          qint64 ready = 0;
          for (const auto& subject : *today->items)
              ready += subject.ready.value_or(0);
          if (ready <= 0) return std::nullopt;
          if (ready == 1) return QStringLiteral("1 topic ready for its test");
          return QStringLiteral("%1 topics ready for their tests").arg(ready);
      })
{}

HomeController::~HomeController() = default;

void HomeController::onInit()
{
    feed.watchResumes(_deps.registry, [this] { onShown(); });
    // The first home after a sign-in on a new device is built before the warm-up brought the
    // switches: the chat is read again once its switch comes on, so the unread row and the bars'
    // badges hold every conversation without the Messages list being opened.
    followSwitches(
        lifetime(), [this] { return std::vector<bool>{_deps.chatSwitch()}; },
        [this] {
            if (_deps.chat && _deps.chatSwitch())
                detach(homecRefreshChat(_deps.chat), lcHome(), QStringLiteral("chat refresh"));
        });
    reload();
}

void HomeController::onReady()
{
    detach(checkForUpdateAndPrompt(&lcHome()), lcHome(), QStringLiteral("update check"));
}

void HomeController::reload()
{
    startSideRefreshes();
    feed.start();
}

void HomeController::onShown()
{
    if (feed.isStale() && !feed.running()) reload();
}

void HomeController::startSideRefreshes()
{
    if (_deps.chat) detach(homecRefreshChat(_deps.chat), lcHome(), QStringLiteral("chat refresh"));
    if (_deps.flash && _deps.flashQuestions()) {
        launch(refreshFlash(false), lcHome(), QStringLiteral("flash summary"));
        if (_deps.dailyFlash()) launch(refreshFlash(true), lcHome(), QStringLiteral("flash today"));
    }
    if (_deps.attention) detach(_deps.attention->refresh(), lcHome(), QStringLiteral("attention refresh"));
}

Job<> HomeController::refreshFlash(bool today)
{
    std::shared_ptr<FlashSummarySource> flash = _deps.flash;
    try {
        // The service keeps the answer, and the flash cards follow it.
        if (today) {
            auto refresh = flash->refreshToday();
            co_await std::move(refresh);
        } else {
            auto refresh = flash->refreshSummary();
            co_await std::move(refresh);
        }
    } catch (...) {
        // The service keeps its last state.
    }
}

bool HomeController::showFlash() const { return _deps.flash && _deps.flashQuestions(); }

bool HomeController::showDailyFlash() const { return showFlash() && _deps.dailyFlash(); }

qint64 HomeController::vettingChecks() const
{
    if (!_deps.difficultyChecks()) return 0;
    const auto& summary = vettingSummary.value();
    return summary ? summary->difficultyChecks.value_or(0) : 0;
}

bool HomeController::showVettingCard() const
{
    const auto& summary = vettingSummary.value();
    const qint64 questions = summary ? summary->questions.value_or(0) : 0;
    return questions >= 1 || vettingChecks() >= 1;
}

QString HomeController::vettingSummaryLine() const
{
    const auto& summary = vettingSummary.value();
    const qint64 q = summary ? summary->questions.value_or(0) : 0;
    const qint64 c = summary ? summary->courses.value_or(0) : 0;
    if (q == 0 && vettingChecks() > 0) return QStringLiteral("nothing to vet");
    return QStringLiteral("%1 %2 in %3 %4") .arg(q).arg(
        homecPlural(q, QStringLiteral("question"), QStringLiteral("questions")))
                        .arg(c)
                        .arg(homecPlural(c, QStringLiteral("course"), QStringLiteral("courses")));
}

std::optional<QString> HomeController::vettingChecksLine() const
{
    const qint64 checks = vettingChecks();
    if (checks < 1) return std::nullopt;
    return QStringLiteral("%1 difficulty %2").arg(checks).arg(
        homecPlural(checks, QStringLiteral("check"), QStringLiteral("checks")));
}

std::vector<AttentionItem> HomeController::attentionSectionQueues() const
{
    std::vector<AttentionItem> queues = attentionQueues();
    if (pendingVetting().empty() && !showVettingCard()) return queues;
    std::erase_if(queues,
                  [](const AttentionItem& queue) { return queue.kind() == HomeController::vettingKey; });
    return queues;
}

std::optional<qint64> HomeController::unreadMessages() const
{
    if (!_deps.chatSwitch() || !_deps.chat) return std::nullopt;
    qint64 unread = 0;
    for (const auto& channel : _deps.chat->channels().value())
        unread += channel.unread.value_or(0);
    return unread;
}

bool HomeController::dailyOn() const { return _deps.dailyTests(); }

QDateTime HomeController::now() const { return (_deps.clock ? *_deps.clock : Clock::instance()).now(); }

bool HomeController::isExpanded(const QString& key) const { return expandedSections.value().contains(key); }

void HomeController::toggleSection(const QString& key)
{
    expandedSections.update([&key](QSet<QString>& keys) {
        if (!keys.remove(key)) keys.insert(key);
    });
}

bool HomeController::canOpen(const qm::api::HomeItem& item)
{
    return item.targetKey && homecOpenableTargets().contains(*item.targetKey);
}

void HomeController::open(const qm::api::HomeItem& item)
{
    const QString key = item.targetKey.value_or(QString());
    if (key == QLatin1String("studyPlan")) {
        if (item.targetId) _deps.toNamed(QStringLiteral("/home/study-plan/") + *item.targetId, {});
    } else if (key == QLatin1String("studyTopic")) {
        if (item.targetId && item.targetParentId)
            _deps.toNamed(
                QStringLiteral("/home/study-plan/%1/topic/%2").arg(*item.targetParentId, *item.targetId), {});
    } else if (key == QLatin1String("vetting")) {
        if (!item.spaceId) return;
        QVariantMap arguments;
        arguments.insert(QStringLiteral("spaceId"), *item.spaceId);
        if (item.courseId) arguments.insert(QStringLiteral("courseId"), *item.courseId);
        arguments.insert(QStringLiteral("title"), item.subtitle ? QString(kHomeCVetPrefix + *item.subtitle)
                                                                : kHomeCVettingQueueTitle);
        _deps.toNamed(Routes::adminVettingQueue, arguments);
    } else if (key == QLatin1String("disciplineVetting")) {
        if (!item.targetId) return;
        const QString title = item.title.value_or(QString());
        const qsizetype colon = title.indexOf(QLatin1Char(':'));
        const QString head = colon < 0 ? title : title.left(colon);
        QVariantMap arguments;
        arguments.insert(QStringLiteral("disciplineId"), *item.targetId);
        arguments.insert(QStringLiteral("title"), QString(kHomeCVetPrefix + head));
        _deps.toNamed(Routes::adminVettingQueue, arguments);
    } else if (key == QLatin1String("smeDisputes")) {
        _deps.toNamed(Routes::smeQueue, {});
    } else if (key == QLatin1String("questionFixes")) {
        _deps.toNamed(Routes::questionFixes, {});
    } else if (key == QLatin1String("promotions")) {
        if (item.targetId) _deps.toNamed(Routes::adminPromotionQueuePath(*item.targetId), {});
    }
}

void HomeController::openAttention(const AttentionItem& queue)
{
    const QString& kind = queue.kind();
    if (kind == vettingKey) {
        if (queue.route() == Routes::vettingCourses) {
            openVettingCourses();
        } else if (queue.spaceId()) {
            const QString title =
                queue.spaceName() ? kHomeCVetPrefix + *queue.spaceName() : kHomeCVettingQueueTitle;
            QVariantMap arguments;
            arguments.insert(QStringLiteral("spaceId"), *queue.spaceId());
            arguments.insert(QStringLiteral("title"), title);
            _deps.toNamed(Routes::adminVettingQueue, arguments);
        }
    } else if (kind == QLatin1String("tutorGaps")) {
        _deps.toNamed(Routes::adminTutorGaps, {});
    } else if (kind == QLatin1String("expertInterests")) {
        _deps.toNamed(Routes::adminExpertInterest, {});
    } else if (!queue.route().isEmpty()) {
        _deps.toNamed(queue.route(), {});
    }
}

void HomeController::openVettingCourses()
{
    if (!_deps.toNamedForResult) return;
    launch(reloadAfterVettingCourses(), lcHome(), QStringLiteral("vetting courses"));
}

Job<> HomeController::reloadAfterVettingCourses()
{
    auto shown = _deps.toNamedForResult(Routes::vettingCourses, QVariant());
    co_await std::move(shown);
    reload();
}

void HomeController::openTest(const qm::api::TestSummary& test)
{
    if (homecPresent(test.id)) _deps.toNamed(Routes::testDetailPath(*test.id), {});
}

void HomeController::openAllTests() { _deps.toNamed(Routes::tests, {}); }

void HomeController::openFlash() { _deps.toNamed(Routes::flash, {}); }

void HomeController::openMessages()
{
    detach(homecPassChatPolicyThenOpen(_deps.toNamed), lcHome(), QStringLiteral("open messages"));
}

bool HomeController::openInviteLink(const QString& text)
{
    const std::optional<QString> token = PendingInviteService::parse(text);
    if (!token) {
        inviteLinkError.set(invalidInviteMessage);
        return false;
    }
    inviteLinkError.set(std::nullopt);
    _deps.toNamed(Routes::groupJoinPath(*token), {});
    return true;
}

} // namespace qm

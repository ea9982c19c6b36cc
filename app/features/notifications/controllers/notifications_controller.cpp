#include "app/features/notifications/controllers/notifications_controller.h"

#include "app/core/common/time_labels.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/notifications/notification_center_service.h"
#include "app/core/notifications/notification_service.h"
#include "app/core/organisation/spaces/class_notices_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/seams/score_change_hook.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"

#include <map>

namespace qm {

namespace {

bool routeTableKnows(const QString& path)
{
    Navigator* navigator = Navigator::instance();
    return navigator && navigator->table().match(path).has_value();
}

Job<> followCount(std::shared_ptr<NotificationCenterService> centre) { co_await centre->refresh(); }

} // namespace

NotificationsController::NotificationsController(Options options)
    : list(
          *this, [this](CachePolicy policy) { return fetch(policy); }, options.clock),
      _options(std::move(options)),
      _clock(_options.clock ? _options.clock : &Clock::instance())
{
    if (!_options.messagesSwitch) {
        ServiceRegistry* registry = _options.registry;
        _options.messagesSwitch = [registry] { return adminMessagesEnabled(registry); };
    }
    if (!_options.knownRoute) _options.knownRoute = routeTableKnows;
    if (!_options.openRoute)
        _options.openRoute = [](const QString& path) { NavigationService::instance().toNamed(path); };
}

void NotificationsController::onInit()
{
    list.watchResumes(_options.registry);
    list.start();
    launch(loadQuillmereCard());
}

void NotificationsController::onClose() { ++_cardRun; }

NotificationsController::Items NotificationsController::items() const
{
    const auto& state = list();
    return state.value ? *state.value : Items{};
}

std::optional<QString> NotificationsController::error() const
{
    if (const auto& failed = actionError()) return failed;
    const auto& state = list();
    if (state.error) return state.error->message;
    return std::nullopt;
}

bool NotificationsController::isEmpty() const { return !loading() && items().empty() && !error(); }

bool NotificationsController::canMarkAllRead() const
{
    for (const auto& n : items())
        if (!n.read.value_or(false)) return true;
    return false;
}

bool NotificationsController::showQuillmereCard() const
{
    const auto& card = quillmereCard();
    return card && card->exists.value_or(false);
}

std::shared_ptr<NotificationCenterService> NotificationsController::center() const
{
    ServiceRegistry& registry = _options.registry ? *_options.registry : ServiceRegistry::instance();
    return registry.findOrNull<NotificationCenterService>();
}

bool NotificationsController::hasUnreadScoreChange(const Items& shown) const
{
    for (const auto& n : shown)
        if (!n.read.value_or(false) && NotificationService::isScoreChange(n.type)) return true;
    return false;
}

QCoro::Task<NotificationsController::Items> NotificationsController::fetch(CachePolicy policy)
{
    // The page may close while this waits (a sign-out, another page): nothing of it is touched then.
    const Lifetime::Token alive = token();
    const bool unreadOnly = filter.peek() == unreadFilter;
    DecodedPage<qm::api::Notification> page = co_await _options.notifications->list(unreadOnly, policy);
    ensureAlive(alive);
    if (policy != CachePolicy::savedOnly) {
        actionError.set(std::nullopt);
        if (hasUnreadScoreChange(page.items) && _options.scoreChanges) {
            co_await _options.scoreChanges->forgetRemarkedScores();
            ensureAlive(alive);
        }
        // The app-wide count follows the list; not awaited.
        if (auto centre = center()) launch(followCount(centre));
    }
    co_return std::move(page.items);
}

void NotificationsController::setFilter(const QString& value)
{
    if (value == filter.peek()) return;
    filter.set(value);
    actionError.set(std::nullopt);
    list.startAfresh();
}

void NotificationsController::markLocallyRead(const QString& id)
{
    list.update([&](LoadState<Items>& state) {
        if (!state.value) return;
        for (auto& n : *state.value) {
            if (n.id == id) {
                n.read = true;
                return;
            }
        }
    });
}

bool NotificationsController::linkOpens(const QString& link,
                                        const std::function<bool(const QString&)>& knownRoute)
{
    if (!link.startsWith(QStringLiteral("/home/"))) return false;
    return knownRoute && knownRoute(link);
}

void NotificationsController::openAt(std::size_t index)
{
    const Items shown = items();
    if (index < shown.size()) launch(open(shown[index]));
}

Job<> NotificationsController::open(qm::api::Notification notification)
{
    if (notification.id && !notification.id->isEmpty() && !notification.read.value_or(false)) {
        markLocallyRead(*notification.id);
        if (auto centre = center()) centre->markOneRead();
        try {
            co_await _options.notifications->markRead(*notification.id);
        } catch (...) {
            // Ignored: the item stays read here until the next load.
        }
    }
    if (NotificationService::isScoreChange(notification.type) && _options.scoreChanges)
        co_await _options.scoreChanges->forgetRemarkedScores();
    const QString link = notification.linkRoute.value_or(QString()).trimmed();
    if (!link.isEmpty() && linkOpens(link, _options.knownRoute)) _options.openRoute(link);
}

Job<> NotificationsController::markAllRead()
{
    if (markingAll.peek()) co_return;
    markingAll.set(true);
    try {
        co_await _options.notifications->markAllRead();
        if (auto centre = center()) centre->clear();
    } catch (...) {
        actionError.set(ApiErrorMapper::map(std::current_exception()).message);
        markingAll.set(false);
        co_return;
    }
    auto run = list.load();
    co_await std::move(run);
    markingAll.set(false);
}

Job<> NotificationsController::loadQuillmereCard()
{
    const quint64 run = ++_cardRun;
    if (!_options.notices || !_options.messagesSwitch()) {
        quillmereCard.set(std::nullopt);
        co_return;
    }
    std::optional<qm::api::MyQuillmereConversationDto> answer;
    try {
        answer = co_await _options.notices->myQuillmereSummary();
    } catch (...) {
        answer.reset();
    }
    if (run == _cardRun) quillmereCard.set(std::move(answer));
}

Job<> NotificationsController::openQuillmere()
{
    co_await NavigationService::instance().toNamedForResult(Routes::quillmereMessages);
    auto card = loadQuillmereCard();
    co_await std::move(card);
}

Job<> NotificationsController::refresh()
{
    auto run = list.load();
    co_await std::move(run);
    auto card = loadQuillmereCard();
    co_await std::move(card);
}

QString NotificationsController::relative(const std::optional<QDateTime>& at, const QDateTime& now)
{
    if (!at || !at->isValid()) return QString();
    const QDateTime local = at->toLocalTime();
    const qint64 minutes = local.secsTo(now) / 60; // truncated; the future gives "Just now"
    if (minutes < 1) return QStringLiteral("Just now");
    if (minutes < 60) return QString::number(minutes) + QStringLiteral("m ago");
    const qint64 hours = minutes / 60;
    if (hours < 24) return QString::number(hours) + QStringLiteral("h ago");
    const qint64 days = hours / 24;
    if (days < 7) return QString::number(days) + QStringLiteral("d ago");
    // Past a week, the local day as its plain numbers: 5/3/2025 for the 5th of March 2025.
    return TimeLabels::pattern(local, QStringLiteral("d/M/yyyy"));
}

NotificationLook NotificationsController::lookOf(const std::optional<QString>& type)
{
    using K = QMIconKind;
    using T = NotificationTone;
    static const std::map<QString, NotificationLook> looks{
        {QStringLiteral("GENERATION_READY"), {K::autoAwesome, T::success}},
         {QStringLiteral("GENERATION_FAILED"), {K::errorOutline, T::error}},
          {QStringLiteral("GENERATION_APPROVED"), {K::checkCircle, T::success}},
           {QStringLiteral("GENERATION_DENIED"), {K::crossCircle, T::attention}},
            {QStringLiteral("DISPUTE_ESCALATED"), {K::gavel, T::attention}},
             {QStringLiteral("DISPUTE_RESOLVED"), {K::verified, T::success}},
              {QStringLiteral("GROUP_TEST_PUBLISHED"), {K::quiz, T::information}},
               {QStringLiteral("DISPUTE_ASSIGNED"), {K::gavel, T::attention}},
                {QStringLiteral("DATA_EXPORT_READY"), {K::download, T::success}},
                 {QStringLiteral("DATA_EXPORT_FAILED"), {K::errorOutline, T::error}},
                  {QStringLiteral("STUDY_TEST_READY"), {K::taskDone, T::information}},
                   {QStringLiteral("STUDY_TEST_DUE"), {K::clock, T::attention}},
                    {QStringLiteral("STUDY_OFF_TRACK"), {K::trendingDown, T::attention}},
                     {QStringLiteral("STUDY_PASSED"), {K::checkCircle, T::success}},
                      {QStringLiteral("STUDY_PLAN_COMPLETED"), {K::trophy, T::success}},
                       {QStringLiteral("CHAT_DIRECT"), {K::mail, T::information}},
                        {QStringLiteral("CHAT_TUTOR_TAG"), {K::backHand, T::information}},
                         {QStringLiteral("CHAT_MENTION"), {K::alternateEmail, T::information}},
                          {QStringLiteral("CHAT_REPORTED"), {K::flag, T::attention}},
                           {QStringLiteral("QUESTION_FIX_PROPOSED"), {K::rule, T::attention}},
                            {QStringLiteral("QUESTION_FIX_DECIDED"), {K::factCheck, T::information}},
                             {QStringLiteral("VERIFICATION_PENDING"), {K::verified, T::attention}},
                              {QStringLiteral("PROGRAMME_REQUESTED"), {K::playlistAdd, T::attention}},
                               {QStringLiteral("CLASS_REQUESTED"), {K::playlistAdd, T::attention}},
                                {QStringLiteral("QUESTION_REMOVAL_REQUESTED"),
                                                {K::deleteSweep, T::attention}},
                                 {QStringLiteral("GENERATION_APPROVAL_REQUESTED"),
                                                 {K::autoAwesome, T::attention}},
                                  {QStringLiteral("LIBRARY_OFFER_PENDING"), {K::libraryAdd, T::attention}},
                                   {QStringLiteral("VETTING_PENDING"), {K::factCheck, T::attention}},
                                    {QStringLiteral("SCORE_CHANGED"),
                                                    {K::publishedWithChanges, T::information}},
                                     {QStringLiteral("CLASS_SCORES_CHANGED"),
                                                     {K::publishedWithChanges, T::information}},
                                      {QStringLiteral("CLASS_NOTICE"), {K::campaign, T::information}},
                                       {QStringLiteral("ADMIN_ALERT"), {K::shield, T::attention}},
                                        {QStringLiteral("ADMIN_INBOX_REPLY"), {K::forum, T::information}},
                                         {QStringLiteral("ADMIN_INBOX_ANSWER"), {K::forum, T::information}},
                                          {QStringLiteral("DISPUTE_MESSAGE"), {K::chat, T::information}},
                                           {QStringLiteral("TOPIC_TESTS_TO_CHECK"),
                                                           {K::factCheck, T::attention}},
                                            {QStringLiteral("CLASS_MEMBER_REMOVED"),
                                                            {K::personRemove, T::attention}},
                                             {QStringLiteral("CLASS_MEMBER_REMOVED_STAFF"),
                                                             {K::personRemove, T::attention}},
                                            };
    if (type) {
        auto it = looks.find(*type);
        if (it != looks.end()) return it->second;
    }
    return {K::notifications, T::information};
}

} // namespace qm

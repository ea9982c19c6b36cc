// The moderation queue's rules over a fake server that keeps its own list: paging ("Show more"
// neither skips nor repeats pictures after decisions), stale answers, decisions per picture and
// their failures, the reject reasons, and the ages of uploads.
#include "app/core/shared_ui/avatar_switch.h"
#include "app/features/account/controllers/avatar_picture_queue_controller.h"
#include "avatar_test_support.h"
#include "platform/state/clock.h"
#include "platform/state/registry.h"
#include "qt_printers.h"

#include <QSet>

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace std::chrono_literals;
using qm::AvatarPictureQueueController;
using qm::test::avatars::failingTask;
using qm::test::avatars::readyTask;
using qm::test::avatars::settle;
using Picture = qm::api::AdminAvatarPictureDto;
using Page = qm::api::AdminAvatarPicturePageDto;

Picture pictureNo(int n)
{
    Picture p;
    p.pictureId = QStringLiteral("pic-%1").arg(n, 3, 10, QLatin1Char('0'));
    p.status = AvatarPictureQueueController::waiting;
    return p;
}

// A server with `count` waiting pictures; decided ones leave its list.
struct FakeQueue
{
    std::vector<Picture> waiting;
    bool withTotals = true;
    bool failNextPage = false;
    bool failDecision = false;
    std::vector<std::pair<qint64, QString>> asked;
    std::vector<QString> decided;
    // Answers held back (page requests), to be released by the test.
    bool holdAnswers = false;
    std::vector<std::pair<std::shared_ptr<std::optional<Page>>, Page>> held;

    Page page(qint64 index, const QString& status)
    {
        Page answer;
        std::vector<Picture> items;
        if (status == AvatarPictureQueueController::waiting) {
            for (qint64 i = index * AvatarPictureQueueController::pageSize;
                 i < qint64(waiting.size()) && i < (index + 1) * AvatarPictureQueueController::pageSize; ++i)
                items.push_back(waiting[size_t(i)]);
            if (withTotals) {
                answer.totalElements = qint64(waiting.size());
                answer.totalPages = (qint64(waiting.size()) + AvatarPictureQueueController::pageSize - 1) /
                                    AvatarPictureQueueController::pageSize;
            }
        } else {
            Picture other = pictureNo(900);
            other.status = status;
            items.push_back(other);
            if (withTotals) answer.totalElements = 1, answer.totalPages = 1;
        }
        answer.items = items;
        answer.page = index;
        return answer;
    }
};

QCoro::Task<Page> heldPage(std::shared_ptr<std::optional<Page>> slot, std::shared_ptr<qm::FakeClock> clock)
{
    while (!*slot)
        co_await clock->sleep(10ms);
    co_return **slot;
}

class QueueRig
{
public:
    explicit QueueRig(int count)
    {
        for (int i = 0; i < count; ++i)
            fake->waiting.push_back(pictureNo(i));
        auto f = fake;
        auto c = clock;
        deps.queue = [f, c](qint64 index, QString status) {
            f->asked.push_back({index, status});
            if (f->failNextPage && index > 0) {
                f->failNextPage = false;
                return failingTask<Page>("page down");
            }
            if (f->holdAnswers) {
                auto slot = std::make_shared<std::optional<Page>>();
                f->held.push_back({slot, f->page(index, status)});
                return heldPage(slot, c);
            }
            return readyTask(f->page(index, status));
        };
        const auto decide = [f](const QString& id) {
            if (f->failDecision) return failingTask<Picture>("decision down");
            f->decided.push_back(id);
            std::erase_if(f->waiting, [&id](const Picture& p) { return p.pictureId == id; });
            Picture done;
            done.pictureId = id;
            return readyTask(done);
        };
        deps.approve = [decide](QString id) { return decide(id); };
        deps.reject = [decide](QString id, QString) { return decide(id); };
        deps.clock = clock.get();
    }

    AvatarPictureQueueController& open()
    {
        queue = registry.put(std::make_shared<AvatarPictureQueueController>(deps));
        settle();
        return *queue;
    }
    // Releases a held answer, the oldest first unless told.
    void release(size_t which)
    {
        auto& [slot, page] = fake->held.at(which);
        *slot = page;
        clock->advance(10ms);
        settle();
    }
    QStringList shownIds() const
    {
        QStringList ids;
        for (const auto& item : queue->items())
            ids.append(item.pictureId.value_or(QString()));
        return ids;
    }

    std::shared_ptr<qm::FakeClock> clock = std::make_shared<qm::FakeClock>();
    qm::ServiceRegistry registry;
    std::shared_ptr<FakeQueue> fake = std::make_shared<FakeQueue>();
    AvatarPictureQueueController::Deps deps;
    std::shared_ptr<AvatarPictureQueueController> queue;
};

} // namespace

TEST(PictureQueueAges, WholeUnitsRoundedDown)
{
    const QDateTime now = QDateTime::fromString(QStringLiteral("2026-03-10T12:00:00Z"), Qt::ISODate);
    struct Case
    {
        qint64 secondsAgo;
        const char* text;
    };
    for (const Case& c :
         {Case{-300, "just now"}, Case{0, "just now"}, Case{59, "just now"}, Case{60, "1 min ago"},
          Case{59 * 60 + 59, "59 min ago"}, Case{61 * 60, "1 h ago"}, Case{23 * 3600 + 3599, "23 h ago"},
          Case{24 * 3600, "yesterday"}, Case{47 * 3600, "yesterday"}, Case{48 * 3600, "2 days ago"},
          Case{10 * 86400 + 5, "10 days ago"}})
        EXPECT_EQ(AvatarPictureQueueController::ago(now.addSecs(-c.secondsAgo), now),
                  QString::fromLatin1(c.text))
            << c.secondsAgo;
}

TEST(PictureQueuePaging, ShowMoreReadsEachPageOnceAndThenDisappears)
{
    QueueRig rig(45); // three pages
    auto& queue = rig.open();
    EXPECT_FALSE(queue.loading());
    EXPECT_EQ(queue.total(), 45);
    EXPECT_EQ(queue.items().size(), 20u);
    EXPECT_TRUE(queue.hasMore());
    queue.loadMore();
    settle();
    EXPECT_EQ(queue.pageIndex(), 1);
    EXPECT_TRUE(queue.hasMore());
    queue.loadMore();
    settle();
    EXPECT_EQ(queue.items().size(), 45u);
    EXPECT_FALSE(queue.hasMore());
    EXPECT_EQ(queue.total(), 45); // unchanged by further pages
    EXPECT_EQ(rig.fake->asked.back().first, 2);

    QueueRig single(5);
    single.fake->withTotals = false;
    auto& small = single.open();
    EXPECT_FALSE(small.hasMore()); // no totalPages: one page
    EXPECT_EQ(small.total(), 5);   // no totalElements: the items counted
}

TEST(PictureQueuePaging, ShowMoreAfterDecisionsNeitherSkipsNorRepeats)
{
    QueueRig rig(45);
    auto& queue = rig.open();
    for (int n : {0, 5, 19})
        queue.approve(pictureNo(n));
    settle();
    ASSERT_EQ(queue.items().size(), 17u);
    EXPECT_EQ(queue.total(), 42);

    queue.loadMore();
    settle();
    queue.loadMore();
    settle();
    queue.loadMore();
    settle();
    // Everything still waiting on the server is listed once, in the server's order.
    QStringList expected;
    for (const Picture& p : rig.fake->waiting)
        expected.append(*p.pictureId);
    const QStringList shown = rig.shownIds();
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()).size(), shown.size());
    EXPECT_FALSE(queue.hasMore());
}

TEST(PictureQueuePaging, AFailedFurtherPageKeepsTheListAndOffersShowMoreAgain)
{
    QueueRig rig(30);
    auto& queue = rig.open();
    rig.fake->failNextPage = true;
    queue.loadMore();
    settle();
    EXPECT_TRUE(queue.actionError().has_value());
    EXPECT_EQ(queue.items().size(), 20u);
    EXPECT_TRUE(queue.hasMore());
    EXPECT_FALSE(queue.loadingMore());
    queue.loadMore();
    settle();
    EXPECT_EQ(queue.items().size(), 30u);
}

TEST(PictureQueuePaging, AStaleFilterAnswerNeverReplacesTheNewerOne)
{
    QueueRig rig(3);
    rig.fake->holdAnswers = true;
    auto& queue = rig.open(); // "Waiting" asked, held
    EXPECT_TRUE(queue.loading());
    queue.setStatus(AvatarPictureQueueController::approved);
    settle();
    ASSERT_EQ(rig.fake->held.size(), 2u);
    rig.release(1); // "Approved" answers first
    EXPECT_FALSE(queue.loading());
    EXPECT_EQ(rig.shownIds(), QStringList{QStringLiteral("pic-900")});
    rig.release(0); // the stale "Waiting" answer
    EXPECT_EQ(rig.shownIds(), QStringList{QStringLiteral("pic-900")});
    EXPECT_EQ(queue.status(), AvatarPictureQueueController::approved);
}

TEST(PictureQueueDecisions, ApprovingTheLastPictureEmptiesTheList)
{
    QueueRig rig(1);
    auto& queue = rig.open();
    queue.approve(pictureNo(0));
    settle();
    EXPECT_TRUE(queue.items().empty());
    EXPECT_EQ(queue.total(), 0);
    EXPECT_TRUE(queue.busyIds().isEmpty());
}

TEST(PictureQueueDecisions, RejectReasonsOpenOneAtATimeAndCancelSendsNothing)
{
    QueueRig rig(3);
    auto& queue = rig.open();
    queue.startReject(pictureNo(0));
    queue.startReject(pictureNo(1));
    EXPECT_EQ(queue.rejectingId(), pictureNo(1).pictureId);
    queue.cancelReject();
    EXPECT_FALSE(queue.rejectingId().has_value());
    queue.reject(pictureNo(1), QStringLiteral("NOT_A_REASON"));
    settle();
    EXPECT_TRUE(rig.fake->decided.empty());

    queue.startReject(pictureNo(1));
    queue.reject(pictureNo(1), QStringLiteral("LOGO_OR_BRAND"));
    settle();
    EXPECT_EQ(rig.fake->decided, std::vector<QString>{QStringLiteral("pic-001")});
    EXPECT_FALSE(queue.rejectingId().has_value());
    EXPECT_EQ(queue.items().size(), 2u);
}

TEST(PictureQueueDecisions, AFailedDecisionKeepsTheRowAndItsOpenReasons)
{
    QueueRig rig(2);
    auto& queue = rig.open();
    rig.fake->failDecision = true;
    queue.startReject(pictureNo(0));
    queue.reject(pictureNo(0), QStringLiteral("OTHER"));
    settle();
    EXPECT_TRUE(queue.actionError().has_value());
    EXPECT_EQ(queue.items().size(), 2u);
    EXPECT_EQ(queue.rejectingId(), pictureNo(0).pictureId);
    EXPECT_TRUE(queue.busyIds().isEmpty());
    rig.fake->failDecision = false;
    queue.approve(pictureNo(1)); // every start clears the sentence
    settle();
    EXPECT_FALSE(queue.actionError().has_value());
}

TEST(PictureQueueDecisions, SwitchingTheFilterClosesTheReasonsAndIgnoresUnknownStatuses)
{
    QueueRig rig(2);
    auto& queue = rig.open();
    queue.startReject(pictureNo(0));
    const size_t asked = rig.fake->asked.size();
    queue.setStatus(QStringLiteral("DELETED"));
    queue.setStatus(AvatarPictureQueueController::waiting);
    EXPECT_EQ(rig.fake->asked.size(), asked);
    queue.setStatus(AvatarPictureQueueController::rejected);
    settle();
    EXPECT_FALSE(queue.rejectingId().has_value());
    EXPECT_EQ(rig.fake->asked.back(),
              (std::pair<qint64, QString>{0, AvatarPictureQueueController::rejected}));
}

// ---------------------------------------------------------------------------------------------
// The per-space picture switch.

namespace {

class SwitchOwner : public qm::Controller
{};

struct FakeSettings
{
    std::optional<qm::api::AvatarSettingsDto> answer;
    bool failLoad = false;
    bool failSet = false;
    std::vector<bool> sent;
};

} // namespace

TEST(AvatarSwitchRules, WhatTheSectionShowsAndWhenItSends)
{
    auto fake = std::make_shared<FakeSettings>();
    bool picturesOn = true;
    qm::AvatarSwitch::Deps deps;
    deps.settings = [fake](QString) {
        return fake->failLoad ? failingTask<qm::api::AvatarSettingsDto>("down") : readyTask(*fake->answer);
    };
    deps.setPicturesShown = [fake](QString, bool shown) {
        fake->sent.push_back(shown);
        if (fake->failSet) return failingTask<qm::api::AvatarSettingsDto>("down");
        qm::api::AvatarSettingsDto answer = *fake->answer;
        answer.picturesShown = shown;
        return readyTask(answer);
    };
    deps.picturesEnabled = [&picturesOn] { return picturesOn; };
    SwitchOwner owner;
    qm::AvatarSwitch pictures(owner, deps);

    // Without canManage: hidden. With canManage and no picturesShown: shown as on.
    fake->answer = qm::api::AvatarSettingsDto{};
    pictures.load(QStringLiteral("space-1"));
    settle();
    EXPECT_FALSE(pictures.visible());
    fake->answer->canManage = true;
    pictures.load(QStringLiteral("space-1"));
    settle();
    EXPECT_TRUE(pictures.visible());
    EXPECT_TRUE(pictures.shown());

    // The value it already has sends nothing; another one is sent and taken from the answer.
    pictures.set(QStringLiteral("space-1"), true);
    EXPECT_TRUE(fake->sent.empty());
    pictures.set(QStringLiteral("space-1"), false);
    settle();
    EXPECT_EQ(fake->sent, std::vector<bool>{false});
    EXPECT_FALSE(pictures.shown());

    // A failed change keeps the server's value and says why.
    fake->failSet = true;
    pictures.set(QStringLiteral("space-1"), true);
    settle();
    EXPECT_FALSE(pictures.shown());
    EXPECT_TRUE(pictures.error().has_value());
    EXPECT_FALSE(pictures.saving());

    // A failed load, no space, or pictures switched off: hidden.
    fake->failLoad = true;
    pictures.load(QStringLiteral("space-1"));
    settle();
    EXPECT_FALSE(pictures.visible());
    fake->failLoad = false;
    pictures.load(std::nullopt);
    EXPECT_FALSE(pictures.visible());
    picturesOn = false;
    pictures.load(QStringLiteral("space-1"));
    settle();
    EXPECT_FALSE(pictures.visible());
}

TEST(AvatarSwitchRules, WithoutThePictureServiceNothingIsAskedOrSent)
{
    qm::ServiceRegistry registry;
    SwitchOwner owner;
    qm::AvatarSwitch pictures(owner, qm::AvatarSwitch::Deps::fromRegistry(&registry));
    pictures.load(QStringLiteral("space-1"));
    pictures.set(QStringLiteral("space-1"), false);
    settle();
    EXPECT_FALSE(pictures.settings().has_value());
    EXPECT_FALSE(pictures.saving());
}

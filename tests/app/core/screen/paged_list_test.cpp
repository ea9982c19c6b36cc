#include "app/core/screen/paged_list.h"

#include "platform/state/clock.h"
#include "platform/state/job.h"

#include <QString>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <vector>

using namespace std::chrono_literals;

namespace {

struct PagedTestList
{
    std::vector<QString> items;
    qint64 total = 0;
    qint64 page = 0;
    bool operator==(const PagedTestList&) const = default;
};

// A page as the generated models have it: everything optional.
struct PagedTestPage
{
    std::optional<std::vector<QString>> items;
    std::optional<qint64> totalElements;
};

QCoro::Task<PagedTestList> pagedTestFirst(qm::Clock* clock, PagedTestList list)
{
    co_await clock->sleep(1s);
    co_return list;
}

QCoro::Task<PagedTestPage> pagedTestPage(qm::Clock* clock, PagedTestPage page, bool fails)
{
    co_await clock->sleep(1s);
    if (fails) throw std::runtime_error("the page could not be read");
    co_return page;
}

class PagedListTest : public ::testing::Test
{
protected:
    void show(PagedTestList first)
    {
        jobs.launch(list.run([this, first] { return pagedTestFirst(&clock, first); }));
        clock.advance(1s);
    }
    // Asks for the next page; it answers `page` (or fails) a second later.
    void more(PagedTestPage page, bool fails = false,
              std::function<std::optional<PagedTestList>(PagedTestList, PagedTestPage)> append = {})
    {
        if (!append)
            append = [](PagedTestList shown, PagedTestPage p) -> std::optional<PagedTestList> {
                return qm::appendPage(std::move(shown), p);
            };
        jobs.launch(qm::loadNextPage(
            list, loadingMore,
            [this, page, fails](qint64 number) {
                asked.push_back(number);
                return pagedTestPage(&clock, page, fails);
            },
            std::move(append)));
    }

    qm::FakeClock clock;
    qm::Loadable<PagedTestList> list{clock};
    qm::Rx<bool> loadingMore{false};
    std::vector<qint64> asked;
    qm::JobScope jobs; // last: its runs stop before the list goes
};

TEST_F(PagedListTest, AFurtherPageIsAppendedAndCounted)
{
    show({{QStringLiteral("a"), QStringLiteral("b")}, 4, 0});
    EXPECT_TRUE(qm::hasMorePages(list.peek()));
    more({std::vector<QString>{QStringLiteral("c"), QStringLiteral("d")}, 5});
    EXPECT_TRUE(loadingMore.peek());
    more({std::vector<QString>{QStringLiteral("x")}, 9}); // one page at a time: asks nothing
    clock.advance(1s);
    EXPECT_FALSE(loadingMore.peek());
    EXPECT_EQ(asked, (std::vector<qint64>{1}));
    const PagedTestList expected{
        {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}, 5, 1};
    EXPECT_EQ(*list.peek().get(), expected);
    EXPECT_EQ(qm::shownItems(list.peek()), expected.items);
    EXPECT_TRUE(qm::hasMorePages(list.peek()));
}

TEST_F(PagedListTest, NothingIsAskedWhileNothingIsShownOrTheListLoads)
{
    more({});
    clock.advance(1s);
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(qm::hasMorePages(list.peek()));
    EXPECT_TRUE(qm::shownItems(list.peek()).empty());

    show({{QStringLiteral("a")}, 3, 0});
    jobs.launch(list.run([this] { return pagedTestFirst(&clock, {{QStringLiteral("a")}, 3, 0}); }));
    more({});
    EXPECT_TRUE(asked.empty()) << "the list is reloading";
    clock.advance(1s);
}

TEST_F(PagedListTest, AFailedOrDroppedPageLeavesTheListAsItWas)
{
    const PagedTestList first{{QStringLiteral("a")}, 3, 0};
    show(first);
    more({std::vector<QString>{QStringLiteral("b")}, 3}, true);
    clock.advance(1s);
    EXPECT_FALSE(loadingMore.peek());
    EXPECT_EQ(*list.peek().get(), first);

    more({std::vector<QString>{QStringLiteral("b")}, 3}, false,
          [](PagedTestList, PagedTestPage) -> std::optional<PagedTestList> { return std::nullopt; });
    clock.advance(1s);
    EXPECT_EQ(*list.peek().get(), first);
    EXPECT_EQ(asked, (std::vector<qint64>{1, 1}));
}

TEST_F(PagedListTest, TheFirstPageTakesItsTotalOrItsLength)
{
    const auto counted =
        qm::listFromPage<PagedTestList>(PagedTestPage{std::vector<QString>{QStringLiteral("a")}, 7});
    EXPECT_EQ(counted, (PagedTestList{{QStringLiteral("a")}, 7, 0}));
    const auto bare =
        qm::listFromPage<PagedTestList>(PagedTestPage{std::vector<QString>{QStringLiteral("a")}, {}});
    EXPECT_EQ(bare.total, 1);
    const auto appended = qm::appendPage(counted, PagedTestPage{});
    EXPECT_EQ(appended, (PagedTestList{{QStringLiteral("a")}, 7, 1})) << "a page without a total keeps it";
}

} // namespace

// A page's leave check: every navigation that closes the page, and the window's close, asks it
// once per attempt; "stay" keeps the page as it was (its typed text and its scroll).
#include "platform/state/navigator.h"
#include "task_probe.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace qm {
namespace {

bool leaveWaitFor(const std::function<bool()>& done, int timeoutMs = 3000)
{
    return qm::testing::spinUntil(done, timeoutMs);
}

void leaveSettle() { qm::testing::drainEvents(); }

// The question a page asks, answered by the test.
struct Question
{
    int asks = 0;
    std::optional<detail::OneShot<LeaveAnswer>> open;
    bool fails = false;

    void answer(LeaveAnswer a)
    {
        ASSERT_TRUE(open.has_value());
        open->complete(a);
        open.reset();
    }
};

QCoro::Task<LeaveAnswer> leaveAwaitAnswer(detail::OneShot<LeaveAnswer> shot, bool fails)
{
    const std::optional<LeaveAnswer> answer = co_await shot;
    if (fails) throw std::runtime_error("the question broke");
    co_return answer.value_or(LeaveAnswer::stay);
}

LeaveCheck askThrough(std::shared_ptr<Question> question)
{
    return [question] {
        ++question->asks;
        question->open.emplace();
        return leaveAwaitAnswer(*question->open, question->fails);
    };
}

QWidget* formPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("form"));
    auto* draft = new QLineEdit(page);
    draft->setObjectName(QStringLiteral("draft"));
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("scroll"));
    auto* tall = new QWidget;
    tall->setMinimumSize(100, 2000);
    scroll->setWidget(tall);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(draft);
    layout->addWidget(scroll, 1);
    return page;
}

struct LeavePath
{
    const char* name;
    std::function<void(Navigator&, QWidget& window)> attempt;
    QStringList afterLeave; // the stack once the page agreed to go
    bool closesWindow = false;
};

class LeaveCheckTest : public ::testing::TestWithParam<LeavePath>
{
protected:
    LeaveCheckTest()
    {
        std::vector<RouteEntry> entries;
        auto add = [&](const char* pattern, std::function<QWidget*(const RouteContext&)> view) {
            RouteEntry entry;
            entry.pattern = QString::fromUtf8(pattern);
            entry.view = std::move(view);
            entries.push_back(std::move(entry));
        };
        const auto label = [](const RouteContext& route) -> QWidget* { return new QLabel(route.path); };
        add("/list", label);
        add("/other", label);
        add("/form", [this](const RouteContext& route) -> QWidget* {
            setLeaveCheck(route, askThrough(question));
            return formPage();
        });
        RouteEntry unknown;
        unknown.pattern = QStringLiteral("/unknown-link");
        unknown.view = label;
        window.resize(400, 300);
        auto* layout = new QVBoxLayout(&window);
        nav = new Navigator(std::make_shared<RouteTable>(std::move(entries), unknown), registry, &window);
        layout->addWidget(nav);
        nav->askBeforeClosing(&window);
        window.show();
    }

    QStringList paths() const
    {
        QStringList out;
        for (const auto& page : nav->stack())
            out << page.path;
        return out;
    }

    // The form page on top of the list, with typed text and a scrolled body.
    QWidget* openForm()
    {
        nav->replaceAll(QStringLiteral("/list"));
        nav->push(QStringLiteral("/form"));
        QWidget* page = nav->currentPage();
        page->findChild<QLineEdit*>(QStringLiteral("draft"))->setText(QStringLiteral("half a sentence"));
        leaveSettle();
        page->findChild<QScrollArea*>(QStringLiteral("scroll"))->verticalScrollBar()->setValue(600);
        return page;
    }

    ServiceRegistry registry;
    std::shared_ptr<Question> question = std::make_shared<Question>();
    QWidget window;
    Navigator* nav = nullptr;
};

TEST_P(LeaveCheckTest, AsksOnceAndStayKeepsThePage)
{
    const LeavePath& path = GetParam();
    QWidget* page = openForm();

    path.attempt(*nav, window);
    ASSERT_TRUE(leaveWaitFor([&] { return question->asks == 1; }));
    EXPECT_TRUE(nav->isAskingToLeave());
    path.attempt(*nav, window); // pressed again while the question is open
    nav->back();
    leaveSettle();
    EXPECT_EQ(question->asks, 1);

    question->answer(LeaveAnswer::stay);
    leaveSettle();
    EXPECT_FALSE(nav->isAskingToLeave());
    EXPECT_EQ(paths(), (QStringList{QStringLiteral("/list"), QStringLiteral("/form")}));
    EXPECT_EQ(nav->currentPage(), page);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(page->findChild<QLineEdit*>(QStringLiteral("draft"))->text(),
                                          QStringLiteral("half a sentence"));
    EXPECT_EQ(page->findChild<QScrollArea*>(QStringLiteral("scroll"))->verticalScrollBar()->value(), 600);

    path.attempt(*nav, window);
    ASSERT_TRUE(leaveWaitFor([&] { return question->asks == 2; }));
    question->answer(LeaveAnswer::leave);
    ASSERT_TRUE(leaveWaitFor([&] {
        return paths() == path.afterLeave && window.isVisible() != path.closesWindow;
    })) << paths().join(u' ').toStdString();
    EXPECT_EQ(question->asks, 2);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWayOut, LeaveCheckTest,
    ::testing::Values(LeavePath{
        "back", [](Navigator& n, QWidget&) { n.back(); }, {QStringLiteral("/list")}},
        LeavePath{"backOr",
                  [](Navigator& n, QWidget&) { n.backOr(QStringLiteral("/other")); },
                  {QStringLiteral("/list")}},
                  LeavePath{"replace",
                            [](Navigator& n, QWidget&) { n.replace(QStringLiteral("/other")); },
                            {QStringLiteral("/list"), QStringLiteral("/other")}},
                            LeavePath{"replaceAll",
                                      [](Navigator& n, QWidget&) { n.replaceAll(QStringLiteral("/other")); },
                                      {QStringLiteral("/other")}},
                                      LeavePath{"toRoot",
                                                [](Navigator& n, QWidget&) { n.toRoot(); },
                                                {QStringLiteral("/list")}},
                                                LeavePath{"windowClose",
                                                          [](Navigator&, QWidget& w) { w.close(); },
                                                          {QStringLiteral("/list"), QStringLiteral("/form")},
                                                           true}),
                                                [](const ::testing::TestParamInfo<LeavePath>& info) {
                                                    return std::string(info.param.name);
                                                });

class LeaveCheckRules : public LeaveCheckTest
{};

TEST_F(LeaveCheckRules, PushingDoesNotAskAndAPageBelowAsksOnlyWhenItCloses)
{
    openForm();
    nav->push(QStringLiteral("/other"));
    EXPECT_EQ(question->asks, 0);
    nav->back(); // the page on top has no check
    leaveSettle();
    EXPECT_EQ(question->asks, 0);
    EXPECT_EQ(nav->currentPath(), QStringLiteral("/form"));

    nav->push(QStringLiteral("/other"));
    nav->toRoot(); // closes the form below the top page too
    ASSERT_TRUE(leaveWaitFor([&] { return question->asks == 1; }));
    question->answer(LeaveAnswer::stay);
    leaveSettle();
    EXPECT_EQ(paths(),
              (QStringList{QStringLiteral("/list"), QStringLiteral("/form"), QStringLiteral("/other")}));
}

TEST_F(LeaveCheckRules, PopUntilAsksItsPredicateOncePerPageAndClosesThatMany)
{
    openForm();
    nav->push(QStringLiteral("/other"));
    nav->push(QStringLiteral("/other?two"));
    int toPop = 1; // a predicate that counts, as a caller popping a number of pages writes it
    nav->popUntil([&toPop](const Navigator::PageInfo&) { return toPop-- <= 0; });
    EXPECT_EQ(paths(),
              (QStringList{QStringLiteral("/list"), QStringLiteral("/form"), QStringLiteral("/other")}));

    toPop = 2; // the second page is the form: it asks, then both go
    nav->popUntil([&toPop](const Navigator::PageInfo&) { return toPop-- <= 0; });
    ASSERT_TRUE(leaveWaitFor([&] { return question->asks == 1; }));
    question->answer(LeaveAnswer::leave);
    ASSERT_TRUE(leaveWaitFor([&] { return paths() == QStringList{QStringLiteral("/list")}; }))
        << paths().join(u' ').toStdString();
}

TEST_F(LeaveCheckRules, SkipLeavesWithoutAskingAndAFailedCheckStays)
{
    openForm();
    question->fails = true;
    nav->back();
    ASSERT_TRUE(leaveWaitFor([&] { return question->asks == 1; }));
    question->answer(LeaveAnswer::leave);
    leaveSettle();
    EXPECT_EQ(nav->currentPath(), QStringLiteral("/form")); // a broken question keeps the page
    EXPECT_FALSE(nav->isAskingToLeave());

    nav->replaceAll(QStringLiteral("/other"), QVariant(), LeaveChecks::skip);
    EXPECT_EQ(paths(), QStringList{QStringLiteral("/other")});
    EXPECT_EQ(question->asks, 1);
}

TEST_F(LeaveCheckRules, AnAnswerAfterTheStackMovedOnDoesNothing)
{
    openForm();
    nav->back();
    ASSERT_TRUE(leaveWaitFor([&] { return question->asks == 1; }));
    nav->push(QStringLiteral("/other")); // a link opened a page while the question was open
    question->answer(LeaveAnswer::leave);
    leaveSettle();
    EXPECT_EQ(paths(),
              (QStringList{QStringLiteral("/list"), QStringLiteral("/form"), QStringLiteral("/other")}));
}

TEST_F(LeaveCheckRules, ConfirmLeavingAllAsksTheWholeStackAndAClearedCheckIsGone)
{
    openForm();
    bool answered = false;
    bool mayLeave = false;
    auto run = [](Navigator* n, bool* done, bool* leave) -> QCoro::Task<> {
        *leave = co_await n->confirmLeavingAll();
        *done = true;
    };
    auto task = run(nav, &answered, &mayLeave);
    ASSERT_TRUE(leaveWaitFor([&] { return question->asks == 1; }));
    question->answer(LeaveAnswer::leave);
    ASSERT_TRUE(leaveWaitFor([&] { return answered; }));
    EXPECT_TRUE(mayLeave);
    EXPECT_EQ(paths().size(), 2); // asking moves nothing

    nav->setLeaveCheck(nav->stack().back().scope, {});
    nav->back();
    EXPECT_EQ(nav->currentPath(), QStringLiteral("/list"));
    EXPECT_EQ(question->asks, 1);
}

} // namespace
} // namespace qm

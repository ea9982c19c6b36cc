// The message search: its words and marks, the typing pause on the page's clock, late answers,
// paging back, and opening a hit across all conversations or inside one. Shots under shots/chat/.
#include "app/core/navigation/routes.h"
#include "app/features/chat/controllers/chat_search_controller.h"
#include "app/features/chat/views/chat_search_view.h"
#include "chat_pages_fixture.h"
#include "demo_time.h"

#include <QLineEdit>
#include <QVariantMap>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

std::vector<qm::ExcerptRun> runs(std::initializer_list<std::pair<QString, bool>> parts)
{
    std::vector<qm::ExcerptRun> out;
    for (const auto& [text, marked] : parts)
        out.push_back({text, marked});
    return out;
}

class ChatSearchPage : public qm::test::ChatPages
{
protected:
    qm::ChatSearchController* search()
    {
        auto* v = view<qm::ChatSearchView>();
        return v ? &v->controller() : nullptr;
    }

    bool openSearch(const QVariant& arguments = {})
    {
        if (!screen.open(qm::Routes::chatSearch, arguments)) return false;
        return screen.waitFor(u"chat-search-box"_s) != nullptr;
    }

    std::size_t searches() { return screen.service().requestsTo("GET", "/api/v1/chat/search").size(); }

    void typeAndWait(const QString& text)
    {
        ASSERT_TRUE(screen.type(u"chat-search-box"_s, text));
        screen.fakeClock()->advance(qm::ChatSearchController::typingPause);
    }
};

} // namespace

TEST(ChatSearchWords, TermsAreWordsOfTwoOrMoreOnceEachInLowerCase)
{
    struct Case
    {
        QString query;
        QStringList terms;
    };
    const std::vector<Case> cases{
        {u"a b c"_s, {}},
        {u"Venue VENUE venue"_s, {u"venue"_s}},
        {u"ab,cd!"_s, {u"ab"_s, u"cd"_s}},
        {u"Ölçü 42 x"_s, {u"ölçü"_s, u"42"_s}},
        {u"  "_s, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qm::ChatSearchController::termsOf(c.query), c.terms) << c.query.toStdString();
}

TEST(ChatSearchWords, OnlyTheStartOfAWordIsMarkedAsFarAsTheLongestTerm)
{
    EXPECT_EQ(qm::highlighted(u"Venue and venue"_s, {u"ven"_s}),
              runs({{u"Ven"_s, true}, {u"ue and "_s, false}, {u"ven"_s, true}, {u"ue"_s, false}}));
    EXPECT_EQ(qm::highlighted(u"Venue"_s, {u"ve"_s, u"ven"_s}), runs({{u"Ven"_s, true}, {u"ue"_s, false}}));
    EXPECT_EQ(qm::highlighted(u"prevent"_s, {u"ven"_s}), runs({{u"prevent"_s, false}})) << "not mid-word";
    // Lower-casing İ gives two characters: nothing is marked.
    EXPECT_EQ(qm::highlighted(u"İven venue"_s, {u"ven"_s}), runs({{u"İven venue"_s, false}}));
    EXPECT_EQ(qm::highlighted(u"venue"_s, {}), runs({{u"venue"_s, false}}));
}

TEST_F(ChatSearchPage, TypingSearchesOncePerPauseAndPagesBack)
{
    // The page's clock in the hits' own year: their dates still name it.
    screen.fakeClock()->setNow(qm::test::demo::demoStart());
    ASSERT_TRUE(openSearch());
    ASSERT_TRUE(screen.waitFor(u"chat-search-hint"_s));
    EXPECT_TRUE(screen.find<QLineEdit>(u"chat-search-box"_s)->hasFocus());
    screen.shotSet(u"chat/search-hint"_s);

    ASSERT_TRUE(screen.type(u"chat-search-box"_s, u"ven"_s));
    screen.fakeClock()->advance(349ms);
    screen.settle();
    EXPECT_EQ(searches(), 0u) << "nothing before the pause ends";
    screen.fakeClock()->advance(1ms);
    auto* c = search();
    ASSERT_TRUE(screen.waitUntil([&] { return c->searched.peek() && !c->loading.peek(); }));
    EXPECT_EQ(searches(), 1u) << "one request for three keys";
    EXPECT_EQ(screen.service().requestsTo("GET", "/api/v1/chat/search")[0].queryValue("q"), "ven");
    ASSERT_EQ(c->hits.peek().size(), 5u);
    EXPECT_EQ(c->terms.peek(), QStringList{u"ven"_s});
    ASSERT_TRUE(screen.waitFor(u"chat-search-older"_s));
    ASSERT_TRUE(screen.waitFor(u"chat-search-hit-line"_s));
    EXPECT_EQ(screen.text(u"chat-search-hit-line"_s), u"Biology 101 · Bola Ade"_s);
    EXPECT_EQ(screen.text(u"chat-search-hit-date"_s),
              qm::test::demo::demoStart().addSecs(-30 * 60).toLocalTime().toString(u"d MMM yyyy"_s));
    screen.shotSet(u"chat/search-hits"_s);

    ASSERT_TRUE(screen.click(u"chat-search-older"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return c->hits.peek().size() == 7u && !c->loadingMore.peek(); }));
    EXPECT_EQ(screen.service().requestsTo("GET", "/api/v1/chat/search").back().queryValue("before"), "5");
    EXPECT_FALSE(screen.find(u"chat-search-older"_s)) << "the last page named no further one";

    // One-letter words only: back to the hint, nothing sent.
    screen.find<QLineEdit>(u"chat-search-box"_s)->clear();
    typeAndWait(u"a b c"_s);
    ASSERT_TRUE(screen.waitFor(u"chat-search-hint"_s));
    EXPECT_TRUE(c->hits.peek().empty());
    EXPECT_EQ(searches(), 2u);
}

TEST_F(ChatSearchPage, SubmittingSearchesAtOnceAndNoMatchSaysSo)
{
    ASSERT_TRUE(openSearch());
    ASSERT_TRUE(screen.type(u"chat-search-box"_s, u" zebra "_s));
    ASSERT_TRUE(screen.press(u"chat-search-box"_s, Qt::Key_Return));
    ASSERT_TRUE(screen.waitFor(u"chat-search-empty"_s));
    ASSERT_EQ(searches(), 1u);
    EXPECT_EQ(screen.service().requestsTo("GET", "/api/v1/chat/search")[0].queryValue("q"), " zebra ")
        << "the field's text as typed";
    screen.fakeClock()->advance(1s);
    screen.settle();
    EXPECT_EQ(searches(), 1u) << "the pending pause was cancelled";
    screen.shotSet(u"chat/search-no-match"_s);
}

TEST_F(ChatSearchPage, AFailureShowsWhenNothingIsListedAndLateAnswersAreDropped)
{
    ASSERT_TRUE(openSearch());
    screen.service().failNext("GET", "/api/v1/chat/search",
                              qm::test::Failure::status(500, "BOOM", "Search is resting."));
    typeAndWait(u"venue"_s);
    ASSERT_TRUE(screen.waitFor(u"chat-search-error"_s));
    EXPECT_EQ(search()->error.peek(), u"Search is resting."_s);
    screen.shotSet(u"chat/search-error"_s);

    // The answer for "revision" arrives after the answer for "osmosis": it changes nothing.
    auto* c = search();
    qm::test::FakeGate revision;
    screen.service().failNext("GET", "/api/v1/chat/search", qm::test::Failure::held(revision));
    ASSERT_TRUE(screen.press(u"chat-search-box"_s, Qt::Key_A, Qt::ControlModifier));
    typeAndWait(u"revision"_s);
    ASSERT_TRUE(revision.waitForHeld());
    screen.find<QLineEdit>(u"chat-search-box"_s)->clear();
    typeAndWait(u"osmosis"_s);
    ASSERT_TRUE(screen.waitUntil([&] { return c->hits.peek().size() == 1u && !c->loading.peek(); }));
    revision.open();
    ASSERT_TRUE(screen.waitUntil([&] { return c->jobs().active() == 0; })); // it came and went
    ASSERT_EQ(c->hits.peek().size(), 1u);
    EXPECT_EQ(c->terms.peek(), QStringList{u"osmosis"_s});
}

TEST_F(ChatSearchPage, AcrossAllConversationsAHitOpensItsConversationAtTheMessage)
{
    ASSERT_TRUE(openSearch());
    typeAndWait(u"exam"_s);
    auto* c = search();
    ASSERT_TRUE(screen.waitUntil([&] { return c->hits.peek().size() == 1u; }));
    ASSERT_TRUE(screen.waitFor(u"chat-search-hit"_s));
    // Keyboard: Down reaches the hit, Enter opens it.
    ASSERT_TRUE(screen.press(u"chat-search-box"_s, Qt::Key_Down));
    ASSERT_TRUE(screen.press(QString(), Qt::Key_Return));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.navigator().currentPath() == qm::Routes::chatConversationPath(u"demo-chat-maths"_s);
    }));
    const QVariantMap arguments = screen.navigator().currentRoute()->arguments.toMap();
    EXPECT_EQ(arguments.value(u"jumpTo"_s).toString(), u"demo-hit-1"_s);
    EXPECT_EQ(arguments.value(u"title"_s).toString(), u"Mathematics"_s);
    // Back: the search as it was.
    ASSERT_TRUE(screen.navigator().back());
    ASSERT_TRUE(screen.waitUntil([&] { return search() && screen.find(u"chat-search-hit"_s); }));
    EXPECT_EQ(search()->hits.peek().size(), 1u);
}

TEST_F(ChatSearchPage, InsideOneConversationAHitClosesWithItsId)
{
    ASSERT_TRUE(screen.open(qm::Routes::chat));
    auto result = qm::testing::watch(screen.navigator().pushForResult(
        qm::Routes::chatSearch,
        QVariantMap{{u"channelId"_s, u"demo-chat-bio"_s}, {u"title"_s, u"Biology 101"_s}}));
    ASSERT_TRUE(screen.waitFor(u"chat-search-box"_s));
    EXPECT_EQ(screen.find<QLineEdit>(u"chat-search-box"_s)->accessibleName(), u"Search this conversation"_s);
    typeAndWait(u"venue"_s);
    auto* c = search();
    ASSERT_TRUE(screen.waitUntil([&] { return !c->hits.peek().empty() && !c->loading.peek(); }));
    ASSERT_TRUE(screen.waitFor(u"chat-search-hit"_s));
    EXPECT_EQ(screen.service().requestsTo("GET", "/api/v1/chat/search")[0].queryValue("channelId"),
              "demo-chat-bio");
    EXPECT_EQ(screen.text(u"chat-search-hit-line"_s), u"Bola Ade"_s) << "no conversation title inside one";
    screen.shotSet(u"chat/search-inside"_s);
    c->open(c->hits.peek().front());
    ASSERT_TRUE(screen.waitUntil([&] { return result->done; }));
    ASSERT_TRUE(result->value && result->value->has_value());
    EXPECT_EQ((*result->value)->toString(), u"demo-hit-10"_s);
    // A hit without a channel does nothing.
}

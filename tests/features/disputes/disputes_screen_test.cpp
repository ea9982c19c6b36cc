// The dispute wordings as tables, the student's disputes screen (cards, votes, one request per
// click, accepting and asking an expert, the thread) and the thread screen (the newest page
// first, earlier pages, sending, a failed send keeping its text, a closed thread) over the demo.
#include "app/core/attempts/dispute_words.h"
#include "app/core/markdown/markdown_v1_view.h"
#include "app/core/shared_ui/tutor_ruling_banner.h"
#include "app/features/disputes/controllers/dispute_thread_controller.h"
#include "quality_rig.h"
#include "widgets/qm_button.h"

#include <QLabel>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

using qm::test::Failure;

TEST(DisputeNames, ShortNamesKeepATitleWithTheNextWord)
{
    const std::vector<std::pair<std::optional<QString>, std::optional<QString>>> cases{
        {u"Dr. Kemi Ade Lawal"_s, u"Dr. Kemi"_s},
        {u"  Ada   Obi "_s, u"Ada"_s},
        {u"Mrs"_s, u"Mrs"_s},
        {u"Mrs Ada Obi"_s, u"Mrs Ada"_s},
        {u"Prof. Ben"_s, u"Prof. Ben"_s},
        {u"Doctor Who"_s, u"Doctor"_s},
        {u"   "_s, std::nullopt},
        {QString(), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(qm::shortPersonName(name), expected) << name.value_or(u"<none>"_s).toStdString();
}

TEST(DisputeNames, JoinWithCommasAndAnd)
{
    EXPECT_EQ(qm::joinNames({}), QString());
    EXPECT_EQ(qm::joinNames({u"Ada"_s}), u"Ada"_s);
    EXPECT_EQ(qm::joinNames({u"Ada"_s, u"Ben"_s}), u"Ada and Ben"_s);
    EXPECT_EQ(qm::joinNames({u"Ada"_s, u"Ben"_s, u"Chi"_s}), u"Ada, Ben and Chi"_s);
}

TEST(DisputeWordings, ReasonsRulingsAndResults)
{
    EXPECT_EQ(qm::DisputeWords::reasonLabel(std::optional<QString>(u"OFF_TOPIC"_s)), u"Off topic"_s);
    EXPECT_EQ(qm::DisputeWords::reasonLabel(std::optional<QString>(u"BAD_FIGURE"_s)), u"bad figure"_s);
    EXPECT_EQ(qm::DisputeWords::reasonLabel(std::optional<QString>()), u"Disputed"_s);

    qm::api::TutorRulingDto ruling;
    ruling.ruledBy = qm::api::PersonRef{};
    ruling.ruledBy->displayName = u"Mr Tunde Bello"_s;
    struct Case
    {
        QString outcome;
        std::optional<QString> rulingKey, disputeKey;
        QString title;
    };
    for (const Case& c : {Case{u"KEY_CHANGED"_s, u"B"_s, {}, u"Mr Tunde agrees: the key should be B."_s},
                          Case{u"KEY_CHANGED"_s, {}, {}, u"Mr Tunde agrees: the key should change."_s},
                          Case{u"KEY_STANDS"_s, {}, u"C"_s, u"Mr Tunde: the key C stands."_s},
                          Case{u"KEY_STANDS"_s, {}, {}, u"Mr Tunde: the question stands."_s},
                          Case{u"WITHDRAWN"_s, {}, {}, u"Mr Tunde: the question itself is faulty."_s},
                          Case{u"EDITED"_s, {}, {}, u"Mr Tunde edited the question."_s},
                          Case{u"LATER"_s, {}, {}, u"Mr Tunde has ruled."_s}}) {
        ruling.outcome = c.outcome;
        ruling.keyLabel = c.rulingKey;
        EXPECT_EQ(qm::DisputeWords::studentRulingTitle(ruling, c.disputeKey), c.title)
            << c.outcome.toStdString();
    }
    ruling.ruledBy.reset();
    ruling.outcome = u"EDITED"_s;
    EXPECT_EQ(qm::DisputeWords::studentRulingTitle(ruling, {}), u"Your tutor edited the question."_s);

    EXPECT_EQ(qm::DisputeWords::rulingResultNotice(u"SETTLED"_s), u"Done. The change applies now."_s);
    EXPECT_EQ(qm::DisputeWords::rulingResultNotice(u"SENT_TO_EXPERT"_s),
              u"Sent to an expert, with your recommendation."_s);
    EXPECT_EQ(qm::DisputeWords::rulingResultNotice(u"ELSE"_s), u"Ruling sent."_s);
    EXPECT_EQ(qm::TutorRulingBanner::quoted(u"  fine  "_s), u"\u201Cfine\u201D"_s);
    EXPECT_EQ(qm::TutorRulingBanner::quoted(u"   "_s), QString());
}

TEST(DisputeThreadMerge, AddsOnlyNewMessagesInTimeOrder)
{
    auto message = [](const char* id, int minute) {
        qm::api::DisputeMessageDto m;
        m.id = QString::fromLatin1(id);
        m.createdAt =
            qm::api::Instant::fromQDateTime(QDateTime(QDate(2026, 3, 1), QTime(10, minute), Qt::UTC));
        return m;
    };
    qm::api::DisputeMessageDto noTime;
    noTime.id = u"z"_s;
    const auto merged = qm::DisputeThreadController::merged({message("b", 5), message("a", 1)},
                                                            {message("b", 5), message("c", 9), noTime});
    ASSERT_EQ(merged.size(), 4u);
    EXPECT_EQ(merged[0].id, u"z"_s); // no time sorts as the start of 1970
    EXPECT_EQ(merged[1].id, u"a"_s);
    EXPECT_EQ(merged[3].id, u"c"_s);
}

// The student's disputes page, as the student who raised them.
class DisputesScreen : public qm::test::QualityScreens
{
protected:
    std::string account() const override { return qm::test::demoStudentEmail; }
};

TEST_F(DisputesScreen, ShowsTheCardsWithTheirRulingsAndDeadlines)
{
    ASSERT_TRUE(screen.open(u"/home/disputes"_s));
    ASSERT_TRUE(screen.waitFor("dispute-demo-dispute-3"));
    EXPECT_FALSE(onUnknownLink());
    EXPECT_TRUE(screen.find("dispute-demo-dispute-1"));
    EXPECT_TRUE(screen.find("dispute-demo-dispute-2"));
    EXPECT_TRUE(screen.find("dispute-demo-classmate-dispute-1"));
    EXPECT_TRUE(screen.find("dispute-accept"));
    EXPECT_TRUE(screen.find("dispute-escalate"));
    EXPECT_TRUE(screen.find("dispute-agree"));
    EXPECT_TRUE(screen.find("dispute-outcome"));
    // Each dispute has its classmates' own votes.
    struct Votes
    {
        const char* card;
        const char16_t* shown;
    };
    for (const Votes& v : {Votes{"dispute-demo-dispute-1", u"4 agree · 1 disagree"},
                           Votes{"dispute-demo-dispute-3", u"1 agree · 3 disagree"},
                           Votes{"dispute-demo-dispute-2", u"7 agree · 1 disagree"},
                           Votes{"dispute-demo-classmate-dispute-1", u"4 agree · 1 disagree"}}) {
        SCOPED_TRACE(v.card);
        auto* card = screen.find(v.card);
        auto* label = card ? card->findChild<QLabel*>(u"dispute-votes"_s) : nullptr;
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), QString::fromUtf16(v.shown));
    }
    shots(u"disputes"_s);
}

TEST_F(DisputesScreen, AVoteUpdatesTheCardAndADoubleClickSendsOne)
{
    ASSERT_TRUE(screen.open(u"/home/disputes"_s));
    ASSERT_TRUE(screen.waitFor("dispute-agree"));
    auto* agree = screen.find("dispute-agree");
    QTest::mouseClick(agree, Qt::LeftButton);
    QTest::mouseClick(agree, Qt::LeftButton);
    // The card takes the counts the vote's answer gives, and, one vote a student, no more buttons.
    const auto votes = [&]() -> QString {
        auto* card = screen.find("dispute-demo-classmate-dispute-1");
        auto* label = card ? card->findChild<QLabel*>(u"dispute-votes"_s) : nullptr;
        return label ? label->text() : QString();
    };
    ASSERT_TRUE(screen.waitUntil([&] { return votes().startsWith(u"5 agree"_s); })) << votes().toStdString();
    EXPECT_FALSE(screen.find("dispute-agree"));
    EXPECT_EQ(screen.service()
                  .requestsTo("POST", "/api/v1/questions/demo-test-2-q1/flags/demo-classmate-dispute-1/votes")
                  .size(),
              1u);
}

TEST_F(DisputesScreen, AcceptingTheTutorsRulingSettlesTheCard)
{
    ASSERT_TRUE(screen.open(u"/home/disputes"_s));
    ASSERT_TRUE(screen.waitFor("dispute-accept"));
    ASSERT_TRUE(screen.click("dispute-accept"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("dispute-accept"); }));
    EXPECT_EQ(screen.service().requestsTo("POST", "/api/v1/disputes/demo-dispute-3/accept").size(), 1u);
    EXPECT_FALSE(screen.find("dispute-escalate"));
}

TEST_F(DisputesScreen, AFailedEscalationIsToldAndTheCardStays)
{
    screen.service().failNext("POST", "/api/v1/disputes/demo-dispute-3/escalate",
                              Failure::status(500, "BOOM", "The experts are away."));
    ASSERT_TRUE(screen.open(u"/home/disputes"_s));
    ASSERT_TRUE(screen.waitFor("dispute-escalate"));
    ASSERT_TRUE(screen.click("dispute-escalate"));
    ASSERT_TRUE(screen.waitUntil([&] { return !noticeText().isEmpty(); }));
    EXPECT_TRUE(screen.find("dispute-escalate"));
    EXPECT_TRUE(screen.find("dispute-accept"));
}

TEST_F(DisputesScreen, MessagesOpenTheThreadAndWithoutTheSwitchTheyHide)
{
    ASSERT_TRUE(screen.open(u"/home/disputes"_s));
    ASSERT_TRUE(screen.waitFor("dispute-messages"));
    ASSERT_TRUE(screen.click("dispute-messages"));
    ASSERT_TRUE(screen.waitFor("dispute-thread-screen"));
    setSwitches(QJsonObject{{"tutor_first_disputes", false}});
    ASSERT_TRUE(screen.open(u"/home/disputes"_s));
    ASSERT_TRUE(screen.waitFor("dispute-demo-dispute-1"));
    EXPECT_FALSE(screen.find("dispute-messages"));
    EXPECT_FALSE(screen.find("dispute-accept"));
    EXPECT_FALSE(screen.find("tutor-ruling-banner") && screen.find("dispute-deadline"));
}

TEST_F(DisputesScreen, EmptyAndRefused)
{
    screen.service().json("GET", "/api/v1/disputes", 200, R"({"items":[],"totalElements":0})");
    ASSERT_TRUE(screen.open(u"/home/disputes"_s));
    ASSERT_TRUE(screen.waitFor("disputes-empty"));
    shots(u"disputes-empty"_s);
    screen.service().json("GET", "/api/v1/disputes", 403,
                          R"({"code":"FORBIDDEN","message":"You cannot see these disputes."})");
    ASSERT_TRUE(screen.open(u"/home/disputes"_s));
    ASSERT_TRUE(screen.waitFor("disputes-error"));
    ASSERT_TRUE(screen.waitFor("disputes-retry"));
    shots(u"disputes-refused"_s);
}

TEST_F(DisputesScreen, AClosedThreadShowsItsNewestPageAndEarlierOnes)
{
    ASSERT_TRUE(screen.open(u"/home/disputes/demo-dispute-2/messages"_s));
    ASSERT_TRUE(screen.waitFor("message-c23"));
    EXPECT_FALSE(screen.find("message-c1"));
    EXPECT_TRUE(screen.find("thread-closed"));
    EXPECT_FALSE(screen.find("thread-composer"));
    shots(u"thread-closed"_s);
    ASSERT_TRUE(screen.click("thread-earlier"));
    ASSERT_TRUE(screen.waitFor("message-c1"));
    EXPECT_FALSE(screen.find("thread-earlier"));
}

TEST_F(DisputesScreen, AThreadNamesTheQuestionItsDisputeIsAbout)
{
    ASSERT_TRUE(screen.open(u"/home/disputes/demo-dispute-1/messages"_s));
    ASSERT_TRUE(screen.waitFor("thread-about"));
    EXPECT_EQ(screen.find<qm::MarkdownV1View>("thread-about-stem")->source(),
              u"Choose the word for the gap: the plant gives off ___ as a by-product."_s);
    EXPECT_EQ(screen.text("thread-about-line"), u"Ref BIO-Q4 · Cell biology"_s);
    // A dispute the user's list does not hold, or a list that fails, leaves the thread as it is.
    screen.service().failNext("GET", "/api/v1/disputes", Failure::status(500, "BOOM", "No list."));
    ASSERT_TRUE(screen.open(u"/home/disputes/demo-dispute-2/messages"_s));
    ASSERT_TRUE(screen.waitFor("message-c23"));
    screen.settle();
    EXPECT_FALSE(screen.find("thread-about"));
    ASSERT_TRUE(screen.open(u"/home/disputes/tut-1/messages"_s));
    ASSERT_TRUE(
        screen.waitUntil([&] { return !screen.service().requestsTo("GET", "/api/v1/disputes").empty(); }));
    screen.settle();
    EXPECT_FALSE(screen.find("thread-about"));
}

TEST_F(DisputesScreen, SendingAddsTheMessageAndAFailureKeepsTheText)
{
    ASSERT_TRUE(screen.open(u"/home/disputes/demo-dispute-1/messages"_s));
    ASSERT_TRUE(screen.waitFor("message-m2"));
    EXPECT_FALSE(screen.find<qm::QMButton>("thread-send")->isEnabled()); // blank is never sent
    screen.type("thread-composer-input", u"   "_s);
    EXPECT_FALSE(screen.find<qm::QMButton>("thread-send")->isEnabled());
    screen.service().failNext("POST", "/api/v1/disputes/demo-dispute-1/messages",
                              Failure::status(500, "BOOM", "Try again later."));
    screen.type("thread-composer-input", u"Page 41, second paragraph."_s);
    ASSERT_TRUE(screen.click("thread-send"));
    ASSERT_TRUE(screen.waitUntil([&] { return !noticeText().isEmpty(); }));
    // The notice says what failed, with the server's reason, and keeps clear of the composer.
    auto* overlays = screen.navigator().overlays();
    EXPECT_EQ(overlays->currentNotice()->title, u"Your message wasn't sent"_s);
    EXPECT_EQ(noticeText(), u"Try again later."_s);
    auto* composer = screen.find("thread-composer");
    EXPECT_LT(overlays->noticeWidget()->mapToGlobal(QPoint(0, overlays->noticeWidget()->height())).y(),
              composer->mapToGlobal(QPoint(0, 0)).y());
    ASSERT_TRUE(screen.waitForEnabled("thread-send"));
    EXPECT_EQ(screen.text("thread-composer-input").trimmed(), u"Page 41, second paragraph."_s);
    ASSERT_TRUE(screen.click("thread-send"));
    ASSERT_TRUE(screen.waitFor("message-new-4"));
    EXPECT_TRUE(screen.text("thread-composer-input").isEmpty());
    shots(u"thread"_s);
}

} // namespace

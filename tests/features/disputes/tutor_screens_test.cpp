// A class's disputes (two pages, the chip words), the tutor's queue (filters, the ruling rules:
// an explanation for a key change, one request per click, "ALREADY_RULED" forgetting and
// reloading) and the tutor's edit page (with its item, without it, with another dispute's).
#include "app/features/disputes/controllers/class_disputes_controller.h"
#include "app/features/disputes/controllers/tutor_disputes_controller.h"
#include "quality_rig.h"
#include "widgets/qm_button.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_chip_set.h"
#include "widgets/qm_radio_group.h"
#include "widgets/qm_status_chip.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

using qm::test::Failure;

TEST(ClassDisputeWords, ChipAndLine)
{
    qm::api::ClassDisputeDto d;
    EXPECT_EQ(qm::ClassDisputesController::chipOf(d), u"Waiting"_s);
    EXPECT_TRUE(qm::ClassDisputesController::waiting(d));
    // Open: waiting for classmates' votes, or, where the tutor rules first, open.
    d.status = u"OPEN"_s;
    EXPECT_EQ(qm::ClassDisputesController::chipOf(d), u"Waiting for other students"_s);
    EXPECT_EQ(qm::ClassDisputesController::chipOf(d, true), u"Open"_s);
    EXPECT_TRUE(qm::ClassDisputesController::waiting(d));
    d.status = u"ACKNOWLEDGED"_s;
    EXPECT_EQ(qm::ClassDisputesController::chipOf(d), u"ACKNOWLEDGED"_s);
    d.rulingOutcome = u"KEY_STANDS"_s;
    EXPECT_EQ(qm::ClassDisputesController::chipOf(d), u"Dismissed"_s);
    EXPECT_FALSE(qm::ClassDisputesController::waiting(d));
    // The day and month of the ruling, whatever its year.
    d.ruledAt = qm::api::Instant::fromCivil(2024, 3, 5, 12);
    EXPECT_EQ(qm::ClassDisputesController::chipOf(d), u"Dismissed · 5 Mar"_s);
    d.ruledAt.reset();
    d.courseLabel = u"Biology"_s;
    d.keyOptionLabel = u"B"_s;
    EXPECT_EQ(qm::ClassDisputesController::lineOf(d), u"Biology · key B"_s);
    d.referenceCode = u"BIO-1"_s;
    d.chosenOptionLabel = u"A"_s;
    EXPECT_EQ(qm::ClassDisputesController::lineOf(d), u"Biology · BIO-1 · chose A, key B"_s);
}

TEST(ClassDisputeWords, TheNextMoveIsSaidWhileADisputeIsOpenWithTheTutorFirst)
{
    auto withStatus = [](const char16_t* status, const char16_t* outcome = nullptr) {
        qm::api::ClassDisputeDto d;
        d.status = QString::fromUtf16(status);
        if (outcome) d.rulingOutcome = QString::fromUtf16(outcome);
        return d;
    };
    using Items = qm::ClassDisputesController::Items;
    const Items open{withStatus(u"ESCALATED"), withStatus(u"OPEN")};
    const Items settled{withStatus(u"ESCALATED"), withStatus(u"RESOLVED"),
                        withStatus(u"OPEN", u"KEY_STANDS")};
    const QString note = qm::ClassDisputesController::nextMoveNote(open, true);
    EXPECT_TRUE(note.contains(u"tutor first"_s)) << note.toStdString();
    // Without the tutor ruling first the chip already says who acts ("Waiting for other students").
    EXPECT_TRUE(qm::ClassDisputesController::nextMoveNote(open, false).isEmpty());
    // No open dispute (escalated ones name the expert, ruled ones are done): nothing to explain.
    EXPECT_TRUE(qm::ClassDisputesController::nextMoveNote(settled, true).isEmpty());
    EXPECT_TRUE(qm::ClassDisputesController::nextMoveNote(Items{}, true).isEmpty());
}

TEST(TutorRulingDrafts, AKeyChangeNeedsAnOptionAndAnExplanation)
{
    qm::RulingDraft draft;
    EXPECT_TRUE(qm::TutorDisputesController::draftProblem(draft));
    draft.outcome = u"KEY_CHANGED"_s;
    EXPECT_TRUE(qm::TutorDisputesController::draftProblem(draft));
    draft.keyOptionId = u"opt-a"_s;
    draft.explanation = u"   "_s;
    EXPECT_EQ(qm::TutorDisputesController::draftProblem(draft), u"Explain why this option is right."_s);
    draft.explanation = u"Mitochondria."_s;
    EXPECT_FALSE(qm::TutorDisputesController::draftProblem(draft));
    EXPECT_FALSE(qm::TutorDisputesController::draftProblem(qm::RulingDraft{u"KEY_STANDS"_s, {}, {}, {}}));
}

class TutorScreens : public qm::test::QualityScreens
{
protected:
    QJsonObject lastRuling()
    {
        const auto sent = screen.service().requestsTo("POST", "/api/v1/disputes/:disputeId/tutor-ruling");
        return sent.empty() ? QJsonObject() : sent.back().json.object();
    }
    std::size_t rulings()
    {
        return screen.service().requestsTo("POST", "/api/v1/disputes/:disputeId/tutor-ruling").size();
    }
};

TEST_F(TutorScreens, AClassListsTwentyThenTheRest)
{
    ASSERT_TRUE(screen.open(u"/home/space/demo-class/disputes"_s));
    // The student's own three first, then her classmates': the one she may vote on, then the rest.
    ASSERT_TRUE(screen.waitFor("class-dispute-demo-dispute-1"));
    EXPECT_FALSE(onUnknownLink());
    EXPECT_TRUE(screen.find("class-dispute-demo-classmate-dispute-1"));
    EXPECT_TRUE(screen.find("class-dispute-cls-16"));
    EXPECT_FALSE(screen.find("class-dispute-cls-17"));
    EXPECT_EQ(
        screen.service().requestsTo("GET", "/api/v1/spaces/demo-class/disputes").back().queryValue("status"),
        "ALL");
    // With the tutor ruling first an open dispute reads as open, not as waiting for votes.
    auto* chip = screen.find("class-dispute-cls-1")->findChild<qm::QMStatusChip*>(u"class-dispute-status"_s);
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->label(), u"Open"_s);
    // ... and the page says whose move that is.
    ASSERT_TRUE(screen.waitFor("class-disputes-next"));
    EXPECT_TRUE(screen.text("class-disputes-next").contains(u"tutor first"_s));
    shots(u"class-disputes"_s);
    ASSERT_TRUE(screen.click("class-disputes-more"));
    ASSERT_TRUE(screen.waitFor("class-dispute-cls-22"));
    EXPECT_FALSE(screen.find("class-disputes-more"));
    ASSERT_TRUE(screen.click("class-dispute-messages"));
    ASSERT_TRUE(screen.waitFor("dispute-thread-screen"));
}

// The class's list tells each of its tutors' disputes as their queues do: the ones still waiting
// for a ruling open, the ruled ones dismissed on the day of the ruling, and one ruled now with them.
TEST_F(TutorScreens, AClassListsItsTutorsRulingsAsTheirQueuesDo)
{
    const auto chipOf = [&](const char* id) {
        QWidget* card = screen.find(QStringLiteral("class-dispute-") + QLatin1String(id));
        auto* chip = card ? card->findChild<qm::QMStatusChip*>(u"class-dispute-status"_s) : nullptr;
        return chip ? chip->label() : QString();
    };
    const QString physics = u"/home/space/space-phy-ss2/disputes"_s;
    ASSERT_TRUE(screen.open(physics));
    ASSERT_TRUE(screen.waitFor("class-dispute-tut-5"));
    for (const char* waiting : {"tut-1", "tut-2", "tut-6", "tut-4"}) {
        SCOPED_TRACE(waiting);
        EXPECT_EQ(chipOf(waiting), u"Open"_s);
    }
    for (const char* ruled : {"tut-3", "tut-5"}) {
        SCOPED_TRACE(ruled);
        EXPECT_TRUE(chipOf(ruled).startsWith(u"Dismissed · "_s)) << chipOf(ruled).toStdString();
    }

    ASSERT_TRUE(screen.open(u"/home/tutor/disputes"_s));
    ASSERT_TRUE(screen.waitFor("tutor-dispute-tut-2"));
    auto controller = screen.registry().findOrNull<qm::TutorDisputesController>();
    ASSERT_TRUE(controller);
    controller->updateDraft(u"tut-2"_s, [](qm::RulingDraft& d) { d.outcome = u"KEY_STANDS"_s; });
    controller->launch(controller->rule(u"tut-2"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return rulings() == 1; }));
    ASSERT_TRUE(screen.waitUntil([&] { return !noticeText().isEmpty(); }));
    ASSERT_TRUE(screen.open(physics));
    ASSERT_TRUE(screen.waitFor("class-dispute-tut-2"));
    EXPECT_TRUE(chipOf("tut-2").startsWith(u"Dismissed · "_s)) << chipOf("tut-2").toStdString();
    EXPECT_EQ(chipOf("tut-1"), u"Open"_s);
}

TEST_F(TutorScreens, AClassWithoutDisputesAndARefusedOne)
{
    screen.service().json("GET", "/api/v1/spaces/:spaceId/disputes", 200, R"({"items":[]})");
    ASSERT_TRUE(screen.open(u"/home/space/demo-class/disputes"_s));
    ASSERT_TRUE(screen.waitFor("class-disputes-empty"));
    EXPECT_FALSE(screen.find("class-disputes-next"));
    screen.service().json("GET", "/api/v1/spaces/:spaceId/disputes", 403,
                          R"({"code":"FORBIDDEN","message":"Only the class's staff see its disputes."})");
    ASSERT_TRUE(screen.open(u"/home/space/demo-class/disputes"_s));
    ASSERT_TRUE(screen.waitFor("class-disputes-error"));
    shots(u"class-disputes-refused"_s);
}

TEST_F(TutorScreens, AKeyChangeIsRefusedWithoutAnExplanationAndSentOnceWithIt)
{
    ASSERT_TRUE(screen.open(u"/home/tutor/disputes"_s));
    ASSERT_TRUE(screen.waitFor("tutor-dispute-tut-1"));
    shots(u"tutor-disputes"_s);
    auto* card = screen.find("tutor-dispute-tut-1");
    auto* choice = card->findChild<qm::QMRadioGroup*>(u"ruling-choice"_s);
    ASSERT_TRUE(choice);
    ASSERT_TRUE(choice->onChosen);
    // The student's proposal: impulse (B) for the gap instead of force.
    choice->onChosen(u"KEY:opt-b"_s);
    auto* send = card->findChild<qm::QMButton*>(u"ruling-send"_s);
    ASSERT_TRUE(screen.waitUntil([&] { return send->isEnabled(); }));
    QTest::mouseClick(send, Qt::LeftButton);
    ASSERT_TRUE(screen.waitUntil([&] { return screen.find("ruling-problem"); }));
    EXPECT_EQ(rulings(), 0u);
    auto* explanation = card->findChild<QLineEdit*>(u"ruling-explanation-input"_s);
    ASSERT_TRUE(explanation);
    explanation->setText(u"An impulse is a force acting for a time."_s);
    card->findChild<QLineEdit*>(u"ruling-note-input"_s)->setText(u"  Well spotted.  "_s);
    QTest::mouseClick(send, Qt::LeftButton);
    QTest::mouseClick(send, Qt::LeftButton);
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("tutor-dispute-tut-1"); }));
    EXPECT_EQ(rulings(), 1u);
    const QJsonObject body = lastRuling();
    EXPECT_EQ(body.value("outcome").toString(), u"KEY_CHANGED"_s);
    EXPECT_EQ(body.value("keyOptionId").toString(), u"opt-b"_s);
    EXPECT_EQ(body.value("note").toString(), u"Well spotted."_s);
    // A class question's new key goes to the students who answered it.
    EXPECT_TRUE(noticeText().startsWith(u"Sent. Each student can accept it"_s)) << noticeText().toStdString();
}

TEST_F(TutorScreens, OptionsPastZAreNamedAsThePlayerNamesThem)
{
    // 28 unlabelled options (the first 28 elements), the key first: the 27th and 28th are "AA"
    // and "AB", never "A" and "B" again, so a ruling cannot name the wrong one.
    const QStringList elements = qm::test::firstElements();
    QJsonArray options;
    for (int i = 0; i < 28; ++i)
        options.append(QJsonObject{{"id", QStringLiteral("opt-%1").arg(i + 1)},
                                    {"body", elements[i]}, {"isCorrect", i == 0}});
    const QJsonObject item{
        {"id", "tut-long"},      {"questionId", "q-long"}, {"questionStem", "Which element has atomic number 1?"},
        {"questionType", "MCQ"}, {"options", options},     {"tutorStage", "WITH_TUTOR"},
        {"canRule", true}};
    screen.service().json("GET", "/api/v1/tutors/me/disputes", 200,
                          QJsonDocument(QJsonObject{{"items", QJsonArray{item}},
                                                    {"page", 0},
                                                    {"size", 20},
                                                    {"totalElements", 1},
                                                    {"totalPages", 1}}));
    ASSERT_TRUE(screen.open(u"/home/tutor/disputes"_s));
    ASSERT_TRUE(screen.waitFor("tutor-dispute-tut-long"));
    auto* choice = screen.find("tutor-dispute-tut-long")->findChild<qm::QMRadioGroup*>(u"ruling-choice"_s);
    ASSERT_TRUE(choice);
    QStringList labels;
    for (const auto& option : choice->options())
        labels << option.label;
    EXPECT_TRUE(labels.contains(u"The key should be Z"_s)) << labels.join(u" | "_s).toStdString();
    EXPECT_TRUE(labels.contains(u"The key should be AA"_s));
    EXPECT_TRUE(labels.contains(u"The key should be AB"_s));
    EXPECT_FALSE(labels.contains(u"The key should be A"_s)); // the key itself is not offered
    EXPECT_EQ(labels.count(u"The key should be B"_s), 1);
    ASSERT_TRUE(screen.reveal(choice));
    shots(u"tutor-disputes-long-options"_s);
}

TEST_F(TutorScreens, AlreadyRuledForgetsTheRulingAndReloads)
{
    screen.service().failNext("POST", "/api/v1/disputes/tut-2/tutor-ruling",
                              Failure::status(409, "ALREADY_RULED", "Someone ruled on this already."));
    ASSERT_TRUE(screen.open(u"/home/tutor/disputes"_s));
    ASSERT_TRUE(screen.waitFor("tutor-dispute-tut-2"));
    auto controller = screen.registry().findOrNull<qm::TutorDisputesController>();
    ASSERT_TRUE(controller);
    controller->updateDraft(u"tut-2"_s, [](qm::RulingDraft& d) {
        d.outcome = u"KEY_STANDS"_s;
        d.note = u"The key is right."_s;
    });
    const auto before = screen.service().requestsTo("GET", "/api/v1/tutors/me/disputes").size();
    controller->launch(controller->rule(u"tut-2"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Someone ruled on this already."_s; }));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.service().requestsTo("GET", "/api/v1/tutors/me/disputes").size() > before; }));
    EXPECT_TRUE(controller->draftOf(u"tut-2"_s).outcome.isEmpty());
}

TEST_F(TutorScreens, RuledShowsTheRulingsAndEditOpensWithTheItem)
{
    ASSERT_TRUE(screen.open(u"/home/tutor/disputes"_s));
    ASSERT_TRUE(screen.waitFor("tutor-dispute-tut-2"));
    ASSERT_TRUE(screen.click("tutor-disputes-filter-RULED"));
    ASSERT_TRUE(screen.waitFor("tutor-dispute-tut-3"));
    EXPECT_TRUE(screen.find("tutor-ruling-banner"));
    EXPECT_FALSE(screen.find("ruling-form"));
    EXPECT_EQ(screen.service().requestsTo("GET", "/api/v1/tutors/me/disputes").back().queryValue("status"),
              "RULED");
    shots(u"tutor-disputes-ruled"_s);
    ASSERT_TRUE(screen.click("tutor-disputes-filter-WAITING"));
    // Clicked once the list has laid its cards out again, as a person sees it.
    qm::QMButton* edit = nullptr;
    ASSERT_TRUE(screen.waitUntil([&] {
        QWidget* card = screen.find("tutor-dispute-tut-1");
        edit = card ? card->findChild<qm::QMButton*>(u"ruling-edit"_s) : nullptr;
        return edit && edit->height() > 0;
    }));
    QTest::mouseClick(edit, Qt::LeftButton);
    ASSERT_TRUE(screen.waitFor("edit-stem"));
    EXPECT_EQ(screen.find<QPlainTextEdit>("edit-stem")->toPlainText(),
              u"Choose the word for the gap: a body keeps its velocity unless a resultant ___ acts on it."_s);
    // The options in the question screens' editors: lettered, the key chosen, no rows to add.
    EXPECT_EQ(screen.text("option-text-0"), u"force"_s);
    ASSERT_TRUE(screen.find<qm::QMCheckRow>("option-correct-0"));
    EXPECT_TRUE(screen.find<qm::QMCheckRow>("option-correct-0")->isChecked());
    EXPECT_FALSE(screen.find("option-add"));
    EXPECT_FALSE(screen.find("option-remove-0"));
    shots(u"tutor-dispute-edit"_s);
    screen.find<QLineEdit>("option-text-1")->clear();
    ASSERT_TRUE(screen.type("option-text-1", u"  an impulse  "_s));
    ASSERT_TRUE(screen.click("option-correct-1"));
    ASSERT_TRUE(screen.waitUntil([&] {
        auto* chosen = screen.find<qm::QMCheckRow>("option-correct-1");
        return chosen && chosen->isChecked();
    }));
    screen.find<QPlainTextEdit>("edit-stem")
        ->setPlainText(u"Choose the word for the gap: only a resultant ___ changes a body's velocity."_s);
    screen.type("edit-note-input", u"Reworded"_s);
    // The explanation's bar marks the chosen word bold without the markup typed by hand.
    auto* explanation = screen.find<QPlainTextEdit>("edit-explanation");
    ASSERT_TRUE(explanation);
    explanation->setTextCursor(explanation->document()->find(u"velocity"_s));
    auto* bar = screen.find<qm::QMChipSet>("edit-explanation-format");
    ASSERT_TRUE(bar && bar->chip(u"Bold"_s));
    QTest::mouseClick(bar->chip(u"Bold"_s), Qt::LeftButton);
    const QString marked = u"Only a resultant **force** changes a body's **velocity**."_s;
    ASSERT_TRUE(screen.waitUntil([&] { return explanation->toPlainText() == marked; }))
        << explanation->toPlainText().toStdString();
    ASSERT_TRUE(screen.waitForEnabled("edit-send"));
    ASSERT_TRUE(screen.click("edit-send"));
    ASSERT_TRUE(screen.waitFor("tutor-disputes-screen"));
    const QJsonObject body = lastRuling();
    EXPECT_EQ(body.value("outcome").toString(), u"EDITED"_s);
    EXPECT_EQ(body.value("note").toString(), u"Reworded"_s);
    EXPECT_EQ(body.value("edit").toObject().value("stem").toString(),
              u"Choose the word for the gap: only a resultant ___ changes a body's velocity."_s);
    // Every option goes back with its id, letter and place; only the chosen one is the key.
    const QJsonArray sentOptions = body.value("edit").toObject().value("options").toArray();
    ASSERT_EQ(sentOptions.size(), 3);
    const QStringList ids{u"opt-a"_s, u"opt-b"_s, u"opt-c"_s};
    const QStringList letters{u"A"_s, u"B"_s, u"C"_s};
    const QStringList bodies{u"force"_s, u"an impulse"_s, u"mass"_s};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QJsonObject option = sentOptions[i].toObject();
        EXPECT_EQ(option.value("id").toString(), ids[i]);
        EXPECT_EQ(option.value("label").toString(), letters[i]);
        EXPECT_EQ(option.value("body").toString(), bodies[i]);
        EXPECT_EQ(option.value("position").toInt(), i);
        EXPECT_EQ(option.value("isCorrect").toBool(), i == 1);
    }
    EXPECT_EQ(body.value("edit").toObject().value("explanation").toString(), marked);
}

TEST_F(TutorScreens, TheEditPageWithoutItsItemSendsNothing)
{
    qm::api::SmeQueueItem other;
    other.id = u"tut-9"_s;
    for (const QVariant& arguments : {QVariant(), QVariant(u"tut-1"_s), QVariant::fromValue(other)}) {
        ASSERT_TRUE(screen.open(u"/home/tutor/disputes/tut-1/edit"_s, arguments));
        ASSERT_TRUE(screen.waitFor("edit-missing"));
        EXPECT_EQ(screen.text("edit-missing"), u"Open this dispute from your queue."_s);
        EXPECT_FALSE(screen.find("edit-send"));
        EXPECT_TRUE(screen.find("edit-back"));
    }
    shots(u"tutor-dispute-edit-missing"_s);
    EXPECT_EQ(rulings(), 0u);
}

} // namespace

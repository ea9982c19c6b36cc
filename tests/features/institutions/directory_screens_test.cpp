// The institution search and the directory's node page over the demo directory: results and
// their verification lines, one search per burst of typing (fake clock), blanks sending no "q",
// a late older answer never shown, the add card; the node page's children, programmes and
// classes by programme, a verification request, adding a faculty, a 403 that turns into a
// request, asking for a programme, and a failed load.
#include "app/core/navigation/routes.h"
#include "app/features/institutions/bindings/institution_bindings.h"
#include "app/features/institutions/browse/browse_node_controller.h"
#include "app/features/institutions/browse/browse_node_view.h"
#include "app/features/institutions/browse/institution_browse_controller.h"
#include "app/features/institutions/browse/institution_browse_view.h"
#include "institutions_rig.h"

#include <QLineEdit>

namespace {

using namespace qm;
using namespace qm::test;
using namespace Qt::StringLiterals;

constexpr const char* kSearchPath = "/api/v1/browse/institutions";

class DirectoryScreens : public InstitutionsScreen
{
protected:
    void SetUp() override
    {
        InstitutionsScreen::SetUp();
        routes({institutionsPage<InstitutionBrowseBinding, InstitutionBrowseView>(Routes::browseInstitutions),
                institutionsPage<BrowseNodeBinding, BrowseNodeView>(Routes::browseNode),
                institutionsStandIn(Routes::browseProgramme), institutionsStandIn(Routes::classJoin),
                institutionsStandIn(Routes::classRequests), institutionsStandIn(Routes::myClass),
                institutionsStandIn(Routes::adminProgrammeCreate)});
    }

    std::shared_ptr<InstitutionBrowseController> search()
    {
        return screen.registry().findOrNull<InstitutionBrowseController>();
    }
    std::shared_ptr<BrowseNodeController> node(const QString& type, const QString& id)
    {
        return screen.registry().findOrNull<BrowseNodeController>(type + u':' + id);
    }
    bool openNode(const QString& type, const QString& id)
    {
        if (!screen.open(Routes::browseNodePath(type, id))) return false;
        return settledNode(type, id);
    }
    // The node and its programmes have loaded, and the page has taken both.
    bool settledNode(const QString& type, const QString& id)
    {
        if (!screen.waitUntil([&] {
                auto c = node(type, id);
                return c && !c->loading.peek() && c->loadedProgrammes.peek();
            }))
            return false;
        screen.settle();
        return true;
    }
    void advance(int ms)
    {
        screen.fakeClock()->advance(std::chrono::milliseconds(ms));
        screen.settle();
    }
};

TEST_F(DirectoryScreens, SearchListsInstitutionsWithTheirVerificationLines)
{
    ASSERT_TRUE(screen.open(Routes::browseInstitutions));
    ASSERT_TRUE(screen.waitFor(u"institution-row-inst-riverside"_s));
    // The first search sends no "q".
    ASSERT_EQ(requestsTo("GET", kSearchPath), 1u);
    EXPECT_FALSE(screen.service().requestsTo("GET", kSearchPath).front().hasQuery("q"));

    QWidget* verified = screen.find(u"institution-row-inst-northgate"_s);
    ASSERT_TRUE(verified);
    EXPECT_TRUE(verified->findChild<QWidget*>(u"institution-verified"_s));
    EXPECT_FALSE(verified->findChild<QWidget*>(u"institution-support"_s));

    QWidget* unasked = screen.find(u"institution-row-inst-fupre"_s);
    ASSERT_TRUE(unasked);
    EXPECT_EQ(unasked->findChild<QLabel*>(u"institution-support"_s)->text(),
              u"Nobody has asked us to verify this yet"_s);
    auto* ask = unasked->findChild<QMButton*>(u"institution-verify"_s);
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->label(), u"Ask us to verify"_s);
    EXPECT_TRUE(ask->isEnabled());
    // The link starts where the line above it starts.
    auto* support = unasked->findChild<QLabel*>(u"institution-support"_s);
    EXPECT_EQ(ask->mapTo(unasked, QPoint()).x(), support->mapTo(unasked, QPoint()).x());
    EXPECT_TRUE(screen.find(u"institution-add-open"_s));
    shots(u"search-results"_s);

    // Asking: one request, a notice, and the row reloads with the disabled button.
    QTest::mouseClick(ask, Qt::LeftButton);
    QTest::mouseClick(ask, Qt::LeftButton);
    ASSERT_TRUE(screen.waitUntil([&] {
        QWidget* row = screen.find(u"institution-row-inst-fupre"_s);
        auto* button = row ? row->findChild<QMButton*>(u"institution-verify"_s) : nullptr;
        return button && button->label() == u"You asked for this"_s && !button->isEnabled();
    }));
    EXPECT_EQ(requestsTo("POST", "/api/v1/directory/:targetType/:targetId/request"), 1u);
    EXPECT_EQ(noticeText(), u"Noted. We verify the entries most people are asking for."_s);
    EXPECT_EQ(
        screen.find(u"institution-row-inst-fupre"_s)->findChild<QLabel*>(u"institution-support"_s)->text(),
        u"1 of 10 asked for this to be verified"_s);
}

TEST_F(DirectoryScreens, ABurstOfTypingSendsOneSearchAfterTheLastKeystroke)
{
    ASSERT_TRUE(screen.open(Routes::browseInstitutions));
    ASSERT_TRUE(screen.waitUntil([&] { return search() && search()->searched.peek(); }));
    screen.service().clearRequests();

    struct Case
    {
        QString typed;
        std::optional<std::string> q;
    };
    for (const Case& c : {Case{u"river"_s, "river"}, Case{u"   "_s, std::nullopt}}) {
        auto* field = screen.find<QLineEdit>(u"institution-search"_s);
        ASSERT_TRUE(field);
        field->clear();
        advance(InstitutionBrowseController::searchDelay.count());
        ASSERT_TRUE(screen.waitUntil([&] { return search()->searched.peek(); }));
        screen.service().clearRequests();
        for (const QChar ch : c.typed) {
            QTest::keyClicks(field, QString(ch));
            advance(100);
        }
        EXPECT_EQ(requestsTo("GET", kSearchPath), 0u) << c.typed.toStdString();
        EXPECT_FALSE(screen.find(u"institution-add"_s)) << "the add card waits for the search";
        advance(InstitutionBrowseController::searchDelay.count() - 100);
        ASSERT_TRUE(screen.waitUntil([&] { return search()->searched.peek(); })) << c.typed.toStdString();
        const auto sent = screen.service().requestsTo("GET", kSearchPath);
        ASSERT_EQ(sent.size(), 1u) << c.typed.toStdString();
        EXPECT_EQ(sent.front().hasQuery("q"), c.q.has_value()) << c.typed.toStdString();
        if (c.q) {
            EXPECT_EQ(sent.front().queryValue("q"), *c.q);
        }
    }
    // Blanks count as empty: everything is listed, and the add card is back.
    EXPECT_TRUE(screen.waitFor(u"institution-row-inst-northgate"_s));
    EXPECT_TRUE(screen.find(u"institution-add"_s));
}

TEST_F(DirectoryScreens, ALateAnswerOfAnOlderSearchNeverShows)
{
    ASSERT_TRUE(screen.open(Routes::browseInstitutions));
    ASSERT_TRUE(screen.waitUntil([&] { return search() && search()->searched.peek(); }));
    // "harb" answers last; "lake" overtakes it.
    qm::test::FakeGate harb;
    screen.service().route("GET", kSearchPath, [harb](const FakeRequest& request) {
        const bool slow = request.queryValue("q") == "harb";
        const std::string name = slow ? "Harbour Polytechnic" : "Lakeside University";
        const std::string id = slow ? "inst-harbour" : "inst-lakeside";
        auto answer = FakeResponse::json(200, R"({"items":[{"institutionId":")" + id + R"(","name":")" + name +
                                                  R"(","verificationStatus":"VERIFIED"}],"page":0,"totalElements":1})");
        if (slow) answer.until(harb);
        return answer;
    });
    auto* field = screen.find<QLineEdit>(u"institution-search"_s);
    QTest::keyClicks(field, u"harb"_s);
    advance(InstitutionBrowseController::searchDelay.count());
    ASSERT_TRUE(screen.service().waitForRequestTo("GET", kSearchPath, 2).has_value());
    field->clear();
    QTest::keyClicks(field, u"lake"_s);
    advance(InstitutionBrowseController::searchDelay.count());
    ASSERT_TRUE(screen.waitFor(u"institution-row-inst-lakeside"_s));
    harb.open();
    ASSERT_TRUE(screen.waitUntil([&] { return search()->jobs().active() == 0; }));
    screen.settle();
    EXPECT_FALSE(screen.find(u"institution-row-inst-harbour"_s));
    EXPECT_TRUE(screen.find(u"institution-row-inst-lakeside"_s));
}

TEST_F(DirectoryScreens, NothingFoundOffersTheAddCardWithTheSearchText)
{
    ASSERT_TRUE(screen.open(Routes::browseInstitutions));
    ASSERT_TRUE(screen.waitUntil([&] { return search() && search()->searched.peek(); }));
    auto* field = screen.find<QLineEdit>(u"institution-search"_s);
    QTest::keyClicks(field, u"  Mountain Tech  "_s);
    advance(InstitutionBrowseController::searchDelay.count());
    // The page takes the answer on its next turn.
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.text(u"browse-empty"_s) ==
               u"No institution matches that. If yours is missing, add it below."_s;
    }));
    ASSERT_TRUE(screen.click(u"institution-add-open"_s));
    ASSERT_TRUE(screen.waitFor(u"institution-add-card"_s));
    EXPECT_EQ(screen.find<QLineEdit>(u"institution-add-name"_s)->text(), u"Mountain Tech"_s);
    shots(u"search-add-card"_s);

    // A refused add shows its sentence above the results and keeps the card.
    screen.service().failNext("POST", "/api/v1/institutions",
                              Failure::status(409, "DUPLICATE", "An institution with this name exists."));
    ASSERT_TRUE(screen.click(u"institution-add-submit"_s));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text(u"browse-error"_s) == u"An institution with this name exists."_s; }));
    EXPECT_TRUE(screen.find(u"institution-add-card"_s));

    // A made one opens its node page.
    screen.service().json("POST", "/api/v1/institutions", 201,
                          R"({"institutionId":"inst-northgate","name":"Mountain Tech"})");
    ASSERT_TRUE(screen.click(u"institution-add-submit"_s));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.navigator().currentPath() == u"/home/browse/node/INSTITUTION/inst-northgate"_s;
    }));
    const auto sent = screen.service().requestsTo("POST", "/api/v1/institutions");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().json.object().value("name").toString(), u"Mountain Tech"_s);
    EXPECT_EQ(sent.back().json.object().value("centreType").toString(), u"HIGHER_INSTITUTION"_s);
    EXPECT_FALSE(sent.back().json.object().contains("locationState"));
}

TEST_F(DirectoryScreens, AFailedSearchKeepsTheResultsAndHidesTheAddCard)
{
    ASSERT_TRUE(screen.open(Routes::browseInstitutions));
    ASSERT_TRUE(screen.waitFor(u"institution-row-inst-northgate"_s));
    screen.service().failNext("GET", kSearchPath, Failure::status(500, "BOOM", "The directory is resting."));
    ASSERT_TRUE(screen.click(u"page-refresh"_s));
    ASSERT_TRUE(
        screen.waitUntil([&] { return screen.text(u"browse-error"_s) == u"The directory is resting."_s; }));
    EXPECT_TRUE(screen.find(u"institution-row-inst-northgate"_s));
    EXPECT_FALSE(screen.find(u"institution-add"_s));
    shots(u"search-error"_s);
}

TEST_F(DirectoryScreens, AnInstitutionPageShowsItsTreeAndClassesByProgramme)
{
    ASSERT_TRUE(openNode(u"INSTITUTION"_s, u"inst-northgate"_s));
    auto c = node(u"INSTITUTION"_s, u"inst-northgate"_s);
    EXPECT_EQ(screen.text(u"browse-node-name"_s), u"Northgate College"_s);
    EXPECT_FALSE(screen.find(u"browse-unverified"_s));
    EXPECT_TRUE(screen.find(u"browse-node-div-science"_s));
    EXPECT_TRUE(screen.find(u"browse-node-div-arts"_s)->findChild<QWidget*>(u"directory-tag"_s));
    // The department directly under the institution has its own section.
    EXPECT_TRUE(screen.find(u"browse-direct-departments"_s)->findChild<QWidget*>(u"browse-node-dept-law"_s));
    EXPECT_FALSE(screen.find(u"browse-children"_s)->findChild<QWidget*>(u"browse-node-dept-law"_s));
    // The institution's own programmes, under its id.
    const auto asked =
        screen.service().requestsTo("GET", "/api/v1/browse/institutions/:institutionId/programmes");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front().queryValue("ownOnly"), "true");
    EXPECT_TRUE(screen.find(u"browse-programme-prog-waec"_s));
    // Groups: Accounting, Biology, Zoology, then the classes of no programme.
    std::vector<QString> headings;
    for (auto* label : screen.find(u"browse-classes"_s)->findChildren<QLabel*>(u"browse-group-heading"_s))
        if (label->isVisible()) headings.push_back(label->text());
    EXPECT_EQ(headings,
              (std::vector<QString>{u"Accounting"_s, u"Biology"_s, u"Zoology"_s, u"Other classes"_s}));
    QWidget* accounting = screen.find(u"browse-class-space-acc-1"_s);
    ASSERT_TRUE(accounting);
    EXPECT_TRUE(accounting->findChild<QWidget*>(u"class-approval"_s));
    EXPECT_EQ(static_cast<QMButton*>(screen.find(u"class-requests-space-acc-1"_s))->label(),
              u"Join requests (3)"_s);
    EXPECT_EQ(static_cast<QMButton*>(screen.find(u"class-requests-space-bio-1"_s))->label(),
              u"Join requests"_s);
    EXPECT_TRUE(screen.find(u"browse-class-space-bio-2"_s)->findChild<QWidget*>(u"class-not-joinable"_s));
    shots(u"node-institution"_s);

    // A class that is not joinable does nothing and shows no chevron; a joinable one shows one
    // and opens its join page.
    EXPECT_FALSE(screen.find(u"browse-class-space-bio-2"_s)->findChild<QWidget*>(u"class-chevron"_s));
    EXPECT_TRUE(screen.find(u"browse-class-space-zoo-1"_s)->findChild<QWidget*>(u"class-chevron"_s));
    ASSERT_TRUE(screen.click(u"browse-class-space-bio-2"_s));
    EXPECT_EQ(screen.navigator().currentPattern(), Routes::browseNode);
    ASSERT_TRUE(screen.click(u"browse-class-space-zoo-1"_s));
    ASSERT_TRUE(screen.waitFor(u"stand-in:"_s + Routes::classJoin));
    EXPECT_EQ(screen.navigator().currentPath(), u"/home/class/space-zoo-1/join"_s);
}

TEST_F(DirectoryScreens, AFacultyChildCarriesTheInstitutionOnAndItsDepartmentsAreTheSchoolsList)
{
    ASSERT_TRUE(openNode(u"INSTITUTION"_s, u"inst-northgate"_s));
    ASSERT_TRUE(screen.click(u"browse-node-div-science"_s));
    ASSERT_TRUE(settledNode(u"DIVISION"_s, u"div-science"_s));
    EXPECT_EQ(screen.navigator().currentPath(),
              u"/home/browse/node/DIVISION/div-science?institutionId=inst-northgate"_s);
    // Without the administrator role there is no "Add a programme", but the programmes show.
    EXPECT_FALSE(screen.find(u"browse-create-programme"_s));
    EXPECT_TRUE(screen.find(u"browse-programme-prog-zoology"_s));
    EXPECT_TRUE(screen.find(u"browse-unverified"_s) == nullptr);

    // A blank name sends nothing; a 403 becomes a request to the school.
    ASSERT_TRUE(screen.click(u"browse-add-child-open"_s));
    ASSERT_TRUE(screen.click(u"browse-add-child-submit"_s));
    screen.settle();
    EXPECT_EQ(requestsTo("POST", "/api/v1/divisions/:divisionId/departments"), 0u);
    ASSERT_TRUE(screen.type(u"browse-add-child-name"_s, u"  Microbiology "_s));
    ASSERT_TRUE(screen.click(u"browse-add-child-submit"_s));
    EXPECT_TRUE(screen.find<QLineEdit>(u"browse-add-child-name"_s)->text().isEmpty());
    ASSERT_TRUE(screen.service().waitForRequestTo("POST", "/api/v1/node-requests").has_value());
    ASSERT_TRUE(screen.waitUntil([&] {
        return noticeText() ==
               u"This school manages its own department list, so your request has gone to them."_s;
    }));
    const auto request = screen.service().requestsTo("POST", "/api/v1/node-requests").front().json.object();
    EXPECT_EQ(request.value("name").toString(), u"Microbiology"_s);
    EXPECT_EQ(request.value("nodeType").toString(), u"DEPARTMENT"_s);
    EXPECT_EQ(request.value("parentId").toString(), u"div-science"_s);
    EXPECT_FALSE(screen.find(u"browse-error"_s));
}

TEST_F(DirectoryScreens, NodeRequestAnswersWordTheirNotice)
{
    struct Case
    {
        std::string answer;
        QString notice;
    };
    const std::vector<Case> cases{
        {R"({"nodeType":"DEPARTMENT","name":"Optics","askers":3})",
         u"Request sent — 3 people have now asked for this."_s},
        {R"({"nodeType":"DEPARTMENT","name":"Optics"})",
         u"This school manages its own department list, so your request has gone to them."_s},
    };
    ASSERT_TRUE(openNode(u"DIVISION"_s, u"div-science"_s));
    auto c = node(u"DIVISION"_s, u"div-science"_s);
    for (const Case& k : cases) {
        screen.service().json("POST", "/api/v1/node-requests", 200, k.answer);
        c->startAddChild(u"Optics"_s);
        ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == k.notice; })) << k.answer;
        ASSERT_TRUE(screen.waitUntil([&] { return !c->adding.peek(); }));
    }
}

TEST_F(DirectoryScreens, AddingAFacultyReloadsThePageWithIt)
{
    ASSERT_TRUE(openNode(u"INSTITUTION"_s, u"inst-northgate"_s));
    ASSERT_TRUE(screen.click(u"browse-add-child-open"_s));
    ASSERT_TRUE(screen.type(u"browse-add-child-name"_s, u"Faculty of Engineering"_s));
    ASSERT_TRUE(screen.press(u"browse-add-child-name"_s, Qt::Key_Return));
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Faculty of Engineering added."_s; }));
    ASSERT_TRUE(screen.waitFor(u"browse-node-div-made-1"_s));
    // The reload brings the card back closed.
    EXPECT_TRUE(screen.find(u"browse-add-child-open"_s));
    EXPECT_FALSE(screen.find(u"browse-add-child-card"_s));
}

TEST_F(DirectoryScreens, ADepartmentPageListsItsProgrammesAndAsksForAMissingOne)
{
    ASSERT_TRUE(openNode(u"DEPARTMENT"_s, u"dept-biology"_s));
    EXPECT_FALSE(screen.find(u"browse-children"_s));
    EXPECT_TRUE(screen.find(u"browse-create-programme"_s));
    EXPECT_EQ(static_cast<QMButton*>(screen.find(u"browse-create-programme"_s))->label(),
              u"Create a programme here"_s);
    EXPECT_TRUE(screen.find(u"browse-programme-prog-biology"_s));
    EXPECT_TRUE(screen.find(u"browse-unfiled"_s));
    EXPECT_TRUE(screen.find(u"browse-programme-prog-accounting"_s));
    // Only the classes of no programme are listed here, and a single group has no heading.
    EXPECT_TRUE(screen.find(u"browse-class-space-lab-skills"_s));
    EXPECT_FALSE(screen.find(u"browse-class-space-bio-1"_s));
    EXPECT_FALSE(screen.find(u"browse-group-heading"_s));
    shots(u"node-department"_s);

    ASSERT_TRUE(screen.click(u"browse-ask-programme-open"_s));
    ASSERT_TRUE(screen.type(u"browse-ask-programme-title"_s, u"B.Sc Microbiology"_s));
    ASSERT_TRUE(screen.type(u"browse-ask-programme-code"_s, u"  "_s));
    shots(u"node-ask-programme"_s);
    ASSERT_TRUE(screen.click(u"browse-ask-programme-send"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Noted. 4 so far have asked for this."_s; }));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"browse-ask-programme-title"_s); }));
    const auto sent = screen.service().requestsTo("POST", "/api/v1/programme-requests").front().json.object();
    EXPECT_EQ(sent.value("title").toString(), u"B.Sc Microbiology"_s);
    EXPECT_EQ(sent.value("nodeId").toString(), u"dept-biology"_s);
    EXPECT_FALSE(sent.contains("code"));

    ASSERT_TRUE(screen.click(u"browse-programme-prog-biology"_s));
    ASSERT_TRUE(screen.waitFor(u"stand-in:"_s + Routes::browseProgramme));
    EXPECT_EQ(screen.navigator().currentPath(),
              u"/home/browse/node/DEPARTMENT/dept-biology/programme/prog-biology"_s);
}

TEST_F(DirectoryScreens, AReloadClosesAndEmptiesTheOpenAskForAProgramme)
{
    ASSERT_TRUE(openNode(u"DEPARTMENT"_s, u"dept-biology"_s));
    ASSERT_TRUE(screen.click(u"browse-ask-programme-open"_s));
    ASSERT_TRUE(screen.type(u"browse-ask-programme-title"_s, u"B.Sc Microbiology"_s));
    ASSERT_TRUE(screen.type(u"browse-ask-programme-code"_s, u"MCB"_s));
    auto c = node(u"DEPARTMENT"_s, u"dept-biology"_s);
    c->reload();
    ASSERT_TRUE(c->loading.peek());
    ASSERT_TRUE(settledNode(u"DEPARTMENT"_s, u"dept-biology"_s));
    EXPECT_TRUE(screen.find(u"browse-ask-programme-open"_s));
    EXPECT_FALSE(screen.find(u"browse-ask-programme-title"_s));
    ASSERT_TRUE(screen.click(u"browse-ask-programme-open"_s));
    EXPECT_TRUE(screen.find<QLineEdit>(u"browse-ask-programme-title"_s)->text().isEmpty());
    EXPECT_TRUE(screen.find<QLineEdit>(u"browse-ask-programme-code"_s)->text().isEmpty());
    EXPECT_EQ(requestsTo("POST", "/api/v1/programme-requests"), 0u);
}

TEST_F(DirectoryScreens, AskingToVerifyANodeShowsYouAskedOnlyAfterThisUsersRequest)
{
    ASSERT_TRUE(openNode(u"DIVISION"_s, u"div-arts"_s));
    // Others asked (2 of 10): the count shows, and this user may still ask.
    EXPECT_EQ(
        screen.text(u"browse-verify-text"_s),
        u"Somebody added this and we have not confirmed it yet. You can still use it normally. 2 of 10 asked "
        u"for this to be verified."_s);
    auto* ask = screen.find<QMButton>(u"browse-verify"_s);
    ASSERT_TRUE(ask);
    EXPECT_TRUE(ask->isEnabled());
    EXPECT_EQ(ask->label(), u"Ask us to verify"_s);
    shots(u"node-unverified"_s);
    QTest::mouseClick(ask, Qt::LeftButton);
    QTest::mouseClick(ask, Qt::LeftButton);
    ASSERT_TRUE(
        screen.waitUntil([&] { return !ask->isEnabled() && ask->label() == u"You asked for this"_s; }));
    EXPECT_EQ(requestsTo("POST", "/api/v1/directory/:targetType/:targetId/request"), 1u);
    EXPECT_TRUE(screen.text(u"browse-verify-text"_s).endsWith(u"3 of 10 asked for this to be verified."_s));
}

TEST_F(DirectoryScreens, AFailedLoadShowsItsSentenceAndKeepsTheProgrammesBarWaiting)
{
    screen.service().failAlways("GET", "/api/v1/browse/departments/:departmentId/classes",
                                Failure::status(500, "BOOM", "The directory is resting."));
    ASSERT_TRUE(screen.open(Routes::browseNodePath(u"DEPARTMENT"_s, u"dept-biology"_s)));
    ASSERT_TRUE(
        screen.waitUntil([&] { return screen.text(u"browse-error"_s) == u"The directory is resting."_s; }));
    EXPECT_TRUE(screen.find(u"browse-programmes-loading"_s));
    EXPECT_TRUE(screen.find(u"browse-node-name"_s));
    shots(u"node-error"_s);
    screen.service().clearFailures();
    ASSERT_TRUE(screen.click(u"page-refresh"_s));
    ASSERT_TRUE(screen.waitFor(u"browse-programme-prog-biology"_s));
    EXPECT_FALSE(screen.find(u"browse-error"_s));
}

TEST_F(DirectoryScreens, AForbiddenNodeSaysSo)
{
    ASSERT_TRUE(screen.open(Routes::browseNodePath(u"INSTITUTION"_s, u"inst-locked"_s)));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.text(u"browse-error"_s).isEmpty(); }));
    EXPECT_EQ(screen.text(u"browse-error"_s), u"You cannot see this institution."_s);
    EXPECT_TRUE(screen.find(u"browse-unverified"_s));
}

} // namespace

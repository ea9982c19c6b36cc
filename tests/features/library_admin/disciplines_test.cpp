// The discipline pages over the demo service: the root reads only the top disciplines, a
// discipline's page with its experts, courses and programmes, deleting the open page, the
// opening for SME interest that flips at once and back on a refusal, and who sees which controls.
#include "app/features/library_admin/controllers/discipline_admin_controller.h"
#include "app/features/library_admin/views/discipline_admin_view.h"
#include "library_admin_rig.h"

#include <QAction>
#include <QMenu>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

using qm::test::Failure;

QCoro::Task<> searchInto(qm::DisciplineAdminController* page, QString query,
                         std::vector<qm::api::UserRolesDto>* found, bool* done)
{
    *found = co_await page->searchSmes(std::move(query));
    *done = true;
}

const char* const kLdtOpeningPath = "/api/v1/admin/interest-openings/disciplines/:disciplineId";

class Disciplines : public qm::test::LibraryAdminScreens
{
protected:
    qm::DisciplineAdminController& page() { return shownController<qm::DisciplineAdminView>(); }
    bool openRoot()
    {
        if (!screen.open(u"/home/admin/disciplines"_s)) return false;
        return screen.waitFor(u"lda-child-disc-sci"_s) != nullptr;
    }
    bool openDiscipline(const QString& id, bool push = false)
    {
        const QString path = u"/home/admin/discipline/"_s + id;
        if (!(push ? screen.push(path) : screen.open(path))) return false;
        return screen.waitUntil([&] {
            auto* view = qobject_cast<qm::DisciplineAdminView*>(screen.page());
            return view && view->controller()->disciplineId == id && !view->controller()->loading.peek() &&
                   screen.find(u"lda-name"_s);
        });
    }
};

TEST_F(Disciplines, TheRootReadsNoDisciplineCoursesOrExpertsAndAddsATopLevelOne)
{
    ASSERT_TRUE(openRoot());
    EXPECT_FALSE(onUnknownLink());
    EXPECT_TRUE(screen.find(u"lda-child-disc-arts"_s));
    EXPECT_FALSE(screen.find(u"lda-child-disc-phy"_s));
    EXPECT_FALSE(screen.find(u"lda-this"_s));
    EXPECT_FALSE(screen.find(u"lda-name"_s));
    EXPECT_FALSE(screen.find(u"lda-course-attach"_s));
    EXPECT_FALSE(screen.find(u"lda-programme-attach"_s));
    EXPECT_FALSE(screen.find(u"lda-sme-add"_s));
    ASSERT_TRUE(screen.service().waitForRequestTo("GET", "/api/v1/questions/discipline-vetting-queue"));
    const auto count = screen.service().requestsTo("GET", "/api/v1/questions/discipline-vetting-queue")[0];
    EXPECT_EQ(count.queryValue("inNoDiscipline"), "true");
    EXPECT_EQ(count.queryValue("size"), "1");
    EXPECT_EQ(requestsTo("GET", "/api/v1/admin/disciplines/:disciplineId"), 0u);
    EXPECT_EQ(requestsTo("GET", "/api/v1/admin/disciplines/:disciplineId/library-courses"), 0u);
    EXPECT_EQ(requestsTo("GET", "/api/v1/admin/disciplines/:disciplineId/programmes"), 0u);
    EXPECT_EQ(requestsTo("GET", "/api/v1/admin/disciplines/:disciplineId/smes"), 0u);
    EXPECT_FALSE(screen.service().requestsTo("GET", "/api/v1/admin/disciplines")[0].hasQuery("parentId"));
    screen.settle();
    shots(u"disciplines-root"_s);

    page().launch(page().createChild(u"  Engineering "_s));
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Discipline created."_s; }));
    const auto made = screen.service().requestsTo("POST", "/api/v1/admin/disciplines");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].json.object().value("name").toString(), u"Engineering"_s);
    EXPECT_FALSE(made[0].json.object().contains("parentDisciplineId"));
    // A name of spaces sends nothing.
    page().launch(page().createChild(u"   "_s));
    page().launch(page().rename(u"disc-sci"_s, u" "_s));
    screen.settle();
    EXPECT_EQ(requestsTo("POST", "/api/v1/admin/disciplines"), 1u);
    EXPECT_EQ(requestsTo("PATCH", "/api/v1/admin/disciplines/:disciplineId"), 0u);
}

TEST_F(Disciplines, ADisciplineShowsItsExpertsDirectAndFromAboveItsCoursesAndItsProgrammes)
{
    ASSERT_TRUE(openDiscipline(u"disc-phy"_s));
    EXPECT_EQ(screen.text(u"lda-name"_s), u"Physics"_s);
    ASSERT_TRUE(screen.waitFor(u"lda-sme-sme-sam-phy"_s));
    EXPECT_TRUE(screen.find(u"lda-sme-remove-sme-sam-phy"_s));
    EXPECT_TRUE(screen.find(u"lda-sme-sme-eze-sci"_s));
    EXPECT_EQ(screen.text(u"lda-sme-through-sme-eze-sci"_s), u"Through Sciences"_s);
    EXPECT_FALSE(screen.find(u"lda-sme-remove-sme-eze-sci"_s));
    EXPECT_TRUE(screen.find(u"lda-sme-add"_s));
    EXPECT_TRUE(screen.find(u"lda-vet"_s));
    EXPECT_TRUE(screen.find(u"lda-child-disc-mechx"_s));
    EXPECT_TRUE(screen.find(u"lda-course-lib-mech"_s));
    EXPECT_TRUE(screen.find(u"lda-course-lib-waves"_s));
    EXPECT_EQ(screen.text(u"lda-programme-label-prog-waec-sci"_s),
              u"WAEC-SCI · 2026 — Senior Secondary Sciences"_s);
    EXPECT_TRUE(menuEntry(u"lda-this"_s, u"open-for-sme-disc-phy"_s));
    shots(u"discipline-with-smes"_s);

    // Opening the vetting queue names the discipline.
    page().openVetting();
    ASSERT_TRUE(screen.waitUntil([&] { return !qobject_cast<qm::DisciplineAdminView*>(screen.page()); }));
}

TEST_F(Disciplines, TheExpertSearchListsOnlySmeHoldersAndAddsThePickedOne)
{
    ASSERT_TRUE(openDiscipline(u"disc-lit"_s));
    ASSERT_TRUE(screen.waitFor(u"lda-no-smes"_s));
    ASSERT_TRUE(screen.click(u"lda-sme-add"_s));
    ASSERT_TRUE(screen.waitFor(u"id-search-sheet"_s));
    EXPECT_EQ(screen.text(u"id-picker-title"_s), u"Add an SME"_s);
    ASSERT_TRUE(screen.type(u"id-picker-search-input"_s, u"o"_s));
    screen.fakeClock()->advance(300ms);
    ASSERT_TRUE(screen.waitFor(u"id-picker-row-0"_s));
    // "o" matches people without the role too; only the experts are offered.
    std::vector<qm::api::UserRolesDto> found;
    bool done = false;
    auto task = searchInto(&page(), u" o "_s, &found, &done);
    ASSERT_TRUE(screen.waitUntil([&] { return done; }));
    ASSERT_FALSE(found.empty());
    for (const auto& person : found) {
        ASSERT_TRUE(person.roles);
        EXPECT_NE(std::find(person.roles->begin(), person.roles->end(), u"SME"_s), person.roles->end());
    }
    EXPECT_EQ(screen.service().requestsTo("GET", "/api/v1/admin/users").back().queryValue("q"), "o");
    // The sheet lists the answer for "o", not the list it opened with.
    ASSERT_TRUE(screen.waitUntil([&] {
        QWidget* first = screen.find(u"id-picker-row-0"_s);
        return first && first->property("pickerId").toString() == found.front().userId.value_or(QString());
    }));
    ASSERT_TRUE(screen.click(u"id-picker-row-0"_s));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return noticeText() == u"Added. They now cover this discipline, and have been told."_s; }));
    const auto added = screen.service().requestsTo("POST", "/api/v1/admin/disciplines/:disciplineId/smes");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].json.object().value("userId").toString(), found.front().userId.value_or(QString()));
    ASSERT_TRUE(screen.waitUntil([&] { return !page().smes.peek().empty(); }));
}

TEST_F(Disciplines, DeletingTheOpenPageGoesBackAndDeletingAChildReloadsTheParent)
{
    ASSERT_TRUE(openDiscipline(u"disc-arts"_s));
    page().launch(page().createChild(u"Oral history"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Discipline created."_s; }));
    QString made;
    ASSERT_TRUE(screen.waitUntil([&] {
        for (const auto& child : page().children.peek())
            if (child.name == u"Oral history"_s) made = *child.disciplineId;
        return !made.isEmpty();
    }));
    EXPECT_EQ(screen.service().requestsTo("POST", "/api/v1/admin/disciplines")[0].json.object().value(
                  "parentDisciplineId"),
              u"disc-arts"_s);
    ASSERT_TRUE(openDiscipline(made, true));
    screen.navigator().overlays()->clearNotices();
    page().launch(page().deleteDiscipline(made));
    ASSERT_TRUE(screen.waitUntil([&] {
        auto* view = qobject_cast<qm::DisciplineAdminView*>(screen.page());
        return view && view->controller()->disciplineId == u"disc-arts"_s;
    }));
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Discipline deleted."_s; }));
    // The parent learns of it on its next load.
    page().reload();
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"lda-child-"_s + made); }));

    // A refusal says its message and changes nothing.
    const std::size_t reads = requestsTo("GET", "/api/v1/admin/disciplines");
    screen.navigator().overlays()->clearNotices();
    page().launch(page().deleteDiscipline(u"disc-lit"_s));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return noticeText() == u"Move its disciplines and library courses elsewhere first."_s; }));
    screen.settle();
    EXPECT_EQ(requestsTo("GET", "/api/v1/admin/disciplines"), reads);
    EXPECT_TRUE(screen.find(u"lda-child-disc-lit"_s));
}

TEST_F(Disciplines, ARefusedOpeningFlipsBackAndAPressWhileItRunsIsHeld)
{
    ASSERT_TRUE(openDiscipline(u"disc-phy"_s));
    page().launch(page().loadOpenState(u"disc-phy"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return page().openForSme.peek().value(u"disc-phy"_s, false); }));
    qm::test::FakeGate refusal;
    screen.service().failNext(
        "PUT", kLdtOpeningPath,
        Failure::status(403, "FORBIDDEN", "Only administrators open disciplines.").until(refusal));
    page().launch(page().toggleOpenForSme(u"disc-phy"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !page().openForSme.peek().value(u"disc-phy"_s, true); }));
    QAction* item = menuEntry(u"lda-this"_s, u"open-for-sme-disc-phy"_s);
    ASSERT_TRUE(item);
    ASSERT_TRUE(screen.waitUntil([&] { return !item->isChecked(); }));
    page().launch(page().toggleOpenForSme(u"disc-phy"_s)); // held: the first is on its way
    refusal.open();
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Only administrators open disciplines."_s; }));
    EXPECT_TRUE(page().openForSme.peek().value(u"disc-phy"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return item->isChecked(); }));
    EXPECT_EQ(requestsTo("PUT", kLdtOpeningPath), 1u);

    // Accepted: the server's answer stays.
    page().launch(page().toggleOpenForSme(u"disc-phy"_s));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return requestsTo("PUT", kLdtOpeningPath) == 2u && page().toggling.peek().isEmpty(); }));
    EXPECT_FALSE(page().openForSme.peek().value(u"disc-phy"_s, true));
}

TEST_F(Disciplines, EveryWriteHoldsTheBusyFlag)
{
    ASSERT_TRUE(openDiscipline(u"disc-phy"_s));
    qm::test::FakeGate attached;
    screen.service().failNext("POST", "/api/v1/admin/disciplines/:disciplineId/library-courses",
                              Failure::held(attached));
    page().launch(page().attachLibraryCourse(u"lib-stats"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return page().busy.peek(); }));
    page().launch(page().detachProgramme(u"prog-waec-sci"_s));
    page().launch(page().createChild(u"Acoustics"_s));
    attached.open();
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Library course attached."_s; }));
    EXPECT_EQ(requestsTo("DELETE", "/api/v1/admin/disciplines/:disciplineId/programmes/:programmeId"), 0u);
    EXPECT_EQ(requestsTo("POST", "/api/v1/admin/disciplines"), 0u);
    ASSERT_TRUE(screen.waitFor(u"lda-course-lib-stats"_s));
}

class DisciplinesSupervisor : public Disciplines
{
protected:
    std::vector<QString> roles() const override { return {u"SUPERVISOR"_s}; }
};

TEST_F(DisciplinesSupervisor, ManagesTheTreeButSeesNoExpertOrVettingControls)
{
    ASSERT_TRUE(openDiscipline(u"disc-phy"_s));
    ASSERT_TRUE(screen.waitFor(u"lda-sme-sme-sam-phy"_s));
    EXPECT_FALSE(screen.find(u"lda-sme-add"_s));
    EXPECT_FALSE(screen.find(u"lda-sme-remove-sme-sam-phy"_s));
    EXPECT_FALSE(screen.find(u"lda-vet"_s));
    EXPECT_TRUE(screen.find(u"lda-add"_s));
    EXPECT_TRUE(screen.find(u"lda-course-attach"_s));
    EXPECT_TRUE(menuEntry(u"lda-this"_s, u"lda-this-rename"_s));
    EXPECT_FALSE(menuEntry(u"lda-this"_s, u"open-for-sme-disc-phy"_s));
    page().launch(page().toggleOpenForSme(u"disc-phy"_s));
    screen.settle();
    EXPECT_EQ(requestsTo("PUT", kLdtOpeningPath), 0u);
    EXPECT_EQ(requestsTo("GET", kLdtOpeningPath), 0u);
}

class DisciplinesCurator : public Disciplines
{
protected:
    std::vector<QString> roles() const override { return {u"CURATOR"_s}; }
};

TEST_F(DisciplinesCurator, IsOfferedTheChangesAndARefusalShowsTheServersSentence)
{
    ASSERT_TRUE(openDiscipline(u"disc-phy"_s));
    ASSERT_TRUE(screen.waitFor(u"lda-course-lib-mech"_s));
    // The discipline's programmes are a read of their own, which can answer after its courses.
    ASSERT_TRUE(screen.waitFor(u"lda-programme-detach-prog-waec-sci"_s));
    EXPECT_TRUE(screen.find(u"lda-add"_s));
    EXPECT_TRUE(menuEntry(u"lda-this"_s, u"lda-this-rename"_s));
    EXPECT_TRUE(menuEntry(u"lda-child-menu-disc-mechx"_s, u"lda-child-menu-disc-mechx-delete"_s));
    EXPECT_TRUE(screen.find(u"lda-course-attach"_s));
    EXPECT_TRUE(screen.find(u"lda-programme-attach"_s));
    // Only the expert controls stay an administrator's.
    EXPECT_FALSE(screen.find(u"lda-sme-add"_s));
    EXPECT_FALSE(screen.find(u"lda-vet"_s));

    screen.service().failNext(
        "DELETE", "/api/v1/admin/disciplines/:disciplineId/library-courses/:libraryCourseId",
        Failure::status(403, "FORBIDDEN", "Only library managers change the tree."));
    ASSERT_TRUE(screen.click(u"lda-course-remove-lib-mech"_s));
    ASSERT_TRUE(
        screen.waitUntil([&] { return noticeText() == u"Only library managers change the tree."_s; }));
    EXPECT_EQ(
        requestsTo("DELETE", "/api/v1/admin/disciplines/:disciplineId/library-courses/:libraryCourseId"), 1u);
    // The refusal reads the discipline again; the course is still there once that answer is in.
    EXPECT_TRUE(screen.waitFor(u"lda-course-lib-mech"_s));
}

class DisciplinesVettingOnly : public Disciplines
{
protected:
    QJsonObject switches() const override { return QJsonObject{{"sme_vetting_by_discipline", true}}; }
};

TEST_F(DisciplinesVettingOnly, ShowsTheExpertsButOffersNoAdd)
{
    ASSERT_TRUE(openDiscipline(u"disc-phy"_s));
    ASSERT_TRUE(screen.waitFor(u"lda-sme-sme-sam-phy"_s));
    EXPECT_FALSE(screen.find(u"lda-sme-add"_s));
    EXPECT_FALSE(page().canAddSmes());
    bool done = false;
    std::vector<qm::api::UserRolesDto> found{qm::api::UserRolesDto{}};
    auto task = searchInto(&page(), u"ada"_s, &found, &done);
    ASSERT_TRUE(screen.waitUntil([&] { return done; }));
    EXPECT_TRUE(found.empty());
    EXPECT_FALSE(menuEntry(u"lda-this"_s, u"open-for-sme-disc-phy"_s)); // the marketing switch is off
}

} // namespace

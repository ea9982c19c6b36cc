// A library's curators over the demo service: the list, the people search with its hint, pause
// and numbering, adding with and without the role grant, the refusals, and removing.
#include "app/features/library_admin/controllers/library_curators_controller.h"
#include "app/features/library_admin/views/library_curators_view.h"
#include "library_admin_rig.h"

#include <QLineEdit>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

using qm::test::Failure;
using qm::test::FakeRequest;

const char* const kLcuGrantPath = "/api/v1/admin/users/:userId/roles/:role";
const char* const kLcuAddPath = "/api/v1/admin/library/:librarySpaceId/curators";

class LibraryCurators : public qm::test::LibraryAdminScreens
{
protected:
    qm::LibraryCuratorsController& curators() { return shownController<qm::LibraryCuratorsView>(); }
    bool openCurators(const QVariant& arguments = QVariantMap{{u"title"_s, u"Mechanics"_s}})
    {
        if (!screen.open(u"/home/admin/library-space/lib-space-mech/curators"_s, arguments)) return false;
        return screen.waitFor(u"lcu-curator-demo-staff"_s) != nullptr;
    }
    bool searchFor(const QString& text)
    {
        auto* field = screen.find<QLineEdit>(u"lcu-search"_s);
        if (!field) return false;
        const auto asked = [&] {
            std::size_t n = 0;
            for (const auto& request : screen.service().requestsTo("GET", "/api/v1/admin/users"))
                if (QString::fromStdString(request.queryValue("q")) == text.trimmed()) ++n;
            return n;
        };
        const std::size_t before = asked();
        field->setText(text);
        screen.fakeClock()->advance(350ms);
        return screen.waitUntil([&] {
            return asked() > before && curators().searched.peek() && !curators().searching.peek() &&
                   curators().query.peek() == text;
        });
    }
};

TEST_F(LibraryCurators, ListsTheCuratorsAndFindsPeopleAfterAPause)
{
    ASSERT_TRUE(openCurators());
    EXPECT_FALSE(onUnknownLink());
    EXPECT_EQ(screen.text(u"qm-app-bar-title"_s), u"Mechanics"_s);
    EXPECT_TRUE(screen.find(u"lcu-curator-user-tutor"_s));
    ASSERT_TRUE(screen.type(u"lcu-search"_s, u"a"_s));
    ASSERT_TRUE(screen.waitFor(u"lcu-keep-typing"_s)); // at once, before any pause
    screen.fakeClock()->advance(400ms);
    screen.settle();
    EXPECT_EQ(requestsTo("GET", "/api/v1/admin/users"), 0u);
    ASSERT_TRUE(screen.type(u"lcu-search"_s, u"de"_s));
    screen.fakeClock()->advance(349ms);
    screen.settle();
    EXPECT_EQ(requestsTo("GET", "/api/v1/admin/users"), 0u);
    screen.fakeClock()->advance(1ms);
    ASSERT_TRUE(screen.waitFor(u"lcu-result-user-bola"_s));
    EXPECT_EQ(screen.service().requestsTo("GET", "/api/v1/admin/users")[0].queryValue("q"), "ade");
    EXPECT_EQ(screen.text(u"lcu-add-user-bola"_s), u"Grant & add"_s);
    EXPECT_EQ(screen.text(u"lcu-standing-user-bola"_s), u"No CURATOR role yet — adding will grant it"_s);
    ASSERT_TRUE(searchFor(u"mi"_s));
    ASSERT_TRUE(screen.waitFor(u"lcu-result-user-dami"_s));
    EXPECT_EQ(screen.text(u"lcu-standing-user-dami"_s), u"Holds the CURATOR role"_s);
    shots(u"curators"_s);
}

TEST_F(LibraryCurators, AddingGrantsTheRoleFirstAndARoleHolderGetsOnlyTheAddition)
{
    ASSERT_TRUE(openCurators());
    ASSERT_TRUE(searchFor(u"bola"_s));
    ASSERT_TRUE(screen.waitFor(u"lcu-add-user-bola"_s));
    ASSERT_TRUE(screen.click(u"lcu-add-user-bola"_s));
    ASSERT_TRUE(screen.waitFor(u"lcu-curator-user-bola"_s));
    const auto requests = screen.service().requests();
    int grantAt = -1, addAt = -1;
    for (int i = 0; i < int(requests.size()); ++i) {
        if (requests[i].method == "PUT" && requests[i].path == "/api/v1/admin/users/user-bola/roles/CURATOR")
            grantAt = i;
        if (requests[i].method == "POST" && requests[i].routePattern == kLcuAddPath) addAt = i;
    }
    ASSERT_GE(grantAt, 0);
    ASSERT_GT(addAt, grantAt);
    EXPECT_EQ(requests[size_t(addAt)].json.object().value("userId").toString(), u"user-bola"_s);
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Bola Ade can now author this library."_s; }));
    ASSERT_TRUE(screen.waitFor(u"lcu-added-user-bola"_s));

    screen.service().clearRequests();
    ASSERT_TRUE(searchFor(u"dami"_s));
    ASSERT_TRUE(screen.waitFor(u"lcu-add-user-dami"_s));
    EXPECT_EQ(screen.text(u"lcu-add-user-dami"_s), u"Add"_s);
    ASSERT_TRUE(screen.waitFor(u"lcu-add-user-dami"_s));
    ASSERT_TRUE(screen.click(u"lcu-add-user-dami"_s));
    ASSERT_TRUE(screen.waitFor(u"lcu-curator-user-dami"_s));
    EXPECT_TRUE(screen.service().requestsTo("PUT", kLcuGrantPath).empty());
    EXPECT_EQ(screen.service().requestsTo("POST", kLcuAddPath).size(), 1u);
}

TEST_F(LibraryCurators, ARefusedGrantAddsNothingAndAGrantBeforeAFailedAdditionSaysSo)
{
    ASSERT_TRUE(openCurators());
    ASSERT_TRUE(searchFor(u"bola"_s));
    screen.service().failNext("PUT", kLcuGrantPath,
                              Failure::status(403, "FORBIDDEN", "Only admins grant roles."));
    ASSERT_TRUE(screen.waitFor(u"lcu-add-user-bola"_s));
    ASSERT_TRUE(screen.click(u"lcu-add-user-bola"_s));
    ASSERT_TRUE(
        screen.waitUntil([&] { return screen.text(u"lcu-error"_s) == u"Only admins grant roles."_s; }));
    screen.settle();
    EXPECT_TRUE(screen.service().requestsTo("POST", kLcuAddPath).empty());
    EXPECT_FALSE(screen.find(u"lcu-curator-user-bola"_s));
    EXPECT_TRUE(curators().busy.peek().isEmpty());

    screen.service().failNext("POST", kLcuAddPath,
                              Failure::status(409, "LIBRARY_LOCKED", "This library takes no new curators."));
    ASSERT_TRUE(screen.waitFor(u"lcu-add-user-bola"_s));
    ASSERT_TRUE(screen.click(u"lcu-add-user-bola"_s));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.text(u"lcu-error"_s) ==
               u"The curator role was granted, but adding them to this library failed: This library takes no new curators."_s;
    }));
    EXPECT_FALSE(screen.find(u"lcu-curator-user-bola"_s));
    // Searched again: the row now shows the role that stays granted.
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text(u"lcu-standing-user-bola"_s) == u"Holds the CURATOR role"_s; }));
}

TEST_F(LibraryCurators, AnAnswerForAnOlderQueryIsDropped)
{
    ASSERT_TRUE(openCurators());
    qm::test::FakeGate bola;
    screen.service().failNext("GET", "/api/v1/admin/users", Failure::held(bola));
    ASSERT_TRUE(screen.type(u"lcu-search"_s, u"bola"_s));
    screen.fakeClock()->advance(350ms);
    ASSERT_TRUE(bola.waitForHeld());
    curators().setQuery(u"dami"_s);
    screen.fakeClock()->advance(350ms);
    ASSERT_TRUE(screen.waitFor(u"lcu-result-user-dami"_s));
    bola.open(); // the "bola" answer arrives last
    ASSERT_TRUE(screen.waitUntil([&] { return curators().jobs().active() == 0; }));
    screen.settle();
    EXPECT_FALSE(screen.find(u"lcu-result-user-bola"_s));
}

TEST_F(LibraryCurators, RemovingTheLastCuratorLeavesNobodyWithoutAReload)
{
    ASSERT_TRUE(screen.open(u"/home/admin/library-space/lib-space-waves/curators"_s));
    ASSERT_TRUE(screen.waitFor(u"lcu-curator-demo-staff"_s));
    EXPECT_EQ(screen.text(u"qm-app-bar-title"_s), u"Curators"_s);
    const std::size_t reads = requestsTo("GET", kLcuAddPath);
    ASSERT_TRUE(screen.click(u"lcu-remove-demo-staff"_s));
    ASSERT_TRUE(screen.waitFor(u"lcu-nobody"_s));
    EXPECT_EQ(requestsTo("GET", kLcuAddPath), reads);
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Sam Staff can no longer author it."_s; }));
}

class LibraryCuratorsSupervisor : public LibraryCurators
{
protected:
    std::vector<QString> roles() const override { return {u"SUPERVISOR"_s}; }
};

TEST_F(LibraryCuratorsSupervisor, IsOfferedTheGrantAndARefusalShowsTheServersSentence)
{
    ASSERT_TRUE(openCurators());
    ASSERT_TRUE(searchFor(u"ade"_s));
    ASSERT_TRUE(screen.waitFor(u"lcu-add-user-bola"_s));
    EXPECT_EQ(screen.text(u"lcu-standing-user-bola"_s), u"No CURATOR role yet — adding will grant it"_s);
    screen.service().failNext("PUT", kLcuGrantPath,
                              Failure::status(403, "FORBIDDEN", "Only admins grant roles."));
    ASSERT_TRUE(screen.click(u"lcu-add-user-bola"_s));
    ASSERT_TRUE(
        screen.waitUntil([&] { return screen.text(u"lcu-error"_s) == u"Only admins grant roles."_s; }));
    ASSERT_TRUE(screen.waitUntil([&] { return curators().busy.peek().isEmpty(); }));
    EXPECT_EQ(screen.service().requestsTo("PUT", kLcuGrantPath).size(), 1u);
    EXPECT_TRUE(screen.service().requestsTo("POST", kLcuAddPath).empty());
    EXPECT_FALSE(screen.find(u"lcu-curator-user-bola"_s));
}

} // namespace

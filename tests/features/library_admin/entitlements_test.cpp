// A class's content access over the demo service: the state of each grant and what may be done
// to it, the grant card with its day sent as the device's day, the scope picker and its failed
// read, and the busy id each entitlement holds while its action is on its way.
#include "app/features/library_admin/controllers/entitlements_admin_controller.h"
#include "app/features/library_admin/views/entitlements_admin_view.h"
#include "library_admin_rig.h"
#include "widgets/qm_button.h"
#include "widgets/qm_label.h"

#include <QTimeZone>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

using qm::EntitlementsAdminController;
using qm::test::Failure;

qm::api::ContentEntitlementAdminDto leaEntitlement(std::optional<QString> status,
                                                   std::optional<QDateTime> ends)
{
    qm::api::ContentEntitlementAdminDto e;
    e.status = std::move(status);
    if (ends) e.expiresAt = qm::api::Instant::fromQDateTime(*ends);
    return e;
}

TEST(EntitlementRules, StatusAndLivenessFollowTheStatusAndTheEnd)
{
    const QDateTime now(QDate(2026, 12, 19), QTime(10, 0), QTimeZone::utc());
    struct Case
    {
        const char* name;
        std::optional<QString> status;
        std::optional<QDateTime> ends;
        QString label;
        bool live;
    };
    const Case cases[] = {
        {"active, no end", u"ACTIVE"_s, std::nullopt, u"Active"_s, true},
        {"active, ends later", u"ACTIVE"_s, now.addDays(3), u"Active"_s, true},
        {"active, ended", u"ACTIVE"_s, now.addSecs(-1), u"Expired"_s, false},
        {"active, ends now", u"ACTIVE"_s, now, u"Expired"_s, false},
        {"withdrawn, ends later", u"REVOKED"_s, now.addDays(3), u"Withdrawn"_s, false},
        {"withdrawn, no end", u"REVOKED"_s, std::nullopt, u"Withdrawn"_s, false},
        {"other, ends later", u"SUSPENDED"_s, now.addDays(3), u"Active"_s, false},
        {"other, ended", u"SUSPENDED"_s, now.addDays(-3), u"Expired"_s, false},
        {"no status", std::nullopt, std::nullopt, u"Active"_s, false},
    };
    for (const Case& c : cases) {
        const auto e = leaEntitlement(c.status, c.ends);
        EXPECT_EQ(EntitlementsAdminController::statusLabelAt(e, now), c.label) << c.name;
        EXPECT_EQ(EntitlementsAdminController::isLiveAt(e, now), c.live) << c.name;
    }
}

TEST(EntitlementRules, TitlesSourcesAndDays)
{
    qm::api::ContentEntitlementAdminDto e;
    EXPECT_EQ(EntitlementsAdminController::catalogTitle(e), u"Unknown catalog"_s);
    e.catalogSpaceId = u"lib-space-9"_s;
    e.catalogTitle = u"   "_s;
    EXPECT_EQ(EntitlementsAdminController::catalogTitle(e), u"Catalog lib-space-9"_s);
    e.catalogTitle = u" Mechanics "_s;
    EXPECT_EQ(EntitlementsAdminController::catalogTitle(e), u"Mechanics"_s);

    const std::pair<std::optional<QString>, QString> sources[] = {
        {u"PURCHASE"_s, u"Purchased"_s},
        {u"SUBSCRIPTION"_s, u"Subscription"_s},
        {u"COMPLIMENTARY"_s, u"Complimentary"_s},
        {u"PLATFORM_COHORT"_s, u"Platform cohort"_s},
        {u"PROGRAMME_OFFERING"_s, u"Programme offering"_s},
        {u"TRIAL"_s, u"Trial"_s},
        {std::nullopt, u"Unknown source"_s}};
    for (const auto& [source, label] : sources)
        EXPECT_EQ(EntitlementsAdminController::sourceLabel(source), label);

    // 5 March chosen in Lagos goes out as 4 March 23:00 UTC and reads 5 March there again.
    const QTimeZone lagos("Africa/Lagos");
    ASSERT_TRUE(lagos.isValid());
    const auto sent = EntitlementsAdminController::startOfDay(QDate(2027, 3, 5), lagos);
    EXPECT_EQ(sent, qm::api::Instant::parseIso(u"2027-03-04T23:00:00Z"));
    EXPECT_EQ(EntitlementsAdminController::dayOf(sent, lagos), QDate(2027, 3, 5));
    const QTimeZone auckland("Pacific/Auckland");
    const auto east = EntitlementsAdminController::startOfDay(QDate(2027, 3, 5), auckland);
    EXPECT_EQ(EntitlementsAdminController::dayOf(east, auckland), QDate(2027, 3, 5));
}

class ContentAccess : public qm::test::LibraryAdminScreens
{
protected:
    EntitlementsAdminController& access() { return shownController<qm::EntitlementsAdminView>(); }
    bool openAccess()
    {
        if (!screen.open(u"/home/class/space-phy-ss2/entitlements"_s)) return false;
        return screen.waitFor(u"lea-row-ent-mech"_s) != nullptr;
    }
};

TEST_F(ContentAccess, EachGrantShowsItsStateAndOnlyWhatMayBeDoneToIt)
{
    ASSERT_TRUE(openAccess());
    EXPECT_FALSE(onUnknownLink());
    EXPECT_TRUE(screen.text(u"lea-status-ent-mech"_s).startsWith(u"Purchased · Active · ends "_s));
    EXPECT_EQ(screen.text(u"lea-scope-ent-mech"_s),
              u"Scoped to \"WAEC mechanics\" — members see only what that curation covers."_s);
    EXPECT_TRUE(screen.find(u"lea-withdraw-ent-mech"_s));
    EXPECT_TRUE(screen.find(u"lea-widen-ent-mech"_s));
    EXPECT_EQ(screen.text(u"lea-scope-pick-ent-mech"_s), u"Change scope"_s);

    EXPECT_TRUE(screen.text(u"lea-status-ent-waves"_s).startsWith(u"Complimentary · Active · ends "_s));
    EXPECT_TRUE(screen.find(u"lea-withdraw-ent-waves"_s));
    EXPECT_EQ(screen.text(u"lea-scope-pick-ent-waves"_s), u"Narrow scope"_s);
    EXPECT_TRUE(screen.text(u"lea-status-ent-mech-trial"_s).startsWith(u"Complimentary · Expired · ends "_s));
    EXPECT_FALSE(screen.find(u"lea-withdraw-ent-mech-trial"_s));
    EXPECT_EQ(screen.text(u"lea-scope-pick-ent-mech-trial"_s), u"Narrow scope"_s);
    EXPECT_EQ(screen.text(u"lea-status-ent-orgchem"_s), u"Subscription · Withdrawn"_s);
    EXPECT_FALSE(screen.find(u"lea-withdraw-ent-orgchem"_s));

    // Automatic grants keep their scope buttons and never offer "Withdraw".
    for (const QString& id : {u"ent-lit"_s, u"ent-stats"_s}) {
        EXPECT_TRUE(screen.find(u"lea-automatic-"_s + id)) << id.toStdString();
        EXPECT_FALSE(screen.find(u"lea-withdraw-"_s + id)) << id.toStdString();
        EXPECT_TRUE(screen.find(u"lea-scope-pick-"_s + id)) << id.toStdString();
    }
    EXPECT_TRUE(screen.find(u"lea-widen-ent-lit"_s));
    EXPECT_FALSE(screen.find(u"lea-widen-ent-stats"_s));
    EXPECT_FALSE(screen.find<qm::QMButton>(u"lea-grant"_s)->isEnabled()); // no catalog yet
    shots(u"content-access"_s);
}

TEST_F(ContentAccess, AGrantSendsTheChosenDayAsItBeginsOnThisDevice)
{
    ASSERT_TRUE(openAccess());
    access().cardCatalog.set(qm::IdPickerItem{u"lib-space-ict"_s, u"Computer studies"_s, u"ICT-L100"_s});
    access().cardReason.set(u"PURCHASE"_s);
    // A day of next year, written as its plain numbers (5 March 2027 reads 5/3/2027).
    const QDate ends(QDate::currentDate().year() + 1, 3, 5);
    const QString endsDay = u"5/3/"_s + QString::number(ends.year());
    access().cardEnd.set(ends);
    ASSERT_TRUE(screen.waitUntil([&] { return screen.text(u"lea-ends"_s) == u"Ends "_s + endsDay + u"."_s; }));
    ASSERT_TRUE(screen.click(u"lea-grant"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Access granted."_s; }));
    const auto sent = screen.service().requestsTo("POST", "/api/v1/admin/entitlements");
    ASSERT_EQ(sent.size(), 1u);
    const QJsonObject body = sent[0].json.object();
    EXPECT_EQ(body.value("catalogSpaceId").toString(), u"lib-space-ict"_s);
    EXPECT_EQ(body.value("subjectSpaceId").toString(), u"space-phy-ss2"_s);
    EXPECT_EQ(body.value("source").toString(), u"PURCHASE"_s);
    const auto expected =
        EntitlementsAdminController::startOfDay(ends, QTimeZone::systemTimeZone());
    EXPECT_EQ(qm::api::Instant::parseIso(body.value("expiresAt").toString()), expected);
    // Read back, the new grant ends on the day chosen; the card starts over.
    ASSERT_TRUE(screen.waitUntil([&] { return !access().loading.peek() && !access().cardCatalog.peek(); }));
    bool shown = false;
    ASSERT_TRUE(screen.waitUntil([&] {
        for (const auto& e : access().entitlements.peek())
            if (e.catalogSpaceId == u"lib-space-ict"_s && e.expiresAt)
                shown = access().serverDay(*e.expiresAt) == endsDay;
        return shown;
    }));
    EXPECT_EQ(access().cardReason.peek(), u"COMPLIMENTARY"_s);
    EXPECT_FALSE(access().cardEnd.peek());

    // Without an end day nothing is sent for it; a refusal keeps the card as chosen.
    screen.service().failNext(
        "POST", "/api/v1/admin/entitlements",
        Failure::status(409, "ALREADY_ENTITLED", "This class already reads that catalog."));
    access().cardCatalog.set(qm::IdPickerItem{u"lib-space-mech"_s, u"Mechanics"_s, std::nullopt});
    ASSERT_TRUE(screen.waitUntil([&] {
        auto* grant = screen.find<qm::QMButton>(u"lea-grant"_s);
        return grant && grant->isEnabled();
    }));
    ASSERT_TRUE(screen.click(u"lea-grant"_s));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text(u"lea-error"_s) == u"This class already reads that catalog."_s; }));
    const auto second = screen.service().requestsTo("POST", "/api/v1/admin/entitlements");
    ASSERT_EQ(second.size(), 2u);
    EXPECT_FALSE(second[1].json.object().contains("expiresAt"));
    EXPECT_TRUE(access().cardCatalog.peek());
}

TEST_F(ContentAccess, TheCatalogPickerOffersOneRowPerCatalog)
{
    ASSERT_TRUE(openAccess());
    ASSERT_TRUE(screen.click(u"lea-choose-catalog"_s));
    ASSERT_TRUE(screen.waitFor(u"id-search-sheet"_s));
    EXPECT_EQ(screen.text(u"id-picker-title"_s), u"Grant which catalog?"_s);
    screen.fakeClock()->advance(300ms);
    ASSERT_TRUE(screen.waitFor(u"id-picker-row-0"_s));
    const auto reads = screen.service().requestsTo("GET", "/api/v1/admin/library/courses");
    ASSERT_FALSE(reads.empty());
    EXPECT_EQ(reads.back().queryValue("size"), "50");
    ASSERT_TRUE(screen.click(u"id-picker-row-0"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return access().cardCatalog.peek().has_value(); }));
    EXPECT_EQ(access().cardCatalog.peek()->id, u"lib-space-mech"_s);
    EXPECT_EQ(screen.text(u"lea-choose-catalog"_s), u"Change catalog"_s);
    ASSERT_TRUE(screen.waitForEnabled(u"lea-grant"_s));
}

TEST_F(ContentAccess, TheScopePickerShowsAFailedReadAndASheetForNoCurations)
{
    ASSERT_TRUE(openAccess());
    screen.service().failNext("GET", "/api/v1/curations",
                              Failure::status(500, "BOOM", "Curations are down."));
    ASSERT_TRUE(screen.click(u"lea-scope-pick-ent-mech"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return screen.text(u"lea-error"_s) == u"Curations are down."_s; }));
    EXPECT_FALSE(screen.find(u"id-picker-sheet"_s));

    ASSERT_TRUE(screen.click(u"lea-scope-pick-ent-waves"_s));
    ASSERT_TRUE(screen.waitFor(u"lea-no-curations"_s));
    EXPECT_FALSE(screen.find(u"id-picker-sheet"_s));
    QStringList shown;
    for (auto* label : screen.find(u"lea-no-curations"_s)->findChildren<qm::QMLabel*>()) shown << label->text();
    EXPECT_TRUE(shown.contains(u"No curations for this catalog"_s)) << shown.join(u" | "_s).toStdString();
    EXPECT_TRUE(shown.contains(u"A scope is a curation over this catalog. Create one from the library screen "
                               "first, then come back to attach it."_s));
    EXPECT_FALSE(screen.find(u"dialog-cancel"_s));
    EXPECT_EQ(screen.text(u"dialog-confirm"_s), u"Close"_s);
    ASSERT_TRUE(screen.click(u"dialog-confirm"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"lea-no-curations"_s); }));

    ASSERT_TRUE(screen.click(u"lea-scope-pick-ent-mech"_s));
    ASSERT_TRUE(screen.waitFor(u"id-picker-row-1"_s));
    EXPECT_EQ(screen.text(u"id-picker-title"_s), u"Narrow to a curation"_s);
    ASSERT_TRUE(screen.click(u"id-picker-row-1"_s));
    ASSERT_TRUE(
        screen.waitUntil([&] { return noticeText() == u"Scope narrowed to the selected curation."_s; }));
    const auto sent =
        screen.service().requestsTo("PUT", "/api/v1/admin/entitlements/:entitlementId/curation");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].json.object().value("curationId").toString(), u"cur-lib-mech-jamb"_s);
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text(u"lea-scope-ent-mech"_s).startsWith(u"Scoped to \"JAMB mechanics\""_s); }));
}

TEST_F(ContentAccess, EachEntitlementHoldsItsOwnBusyIdWhileItsActionRuns)
{
    ASSERT_TRUE(openAccess());
    qm::test::FakeGate revoked;
    screen.service().failNext("POST", "/api/v1/admin/entitlements/:entitlementId/revoke", Failure::held(revoked));
    auto mech = access().entitlements.peek()[0];
    ASSERT_EQ(mech.entitlementId, u"ent-mech"_s);
    access().launch(access().revoke(mech));
    access().launch(access().revoke(mech)); // refused: the first is on its way
    ASSERT_TRUE(screen.waitUntil([&] {
        auto* withdraw = screen.find<qm::QMButton>(u"lea-withdraw-ent-mech"_s);
        return withdraw && !withdraw->isEnabled();
    }));
    // Another entitlement's action is not held up: it ends while the first is still on its way.
    // (Notices show one at a time, so its notice is passed over before the first one's comes.)
    ASSERT_TRUE(screen.click(u"lea-widen-ent-lit"_s));
    ASSERT_TRUE(waitForNotice(u"Scope widened to the whole catalog."_s));
    EXPECT_EQ(revoked.heldCount(), 1u);
    revoked.open();
    ASSERT_TRUE(waitForNotice(u"Access withdrawn."_s));
    EXPECT_EQ(requestsTo("POST", "/api/v1/admin/entitlements/:entitlementId/revoke"), 1u);
    ASSERT_TRUE(
        screen.waitUntil([&] { return screen.text(u"lea-status-ent-mech"_s).contains(u"Withdrawn"_s); }));
    EXPECT_FALSE(screen.find(u"lea-withdraw-ent-mech"_s));
}

TEST_F(ContentAccess, WithdrawingAsksFirst)
{
    ASSERT_TRUE(openAccess());
    ASSERT_TRUE(screen.click(u"lea-withdraw-ent-mech"_s));
    ASSERT_TRUE(screen.waitFor(u"dialog-cancel"_s));
    ASSERT_TRUE(screen.click(u"dialog-cancel"_s));
    screen.settle();
    EXPECT_EQ(requestsTo("POST", "/api/v1/admin/entitlements/:entitlementId/revoke"), 0u);
    ASSERT_TRUE(screen.click(u"lea-withdraw-ent-mech"_s));
    ASSERT_TRUE(screen.waitFor(u"dialog-confirm"_s));
    ASSERT_TRUE(screen.click(u"dialog-confirm"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Access withdrawn."_s; }));
    EXPECT_EQ(requestsTo("POST", "/api/v1/admin/entitlements/:entitlementId/revoke"), 1u);
}

TEST_F(ContentAccess, AClassWithoutAccessSaysSo)
{
    ASSERT_TRUE(screen.open(u"/home/class/space-chm-ss1/entitlements"_s));
    ASSERT_TRUE(screen.waitFor(u"lea-none"_s));
}

} // namespace

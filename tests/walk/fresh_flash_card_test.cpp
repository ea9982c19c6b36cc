// Today's Flash card after a first sign-in on an empty store, as on a new computer: the home the
// sign-in lands on was built before the session's warm-up answered with the switches and read
// today's Flash, yet once it settled its Flash card says what Flash itself then says (the
// courses done of today's, the streak, the topics ready for their tests), without Flash having
// been opened first. Its own program, so its store is the only one the process ever had.
#include "walk_agreements.h"
#include "walk_app.h"

#include "app/core/navigation/routes.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/seams/flash_summary_source.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using qm::test::WalkApp;
using qm::test::WalkCount;
using qm::test::WalkCountReading;
using qm::test::WalkPage;

// What a page says of one number, as the agreement rule reads it.
WalkCountReading freshRead(const WalkApp& app, const WalkPage& page, const WalkCount& count)
{
    return qm::test::walkReadCount(count, page.texts, app.shownWidgets());
}

QString freshShown(const WalkCountReading& reading)
{
    if (!reading.read()) return reading.error;
    return QString::number(reading.number.value_or(-1)) + u" ("_s + reading.shown + u')';
}

TEST(AppWalkFreshFlash, TheFirstHomesFlashCardSaysWhatFlashSays)
{
    WalkApp app;
    ASSERT_FALSE(qm::dailyFlashEnabled()) << "a fresh store holds no switches";
    ASSERT_TRUE(app.signIn(qm::test::WalkAccount::student));
    auto flash = qm::ServiceRegistry::instance().findOrNull<qm::FlashSummarySource>();
    ASSERT_TRUE(flash);
    ASSERT_TRUE(app.waitUntil([&] { return flash->today.peek() && flash->summary.peek(); }))
        << "the warm-up read today's Flash and the summary";
    const WalkPage home = app.settle();
    ASSERT_EQ(home.pattern, qm::Routes::homeFeed) << home.describe().toStdString();
    ASSERT_EQ(app.navigator().depth(), 1) << "the page the sign-in landed on, not a page opened since";

    struct Case
    {
        const char* what;
        WalkCount onHome;
        WalkCount onFlash;
    };
    const QString heading = u"^Today's Flash: (\\d+) of \\d+ done$"_s;
    const QString courses = u"^Today's Flash: \\d+ of (\\d+) done$"_s;
    const std::vector<Case> cases{
        {"today's courses done", qm::test::walkCountText(heading, u"home-today-flash-heading"_s),
         qm::test::walkCountText(heading, u"flash-today-heading"_s)},
        {"today's courses", qm::test::walkCountText(courses, u"home-today-flash-heading"_s),
         qm::test::walkCountText(courses, u"flash-today-heading"_s)},
        {"the days in a row",
         qm::test::walkCountText(u"· (\\d+) days in a row$"_s, u"home-today-flash-line"_s),
         qm::test::walkCountText(u"^(\\d+)$"_s, u"flash-streak-figure"_s)},
        // Each course's banner of topics ready, added up.
        {"the topics ready for their tests",
         qm::test::walkCountText(u"^(\\d+) topics? ready for (?:its|their) tests?$"_s, u"home-flash-ready"_s),
         qm::test::walkCountSum(u"flash-ready-(?!list$|see-).+"_s, u"^(\\d+) topics? (?:is|are) ready"_s)},
    };
    std::vector<WalkCountReading> said;
    for (const Case& c : cases)
        said.push_back(freshRead(app, home, c.onHome));
    QStringList card;
    for (const qm::test::WalkShownWidget& widget : app.shownWidgets())
        if (widget.name == u"home-today-flash"_s) card = widget.texts;

    const WalkPage page = app.open(qm::Routes::flash);
    ASSERT_EQ(page.pattern, qm::Routes::flash) << page.describe().toStdString();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const WalkCountReading onFlash = freshRead(app, page, cases[i].onFlash);
        ASSERT_TRUE(onFlash.read()) << onFlash.error.toStdString();
        ASSERT_GT(onFlash.number.value_or(0), 0)
            << "the demo's Flash holds some: " << freshShown(onFlash).toStdString();
        EXPECT_EQ(said[i].number, onFlash.number)
            << "the home's Flash card says " << freshShown(said[i]).toStdString() << ", Flash says "
            << freshShown(onFlash).toStdString() << "; the card: " << card.join(u" | "_s).toStdString();
    }
    EXPECT_TRUE(app.finish()) << "the application's work ended before the process";
}

} // namespace

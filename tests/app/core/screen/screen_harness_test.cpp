#include "sample_screen.h"

#include "app/core/common/kept_alive.h"
#include "platform/state/overlays.h"
#include "screen_harness.h"
#include "theme/overlay_style_sheet.h"
#include "theme/theme_host.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_label.h"
#include "widgets/qm_text_field.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <memory>

namespace {

using qm::sample::SampleNotesService;
using qm::sample::SampleTrace;

constexpr const char* kSampleNotes =
    R"([{"id":"n1","title":"Algebra homework"},{"id":"n2","title":"Reading list"},{"id":"n3","title":"Algebra quiz"}])";

// Sets QM_SHOTS (or clears it, for a null value) for one test, and puts it back after.
class ScopedShotsSetting
{
public:
    explicit ScopedShotsSetting(const char* value)
        : _had(qEnvironmentVariableIsSet("QM_SHOTS")), _old(qgetenv("QM_SHOTS"))
    {
        if (value) qputenv("QM_SHOTS", value);
        else qunsetenv("QM_SHOTS");
    }
    ~ScopedShotsSetting()
    {
        if (_had) qputenv("QM_SHOTS", _old);
        else qunsetenv("QM_SHOTS");
    }
    ScopedShotsSetting(const ScopedShotsSetting&) = delete;
    ScopedShotsSetting& operator=(const ScopedShotsSetting&) = delete;

private:
    bool _had;
    QByteArray _old;
};

class ScreenHarnessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        screen.service().json("GET", qm::sample::kNotesPath, 200, kSampleNotes);
        screen.registry().put<SampleNotesService>(
            std::make_shared<SampleNotesService>(QUrl(screen.baseUrl())), {}, true);
        screen.setRoutes(qm::sample::sampleRoutes(&trace));
    }

    SampleTrace trace;
    qm::test::ScreenHarness screen;
};

TEST_F(ScreenHarnessTest, OpensARouteAndShowsItsData)
{
    ASSERT_TRUE(screen.open(qm::sample::kNotesRoute));
    ASSERT_TRUE(screen.waitFor("sampleNote-n3"));
    EXPECT_EQ(screen.text("sampleCount"), QStringLiteral("3 note(s)"));
    EXPECT_EQ(screen.find("sampleLoading"), nullptr);
    EXPECT_EQ(screen.find("sampleError"), nullptr);
    EXPECT_EQ(screen.find<QLabel>("sampleNote-n1")->text(), QStringLiteral("Algebra homework"));
    EXPECT_EQ(&screen.navigator().currentRoute()->services(), &screen.registry());
    EXPECT_EQ(&screen.navigator().currentRoute()->clock(), &screen.clock());

    // The files themselves, whatever the suite's setting (CI writes none).
    const ScopedShotsSetting written(nullptr);
    for (const QString& path : screen.shotSet(QStringLiteral("sample-notes"))) {
        ASSERT_FALSE(path.isEmpty());
        const QImage saved(path);
        EXPECT_FALSE(saved.isNull()) << path.toStdString();
    }
    const QImage narrow(
        QFileInfo(screen
                      .shot(QStringLiteral("sample-notes-narrow"),
                                           {.brightness = std::nullopt, .size = QSize(600, 900)}))
                      .filePath());
    EXPECT_EQ(narrow.size(), QSize(600, 900));
    EXPECT_EQ(screen.window().size(), QSize(1280, 720)) << "a shot leaves the window as it was";
}

TEST_F(ScreenHarnessTest, WithShotsOffAShotIsTakenButNoFileWritten)
{
    ASSERT_TRUE(screen.open(qm::sample::kNotesRoute));
    ASSERT_TRUE(screen.waitFor("sampleNote-n3"));
    const ScopedShotsSetting off("off");
    const QString expected =
        QDir(qm::test::ScreenHarness::shotsDir()).filePath(QStringLiteral("sample-notes-unwritten.png"));
    QFile::remove(expected);

    EXPECT_EQ(screen.shot(QStringLiteral("sample-notes-unwritten"),
                          {.brightness = std::nullopt, .size = QSize(600, 900)}),
              expected);
    EXPECT_FALSE(QFileInfo::exists(expected));
    EXPECT_EQ(screen.window().size(), QSize(1280, 720)) << "a shot leaves the window as it was";
}

// A controller a screen keeps alive (until sign-out) is released with the harness that holds its
// registry: a later test's sign-out in the same process must not reach a registry that is gone.
TEST(ScreenHarnessLifetime, ReleasesWhatItsScreensKeptAlive)
{
    struct KeptByAScreen
    {
    };
    {
        qm::test::ScreenHarness screen;
        const int before = qm::KeptAlive::count();
        qm::KeptAlive::put<KeptByAScreen>([] { return std::make_shared<KeptByAScreen>(); }, screen.registry());
        ASSERT_EQ(qm::KeptAlive::count(), before + 1);
    }
    EXPECT_EQ(qm::KeptAlive::count(), 0);
}

TEST_F(ScreenHarnessTest, TypingDrivesTheScreen)
{
    ASSERT_TRUE(screen.open(qm::sample::kNotesRoute));
    ASSERT_TRUE(screen.waitFor("sampleNote-n1"));
    ASSERT_TRUE(screen.type("sampleFilter", QStringLiteral("algebra")));
    ASSERT_TRUE(screen.waitUntil([&] { return screen.find("sampleNote-n2") == nullptr; }));
    EXPECT_NE(screen.find("sampleNote-n3"), nullptr);
    EXPECT_EQ(screen.text("sampleCount"), QStringLiteral("2 note(s)"));
}

TEST_F(ScreenHarnessTest, AnErrorShowsAndRetryRecovers)
{
    screen.service().failNext("GET", qm::sample::kNotesPath,
                              qm::test::Failure::status(500, "BOOM", "The notes are down."));
    ASSERT_TRUE(screen.open(qm::sample::kNotesRoute));
    auto* error = screen.waitFor<qm::QMEmptyState>("sampleError");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->messageLabel()->text(), QStringLiteral("The notes are down."));
    EXPECT_EQ(screen.text("sampleRetry"), QStringLiteral("Try again"));
    EXPECT_EQ(screen.find("sampleList"), nullptr);
    screen.shot(QStringLiteral("sample-notes-error"));
    ASSERT_TRUE(screen.click("sampleRetry"));
    ASSERT_TRUE(screen.waitFor("sampleNote-n1"));
    EXPECT_EQ(screen.find("sampleError"), nullptr);
}

TEST_F(ScreenHarnessTest, AReloadShowsAKeptNotesNewTitleAndAFilterThatMatchesNothingSaysSo)
{
    ASSERT_TRUE(screen.open(qm::sample::kNotesRoute));
    ASSERT_TRUE(screen.waitFor("sampleNote-n2"));
    screen.service().json("GET", qm::sample::kNotesPath, 200,
                          R"([{"id":"n1","title":"Algebra homework"},{"id":"n2","title":"Reading list, done"}])");
    screen.navigator().currentRoute()->find<qm::sample::SampleNotesController>()->retry();
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text("sampleNote-n2") == QStringLiteral("Reading list, done"); }));
    EXPECT_EQ(screen.find("sampleNote-n3"), nullptr);

    ASSERT_TRUE(screen.type("sampleFilter", QStringLiteral("chemistry")));
    ASSERT_TRUE(screen.waitFor("sampleEmpty"));
    EXPECT_NE(screen.find("sampleFilter"), nullptr) << "the filter stays above the empty state";
}

TEST_F(ScreenHarnessTest, ANoteBeingWrittenAsksBeforeThePageIsLeft)
{
    ASSERT_TRUE(screen.open(qm::sample::kOtherRoute));
    screen.navigator().push(QString::fromLatin1(qm::sample::kNotesRoute));
    ASSERT_TRUE(screen.waitFor("sampleNote-n1"));
    screen.navigator().back(); // nothing typed: leaves without a question
    ASSERT_TRUE(screen.waitFor("sampleOtherPage"));

    screen.navigator().push(QString::fromLatin1(qm::sample::kNotesRoute));
    ASSERT_TRUE(screen.waitFor("sampleNote-n1"));
    ASSERT_TRUE(screen.type("sampleDraft", QStringLiteral("Bring the atlas")));
    screen.navigator().back();
    ASSERT_TRUE(screen.waitFor("qm-confirm-dialog"));
    EXPECT_EQ(screen.text("dialog-confirm"), QStringLiteral("Discard"));
    screen.shotSet(QStringLiteral("sample-discard-changes"));
    ASSERT_TRUE(screen.click("dialog-cancel"));
    ASSERT_TRUE(screen.waitUntil([&] { return screen.find("qm-confirm-dialog") == nullptr; }));
    EXPECT_EQ(screen.navigator().currentPath(), QString::fromLatin1(qm::sample::kNotesRoute));
    EXPECT_EQ(screen.find<QLineEdit>("sampleDraft")->text(), QStringLiteral("Bring the atlas"));

    screen.navigator().back();
    ASSERT_TRUE(screen.waitFor("qm-confirm-dialog"));
    ASSERT_TRUE(screen.click("dialog-confirm"));
    ASSERT_TRUE(screen.waitFor("sampleOtherPage"));
}

TEST_F(ScreenHarnessTest, DialogsTakeTheThemesOverlayColoursOnEveryNavigator)
{
    // As the root view styles its layer: in the theme of the moment, following changes, and on a
    // navigator made anew by a later setRoutes.
    const auto styled = [&] {
        return screen.navigator().overlays()->overlayStyleSheet() ==
               qm::overlayStyleSheet(qm::ThemeHost::instance().theme());
    };
    EXPECT_TRUE(styled());
    qm::ThemeHost::instance().setBrightness(qm::Brightness::dark);
    EXPECT_TRUE(styled());
    screen.setRoutes(qm::sample::sampleRoutes(&trace));
    EXPECT_TRUE(styled());
    qm::ThemeHost::instance().setBrightness(qm::Brightness::light);
    EXPECT_TRUE(styled());
}

// A shot taken straight after typing shows the field as it comes to rest: its label up on the
// border, not caught half-way over the text typed.
TEST_F(ScreenHarnessTest, AShotRightAfterTypingShowsTheFieldsLabelSettled)
{
    ASSERT_TRUE(screen.open(qm::sample::kNotesRoute));
    ASSERT_TRUE(screen.waitFor("sampleNote-n1"));
    auto* field = new qm::QMTextField(QStringLiteral("Title"), std::nullopt, false, screen.page());
    field->setObjectName(QStringLiteral("probeField"));
    field->lineEdit()->setObjectName(QStringLiteral("probeInput"));
    field->setGeometry(24, 24, 320, field->sizeHint().height());
    field->show();
    screen.settle();

    const ScopedShotsSetting written(nullptr);
    ASSERT_TRUE(screen.type("probeInput", QStringLiteral("Group revision")));
    field->lineEdit()->clearFocus(); // no blinking cursor in either picture
    const QImage first(screen.shot(QStringLiteral("harness-typed-field")));
    ASSERT_FALSE(first.isNull());

    ASSERT_TRUE(screen.waitForAnimations());
    const QImage settled(screen.shot(QStringLiteral("harness-typed-field-settled")));
    ASSERT_FALSE(settled.isNull());
    EXPECT_TRUE(first == settled) << "the first shot caught the label moving";
}

TEST_F(ScreenHarnessTest, AMissingNameIsNotFoundAndAnUnknownRouteOpensTheUnknownPage)
{
    ASSERT_TRUE(screen.open(QStringLiteral("/no/such/page")));
    EXPECT_NE(screen.find("screenHarnessUnknownPage"), nullptr);
    EXPECT_EQ(screen.find("sampleNotesPage"), nullptr);
    EXPECT_FALSE(screen.click("sampleRetry"));
    EXPECT_FALSE(screen.waitUntil([] { return false; }, 50)) << "a wait that cannot succeed ends";
}

} // namespace

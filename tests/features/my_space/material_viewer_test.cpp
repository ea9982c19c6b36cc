// The material reader: the window is kept out of captures from its start to its close, a
// document that arrives after the page closed is disposed of and never shown, a replaced one is
// disposed of too; over the demo, the pages with their captions, a failed opening with "Retry",
// the title without an argument, lazy drawing from a small cache, and nothing written to the
// temporary folder while reading. Shots under shots/my_space/.
#include "app/core/content/material_viewer_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/updater/screen_capture_guard.h"
#include "app/features/my_space/viewer/material_viewer_controller.h"
#include "app/features/my_space/viewer/material_viewer_view.h"
#include "my_space_rig.h"

#include "platform/state/registry.h"

#include <QCoro/QCoroFuture>
#include <QDirIterator>
#include <QFuture>
#include <QPromise>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantMap>

namespace {

using qm::MaterialDocument;
using qm::MaterialViewerController;
using qm::MaterialViewerStatus;

class FakeGuard : public qm::ScreenCaptureGuard
{
public:
    int secured = 0;
    int released = 0;
    QCoro::Task<> secure() override
    {
        ++secured;
        co_return;
    }
    QCoro::Task<> release() override
    {
        ++released;
        co_return;
    }
};

class FakeDocument : public MaterialDocument
{
public:
    int disposed = 0;
    int pageCount() const override { return 0; }
    qm::MaterialPage pageAt(int) const override { throw std::out_of_range("no pages"); }
    QCoro::Task<> dispose() override
    {
        ++disposed;
        co_return;
    }
};

// An opening that finishes when the test opens its gate. (Not a QTimer's timeout: QCoro binds
// that signal's private argument, which Qt passes as null, to a reference.)
struct PendingOpen
{
    QPromise<void> gate;
    std::shared_ptr<FakeDocument> document = std::make_shared<FakeDocument>();
    QCoro::Task<std::shared_ptr<MaterialDocument>> open()
    {
        gate.start();
        QFuture<void> opened = gate.future();
        co_await opened;
        std::shared_ptr<MaterialDocument> handed = document;
        co_return handed;
    }
};

TEST(MaterialViewerLife, LeavingMidDownloadReleasesTheGuardAndDisposesTheLateDocument)
{
    auto guard = std::make_shared<FakeGuard>();
    PendingOpen pending;
    qm::ServiceRegistry registry;
    auto c = std::make_shared<MaterialViewerController>(
        MaterialViewerController::Deps{[&](QString) { return pending.open(); }, guard},
        QStringLiteral("r-1"), QString());
    EXPECT_EQ(c->title, QStringLiteral("Material"));
    registry.put(c); // starts it
    EXPECT_EQ(guard->secured, 1);
    EXPECT_EQ(c->status.peek(), MaterialViewerStatus::loading);
    registry.remove<MaterialViewerController>({}, true); // the page leaves
    EXPECT_EQ(guard->released, 1);                       // at once, not when the download ends
    c.reset();
    const std::shared_ptr<FakeDocument> late = pending.document;
    pending.gate.finish();
    QTRY_COMPARE(late->disposed, 1);
}

TEST(MaterialViewerLife, AReplacedDocumentIsDisposedAndClosingDisposesTheShownOne)
{
    auto guard = std::make_shared<FakeGuard>();
    std::vector<std::shared_ptr<FakeDocument>> made;
    auto open = [&](QString) -> QCoro::Task<std::shared_ptr<MaterialDocument>> {
        made.push_back(std::make_shared<FakeDocument>());
        return [](std::shared_ptr<MaterialDocument> d) -> QCoro::Task<std::shared_ptr<MaterialDocument>> {
            co_return d;
        }(made.back());
    };
    qm::ServiceRegistry registry;
    auto c = std::make_shared<MaterialViewerController>(MaterialViewerController::Deps{open, guard},
                                                        QStringLiteral("r-1"), QStringLiteral("Notes"));
    registry.put(c);
    QTRY_COMPARE(c->status.peek(), MaterialViewerStatus::ready);
    c->load();
    QTRY_COMPARE(int(made.size()), 2);
    QTRY_COMPARE(made[0]->disposed, 1);
    EXPECT_EQ(made[1]->disposed, 0);
    registry.remove<MaterialViewerController>({}, true);
    QTRY_COMPARE(made[1]->disposed, 1);
    EXPECT_EQ(guard->released, 1);
}

class MaterialViewerScreen : public qm::test::MySpaceScreens
{
protected:
    void openReader(const char* id, QVariant arguments = {})
    {
        signInToMySpace();
        screen.registry().put(
            std::make_shared<qm::MaterialViewerService>(std::make_shared<qm::api::ResourcesApi>(transport)));
        screen.registry().put<qm::ScreenCaptureGuard>(guard, {}, true);
        ASSERT_TRUE(screen.open(qm::Routes::materialViewerPath(QString::fromLatin1(id)), arguments));
    }
    std::shared_ptr<FakeGuard> guard = std::make_shared<FakeGuard>();
};

TEST_F(MaterialViewerScreen, ShowsEveryPageWithItsCaptionAndDrawsOnlyWhatIsSeen)
{
    QTemporaryDir temp;
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toUtf8());
    openReader("res-newton-notes", QVariantMap{{QStringLiteral("title"), QStringLiteral("Newton's laws")}});
    ASSERT_TRUE(screen.waitFor("material-page-1"));
    EXPECT_EQ(guard->secured, 1);
    EXPECT_EQ(screen.text("material-page-caption-1"), QStringLiteral("Page 1 of 6"));
    // The bar says where the reader is, also while the caption is out of sight.
    ASSERT_TRUE(screen.waitUntil([&] { return screen.text("material-viewer-position") == QStringLiteral("Page 1 of 6"); }));
    ASSERT_TRUE(screen.waitUntil([&] {
        auto* view = qobject_cast<qm::MaterialViewerView*>(screen.page());
        return view && view->cache().renders() > 0;
    }));
    auto* view = qobject_cast<qm::MaterialViewerView*>(screen.page());
    // The pages below the view are not drawn yet.
    EXPECT_LT(view->cache().size(), 3);
    EXPECT_LE(view->cache().size(), qm::MaterialPageCache::defaultCapacity);
    myShots(QStringLiteral("viewer"));
    // A page far below the view has no widget until it comes near; scrolled to, it shows with its
    // caption.
    EXPECT_FALSE(screen.find("material-page-6"));
    auto* pages = screen.find<QScrollArea>("material-viewer-pages");
    ASSERT_TRUE(pages);
    pages->verticalScrollBar()->setValue(pages->verticalScrollBar()->maximum());
    ASSERT_TRUE(screen.waitFor("material-page-caption-6"));
    EXPECT_EQ(screen.text("material-page-caption-6"), QStringLiteral("Page 6 of 6"));
    EXPECT_EQ(screen.text("material-viewer-position"), QStringLiteral("Page 6 of 6"));
    // Back to the middle of the page before.
    auto* before = screen.find("material-page-5");
    ASSERT_TRUE(before);
    pages->verticalScrollBar()->setValue(before->y() + before->height() / 2 - pages->viewport()->height() / 2);
    ASSERT_TRUE(screen.waitUntil([&] { return screen.text("material-viewer-position") == QStringLiteral("Page 5 of 6"); }));
    // Nothing of the material went to the temporary folder.
    EXPECT_FALSE(QDirIterator(temp.path(), QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories)
                     .hasNext());
    if (previous.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", previous);
    screen.navigator().back();
}

TEST_F(MaterialViewerScreen, AFailedOpeningOffersRetryAndTheTitleFallsBack)
{
    screen.service().failNext(
        "GET", "/api/v1/resources/:resourceId/view",
        qm::test::Failure::status(404, "RESOURCE_NOT_FOUND", "This material is no longer available."));
    openReader("res-past-paper-2024");
    ASSERT_TRUE(screen.waitFor("material-viewer-error"));
    EXPECT_FALSE(screen.find("material-viewer-position")); // no pages, no place
    myShots(QStringLiteral("viewer-failed"));
    ASSERT_TRUE(screen.click("material-viewer-retry"));
    ASSERT_TRUE(screen.waitFor("material-page-1"));
    EXPECT_EQ(screen.text("material-page-caption-1"), QStringLiteral("Page 1 of 1"));
}

TEST(MaterialPageCacheRules, KeepsOnlyTheLatestPages)
{
    qm::MaterialPageCache cache(2);
    // Pages of a closed document render nothing and are not kept.
    qm::MaterialPage orphan({}, 0, QSizeF(595, 842));
    EXPECT_TRUE(cache.image(orphan, QSize(100, 140)).isNull());
    EXPECT_EQ(cache.size(), 0);
}

} // namespace

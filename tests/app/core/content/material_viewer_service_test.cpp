// The material viewer: the read link, the plain download (no bearer token), the checks before
// the renderer (an empty answer, a content type other than exactly "application/pdf"), failures
// passed on, pages (numbering, the fallback ratio, the 300 dpi cap, nothing after dispose), that
// opening and rendering a material writes no file into the application-support, cache or
// temporary folders, and shots of a page view.
#include "app/core/content/material_page_view.h"
#include "app/core/content/material_viewer_service.h"

#include "app/core/organisation/service_answers.h"
#include "quillmere_api_client/src/api_exceptions.h"

#include "demo_content.h"
#include "org_fixture.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QPalette>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <map>

namespace {

using qm::testing::finish;

const char* const kPdfType = "application/pdf";

// Records what reaches the renderer.
class RecordingOpener : public qm::MaterialDocumentOpener
{
public:
    QCoro::Task<std::shared_ptr<qm::MaterialDocument>> open(QByteArray bytes, QString contentType) override
    {
        ++calls;
        lastSize = bytes.size();
        lastType = contentType;
        auto opening = real.open(std::move(bytes), std::move(contentType));
        co_return co_await std::move(opening);
    }

    qm::PdfMaterialDocumentOpener real;
    int calls = 0;
    qsizetype lastSize = -1;
    QString lastType;
};

class MaterialViewerServiceTest : public qm::test::OrgServiceTest
{
protected:
    void SetUp() override
    {
        OrgServiceTest::SetUp();
        qm::test::installContentDemo(service());
        opener = std::make_shared<RecordingOpener>();
        qm::MaterialViewerService::Options options;
        options.opener = opener;
        viewer = std::make_unique<qm::MaterialViewerService>(api<qm::api::ResourcesApi>(), options);
    }

    // The read link of "r1" answers `type`, and its file answers `body`.
    void serve(const std::string& type, const std::string& body, int status = 200)
    {
        const QString url = baseUrl() + QStringLiteral("/files/r1.pdf?sig=abc");
        service().json("GET", "/api/v1/resources/:id/view", 200,
                       R"({"url":")" + url.toStdString() + R"(","contentType":")" + type +
                           R"(","expiresAt":"2026-12-31T00:00:00Z"})");
        service().route("GET", "/files/:file", [body, status](const qm::test::FakeRequest&) {
            return qm::test::FakeResponse::text(status, body, kPdfType);
        });
    }

    std::shared_ptr<RecordingOpener> opener;
    std::unique_ptr<qm::MaterialViewerService> viewer;
};

std::string threePages() { return qm::test::makeDemoPdf({{"One", "first page"}, {"Two"}, {"Three"}}); }

TEST_F(MaterialViewerServiceTest, OpensTheFileFromItsReadLinkInMemory)
{
    serve(kPdfType, threePages());
    const auto opened = finish(viewer->open(QStringLiteral("r1")));
    ASSERT_TRUE(opened->succeeded());
    const std::shared_ptr<qm::MaterialDocument> document = *opened->value;
    ASSERT_TRUE(document);
    EXPECT_EQ(document->pageCount(), 3);
    EXPECT_EQ(opener->lastType, QStringLiteral("application/pdf"));
    EXPECT_EQ(opener->lastSize, qsizetype(threePages().size()));

    const qm::MaterialPage first = document->pageAt(0);
    EXPECT_EQ(first.pageNumber(), 1);
    EXPECT_NEAR(first.aspectRatio(), 595.0 / 842.0, 1e-3);
    const QImage image = first.render(QSize(300, 600));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 300);
    EXPECT_EQ(image.height(), int(300 / (595.0 / 842.0)));
    EXPECT_EQ(document->pageAt(2).pageNumber(), 3);
    EXPECT_THROW(document->pageAt(3), std::out_of_range);
    EXPECT_THROW(document->pageAt(-1), std::out_of_range);

    // The read link goes to the service with the token; the file comes from the plain client.
    const auto link = service().requestsTo("GET", "/api/v1/resources/:id/view");
    ASSERT_EQ(link.size(), 1u);
    EXPECT_EQ(link.front().path, "/api/v1/resources/r1/view");
    EXPECT_EQ(link.front().header("Authorization"), "Bearer acc-1");
    const auto file = service().requestsTo("GET", "/files/:file");
    ASSERT_EQ(file.size(), 1u);
    EXPECT_FALSE(file.front().hasHeader("Authorization"));
    EXPECT_EQ(file.front().queryValue("sig"), "abc");

    ASSERT_TRUE(finish(document->dispose())->succeeded());
    EXPECT_TRUE(first.render(QSize(300, 600)).isNull()) << "a disposed document renders nothing";
    EXPECT_EQ(document->pageCount(), 0);
}

TEST_F(MaterialViewerServiceTest, OnlyExactlyAPdfIsOpened)
{
    for (const std::string type : {"application/pdf; charset=binary", "Application/PDF", "application/pdf ",
                                   "text/plain", "image/png", ""}) {
        SCOPED_TRACE(type);
        serve(type, threePages());
        const auto opened = finish(viewer->open(QStringLiteral("r1")));
        ASSERT_TRUE(opened->failed());
        const auto refusal = opened->errorAs<qm::UnsupportedMaterialError>();
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->message(), QStringLiteral("Only a PDF can be read here"));
    }
}

TEST_F(MaterialViewerServiceTest, AnEmptyFileIsRefusedBeforeTheRenderer)
{
    serve(kPdfType, "");
    const auto opened = finish(viewer->open(QStringLiteral("r1")));
    ASSERT_TRUE(opened->failed());
    const auto refusal = opened->errorAs<qm::ServiceStateError>();
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->message(), QStringLiteral("This material came back empty"));
    EXPECT_EQ(opener->calls, 0);
}

TEST_F(MaterialViewerServiceTest, FailuresPassOn)
{
    // No read link.
    service().route("GET", "/api/v1/resources/:id/view",
                    [](const qm::test::FakeRequest&) { return qm::test::FakeResponse::noContent(); });
    auto opened = finish(viewer->open(QStringLiteral("r1")));
    ASSERT_TRUE(opened->errorAs<qm::ServiceStateError>().has_value());
    EXPECT_EQ(opened->errorAs<qm::ServiceStateError>()->message(),
              QStringLiteral("No read link for this material"));

    // A link that is not a web address is not followed.
    service().json(
        "GET", "/api/v1/resources/:id/view", 200,
        R"({"url":"file:///etc/hostname","contentType":"application/pdf","expiresAt":"2026-12-31T00:00:00Z"})");
    opened = finish(viewer->open(QStringLiteral("r1")));
    ASSERT_TRUE(opened->errorAs<qm::ServiceStateError>().has_value());
    EXPECT_EQ(opener->calls, 0);

    // The read link refused.
    service().route("GET", "/api/v1/resources/:id/view", [](const qm::test::FakeRequest&) {
        return qm::test::FakeResponse::error(403, "FORBIDDEN", "Not yours.");
    });
    opened = finish(viewer->open(QStringLiteral("r1")));
    ASSERT_TRUE(opened->errorAs<qm::api::ApiException>().has_value());
    EXPECT_EQ(opened->errorAs<qm::api::ApiException>()->statusCode(), 403);

    // The storage refused: a bad response, nothing opened.
    serve(kPdfType, "gone", 404);
    opened = finish(viewer->open(QStringLiteral("r1")));
    const auto storage = opened->errorAs<qm::api::ApiException>();
    ASSERT_TRUE(storage.has_value());
    EXPECT_EQ(storage->kind(), qm::api::ApiExceptionKind::BadResponse);
    EXPECT_EQ(storage->statusCode(), 404);
    EXPECT_EQ(opener->calls, 0);

    // Bytes that are no PDF fail in the renderer.
    serve(kPdfType, "not a pdf at all");
    opened = finish(viewer->open(QStringLiteral("r1")));
    ASSERT_TRUE(opened->errorAs<qm::MaterialOpenError>().has_value());
    EXPECT_EQ(opener->calls, 1);
}

TEST(MaterialViewerTimeoutsTest, ThePlainClientHasItsOwnLimits)
{
    EXPECT_EQ(qm::MaterialViewerService::kConnectTimeout, std::chrono::seconds(20));
    EXPECT_EQ(qm::MaterialViewerService::kReceiveTimeout, std::chrono::seconds(60));
    const auto client =
        std::dynamic_pointer_cast<qm::NetworkSendAdapter>(qm::MaterialViewerService::makePlainClient());
    ASSERT_TRUE(client);
    EXPECT_TRUE(client->baseUrl().isEmpty());
    EXPECT_EQ(client->timeouts().connect, std::chrono::seconds(20));
    EXPECT_EQ(client->timeouts().receive, std::chrono::seconds(60));
}

TEST(MaterialPageTest, RatioAndResolutionCap)
{
    const std::weak_ptr<qm::MaterialPageRenderer> none;
    const qm::MaterialPage flat(none, 0, QSizeF(400, 0));
    EXPECT_DOUBLE_EQ(flat.aspectRatio(), 0.7072135785007072);
    EXPECT_EQ(flat.pageNumber(), 1);
    const qm::MaterialPage negative(none, 4, QSizeF(400, -10));
    EXPECT_DOUBLE_EQ(negative.aspectRatio(), 0.7072135785007072);
    EXPECT_EQ(negative.pageNumber(), 5);

    const qm::MaterialPage a4(none, 0, QSizeF(595, 842));
    // A small box: the box decides.
    EXPECT_EQ(a4.renderSize(QSize(595, 2000)).width(), 595);
    EXPECT_EQ(a4.renderSize(QSize(2000, 421)).height(), 421);
    // A huge box: held to 300 dpi (595 pt = 8.26 in -> 2479 px).
    const QSize capped = a4.renderSize(QSize(20000, 20000));
    EXPECT_EQ(capped.width(), int(595 * 300 / 72.0));
    EXPECT_LE(capped.height(), int(842 * 300 / 72.0) + 1);
    EXPECT_TRUE(a4.renderSize(QSize(0, 100)).isEmpty());
    EXPECT_TRUE(a4.render(QSize(100, 100)).isNull()) << "no renderer: nothing";
}

// Every file and folder under `root`: its path, size and modification time.
std::map<QString, QString> viewerFilesUnder(const QString& root)
{
    std::map<QString, QString> files;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        files[info.absoluteFilePath()] =
            QString::number(info.size()) + QLatin1Char('@') + info.lastModified().toString(Qt::ISODateWithMs);
    }
    return files;
}

TEST_F(MaterialViewerServiceTest, OpeningAMaterialWritesNoFile)
{
    // Private application-support, cache, config and temporary folders for this process.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString root = home.path();
    std::map<QByteArray, QByteArray> saved;
    for (const char* name : {"TMPDIR", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "HOME"})
        saved[name] = qgetenv(name);
    const QString tmp = root + QStringLiteral("/tmp");
    QDir().mkpath(tmp);
    qputenv("TMPDIR", tmp.toLocal8Bit());
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (root + QStringLiteral("/cache")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toLocal8Bit());
    qputenv("HOME", (root + QStringLiteral("/home")).toLocal8Bit());
    ASSERT_EQ(QDir::tempPath(), tmp);
    ASSERT_TRUE(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).startsWith(root));

    const auto before = viewerFilesUnder(root);
    serve(kPdfType, threePages());
    const auto opened = finish(viewer->open(QStringLiteral("r1")));
    ASSERT_TRUE(opened->succeeded());
    const auto document = *opened->value;
    for (int i = 0; i < document->pageCount(); ++i)
        EXPECT_FALSE(document->pageAt(i).render(QSize(800, 1200)).isNull());
    {
        qm::MaterialPageView view(document->pageAt(0));
        view.resize(600, 900);
        EXPECT_FALSE(view.grab().isNull());
    }
    ASSERT_TRUE(finish(document->dispose())->succeeded());
    const auto after = viewerFilesUnder(root);

    for (const auto& [name, value] : saved) {
        if (value.isNull())
            qunsetenv(name.constData());
        else
            qputenv(name.constData(), value);
    }
    EXPECT_EQ(after, before) << "opening a material left files behind";
}

// A page view in the light and the dark palette, wide and narrow, under <build>/shots.
TEST_F(MaterialViewerServiceTest, PageViewShots)
{
    const auto opened = finish(viewer->open(QStringLiteral("res-newton-notes")));
    ASSERT_TRUE(opened->succeeded());
    const auto document = *opened->value;
    ASSERT_EQ(document->pageCount(), int(qm::test::demoMaterialPages("res-newton-notes").size()));
    const QString folder = qEnvironmentVariable("QM_SHOTS_DIR");
    QDir().mkpath(folder);
    for (const bool dark : {false, true}) {
        for (const QSize size : {QSize(1280, 720), QSize(600, 900)}) {
            QWidget frame;
            QPalette palette = frame.palette();
            palette.setColor(QPalette::Window, dark ? QColor(0x1E, 0x20, 0x24) : QColor(0xF2, 0xF3, 0xF5));
            frame.setPalette(palette);
            frame.setAutoFillBackground(true);
            auto* layout = new QVBoxLayout(&frame);
            auto* page = new qm::MaterialPageView(document->pageAt(0), &frame);
            layout->addWidget(page);
            frame.resize(size);
            frame.show();
            QApplication::processEvents();
            const QRect box = page->pageRect();
            EXPECT_NEAR(double(box.width()) / box.height(), 595.0 / 842.0, 0.01);
            EXPECT_EQ(page->objectName(), QStringLiteral("material-page-1"));
            const QString name = QStringLiteral("material-page-%1-%2x%3.png") .arg(
                dark ? QStringLiteral("dark") : QStringLiteral("light")).arg(size.width()).arg(size.height());
            EXPECT_TRUE(frame.grab().save(folder + QLatin1Char('/') + name));
        }
    }
    ASSERT_TRUE(finish(document->dispose())->succeeded());
}

} // namespace

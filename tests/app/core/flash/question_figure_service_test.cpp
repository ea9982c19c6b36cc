// The question figure service: one fetch per asset at a time, the PNG check of downloads and of
// cached files, the credit files, the attempt's pre-fetch with its fallback to a fresh address,
// the folder's size cap and stale ".part" files, discarding, the wipe (also one left unfinished
// by an earlier run), the network watch and what sign-out forgets.
#include "app/core/cache/network_status_service.h"
#include "app/core/flash/question_figure_service.h"
#include "platform/state/clock.h"
#include "qt_printers.h"
#include "task_probe.h"

#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/fake_transport.h"

#include <QCoro/QCoroTimer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

using qm::HeldFigure;
using qm::QuestionFigureService;
using qm::api::ApiException;
using qm::api::ApiExceptionKind;
using qm::api::ApiRequest;
using qm::api::RawResponse;
using qm::testing::spinUntil;
using qm::testing::watch;

const QString kA = QStringLiteral("0f8e2c1a-4b5d-4e6f-8a9b-0c1d2e3f4a5b");
const QString kB = QStringLiteral("1a2b3c4d-0000-4e6f-8a9b-0c1d2e3f4a5b");
const QString kC = QStringLiteral("2b3c4d5e-1111-4e6f-8a9b-0c1d2e3f4a5b");

QByteArray png(int extra = 16) { return QuestionFigureService::pngSignature + QByteArray(extra, 'p'); }

// Storage addresses answered from memory after a short wait; an absent address fails.
class FakeDownloader : public qm::FigureDownloader
{
public:
    std::map<QString, QByteArray> bodies;
    std::vector<QString> gets;
    std::chrono::milliseconds delay{15};

    QCoro::Task<QByteArray> get(QUrl url) override
    {
        gets.push_back(url.toString());
        co_await QCoro::sleepFor(delay);
        const auto found = bodies.find(url.toString());
        if (found == bodies.end()) {
            ApiRequest request;
            RawResponse raw;
            raw.statusCode = 403;
            throw ApiException(ApiExceptionKind::BadResponse, request, QStringLiteral("expired"), raw);
        }
        QByteArray body = found->second;
        co_return body;
    }
};

template <class T>
std::shared_ptr<qm::testing::TaskProbe<T>> runFigures(QCoro::Task<T> task)
{
    auto probe = watch(std::move(task));
    spinUntil([probe] { return probe->done; });
    return probe;
}

QString storageUrl(const QString& id)
{
    return QStringLiteral("https://storage.test/") + id + QStringLiteral(".png");
}

class FigureServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        assets->setHandler([this](const ApiRequest& request) -> RawResponse {
            const QString id = request.path.section(QLatin1Char('/'), 4, 4);
            QJsonObject body{{QStringLiteral("url"), storageUrl(id)}};
            if (const auto credit = credits.find(id); credit != credits.end())
                body.insert(QStringLiteral("credit"), credit->second);
            RawResponse raw;
            raw.statusCode = 200;
            raw.body = QJsonDocument(body).toJson();
            return raw;
        });
        make();
    }

    void make(qint64 maxBytes = QuestionFigureService::defaultMaxBytes)
    {
        QuestionFigureService::Options options;
        options.folder = folderPath();
        options.downloader = storage;
        options.maxBytes = maxBytes;
        options.registry = &registry;
        figures = std::make_shared<QuestionFigureService>(
            std::make_shared<qm::api::QuestionAssetsApi>(assets), options);
    }

    QString folderPath() const { return root.filePath(QStringLiteral("question_figures")); }
    QString fileOf(const QString& name) const { return QDir(folderPath()).filePath(name); }
    int assetRequests() const { return int(assets->requests().size()); }

    std::optional<HeldFigure> figureOf(const QString& id)
    {
        auto probe = runFigures(figures->figure(id));
        EXPECT_TRUE(probe->succeeded());
        return probe->value ? *probe->value : std::nullopt;
    }

    void writeFile(const QString& name, const QByteArray& bytes,
                   std::optional<QDateTime> modified = std::nullopt)
    {
        QDir().mkpath(folderPath());
        QFile file(fileOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.flush();
        if (modified) file.setFileTime(*modified, QFileDevice::FileModificationTime);
    }

    QTemporaryDir root;
    qm::ServiceRegistry registry;
    std::map<QString, QString> credits;
    std::shared_ptr<qm::api::FakeTransport> assets = std::make_shared<qm::api::FakeTransport>();
    std::shared_ptr<FakeDownloader> storage = std::make_shared<FakeDownloader>();
    std::shared_ptr<QuestionFigureService> figures;
};

TEST_F(FigureServiceTest, IdsThatAreNoUuidAskForNothing)
{
    const QStringList ids{QStringLiteral("../../etc/passwd"),
                                         QStringLiteral("0f8e2c1a-4b5d-4e6f-8a9b-0c1d2e3f4a5"),
                                                        kA + QStringLiteral("0"), QString()};
    for (const QString& id : ids) {
        EXPECT_FALSE(figureOf(id).has_value()) << id.toStdString();
        auto discarded = runFigures(figures->discard(id));
        EXPECT_FALSE(*discarded->value);
    }
    EXPECT_EQ(assetRequests(), 0);
    EXPECT_TRUE(storage->gets.empty());
}

TEST_F(FigureServiceTest, SimultaneousCallsShareOneFetchAndTheFilesHoldTheCredit)
{
    credits[kA] = QStringLiteral("Drawing: R. Obi");
    storage->bodies[storageUrl(kA)] = png();
    auto first = watch(figures->figure(kA));
    auto second = watch(figures->figure(kA));
    spinUntil([&] { return first->done && second->done; });
    ASSERT_TRUE(first->value && first->value->has_value());
    ASSERT_TRUE(second->value && second->value->has_value());
    EXPECT_EQ(assetRequests(), 1);
    EXPECT_EQ(storage->gets.size(), 1u);
    EXPECT_EQ((*first->value)->file, fileOf(kA + QStringLiteral(".png")));
    EXPECT_EQ((*second->value)->file, (*first->value)->file);
    EXPECT_EQ((*first->value)->credit, QStringLiteral("Drawing: R. Obi"));

    QFile stored(fileOf(kA + QStringLiteral(".png")));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), png());
    QFile meta(fileOf(kA + QStringLiteral(".json")));
    ASSERT_TRUE(meta.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(meta.readAll())
                  .object()
                  .value(QStringLiteral("credit")).toString(), QStringLiteral("Drawing: R. Obi"));
    EXPECT_FALSE(QFileInfo::exists(fileOf(kA + QStringLiteral(".png.part"))));

    // A new run reads the file and its credit without asking again.
    make();
    const auto again = figureOf(kA);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->credit, QStringLiteral("Drawing: R. Obi"));
    EXPECT_EQ(figures->creditFor(kA), QStringLiteral("Drawing: R. Obi"));
    EXPECT_EQ(assetRequests(), 1);
}

TEST_F(FigureServiceTest, AFigureWithoutCreditIsStoredWithANullCredit)
{
    storage->bodies[storageUrl(kB)] = png();
    ASSERT_TRUE(figureOf(kB).has_value());
    QFile meta(fileOf(kB + QStringLiteral(".json")));
    ASSERT_TRUE(meta.open(QIODevice::ReadOnly));
    const QJsonObject object = QJsonDocument::fromJson(meta.readAll()).object();
    ASSERT_TRUE(object.contains(QStringLiteral("credit")));
    EXPECT_TRUE(object.value(QStringLiteral("credit")).isNull());
    make();
    const auto read = figureOf(kB);
    ASSERT_TRUE(read.has_value());
    EXPECT_FALSE(read->credit.has_value());
}

TEST_F(FigureServiceTest, OnlyPngBodiesAndPngFilesAreUsed)
{
    // An error page instead of a picture: refused and nothing cached.
    storage->bodies[storageUrl(kA)] = R"({"error":"AccessDenied"})";
    EXPECT_FALSE(figureOf(kA).has_value());
    EXPECT_FALSE(QFileInfo::exists(fileOf(kA + QStringLiteral(".png"))));
    EXPECT_FALSE(QFileInfo::exists(fileOf(kA + QStringLiteral(".json"))));

    // A file cut short still passes the check; one with a broken signature is fetched anew.
    writeFile(kB + QStringLiteral(".png"), QuestionFigureService::pngSignature);
    const auto cut = figureOf(kB);
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(assetRequests(), 1);

    writeFile(kC + QStringLiteral(".png"), QByteArray("GIF89a-not-a-png"));
    storage->bodies[storageUrl(kC)] = png(4);
    const auto fresh = figureOf(kC);
    ASSERT_TRUE(fresh.has_value());
    EXPECT_EQ(assetRequests(), 2);
    QFile stored(fileOf(kC + QStringLiteral(".png")));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), png(4));
}

TEST_F(FigureServiceTest, AddressesOtherThanTheWebAreNotOpened)
{
    assets->setHandler([](const ApiRequest&) {
        RawResponse raw;
        raw.statusCode = 200;
        raw.body = R"({"url":"file:///etc/hostname"})";
        return raw;
    });
    EXPECT_FALSE(figureOf(kA).has_value());
    EXPECT_TRUE(storage->gets.empty());
}

TEST_F(FigureServiceTest, TheAttemptsFiguresAreFetchedThreeAtATimeWithAFallback)
{
    qm::api::AttemptQuestionDto first;
    qm::api::QuestionFigureDto withUrl;
    withUrl.assetId = kA;
    withUrl.url = QStringLiteral("https://attempt.test/a.png");
    withUrl.credit = QStringLiteral("Photo: M. Ade");
    qm::api::QuestionFigureDto expired;
    expired.assetId = kB;
    expired.url = QStringLiteral("https://attempt.test/expired.png");
    qm::api::QuestionFigureDto broken;
    broken.assetId = QStringLiteral("not-an-id");
    broken.url = QStringLiteral("https://attempt.test/x.png");
    first.figures = std::vector{withUrl, expired, broken};
    first.stem = QStringLiteral("See ![the triangle](asset:") + kA +
                                QStringLiteral(") and ![](asset:") + kC + QStringLiteral(")");
    qm::api::AttemptQuestionDtoOptionsInner option;
    option.body = QStringLiteral("![](asset:") + kC + QStringLiteral(")");
    first.options = std::vector{option};
    storage->bodies[QStringLiteral("https://attempt.test/a.png")] = png();
    storage->bodies[storageUrl(kB)] = png();
    storage->bodies[storageUrl(kC)] = png();

    auto held = runFigures(figures->holdForAttempt({first}));
    ASSERT_TRUE(held->succeeded());
    // kA from the attempt's address without an asset request; kB's address failed and a fresh
    // one was asked for; kC (only referenced in the text, twice) once.
    std::vector<QString> asked;
    for (const ApiRequest& request : assets->requests())
        asked.push_back(request.path.section(QLatin1Char('/'), 4, 4));
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(asked, (std::vector<QString>{kB, kC}));
    EXPECT_EQ(storage->gets.size(), 4u);
    for (const QString& id : {kA, kB, kC})
        EXPECT_TRUE(QFileInfo::exists(fileOf(id + QStringLiteral(".png")))) << id.toStdString();
    EXPECT_EQ(figures->creditFor(kA), QStringLiteral("Photo: M. Ade"));
    EXPECT_EQ(figures->heldCount(), 3);
}

TEST_F(FigureServiceTest, TheSweepTrimsToEightyPercentOldestFirst)
{
    // The cap scaled down: 100 KiB of figures, files of 10 KiB.
    constexpr qint64 cap = 100 * 1024;
    constexpr int fileSize = 10 * 1024;
    make(cap);
    ASSERT_TRUE(figures->folder().has_value());
    const QDateTime now = qm::Clock::instance().now();
    auto idOf = [](int i) {
        return QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
    };

    // Exactly at the cap: nothing goes.
    for (int i = 0; i < 10; ++i) {
        writeFile(idOf(i) + QStringLiteral(".png"), QByteArray(fileSize, 'x'), now.addSecs(-1000 + i));
        writeFile(idOf(i) + QStringLiteral(".json"), R"({"credit":null})");
    }
    EXPECT_EQ(*runFigures(figures->sweep())->value, 0);

    // 120 KiB: the four oldest go (to 80 KiB), with their credit files.
    for (int i = 10; i < 12; ++i)
        writeFile(idOf(i) + QStringLiteral(".png"), QByteArray(fileSize, 'x'), now.addSecs(-1000 + i));
    EXPECT_EQ(*runFigures(figures->sweep())->value, 4 * fileSize);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(QFileInfo::exists(fileOf(idOf(i) + QStringLiteral(".png"))), i >= 4) << i;
        if (i < 10) {
            EXPECT_EQ(QFileInfo::exists(fileOf(idOf(i) + QStringLiteral(".json"))), i >= 4) << i;
        }
    }
}

TEST_F(FigureServiceTest, StalePartFilesGoAndFreshOnesStay)
{
    ASSERT_TRUE(figures->folder().has_value());
    const QDateTime now = qm::Clock::instance().now();
    writeFile(QStringLiteral("young.png.part"), "x", now.addSecs(-299));
    writeFile(QStringLiteral("old.png.part"), "x", now.addSecs(-301));
    writeFile(QStringLiteral("notes.txt"), "x", now.addSecs(-5000));
    EXPECT_EQ(*runFigures(figures->sweep())->value, 0);
    EXPECT_TRUE(QFileInfo::exists(fileOf(QStringLiteral("young.png.part"))));
    EXPECT_FALSE(QFileInfo::exists(fileOf(QStringLiteral("old.png.part"))));
    EXPECT_TRUE(QFileInfo::exists(fileOf(QStringLiteral("notes.txt"))));
}

TEST_F(FigureServiceTest, AFigureIsDiscardedOncePerSession)
{
    storage->bodies[storageUrl(kA)] = png();
    ASSERT_TRUE(figureOf(kA).has_value());
    EXPECT_TRUE(*runFigures(figures->discard(kA))->value);
    EXPECT_EQ(figures->retryCount.peek(), 1);
    EXPECT_FALSE(QFileInfo::exists(fileOf(kA + QStringLiteral(".png"))));
    EXPECT_FALSE(QFileInfo::exists(fileOf(kA + QStringLiteral(".json"))));
    EXPECT_FALSE(*runFigures(figures->discard(kA))->value);
    EXPECT_EQ(figures->retryCount.peek(), 1);
    figures->forgetSession();
    EXPECT_TRUE(*runFigures(figures->discard(kA))->value);
    EXPECT_EQ(figures->retryCount.peek(), 2);
}

TEST_F(FigureServiceTest, AWipeLeftUnfinishedIsFinishedBeforeAnythingIsRead)
{
    writeFile(kA + QStringLiteral(".png"), png());
    writeFile(kA + QStringLiteral(".json"), R"({"credit":"old account"})");
    writeFile(QStringLiteral(".clear-pending"), {});
    storage->bodies[storageUrl(kA)] = png(3);
    make();
    const auto fresh = figureOf(kA);
    ASSERT_TRUE(fresh.has_value());
    EXPECT_EQ(assetRequests(), 1); // the old file was not used
    EXPECT_FALSE(fresh->credit.has_value());
    EXPECT_FALSE(QFileInfo::exists(fileOf(QStringLiteral(".clear-pending"))));
    EXPECT_FALSE(figures->clearPending());
}

TEST_F(FigureServiceTest, ClearDeviceWipesTheFolderAndSaysWhenAFileStayed)
{
    storage->bodies[storageUrl(kA)] = png();
    ASSERT_TRUE(figureOf(kA).has_value());
    ASSERT_TRUE(runFigures(figures->clearDevice())->succeeded());
    EXPECT_TRUE(QDir(folderPath()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(figures->heldCount(), 0);

    // A file that will not go.
    writeFile(kB + QStringLiteral(".png"), png());
    QuestionFigureService::Options options;
    options.folder = folderPath();
    options.downloader = storage;
    options.removeFile = [](const QString& path) {
        return !path.endsWith(QStringLiteral(".png")) && QFile::remove(path);
    };
    figures = std::make_shared<QuestionFigureService>(std::make_shared<qm::api::QuestionAssetsApi>(assets),
                                                      options);
    auto wiped = runFigures(figures->clearDevice());
    ASSERT_TRUE(wiped->failed());
    const auto error = wiped->errorAs<qm::FigureFolderError>();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->message(), QuestionFigureService::clearFailedMessage);
    EXPECT_TRUE(error->path().isEmpty());
    EXPECT_TRUE(figures->clearPending());
    EXPECT_TRUE(QFileInfo::exists(fileOf(QStringLiteral(".clear-pending"))));
    // While the wipe is unfinished the file is not read: it is fetched anew.
    storage->bodies[storageUrl(kB)] = png(2);
    const int before = assetRequests();
    EXPECT_TRUE(figureOf(kB).has_value());
    EXPECT_EQ(assetRequests(), before + 1);
}

TEST_F(FigureServiceTest, ALoadUnderWayAtSignOutKeepsNothing)
{
    storage->bodies[storageUrl(kA)] = png();
    auto loading = watch(figures->figure(kA));
    spinUntil([&] { return !storage->gets.empty(); });
    auto step = QuestionFigureService::signOutStep(figures);
    ASSERT_TRUE(runFigures(step->run(std::nullopt))->succeeded());
    spinUntil([&] { return loading->done; });
    ASSERT_TRUE(loading->value && loading->value->has_value());
    EXPECT_EQ((*loading->value)->bytes, png()); // the caller still draws it
    EXPECT_EQ(figures->heldCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(fileOf(kA + QStringLiteral(".png"))));
}

TEST_F(FigureServiceTest, MemoryHoldsTheNewestThirtyTwo)
{
    for (int i = 0; i < 40; ++i) {
        const QString id = QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
        storage->bodies[storageUrl(id)] = png();
        ASSERT_TRUE(figureOf(id).has_value());
    }
    EXPECT_EQ(figures->heldCount(), QuestionFigureService::heldLimit);
}

TEST_F(FigureServiceTest, BeingOnlineAgainRaisesTheRetryCount)
{
    auto status = registry.put<qm::NetworkStatusService>(std::make_shared<qm::NetworkStatusService>());
    registry.put<QuestionFigureService>(figures);
    registry.put<qm::QuestionFigureStore>(figures);
    status->markServedFromStaleCache(std::chrono::minutes(3));
    EXPECT_EQ(figures->retryCount.peek(), 0);
    status->markOnline();
    EXPECT_EQ(figures->retryCount.peek(), 1);
}

} // namespace

// Uploading a file in resumable parts through the upload sheet's controller, against the demo's
// part storage: a server that refuses parts (FEATURE_DISABLED) gets the same file in one shot,
// once; cancelling stops the upload and asks the server to abort it; closing the sheet mid-upload
// pauses it instead of aborting it; a picked file left on disk is read a part at a time on
// worker threads while the window's loop goes on.
#include "app/core/resources/resource_service.h"
#include "app/core/resources/resumable_upload_service.h"
#include "app/core/resources/upload_resume_store.h"
#include "app/core/resources/upload_storage_client.h"
#include "app/features/my_space/upload/resource_upload_controller.h"
#include "my_space_rig.h"
#include "picked_file_source.h"
#include "platform/state/registry.h"
#include "platform/storage/box_store.h"
#include "quillmere_api_client/api/resources_api.h"
#include "task_probe.h"

#include <QTemporaryDir>

namespace {

using namespace std::chrono_literals;
using qm::ResourceUploadController;
using qm::ResourceUploadStatus;
using qm::test::Failure;

constexpr qint64 kPartsDemoPart = 5 * 1024 * 1024;
const char* const kPartsPut = "/storage/:id/:part";

class PartsPicker : public qm::FilePickerAdapter
{
public:
    std::optional<qm::PickedResourceFile> file;
    QCoro::Task<std::optional<qm::PickedResourceFile>> pickFile() override
    {
        std::optional<qm::PickedResourceFile> copy = file; // every pick gets the same file
        co_return copy;
    }
};

// The part uploads go out on the storage client's own connections, which the rig's network does
// not see: this client counts the ones on their way.
class CountedPartStorage : public qm::UploadStorageClient
{
public:
    int running = 0;
    QCoro::Task<> put(qm::StoragePut put) override
    {
        ++running;
        std::exception_ptr failure;
        try {
            auto sending = _network.put(std::move(put));
            co_await std::move(sending);
        } catch (...) {
            failure = std::current_exception();
        }
        --running;
        if (failure) std::rethrow_exception(failure);
    }

private:
    qm::NetworkUploadStorageClient _network;
};

class UploadInParts : public qm::test::MySpaceScreens
{
protected:
    void SetUp() override
    {
        MySpaceScreens::SetUp();
        signInToMySpace();
        boxes = std::make_unique<qm::BoxStore>(dir.path());
        box = &boxes->open(QStringLiteral("default"));
        store = std::make_shared<qm::UploadResumeStore>(*box, [] { return QStringLiteral("student"); });
        qm::ResumableUploadService::Options options;
        options.allowLoopbackHttp = true;
        options.backoff = [](int n) { return qm::ResumableUploadService::backoffFor(n, 1.0); };
        options.storage = partStorage;
        uploads = std::make_shared<qm::ResumableUploadService>(
            std::make_shared<qm::api::ResourcesApi>(transport), store, options);
        // Two parts: the first whole, the second a little.
        QByteArray bytes(int(kPartsDemoPart + 4096), 'q');
        bytes.replace(0, 8, "%PDF-1.4");
        picker->file = qm::PickedResourceFile{QStringLiteral("thermodynamics.pdf"), bytes,
                                                             QStringLiteral("application/pdf")};
    }
    void TearDown() override
    {
        registry.reset();
        // Every run ends (paused) before the service and its network go with the test.
        auto forgetting = qm::testing::watch(uploads->forgetSession());
        screen.waitUntil([&] {
            screen.fakeClock()->advance(100ms);
            return forgetting->done;
        });
        screen.settle();
        MySpaceScreens::TearDown();
    }
    std::shared_ptr<ResourceUploadController> openController()
    {
        ResourceUploadController::Deps deps;
        deps.resources = screen.registry().find<qm::ResourceService>();
        deps.resumable = uploads;
        deps.picker = picker;
        auto c = registry->put(std::make_shared<ResourceUploadController>(
            deps, ResourceUploadController::Target{
                      .spaceId = QStringLiteral("space-demo-student"),
                                                .attachedNodeType = QStringLiteral("MODULE"),
                                                    .attachedNodeId = QStringLiteral("ms-mod-crops"),
                                                        .attachedNodeLabel =
                                                            QStringLiteral("Module: Crop production")}),
                                                QStringLiteral("resource_upload_sheet"));
        c->launch(c->pickFile());
        EXPECT_TRUE(screen.waitUntil([&] { return c->pickedFileName.peek().has_value(); }));
        return c;
    }
    void closeController()
    {
        registry->remove<ResourceUploadController>(QStringLiteral("resource_upload_sheet"), true);
        screen.settle();
    }
    // The back-off waits and the record's writes run on the fake clock. It moves only while no
    // request is on its way, a part's included: a step while a part is out would bring its stall
    // watchdog closer at the pace of the loop, not of the part, and a loaded machine would see the
    // part stall, abort it and list the parts while the storage still stores the aborted copy, so
    // that the completion names a tag that is no longer the part's.
    void stepClockWhileNothingIsSent()
    {
        if (!qm::test::requestRunning(_network) && partStorage->running == 0)
            screen.fakeClock()->advance(100ms);
    }
    std::size_t asked(const char* method, const char* pattern)
    {
        return screen.service().requestsTo(method, pattern).size();
    }

    QTemporaryDir dir;
    std::unique_ptr<qm::BoxStore> boxes;
    qm::KeyValueBox* box = nullptr;
    std::shared_ptr<qm::UploadResumeStore> store;
    std::shared_ptr<qm::ResumableUploadService> uploads;
    std::shared_ptr<PartsPicker> picker = std::make_shared<PartsPicker>();
    std::shared_ptr<CountedPartStorage> partStorage = std::make_shared<CountedPartStorage>();
    std::unique_ptr<qm::ServiceRegistry> registry = std::make_unique<qm::ServiceRegistry>();
};

TEST_F(UploadInParts, AServerThatRefusesPartsGetsTheFileInOneShotOnce)
{
    // A small file: refused parts fall back whatever the size, and hashing and sending the
    // fixture's 5 MB file in one shot took seconds on a busy machine.
    picker->file->content = QByteArray("%PDF-1.4 thermodynamics");
    screen.service().failNext("POST", "/api/v1/resources/multipart-uploads",
                              Failure::status(403, "FEATURE_DISABLED", "Uploads in parts are switched off."));
    auto c = openController();
    c->launch(c->uploadPickedFile(QStringLiteral("Thermodynamics")));
    ASSERT_TRUE(
        screen.waitUntil([&] { return c->created.peek().has_value() || c->error.peek().has_value(); }));
    EXPECT_FALSE(c->error.peek()) << c->error.peek().value_or(QString()).toStdString();
    EXPECT_TRUE(c->oneShotFallback.peek());
    EXPECT_EQ(c->status.peek(), ResourceUploadStatus::done);
    EXPECT_EQ(asked("POST", "/api/v1/resources/multipart-uploads"), 1u);
    EXPECT_EQ(asked("PUT", "/demo-storage/single/:id"), 1u);
    EXPECT_EQ(asked("PUT", kPartsPut), 0u);
    const QJsonObject body = lastBody("POST", "/api/v1/resources");
    EXPECT_EQ(body.value("attachedNodeId").toString(), QStringLiteral("ms-mod-crops"));
}

TEST_F(UploadInParts, CancellingStopsTheUploadAndAsksTheServerToAbortIt)
{
    qm::test::FakeGate never; // the part is still on its way when the upload is cancelled
    screen.service().failNext("PUT", kPartsPut, Failure::held(never));
    auto c = openController();
    c->launch(c->uploadPickedFile(QStringLiteral("Thermodynamics")));
    ASSERT_TRUE(never.waitForHeld());
    ASSERT_TRUE(screen.waitUntil([&] { return c->status.peek() == ResourceUploadStatus::uploading; }));
    c->launch(c->cancelUpload());
    ASSERT_TRUE(screen.waitUntil([&] {
        screen.fakeClock()->advance(100ms); // the record's removal is written on the clock
        return c->status.peek() == ResourceUploadStatus::idle;
    }));
    EXPECT_TRUE(
        screen.waitUntil([&] { return asked("DELETE", "/api/v1/resources/multipart-uploads/:id") == 1u; }));
    EXPECT_FALSE(c->created.peek());
    EXPECT_FALSE(c->error.peek());
    EXPECT_EQ(asked("POST", "/api/v1/resources/multipart-uploads/:id/complete"), 0u);
}

TEST_F(UploadInParts, ClosingPausesTheUploadWithoutAbortingIt)
{
    // The first part goes through; the second is held, so the sheet closes while it is out.
    qm::test::FakeGate never;
    screen.service().failNext("PUT", kPartsPut, Failure{});
    screen.service().failNext("PUT", kPartsPut, Failure::held(never));
    auto c = openController();
    c->launch(c->uploadPickedFile(QStringLiteral("Thermodynamics")));
    ASSERT_TRUE(never.waitForHeld());
    EXPECT_EQ(c->status.peek(), ResourceUploadStatus::uploading);
    c.reset();
    closeController();
    // Paused, not cancelled: the server is not asked to abort and nothing is completed.
    EXPECT_EQ(asked("DELETE", "/api/v1/resources/multipart-uploads/:id"), 0u);
    EXPECT_EQ(asked("POST", "/api/v1/resources/multipart-uploads/:id/complete"), 0u);
    EXPECT_EQ(asked("POST", "/api/v1/resources"), 0u); // and no one-shot copy either
}

TEST_F(UploadInParts, TheSameFileToTheSamePlaceContinuesAfterAClose)
{
    // The second part never lands: the sheet closes while it is out.
    qm::test::FakeGate never;
    screen.service().failNext("PUT", kPartsPut, Failure{});
    screen.service().failNext("PUT", kPartsPut, Failure::held(never));
    auto c = openController();
    c->launch(c->uploadPickedFile(QStringLiteral("Thermodynamics")));
    ASSERT_TRUE(never.waitForHeld());
    c.reset();
    closeController();
    auto again = openController();
    again->launch(again->uploadPickedFile(QStringLiteral("Thermodynamics")));
    ASSERT_TRUE(screen.waitUntil(
        [&] {
            stepClockWhileNothingIsSent();
            return again->created.peek().has_value() || again->error.peek().has_value();
        },
        15000));
    EXPECT_FALSE(again->oneShotFallback.peek());
    EXPECT_TRUE(again->resumed.peek());
    EXPECT_EQ(asked("POST", "/api/v1/resources/multipart-uploads/:id/complete"), 1u);
}

TEST_F(UploadInParts, APickedFileIsReadAPartAtATimeWhileTheWindowGoesOn)
{
    // The file stays on disk: each read of it is held until the gate opens, and the window's
    // loop must keep turning meanwhile (the sheet shows its preparing state).
    qm::test::FakeGate reads;
    auto file = std::make_shared<qm::test::PickedFileSource>(kPartsDemoPart + 4096, 'q', reads);
    picker->file = qm::PickedResourceFile{QStringLiteral("thermodynamics.pdf"), qm::FileContent(file),
                                                         QStringLiteral("application/pdf")};
    auto c = openController();
    EXPECT_FALSE(c->pickedFile()->content.held()); // nothing of it is in memory
    c->launch(c->uploadPickedFile(QStringLiteral("Thermodynamics")));
    ASSERT_TRUE(reads.waitForHeld());
    ASSERT_TRUE(screen.waitUntil([&] { return c->status.peek() == ResourceUploadStatus::hashing; }));
    EXPECT_EQ(c->progressLabel(), QStringLiteral("Preparing file\u2026"));
    EXPECT_EQ(asked("POST", "/api/v1/resources/multipart-uploads"), 0u);
    reads.open();
    ASSERT_TRUE(screen.waitUntil(
        [&] {
            stepClockWhileNothingIsSent();
            return c->created.peek().has_value() || c->error.peek().has_value();
        },
        15000))
        << "status " << int(c->status.peek()) << " sent " << c->sentBytes.peek() << " reads " << file->reads.load()
        << " posts " << asked("POST", "/api/v1/resources/multipart-uploads") << " puts " << asked("PUT", kPartsPut);
    EXPECT_FALSE(c->error.peek()) << c->error.peek().value_or(QString()).toStdString();
    EXPECT_EQ(file->readsOnUiThread.load(), 0);
    EXPECT_LE(file->largestRead.load(), kPartsDemoPart); // never the whole file at once
    EXPECT_EQ(asked("PUT", kPartsPut), 2u);
    EXPECT_EQ(asked("POST", "/api/v1/resources/multipart-uploads/:id/complete"), 1u);
}

} // namespace

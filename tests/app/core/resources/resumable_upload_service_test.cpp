// The resumable upload against the fake service over real HTTP: random cuts, stalls and
// refusals (seeded), pause and resume across a new service object, part addresses that expire
// midway, each refusal budget, the already-held file, cancel and the sign-out.
#include "upload_rig.h"

#include "app/core/organisation/service_answers.h"
#include "quillmere_api_client/src/api_exceptions.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

#include <random>

namespace qm {
namespace {

using qm::test::FakeMultipartStorage;
using qm::test::PutFault;
using qm::test::UploadRig;

constexpr qint64 kPartSize = 64 * 1024;
// 17 parts, the last one short.
constexpr qint64 kFileSize = 16 * kPartSize + 4321;

std::string hashOf(const QByteArray& bytes) { return ContentHasher::sha256Hex(bytes).toStdString(); }

void expectWhole(UploadRig& rig, const qm::test::CollectedUpload& collected, const QByteArray& bytes,
                 const std::optional<QString>& uploadId)
{
    ASSERT_TRUE(collected.done);
    ASSERT_FALSE(collected.error) << collected.errorText().toStdString();
    const auto done = collected.last(UploadPhase::done);
    ASSERT_TRUE(done);
    ASSERT_TRUE(done->resource);
    EXPECT_FALSE(done->deduplicated);
    ASSERT_TRUE(uploadId);
    const std::string arrived = rig.storage->assembled(uploadId->toStdString());
    EXPECT_EQ(arrived.size(), std::size_t(bytes.size()));
    EXPECT_TRUE(arrived == bytes.toStdString());
    EXPECT_EQ(hashOf(QByteArray::fromStdString(arrived)), rig.storage->upload(uploadId->toStdString()).hash);
    EXPECT_FALSE(rig.box->contains(UploadResumeStore::storageKey) &&
                 !rig.box->get(UploadResumeStore::storageKey).toObject().isEmpty());
}

class ResumableUploadTest : public ::testing::Test
{
protected:
    UploadRig rig;
    void SetUp() override { rig.storage->partSize = kPartSize; }
};

TEST_F(ResumableUploadTest, ACleanUploadSendsEveryPartOnceAndReportsProgress)
{
    const QByteArray bytes = qm::test::patternBytes(kFileSize, 1);
    auto run = rig.uploads->upload(rig.request(bytes));
    auto collected = rig.listen(run);
    ASSERT_TRUE(rig.drive(*collected));
    expectWhole(rig, *collected, bytes, run->uploadId());
    EXPECT_EQ(rig.storage->puts(), 17);
    EXPECT_EQ(rig.storage->presigns(), 5); // batches of 4
    EXPECT_EQ(collected->events.front().phase, UploadPhase::hashing);
    EXPECT_EQ(collected->last(UploadPhase::hashing)->sent, kFileSize);
    EXPECT_EQ(collected->first(UploadPhase::uploading)->sent, 0);
    EXPECT_FALSE(collected->first(UploadPhase::uploading)->resumed);
    // The last part is the short remainder.
    const auto upload = rig.storage->upload(run->uploadId()->toStdString());
    EXPECT_EQ(upload.parts.at(17).bytes.size(), std::size_t(kFileSize - 16 * kPartSize));
    // Progress only grows within the uploading phase.
    qint64 previous = 0;
    for (const auto& e : collected->events) {
        if (e.phase != UploadPhase::uploading) continue;
        EXPECT_GE(e.sent, previous);
        previous = e.sent;
    }
}

TEST_F(ResumableUploadTest, RandomCutsStallsAndRefusalsStillDeliverTheWholeFile)
{
    for (const unsigned seed : {11u, 2027u, 90210u}) {
        SCOPED_TRACE(seed);
        rig.service.clearFailures();
        std::mt19937 random(seed);
        const QByteArray bytes = qm::test::patternBytes(kFileSize + seed % 1000, seed);
        std::vector<PutFault> handlerFaults;
        for (int i = 0; i < 60; ++i) {
            const unsigned roll = random() % 10;
            if (roll == 0) {
                rig.service.failNext("PUT", FakeMultipartStorage::putPattern, qm::test::Failure::drop(), 2);
            } else if (roll == 1) {
                rig.service.failNext("PUT", FakeMultipartStorage::putPattern, qm::test::Failure::status(503));
            } else {
                rig.service.failNext("PUT", FakeMultipartStorage::putPattern, qm::test::Failure{});
                handlerFaults.push_back(roll == 2   ? PutFault::stall()
                                        : roll == 3 ? PutFault::statusCode(403)
                                                    : PutFault::none());
            }
            if (random() % 8 == 0)
                rig.service.failNext("POST", "/api/v1/resources/multipart-uploads/:id/part-urls",
                                     random() % 2 ? qm::test::Failure::drop()
                                                  : qm::test::Failure::status(502),
                                     random() % 2 ? 1 : 2);
        }
        rig.storage->scriptPuts(handlerFaults);
        auto run = rig.uploads->upload(rig.request(bytes));
        auto collected = rig.listen(run);
        ASSERT_TRUE(rig.drive(*collected));
        expectWhole(rig, *collected, bytes, run->uploadId());
        EXPECT_GT(rig.storage->puts(), 17);
    }
}

TEST_F(ResumableUploadTest, PauseKeepsTheRecordAndANewServiceObjectResumesWithTheNewDetails)
{
    const QByteArray bytes = qm::test::patternBytes(kFileSize, 3);
    auto first = rig.uploads->upload(rig.request(bytes));
    auto collected = rig.listen(first);
    ASSERT_TRUE(rig.drive(*collected, [&] { return rig.storage->goodPuts() >= 5; }));
    auto paused = rig.finish(first->pause());
    ASSERT_TRUE(paused->done);
    EXPECT_TRUE(collected->done);
    EXPECT_FALSE(collected->error);
    const QString uploadId = *first->uploadId();
    first.reset();

    rig.makeService(/*reopenBox=*/true);
    const std::size_t listingsBefore = rig.storage->listings().size();
    ASSERT_EQ(rig.store->find(
        ContentHasher::sha256Hex(bytes),
        QStringLiteral("space-1"), QStringLiteral("MODULE"), QStringLiteral("module-7"))->uploadId, uploadId);
    auto request = rig.request(bytes);
    request.title = QStringLiteral("Week 3 notes, corrected");
    request.sourceType = QStringLiteral("PAST_PAPER");
    request.examYear = 2025;
    request.examLabel = QStringLiteral("Mock");
    auto second = rig.uploads->upload(request);
    auto again = rig.listen(second);
    ASSERT_TRUE(rig.drive(*again));
    expectWhole(rig, *again, bytes, second->uploadId());
    EXPECT_EQ(*second->uploadId(), uploadId);
    EXPECT_EQ(rig.storage->opens(), 1);
    const auto uploading = again->first(UploadPhase::uploading);
    ASSERT_TRUE(uploading);
    EXPECT_TRUE(uploading->resumed);
    // A part whose bytes were all on the wire when the pause came may still have been taken by
    // the storage after it: what it held is what it listed when the new run asked.
    const auto listings = rig.storage->listings();
    ASSERT_GT(listings.size(), listingsBefore);
    const auto& asked = listings[listingsBefore];
    ASSERT_EQ(asked.uploadId, uploadId.toStdString());
    const auto& held = asked.parts;
    ASSERT_GE(held.size(), 5u);
    const std::size_t putsBefore = asked.putsBefore;
    qint64 heldBytes = 0;
    for (const auto& [n, part] : held)
        heldBytes += qint64(part.bytes.size());
    EXPECT_EQ(uploading->sent, heldBytes);
    const auto parts = rig.storage->putParts();
    for (std::size_t i = putsBefore; i < parts.size(); ++i)
        EXPECT_FALSE(held.count(parts[i])) << "part " << parts[i] << " was sent again";
    ASSERT_EQ(rig.storage->patches().size(), 1u);
    const QJsonObject patch = rig.storage->patches().front();
    EXPECT_EQ(patch.value("title").toString(), request.title);
    EXPECT_EQ(patch.value("sourceType").toString(), QStringLiteral("PAST_PAPER"));
    EXPECT_EQ(patch.value("examYear").toInt(), 2025);
    EXPECT_EQ(patch.value("examLabel").toString(), QStringLiteral("Mock"));
}

TEST_F(ResumableUploadTest, AnotherSpaceOrNodeStartsItsOwnUpload)
{
    const QByteArray bytes = qm::test::patternBytes(kFileSize, 4);
    auto first = rig.uploads->upload(rig.request(bytes));
    auto collected = rig.listen(first);
    ASSERT_TRUE(rig.drive(*collected, [&] { return rig.storage->goodPuts() >= 2; }));
    auto paused = rig.finish(first->pause());
    ASSERT_TRUE(paused->done);
    auto request = rig.request(bytes);
    request.attachedNodeId = QStringLiteral("module-8");
    auto second = rig.uploads->upload(request);
    auto again = rig.listen(second);
    ASSERT_TRUE(rig.drive(*again));
    EXPECT_NE(*second->uploadId(), *first->uploadId());
    EXPECT_FALSE(again->first(UploadPhase::uploading)->resumed);
    EXPECT_EQ(rig.storage->opens(), 2);
}

TEST_F(ResumableUploadTest, AddressesCloseToExpiryAreReplacedMidway)
{
    struct Case
    {
        qint64 lifetimeMs;
        int presigns; // for 8 parts
    };
    // The first lifetime leaves room for a slow machine; the second is always too short.
    for (const Case c : {Case{150'000, 2}, Case{119'000, 8}}) {
        SCOPED_TRACE(c.lifetimeMs);
        UploadRig local;
        local.storage->partSize = kPartSize;
        local.storage->urlLifetimeMs = c.lifetimeMs;
        const QByteArray bytes = qm::test::patternBytes(8 * kPartSize, 5);
        auto run = local.uploads->upload(local.request(bytes));
        auto collected = local.listen(run);
        ASSERT_TRUE(local.drive(*collected));
        expectWhole(local, *collected, bytes, run->uploadId());
        EXPECT_EQ(local.storage->presigns(), c.presigns);
    }
}

TEST_F(ResumableUploadTest, AddressesThatExpireWhileTheUploadRunsAreFetchedAgain)
{
    rig.storage->urlLifetimeMs = 200'000;
    const QByteArray bytes = qm::test::patternBytes(kFileSize, 6);
    auto run = rig.uploads->upload(rig.request(bytes));
    auto collected = rig.listen(run);
    bool moved = false;
    bool revoked = false;
    ASSERT_TRUE(rig.drive(*collected, {}, [&] {
        // Time passes midway: the held addresses now expire within 120 s.
        if (!moved && rig.storage->goodPuts() >= 2) {
            moved = true;
            rig.clock.advance(std::chrono::seconds(100));
        }
        // Later the storage drops its addresses early: a refusal, then fresh ones.
        if (!revoked && rig.storage->goodPuts() >= 9) {
            revoked = true;
            rig.storage->revokeAddresses();
        }
    }));
    expectWhole(rig, *collected, bytes, run->uploadId());
    // After the clock moved, the second batch already asks again for the parts of the first.
    const auto presigned =
        rig.service.requestsTo("POST", "/api/v1/resources/multipart-uploads/:id/part-urls");
    ASSERT_GE(presigned.size(), 2u);
    const qint64 firstOfSecond =
        presigned[1].json.object().value("partNumbers").toArray().first().toInteger();
    EXPECT_TRUE(firstOfSecond == 3 || firstOfSecond == 4) << firstOfSecond;
    // The one refusal is the revoked address; nothing was sent with an expired one.
    EXPECT_EQ(rig.storage->puts() - rig.storage->goodPuts(), 1);
}

struct BudgetCase
{
    const char* name;
    std::function<void(UploadRig&)> script;
    bool succeeds;
    std::function<void(const qm::test::CollectedUpload&, UploadRig&)> check;
};

TEST_F(ResumableUploadTest, RefusalBudgets)
{
    const auto statusOf = [](const qm::test::CollectedUpload& c) {
        try {
            std::rethrow_exception(c.error);
        } catch (const qm::api::ApiException& e) {
            return e.statusCode().value_or(0);
        } catch (...) {}
        return -1;
    };
    const std::vector<BudgetCase> cases = {
        {"three refused PUTs in a row",
         [](UploadRig& r) {
             r.storage->scriptPuts(
                 {PutFault::statusCode(403), PutFault::statusCode(404), PutFault::statusCode(403)});
         },
         true,
         {}},
        {"four refused PUTs in a row",
         [](UploadRig& r) {
             r.storage->scriptPuts({PutFault::statusCode(403), PutFault::statusCode(403),
                                    PutFault::statusCode(403), PutFault::statusCode(403)});
         },
         false, [&](const qm::test::CollectedUpload& c, UploadRig&) { EXPECT_EQ(statusOf(c), 403); }},
        {"thirty 503s",
         [](UploadRig& r) {
             r.service.failNext("PUT", FakeMultipartStorage::putPattern, qm::test::Failure::status(503), 30);
         },
         true,
         {}},
        {"thirty-one 503s",
         [](UploadRig& r) {
             r.service.failNext("PUT", FakeMultipartStorage::putPattern, qm::test::Failure::status(503), 31);
         },
         false,
         [&](const qm::test::CollectedUpload& c, UploadRig& r) {
             EXPECT_EQ(statusOf(c), 503);
             EXPECT_EQ(c.count(UploadPhase::waitingForConnection), 30);
             EXPECT_EQ(r.storage->goodPuts(), 0);
         }},
        {"503s with a part between them",
         [](UploadRig& r) {
             r.service.failNext("PUT", FakeMultipartStorage::putPattern, qm::test::Failure::status(503), 20);
             r.service.failNext("PUT", FakeMultipartStorage::putPattern, qm::test::Failure{}); // answered
             r.service.failNext("PUT", FakeMultipartStorage::putPattern, qm::test::Failure::status(503), 20);
         },
         true,
         {}},
        {"eight unreadable answers",
         [](UploadRig& r) {
             r.service.failNext(
                 "POST", "/api/v1/resources/multipart-uploads/:id/part-urls",
                 qm::test::Failure::answer(qm::test::FakeResponse::json(200, std::string("[1]"))), 8);
         },
         true,
         {}},
        {"nine unreadable answers",
         [](UploadRig& r) {
             r.service.failNext(
                 "POST", "/api/v1/resources/multipart-uploads/:id/part-urls",
                 qm::test::Failure::answer(qm::test::FakeResponse::json(200, std::string("[1]"))), 9);
         },
         false,
         [](const qm::test::CollectedUpload& c, UploadRig&) {
             EXPECT_EQ(c.count(UploadPhase::waitingForConnection), 8);
         }},
        {"three mismatches", [](UploadRig& r) { r.storage->mismatchAnswers = 3; }, true, {}},
        {"four mismatches", [](UploadRig& r) { r.storage->mismatchAnswers = 4; }, false,
         [](const qm::test::CollectedUpload& c, UploadRig&) {
             EXPECT_EQ(c.errorText(), ResumableUploadService::mismatchMessage);
         }},
        {"one 410", [](UploadRig& r) { r.storage->goneAnswers = 1; }, true,
         [](const qm::test::CollectedUpload&, UploadRig& r) { EXPECT_EQ(r.storage->opens(), 2); }},
        {"two 410s", [](UploadRig& r) { r.storage->goneAnswers = 2; }, false,
         [](const qm::test::CollectedUpload& c, UploadRig& r) {
             EXPECT_EQ(c.errorText(), ResumableUploadService::discardedMessage);
             EXPECT_TRUE(r.box->get(UploadResumeStore::storageKey).toObject().isEmpty());
         }},
        {"resumable uploads off", [](UploadRig& r) { r.storage->featureDisabled = true; }, false,
         [](const qm::test::CollectedUpload& c, UploadRig& r) {
             bool disabled = false;
             try {
                 std::rethrow_exception(c.error);
             } catch (const ResumableUploadsDisabled&) {
                 disabled = true;
             } catch (...) {}
             EXPECT_TRUE(disabled);
             EXPECT_TRUE(r.box->get(UploadResumeStore::storageKey).toObject().isEmpty());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UploadRig local;
        local.storage->partSize = kPartSize;
        c.script(local);
        const QByteArray bytes = qm::test::patternBytes(4 * kPartSize, 7);
        auto run = local.uploads->upload(local.request(bytes));
        auto collected = local.listen(run);
        ASSERT_TRUE(local.drive(*collected));
        if (c.succeeds) {
            expectWhole(local, *collected, bytes, run->uploadId());
        } else {
            EXPECT_TRUE(collected->error);
            EXPECT_FALSE(collected->last(UploadPhase::done));
        }
        if (c.check) c.check(*collected, local);
    }
}

TEST_F(ResumableUploadTest, AFileTheServerHoldsEndsAtOnceWithoutARecord)
{
    const QByteArray bytes = qm::test::patternBytes(kFileSize, 8);
    rig.storage->alreadyHeld(hashOf(bytes), "res-old");
    auto run = rig.uploads->upload(rig.request(bytes));
    auto collected = rig.listen(run);
    ASSERT_TRUE(rig.drive(*collected));
    ASSERT_FALSE(collected->error);
    ASSERT_EQ(collected->count(UploadPhase::done), 1);
    const auto done = *collected->last(UploadPhase::done);
    EXPECT_TRUE(done.deduplicated);
    EXPECT_EQ(done.resource->id, QStringLiteral("res-old"));
    EXPECT_EQ(rig.storage->presigns(), 0);
    EXPECT_EQ(rig.storage->puts(), 0);
    EXPECT_FALSE(rig.box->contains(UploadResumeStore::storageKey));
}

TEST_F(ResumableUploadTest, ASavedUploadTheServerCompletedEndsAtOnce)
{
    const QByteArray bytes = qm::test::patternBytes(kFileSize, 9);
    auto first = rig.uploads->upload(rig.request(bytes));
    auto collected = rig.listen(first);
    ASSERT_TRUE(rig.drive(*collected, [&] { return rig.storage->goodPuts() >= 1; }));
    auto paused = rig.finish(first->pause());
    ASSERT_TRUE(paused->done);
    rig.storage->setStatus(first->uploadId()->toStdString(), "COMPLETED");
    auto second = rig.uploads->upload(rig.request(bytes));
    auto again = rig.listen(second);
    ASSERT_TRUE(rig.drive(*again));
    ASSERT_FALSE(again->error);
    EXPECT_FALSE(again->last(UploadPhase::done)->deduplicated);
    EXPECT_EQ(again->count(UploadPhase::uploading), 0);
    EXPECT_TRUE(rig.box->get(UploadResumeStore::storageKey).toObject().isEmpty());
}

TEST_F(ResumableUploadTest, APartHeldWithTheWrongSizeOrLostIsSentAgain)
{
    const QByteArray bytes = qm::test::patternBytes(kFileSize, 10);
    auto first = rig.uploads->upload(rig.request(bytes));
    auto collected = rig.listen(first);
    ASSERT_TRUE(rig.drive(*collected, [&] { return rig.storage->goodPuts() >= 4; }));
    auto paused = rig.finish(first->pause());
    ASSERT_TRUE(paused->done);
    const std::string id = first->uploadId()->toStdString();
    rig.storage->truncatePart(id, 2);
    rig.storage->losePart(id, 3);
    const int before = int(rig.storage->putParts().size());
    auto second = rig.uploads->upload(rig.request(bytes));
    auto again = rig.listen(second);
    ASSERT_TRUE(rig.drive(*again));
    expectWhole(rig, *again, bytes, second->uploadId());
    // Parts go up several at a time, so the resent ones may arrive in any order.
    const auto parts = rig.storage->putParts();
    ASSERT_GE(parts.size(), std::size_t(before) + 2);
    const std::vector<qint64> resent(parts.begin() + before, parts.end());
    EXPECT_NE(std::find(resent.begin(), resent.end(), 2), resent.end());
    EXPECT_NE(std::find(resent.begin(), resent.end(), 3), resent.end());
}

TEST_F(ResumableUploadTest, CancelAbortsAndForgetsButPauseDuringHashingLeavesNothing)
{
    const QByteArray bytes = qm::test::patternBytes(kFileSize, 12);
    auto run = rig.uploads->upload(rig.request(bytes));
    auto collected = rig.listen(run);
    ASSERT_TRUE(rig.drive(*collected, [&] { return rig.storage->goodPuts() >= 2; }));
    rig.service.failNext("DELETE", "/api/v1/resources/multipart-uploads/:id", qm::test::Failure::status(500));
    auto cancelled = rig.finish(run->cancel());
    ASSERT_TRUE(cancelled->done);
    EXPECT_FALSE(cancelled->error);
    EXPECT_FALSE(collected->error);
    EXPECT_EQ(rig.service.requestsTo("DELETE", "/api/v1/resources/multipart-uploads/:id").size(), 1u);
    EXPECT_TRUE(rig.box->get(UploadResumeStore::storageKey).toObject().isEmpty());

    // Stopped before the hash is known: nothing opened, nothing to abort. Counted from here: the
    // run above may have opened more than once (a start whose answer was lost is asked again).
    const int opensBefore = rig.storage->opens();
    const QByteArray big = qm::test::patternBytes(8 * 1024 * 1024, 13);
    for (const bool cancel : {false, true}) {
        auto early = rig.uploads->upload(rig.request(big));
        auto events = rig.listen(early);
        auto stopped = rig.finish(cancel ? early->cancel() : early->pause());
        ASSERT_TRUE(stopped->done);
        EXPECT_TRUE(events->done);
        EXPECT_FALSE(events->error);
        EXPECT_FALSE(early->uploadId());
    }
    EXPECT_EQ(rig.service.requestsTo("DELETE", "/api/v1/resources/multipart-uploads/:id").size(), 1u);
    EXPECT_EQ(rig.storage->opens(), opensBefore);
}

TEST_F(ResumableUploadTest, SignOutStopsRunsAndNoAccountResumesAnothersUpload)
{
    const QByteArray bytes = qm::test::patternBytes(kFileSize, 14);
    auto run = rig.uploads->upload(rig.request(bytes));
    auto collected = rig.listen(run);
    ASSERT_TRUE(rig.drive(*collected, [&] { return rig.storage->goodPuts() >= 2; }));
    auto paused = rig.finish(run->pause());
    ASSERT_TRUE(paused->done);
    const QString hash = ContentHasher::sha256Hex(bytes);
    ASSERT_TRUE(rig.store->find(hash, QStringLiteral("space-1"), QStringLiteral("MODULE"),
                                                                                QStringLiteral("module-7")));

    // Another account on the device never sees the record.
    rig.account = QStringLiteral("user-2");
    EXPECT_FALSE(rig.store->find(hash, QStringLiteral("space-1"), QStringLiteral("MODULE"),
                                                                                 QStringLiteral("module-7")));
    rig.account = QStringLiteral("user-1");

    // A live run at sign-out stops, and the records go.
    auto live = rig.uploads->upload(rig.request(qm::test::patternBytes(kFileSize, 15)));
    auto liveEvents = rig.listen(live);
    ASSERT_TRUE(rig.drive(*liveEvents, [&] { return live->uploadId().has_value(); }));
    auto forgotten = rig.finish(rig.uploads->forgetSession());
    ASSERT_TRUE(forgotten->done);
    EXPECT_FALSE(forgotten->error);
    EXPECT_TRUE(live->isFinished());
    EXPECT_FALSE(liveEvents->error);
    EXPECT_FALSE(rig.box->contains(UploadResumeStore::storageKey));
}

TEST_F(ResumableUploadTest, PartBytesGoOnlyToSecureAddresses)
{
    ResumableUploadService::Options options;
    options.allowLoopbackHttp = false;
    rig.makeService(false, options);
    auto run = rig.uploads->upload(rig.request(qm::test::patternBytes(kFileSize, 16)));
    auto collected = rig.listen(run);
    ASSERT_TRUE(rig.drive(*collected));
    EXPECT_EQ(collected->errorText(), insecureUploadAddressMessage);
    EXPECT_EQ(rig.storage->puts(), 0);
}

TEST_F(ResumableUploadTest, ATypeOutsideTheListsFailsBeforeAnyRequest)
{
    auto request = rig.request(qm::test::patternBytes(1000, 17));
    request.attachedNodeType = QStringLiteral("CHAPTER");
    auto run = rig.uploads->upload(request);
    auto collected = rig.listen(run);
    ASSERT_TRUE(rig.drive(*collected));
    EXPECT_TRUE(collected->errorText().contains(QStringLiteral("CHAPTER")));
    EXPECT_EQ(rig.storage->opens(), 0);
}

TEST_F(ResumableUploadTest, AFileEditedAfterItWasHashedSendsNoPartAndSaysWhy)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("week3.pdf"));
    const QByteArray bytes = qm::test::patternBytes(kFileSize, 9);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    const QDateTime chosenAt = QFileInfo(path).lastModified();
    auto request = rig.request({});
    request.content = FileContent::onDisk(path, bytes.size(), chosenAt);
    auto run = rig.uploads->upload(request);

    // The moment the hash is taken, the file is edited in place: same length, new bytes, a new time.
    auto collected = std::make_shared<qm::test::CollectedUpload>();
    bool edited = false;
    run->events()->listen({.onEvent =
                               [&, collected](const UploadProgressEvent& e) {
                                   collected->events.push_back(e);
                                   if (edited || e.phase != UploadPhase::hashing || e.sent != kFileSize) return;
                                   QFile file(path);
                                   edited = file.open(QIODevice::ReadWrite) && file.seek(kPartSize * 8) &&
                                            file.write(QByteArray(kPartSize, 'x')) == kPartSize &&
                                            file.setFileTime(chosenAt.addSecs(3), QFileDevice::FileModificationTime);
                               },
                           .onError = [collected](std::exception_ptr e) { collected->error = e; },
                           .onDone = [collected] { collected->done = true; }});
    ASSERT_TRUE(rig.drive(*collected));
    ASSERT_TRUE(edited);
    EXPECT_EQ(collected->errorText(),
              QStringLiteral("Could not read week3.pdf: the file changed after it was chosen. Choose it again."));
    EXPECT_EQ(rig.storage->puts(), 0);
    EXPECT_FALSE(collected->last(UploadPhase::done));
}

TEST(ResumableUploadBackoffTest, GrowsToItsCeilingWithJitterInRange)
{
    using std::chrono::milliseconds;
    const std::vector<std::pair<int, qint64>> table = {{0, 2000},  {1, 4000},  {2, 8000}, {3, 16000},
                                                       {4, 32000}, {5, 60000}, {9, 60000}};
    for (const auto& [n, ms] : table) {
        EXPECT_EQ(ResumableUploadService::backoffFor(n, 1.0), milliseconds(ms)) << n;
        EXPECT_EQ(ResumableUploadService::backoffFor(n, 0.8), milliseconds(qint64(ms * 0.8))) << n;
        for (int i = 0; i < 2000; ++i) {
            const auto wait = ResumableUploadService::defaultBackoff(n);
            EXPECT_GE(wait, milliseconds(qint64(ms * 0.8)));
            EXPECT_LE(wait, milliseconds(qint64(ms * 1.2))); // rounding may reach the bound
        }
    }
}

} // namespace
} // namespace qm

namespace qm::test {
void installUploadsDemo(FakeService& service);
}

namespace qm {
namespace {

TEST(UploadsDemoTest, TheDemoServiceTakesAResumableUploadWhole)
{
    qm::test::UploadRig rig;
    qm::test::installUploadsDemo(rig.service);
    const QByteArray bytes = qm::test::patternBytes(11 * 1024 * 1024 + 77, 31);
    auto run = rig.uploads->upload(rig.request(bytes));
    auto collected = rig.listen(run);
    ASSERT_TRUE(rig.drive(*collected));
    ASSERT_FALSE(collected->error) << collected->errorText().toStdString();
    ASSERT_TRUE(collected->last(UploadPhase::done));
    // Three 5 MiB parts, through addresses the demo signed.
    EXPECT_EQ(rig.service.requestsTo("PUT", "/storage/:id/:part").size(), 3u);
}

} // namespace
} // namespace qm

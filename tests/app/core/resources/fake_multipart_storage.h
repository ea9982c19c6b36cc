#pragma once
// FakeMultipartStorage: the service's multipart-upload endpoints and a signed-URL storage on a
// FakeService, holding the uploads' parts in memory, with scripted faults:
//
//   qm::test::FakeService service; service.start();
//   FakeMultipartStorage storage(service);          // installs the routes
//   storage.partSize = 64 * 1024;
//   storage.scriptPuts({PutFault::none(), PutFault::stall(), PutFault::statusCode(503)});
//   service.failNext("PUT", FakeMultipartStorage::putPattern, qm::test::Failure::drop(), 2);  // a cut
//   ... run an upload ...
//   EXPECT_EQ(storage.assembled(uploadId), bytes);
//
// Part addresses are http://127.0.0.1:<port>/storage/<upload>/<part>?sig=<token>; a token is
// good until revokeAddresses() or until `nowMs` passes its expiry (the test keeps `nowMs` in step
// with its FakeClock). A stalled PUT holds its answer until the client gives up (the test moves
// its clock on while stallingNow() > 0) and then stores the part anyway, as a storage whose
// answer was lost would. Handlers run on the server's threads: everything shared is guarded.
#include "fake_service.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace qm::test {

struct PutFault
{
    enum class Kind { None, Stall, Status };
    Kind kind = Kind::None;
    int status = 0;
    static PutFault none() { return {}; }
    static PutFault stall() { return {Kind::Stall, 0}; }
    static PutFault statusCode(int code) { return {Kind::Status, code}; }
};

class FakeMultipartStorage
{
public:
    struct Part
    {
        std::string bytes;
        std::string etag;
    };
    struct Upload
    {
        std::string id;
        std::string resourceId;
        std::string hash;
        std::string spaceId;
        std::string status = "ACTIVE";
        qint64 size = 0;
        qint64 partSize = 0;
        qint64 partCount = 0;
        std::map<qint64, Part> parts;
        std::string assembled;
    };

    static inline const std::string putPattern = "/storage/:id/:part";

    explicit FakeMultipartStorage(FakeService& service) : _service(service) { install(); }
    ~FakeMultipartStorage() { releaseStalls(); }

    // Settings read by the handlers (set them before the run, under no lock needed then).
    std::atomic<qint64> partSize{64 * 1024};
    std::atomic<qint64> nowMs{0};
    std::atomic<bool> wallClock{false}; // read the time from the system instead of nowMs
    std::atomic<qint64> urlLifetimeMs{3'600'000};
    std::atomic<bool> featureDisabled{false};
    std::atomic<int> mismatchAnswers{0}; // the next n completions answer UPLOAD_PARTS_MISMATCH
    std::atomic<int> goneAnswers{0};     // the next n part listings answer 410
    std::atomic<bool> assemble{true};    // join the parts at completion (assembled())

    void scriptPuts(std::vector<PutFault> faults)
    {
        std::lock_guard lock(_mutex);
        _faults.assign(faults.begin(), faults.end());
    }
    void alreadyHeld(const std::string& hash, const std::string& resourceId)
    {
        std::lock_guard lock(_mutex);
        _existing[hash] = resourceId;
    }
    void revokeAddresses()
    {
        std::lock_guard lock(_mutex);
        _tokens.clear();
    }
    // Drops a part from the storage (as if the storage lost it).
    void losePart(const std::string& uploadId, qint64 part)
    {
        std::lock_guard lock(_mutex);
        _uploads[uploadId].parts.erase(part);
    }
    // Keeps a part with a wrong length.
    void truncatePart(const std::string& uploadId, qint64 part)
    {
        std::lock_guard lock(_mutex);
        auto& bytes = _uploads[uploadId].parts[part].bytes;
        if (!bytes.empty()) bytes.pop_back();
    }
    void setStatus(const std::string& uploadId, const std::string& status)
    {
        std::lock_guard lock(_mutex);
        _uploads[uploadId].status = status;
    }
    void forgetUploads()
    {
        std::lock_guard lock(_mutex);
        _uploads.clear();
    }

    Upload upload(const std::string& id) const
    {
        std::lock_guard lock(_mutex);
        const auto it = _uploads.find(id);
        return it == _uploads.end() ? Upload{} : it->second;
    }
    std::string assembled(const std::string& id) const { return upload(id).assembled; }
    // Bytes held in the upload's parts.
    qint64 heldBytes(const std::string& id) const
    {
        std::lock_guard lock(_mutex);
        const auto it = _uploads.find(id);
        qint64 sum = 0;
        if (it != _uploads.end())
            for (const auto& [n, part] : it->second.parts)
                sum += qint64(part.bytes.size());
        return sum;
    }
    int puts() const { return _puts; }
    int goodPuts() const { return _goodPuts; }
    int presigns() const { return _presigns; }
    int completions() const { return _completions; }
    int aborts() const { return _aborts; }
    int opens() const { return _opens; }
    int stallingNow() const { return _stalling; }
    std::vector<QJsonObject> patches() const
    {
        std::lock_guard lock(_mutex);
        return _patches;
    }
    std::vector<qint64> putParts() const
    {
        std::lock_guard lock(_mutex);
        return _putParts;
    }
    // What each listing of an upload's parts answered, in order, with how many part uploads
    // had come by then: what a resumed run was told the storage held.
    struct Listing
    {
        std::string uploadId;
        std::map<qint64, Part> parts;
        std::size_t putsBefore = 0;
    };
    std::vector<Listing> listings() const
    {
        std::lock_guard lock(_mutex);
        return _listings;
    }
    // Lets held (stalled) answers go.
    void releaseStalls()
    {
        {
            std::lock_guard lock(_mutex);
            _released = true;
        }
        _stallGate.notify_all();
    }

    static std::string resourceJson(const std::string& id, const std::string& spaceId)
    {
        return R"({"id":")" + id + R"(","spaceId":")" + spaceId +
               R"(","resourceType":"FILE","title":"Notes"})";
    }

private:
    qint64 now() const { return wallClock ? QDateTime::currentMSecsSinceEpoch() : qint64(nowMs); }

    static QJsonObject uploadDto(const Upload& u)
    {
        QJsonObject o{{"id", QString::fromStdString(u.id)},
                      {"resourceId", QString::fromStdString(u.resourceId)},
                      {"status", QString::fromStdString(u.status)},
                      {"contentHash", QString::fromStdString(u.hash)},
                      {"sizeBytes", double(u.size)},
                      {"partSizeBytes", double(u.partSize)},
                      {"partCount", double(u.partCount)}};
        if (u.status == "COMPLETED")
            o.insert("resource",
                     QJsonDocument::fromJson(QByteArray::fromStdString(resourceJson(u.resourceId, u.spaceId)))
                         .object());
        return o;
    }

    void install()
    {
        auto& s = _service;
        s.route("POST", "/api/v1/resources/multipart-uploads", [this](const FakeRequest& r) {
            if (featureDisabled)
                return FakeResponse::error(403, "FEATURE_DISABLED", "Resumable uploads are off.");
            const QJsonObject body = r.json.object();
            std::lock_guard lock(_mutex);
            ++_opens;
            const std::string hash = body.value("contentHash").toString().toStdString();
            const std::string space = body.value("spaceId").toString().toStdString();
            if (const auto it = _existing.find(hash); it != _existing.end())
                return FakeResponse::json(200,
                                          R"({"existingResource":)" + resourceJson(it->second, space) + "}");
            Upload u;
            u.id = "up-" + std::to_string(++_nextId);
            u.resourceId = "res-" + std::to_string(_nextId);
            u.hash = hash;
            u.spaceId = space;
            u.size = qint64(body.value("sizeBytes").toDouble());
            u.partSize = partSize;
            u.partCount = std::max<qint64>(1, (u.size + u.partSize - 1) / u.partSize);
            _uploads[u.id] = u;
            return FakeResponse::json(200, QJsonObject{{"upload", uploadDto(u)}});
        });
        s.route("GET", "/api/v1/resources/multipart-uploads/:id", [this](const FakeRequest& r) {
            std::lock_guard lock(_mutex);
            const auto it = _uploads.find(r.pathParam("id"));
            if (it == _uploads.end()) return FakeResponse::error(404, "NOT_FOUND", "No such upload.");
            return FakeResponse::json(200, uploadDto(it->second));
        });
        s.route("GET", "/api/v1/resources/multipart-uploads/:id/parts", [this](const FakeRequest& r) {
            if (goneAnswers > 0) {
                --goneAnswers;
                return FakeResponse::error(410, "GONE", "The upload is gone.");
            }
            std::lock_guard lock(_mutex);
            const auto it = _uploads.find(r.pathParam("id"));
            if (it == _uploads.end()) return FakeResponse::error(410, "GONE", "The upload is gone.");
            _listings.push_back({it->first, it->second.parts, _putParts.size()});
            const qint64 page = std::stoll(r.queryValue("page").empty() ? "0" : r.queryValue("page"));
            const qint64 size = std::stoll(r.queryValue("size").empty() ? "200" : r.queryValue("size"));
            QJsonArray items;
            qint64 index = 0;
            for (const auto& [n, part] : it->second.parts) {
                if (index >= page * size && index < (page + 1) * size)
                    items.append(QJsonObject{{"partNumber", double(n)},
                                             {"sizeBytes", double(part.bytes.size())},
                                             {"etag", QString::fromStdString(part.etag)}});
                ++index;
            }
            const qint64 pages = (index + size - 1) / size;
            return FakeResponse::json(200, QJsonObject{{"items", items},
                                                       {"page", double(page)},
                                                       {"totalElements", double(index)},
                                                       {"totalPages", double(pages)}});
        });
        s.route("POST", "/api/v1/resources/multipart-uploads/:id/part-urls", [this](const FakeRequest& r) {
            std::lock_guard lock(_mutex);
            ++_presigns;
            const std::string id = r.pathParam("id");
            QJsonArray urls;
            const qint64 expires = now() + urlLifetimeMs;
            for (const auto n : r.json.object().value("partNumbers").toArray()) {
                const std::string token = "t" + std::to_string(++_nextToken);
                _tokens[token] = expires;
                QJsonObject entry;
                entry.insert("partNumber", n);
                entry.insert(
                    "url", QString(_service.baseUrl() +
                                   QString::fromStdString(_storagePrefix + id + "/" +
                                                          std::to_string(n.toInteger()) + "?sig=" + token)));
                entry.insert(
                    "expiresAt",
                    QDateTime::fromMSecsSinceEpoch(expires, QTimeZone::utc()).toString(Qt::ISODateWithMs));
                urls.append(entry);
            }
            return FakeResponse::json(200, QJsonObject{{"urls", urls}});
        });
        s.route("PUT", putPattern, [this](const FakeRequest& r) { return put(r); });
        s.route("POST", "/api/v1/resources/multipart-uploads/:id/complete", [this](const FakeRequest& r) {
            std::lock_guard lock(_mutex);
            ++_completions;
            if (mismatchAnswers > 0) {
                --mismatchAnswers;
                return FakeResponse::error(409, "UPLOAD_PARTS_MISMATCH", "The parts do not match.");
            }
            auto& u = _uploads[r.pathParam("id")];
            std::string whole;
            qint64 expected = 1;
            for (const auto entry : r.json.object().value("parts").toArray()) {
                const qint64 n = entry.toObject().value("partNumber").toInteger();
                const auto part = u.parts.find(n);
                if (n != expected++ || part == u.parts.end() ||
                    part->second.etag != entry.toObject().value("etag").toString().toStdString())
                    return FakeResponse::error(409, "UPLOAD_PARTS_MISMATCH", "The parts do not match.");
                if (assemble)
                    whole += part->second.bytes;
                else
                    whole.resize(whole.size() + part->second.bytes.size());
            }
            if (expected - 1 != u.partCount || qint64(whole.size()) != u.size)
                return FakeResponse::error(409, "UPLOAD_PARTS_MISMATCH", "The parts do not match.");
            if (assemble) u.assembled = std::move(whole);
            u.status = "COMPLETED";
            return FakeResponse::json(200, resourceJson(u.resourceId, u.spaceId));
        });
        s.route("DELETE", "/api/v1/resources/multipart-uploads/:id", [this](const FakeRequest& r) {
            std::lock_guard lock(_mutex);
            ++_aborts;
            if (const auto it = _uploads.find(r.pathParam("id")); it != _uploads.end())
                it->second.status = "ABORTED";
            return FakeResponse::noContent();
        });
        s.route("PATCH", "/api/v1/resources/:resourceId", [this](const FakeRequest& r) {
            std::lock_guard lock(_mutex);
            _patches.push_back(r.json.object());
            return FakeResponse::json(200, resourceJson(r.pathParam("resourceId"), "space-1"));
        });
    }

    FakeResponse put(const FakeRequest& r)
    {
        PutFault fault;
        {
            std::lock_guard lock(_mutex);
            ++_puts;
            _putParts.push_back(std::stoll(r.pathParam("part")));
            const auto token = _tokens.find(r.queryValue("sig"));
            if (token == _tokens.end() || token->second < now())
                return FakeResponse::text(403, "<Error><Code>AccessDenied</Code></Error>", "application/xml");
            if (!_faults.empty()) {
                fault = _faults.front();
                _faults.pop_front();
            }
        }
        if (fault.kind == PutFault::Kind::Status)
            return FakeResponse::error(fault.status, "STORAGE", "Storage refused.");
        if (fault.kind == PutFault::Kind::Stall) {
            std::unique_lock lock(_mutex);
            ++_stalling;
            _stallGate.wait_for(lock, std::chrono::seconds(20), [this] { return _released; });
            --_stalling;
            _released = false;
        }
        std::lock_guard lock(_mutex);
        auto& u = _uploads[r.pathParam("id")];
        Part part;
        part.bytes = r.body;
        // Cheap and unique per stored copy: a part sent again gets a new tag.
        part.etag = "\"" + std::to_string(part.bytes.size()) + "-" + std::to_string(++_nextTag) + "\"";
        u.parts[std::stoll(r.pathParam("part"))] = std::move(part);
        ++_goodPuts;
        return FakeResponse::json(200, std::string("{}"));
    }

private:
    FakeService& _service;
    const std::string _storagePrefix = "/storage/";
    mutable std::mutex _mutex;
    std::condition_variable _stallGate;
    bool _released = false;
    std::map<std::string, Upload> _uploads;
    std::map<std::string, std::string> _existing;
    std::map<std::string, qint64> _tokens;
    std::deque<PutFault> _faults;
    std::vector<QJsonObject> _patches;
    std::vector<qint64> _putParts;
    std::vector<Listing> _listings;
    int _nextId = 0;
    int _nextToken = 0;
    int _nextTag = 0;
    std::atomic<int> _puts{0};
    std::atomic<int> _goodPuts{0};
    std::atomic<int> _presigns{0};
    std::atomic<int> _completions{0};
    std::atomic<int> _aborts{0};
    std::atomic<int> _opens{0};
    std::atomic<int> _stalling{0};
};

} // namespace qm::test

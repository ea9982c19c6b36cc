// Demo data: avatars, avatar pictures and their moderation queue.
//
// - GET /api/v1/avatars/parts: every part the builder knows, skin tones, twelve colours and four
//   dress-up looks.
// - PUT /api/v1/users/me/avatar: keeps the student's avatar (built, illustrated, initials or a
//   picture) and answers their profile with it.
// - POST /api/v1/avatars/describe and GET /api/v1/avatars/describe/{jobId}: a description job
//   that is pending at first and then answers parts (and the words it could not draw).
// - The picture upload: POST /api/v1/users/me/avatar/picture gives an upload address on this
//   server ("/demo-storage/uploads/{id}"), whose PUT refuses a bearer token (signed addresses
//   carry none); completing starts the check, which passes on the second look.
// - The staff queue: GET /api/v1/admin/avatar-pictures by status and page (23 waiting, so two
//   pages, some approved and rejected ones), approve and reject moving pictures between the
//   lists, and the pictures themselves at "/demo-storage/pictures/{id}.png" (drawn cartoons).
#include "demo_data.h"
#include "fake_service.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace qm::test {

namespace {

constexpr int kAvatarsDemoQueueWaiting = 23;
constexpr int kAvatarsDemoPictureSide = 256;
constexpr int kAvatarsDemoPageSize = 20;

QString avatarsDemoAt(qint64 secondsAgo)
{
    return QDateTime::currentDateTimeUtc().addSecs(-secondsAgo).toString(Qt::ISODate);
}

QJsonArray avatarsDemoOptions(std::initializer_list<std::pair<const char*, const char*>> options)
{
    QJsonArray list;
    for (const auto& [key, label] : options) {
        QJsonObject option{{"key", key}};
        if (label) option["label"] = label;
        list.append(option);
    }
    return list;
}

QJsonObject avatarsDemoParts()
{
    QJsonArray slots{
        QJsonObject{{"slot", "face"},
                    {"options",
                     avatarsDemoOptions(
                         {{"round", "Round"}, {"oval", "Oval"}, {"square", "Square"}, {"heart", "Heart"}})}},
        QJsonObject{{"slot", "hair"},
                    {"options", avatarsDemoOptions({{"afro", "Afro"},
                                                    {"afro-puffs", "Afro puffs"},
                                                    {"braids", "Braids"},
                                                    {"cornrows", "Cornrows"},
                                                    {"locs", "Locs"},
                                                    {"twists", "Twists"},
                                                    {"low-cut", "Low cut"},
                                                    {"fade", "Fade"},
                                                    {"threading", "Threading"},
                                                    {"bun", "Bun"},
                                                    {"ponytail", "Ponytail"},
                                                    {"short-natural", "Short natural"},
                                                    {"bald", "Bald"}})}},
        QJsonObject{{"slot", "hairColour"},
                    {"options", avatarsDemoOptions({{"black", "Black"},
                                                    {"dark-brown", "Dark brown"},
                                                    {"brown", "Brown"},
                                                    {"auburn", "Auburn"},
                                                    {"grey", "Grey"}})}},
        QJsonObject{{"slot", "eyes"},
                    {"options",
                     avatarsDemoOptions(
                         {{"round", nullptr}, {"almond", nullptr}, {"wide", nullptr}, {"narrow", nullptr}})}},
        QJsonObject{{"slot", "mood"},
                    {"options", avatarsDemoOptions({{"happy", nullptr},
                                                    {"calm", nullptr},
                                                    {"focused", nullptr},
                                                    {"sleepy", nullptr},
                                                    {"proud", nullptr},
                                                    {"confused", nullptr},
                                                    {"excited", nullptr},
                                                    {"determined", nullptr},
                                                    {"cheeky", nullptr},
                                                    {"shy", nullptr}})}},
        QJsonObject{{"slot", "glasses"},
                    {"options", avatarsDemoOptions({{"none", "No glasses"},
                                                    {"round", "Round"},
                                                    {"square", "Square"},
                                                    {"half-rim", "Half rim"},
                                                    {"eyepatch", "Eyepatch"},
                                                    {"sunglasses", "Sunglasses"}})}},
        QJsonObject{{"slot", "headwear"},
                    {"options", avatarsDemoOptions({{"none", "Nothing"},
                                                    {"hijab", "Hijab"},
                                                    {"gele", "Gele"},
                                                    {"fila", "Fila"},
                                                    {"cap", "Cap"},
                                                    {"beret", "Beret"},
                                                    {"headband", "Headband"},
                                                    {"pirate-hat", "Pirate hat"},
                                                    {"bandana", "Bandana"},
                                                    {"captain-cap", "Captain's cap"},
                                                    {"chef-hat", "Chef's hat"},
                                                    {"grad-cap", "Graduation cap"}})}},
        QJsonObject{{"slot", "prop"},
                    {"options", avatarsDemoOptions({{"none", "Nothing"},
                                                    {"book", "Book"},
                                                    {"pencil", "Pencil"},
                                                    {"headphones", "Headphones"},
                                                    {"laptop", "Laptop"},
                                                    {"calculator", "Calculator"},
                                                    {"lab-coat", "Lab coat"},
                                                    {"ruler", "Ruler"},
                                                    {"microscope", "Microscope"},
                                                    {"parrot", "Parrot"},
                                                    {"spyglass", "Spyglass"},
                                                    {"football", "Football"},
                                                    {"paintbrush", "Paintbrush"},
                                                    {"stethoscope", "Stethoscope"}})}},
        QJsonObject{{"slot", "outfit"},
                    {"options", avatarsDemoOptions({{"plain", "Plain"},
                                                    {"stripes", "Stripes"},
                                                    {"captain-jacket", "Captain's jacket"},
                                                    {"jersey", "Jersey"},
                                                    {"chef-whites", "Chef's whites"},
                                                    {"gown", "Graduation gown"}})}},
    };
    QJsonArray tones;
    const char* toneNames[] = {"Deep ebony", "Ebony", "Mahogany", "Chestnut",
                               "Caramel",    "Honey", "Sand",     "Ivory"};
    for (int i = 0; i < 8; ++i)
        tones.append(QJsonObject{{"index", i}, {"label", toneNames[i]}});
    QJsonArray themes{
        QJsonObject{{"key", "pirate"},
                    {"label", "Pirate"},
                    {"spec", QJsonObject{{"glasses", "eyepatch"},
                                         {"headwear", "pirate-hat"},
                                         {"prop", "parrot"},
                                         {"outfit", "stripes"}}}},
        QJsonObject{
            {"key", "captain"},
            {"label", "Ship's captain"},
            {"spec",
             QJsonObject{{"headwear", "captain-cap"}, {"prop", "spyglass"}, {"outfit", "captain-jacket"}}}},
        QJsonObject{
            {"key", "chef"},
            {"label", "Chef"},
            {"spec", QJsonObject{{"headwear", "chef-hat"}, {"outfit", "chef-whites"}, {"mood", "proud"}}}},
        QJsonObject{{"key", "graduate"},
                    {"label", "Graduate"},
                    {"spec", QJsonObject{{"headwear", "grad-cap"}, {"outfit", "gown"}, {"mood", "excited"}}}},
        QJsonObject{{"key", "striker"},
                    {"label", "Striker"},
                    {"spec", QJsonObject{{"headwear", "headband"},
                                         {"prop", "football"},
                                         {"outfit", "jersey"},
                                         {"mood", "determined"}}}},
    };
    return QJsonObject{
        {"version", 2}, {"slots", slots}, {"skinTones", tones}, {"colours", 12}, {"themes", themes}};
}

// PNG without a drawing library: stored (uncompressed) deflate blocks, CRC-32 and Adler-32.
quint32 avatarsDemoCrc(const std::string& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

void avatarsDemoPut32(std::string& out, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char((value >> shift) & 0xFF));
}

void avatarsDemoChunk(std::string& png, const char* type, const std::string& data)
{
    avatarsDemoPut32(png, quint32(data.size()));
    std::string body = std::string(type, 4) + data;
    png += body;
    avatarsDemoPut32(png, avatarsDemoCrc(body));
}

// A drawn cartoon: a coloured sky and a round animal face with ears, eyes and a nose.
std::string avatarsDemoPicture(int seed)
{
    static const quint32 skies[] = {0x8EC5FC, 0xFFD3A5, 0xB5F2C8, 0xE0C3FC, 0xFFF1A8, 0xA8E6FF};
    static const quint32 furs[] = {0xE08E45, 0x8D6E63, 0x9E9E9E, 0xFFB74D, 0x5D4037, 0xF06292};
    const int side = kAvatarsDemoPictureSide;
    const quint32 sky = skies[seed % 6];
    const quint32 fur = furs[(seed * 5 + 1) % 6];
    const auto darker = [](quint32 rgb) {
        return (((rgb >> 16) & 0xFF) * 4 / 5) << 16 | (((rgb >> 8) & 0xFF) * 4 / 5) << 8 |
               ((rgb & 0xFF) * 4 / 5);
    };
    struct Disc
    {
        double x, y, rx, ry;
        quint32 rgb;
    };
    const Disc discs[] = {
        {78, 75, 30, 35, darker(fur)}, {178, 75, 30, 35, darker(fur)}, {128, 148, 88, 84, fur},
        {128, 172, 40, 32, 0xFFF3E0},  {98, 124, 10, 12, 0x212121},    {158, 124, 10, 12, 0x212121},
        {128, 157, 10, 7, 0x212121},
    };
    std::string raw;
    raw.reserve(size_t(side) * (side * 3 + 1));
    for (int y = 0; y < side; ++y) {
        raw.push_back('\0'); // no filter
        for (int x = 0; x < side; ++x) {
            quint32 rgb = sky;
            for (const Disc& d : discs) {
                const double dx = (x - d.x) / d.rx, dy = (y - d.y) / d.ry;
                if (dx * dx + dy * dy <= 1) rgb = d.rgb;
            }
            raw.push_back(char((rgb >> 16) & 0xFF));
            raw.push_back(char((rgb >> 8) & 0xFF));
            raw.push_back(char(rgb & 0xFF));
        }
    }
    std::string deflated("\x78\x01", 2);
    constexpr size_t block = 65535;
    for (size_t at = 0; at < raw.size(); at += block) {
        const size_t n = std::min(block, raw.size() - at);
        deflated.push_back(char(at + n >= raw.size() ? 1 : 0));
        deflated.push_back(char(n & 0xFF));
        deflated.push_back(char(n >> 8));
        deflated.push_back(char(~n & 0xFF));
        deflated.push_back(char((~n >> 8) & 0xFF));
        deflated.append(raw, at, n);
    }
    quint32 a = 1, b = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    avatarsDemoPut32(deflated, (b << 16) | a);

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    avatarsDemoPut32(header, quint32(side));
    avatarsDemoPut32(header, quint32(side));
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8-bit RGB
    avatarsDemoChunk(png, "IHDR", header);
    avatarsDemoChunk(png, "IDAT", deflated);
    avatarsDemoChunk(png, "IEND", {});
    return png;
}

struct AvatarsDemoPicture
{
    std::string id;
    std::string status;
    std::string person;
    std::string vask;
    std::string rejectReason;
    qint64 secondsAgo = 0;
    bool withUrl = true;
};

struct AvatarsDemoState
{
    std::mutex mutex;
    QJsonObject avatar{{"kind", "BUILT"},
                       {"spec", QJsonObject{{"v", 1},
                                            {"face", "oval"},
                                            {"skin", 3},
                                            {"hair", "braids"},
                                            {"hairColour", "dark-brown"},
                                            {"eyes", "almond"},
                                            {"mood", "happy"},
                                            {"glasses", "round"},
                                            {"headwear", "none"},
                                            {"prop", "book"},
                                            {"top", 7},
                                            {"background", 4}}}};
    std::vector<AvatarsDemoPicture> pictures;
    std::map<std::string, int> describePolls;
    std::map<std::string, int> statusLooks;
    int nextUpload = 1;
};

void avatarsDemoFillQueue(AvatarsDemoState& state)
{
    const char* people[] = {"Bola Adeyemi", "Chidi Nwosu",  "Halima Sani",  "Ifeoma Eze", "Jide Cole",
                            "Kemi Alabi",   "Tunde Bakare", "Efe Omoregie", "Dayo Bello", "Funmi Ajayi"};
    const char* vasks[] = {"Physics SS2", "Friday revision circle", "", "Chemistry SS3", "Mathematics SS1"};
    for (int i = 0; i < kAvatarsDemoQueueWaiting; ++i) {
        AvatarsDemoPicture picture;
        char id[40];
        std::snprintf(id, sizeof id, "7d3a9c10-0000-4000-8000-%012d", i + 1);
        picture.id = id;
        picture.status = "PENDING_REVIEW";
        picture.person = i == 4 ? "" : people[i % 10];
        picture.vask = vasks[i % 5];
        picture.secondsAgo = i == 0 ? 20 : i * 2700 + (i % 3) * 40000;
        picture.withUrl = i != 6;
        state.pictures.push_back(picture);
    }
    const char* reasons[] = {"SHOWS_A_PERSON", "LOGO_OR_BRAND", "", "HARD_TO_SEE"};
    for (int i = 0; i < 4; ++i) {
        AvatarsDemoPicture approved;
        char id[40];
        std::snprintf(id, sizeof id, "7d3a9c10-0000-4000-8000-%012d", 100 + i);
        approved.id = id;
        approved.status = "APPROVED";
        approved.person = people[(i + 3) % 10];
        approved.vask = vasks[(i + 1) % 5];
        approved.secondsAgo = 86400 * (i + 1) + 3600;
        state.pictures.push_back(approved);
        AvatarsDemoPicture rejected = approved;
        std::snprintf(id, sizeof id, "7d3a9c10-0000-4000-8000-%012d", 200 + i);
        rejected.id = id;
        rejected.status = "REJECTED";
        rejected.person = people[(i + 6) % 10];
        rejected.rejectReason = reasons[i];
        rejected.secondsAgo = 86400 * (i + 2);
        state.pictures.push_back(rejected);
    }
}

QJsonObject avatarsDemoQueueItem(const AvatarsDemoPicture& picture, const std::string& baseUrl)
{
    QJsonObject item{{"pictureId", QString::fromStdString(picture.id)},
                     {"status", QString::fromStdString(picture.status)},
                     {"createdAt", avatarsDemoAt(picture.secondsAgo)}};
    if (!picture.person.empty())
        item["person"] = QJsonObject{
            {"userId", QString(QStringLiteral("user-") + QString::fromStdString(picture.id).right(4))},
             {"displayName", QString::fromStdString(picture.person)}};
    else
        item["person"] = QJsonObject{{"userId", "user-anon"}};
    if (!picture.vask.empty()) item["vaskName"] = QString::fromStdString(picture.vask);
    if (picture.withUrl)
        item["pictureUrl"] =
            QString::fromStdString(baseUrl + "/demo-storage/pictures/" + picture.id + ".png");
    if (!picture.rejectReason.empty()) item["rejectReason"] = QString::fromStdString(picture.rejectReason);
    return item;
}

QJsonObject avatarsDemoProfile(const QJsonObject& avatar)
{
    return QJsonObject{
        {"id", "demo-student"}, {"email", "student@quillmere.test"}, {"displayName", "Ada Student"},
        {"status", "ACTIVE"},   {"identityProvider", "LOCAL"},       {"roles", QJsonArray{"STUDENT"}},
        {"avatar", avatar}};
}

} // namespace

void installAvatarsDemo(FakeService& service)
{
    auto state = std::make_shared<AvatarsDemoState>();
    avatarsDemoFillQueue(*state);
    FakeService* server = &service;

    service.json("GET", "/api/v1/avatars/parts", 200,
                 QJsonDocument(avatarsDemoParts()).toJson(QJsonDocument::Compact).toStdString());

    service.route("PUT", "/api/v1/users/me/avatar", [state](const FakeRequest& request) {
        if (!request.json.isObject()) return FakeResponse::error(400, "BAD_REQUEST", "An avatar is needed.");
        QJsonObject avatar = request.json.object();
        const QString kind = avatar.value("kind").toString();
        if (kind.isEmpty()) return FakeResponse::error(400, "VALIDATION_FAILED", "The avatar needs a kind.");
        std::lock_guard lock(state->mutex);
        state->avatar = avatar;
        return FakeResponse::json(200, avatarsDemoProfile(avatar));
    });

    service.route("POST", "/api/v1/avatars/describe", [state](const FakeRequest& request) {
        const QString text = request.json.object().value("text").toString().trimmed();
        if (text.isEmpty())
            return FakeResponse::error(400, "VALIDATION_FAILED", "Say something about yourself.");
        std::lock_guard lock(state->mutex);
        const std::string job = "describe-" + std::to_string(state->describePolls.size() + 1);
        state->describePolls[job] = 0;
        return FakeResponse::json(200,
                                  QJsonObject{{"status", "PENDING"}, {"jobId", QString::fromStdString(job)}});
    });
    service.route("GET", "/api/v1/avatars/describe/:jobId", [state](const FakeRequest& request) {
        std::lock_guard lock(state->mutex);
        const auto job = state->describePolls.find(request.pathParam("jobId"));
        if (job == state->describePolls.end())
            return FakeResponse::error(404, "NOT_FOUND", "No such description.");
        if (++job->second < 2)
            return FakeResponse::json(
                200, QJsonObject{{"status", "PENDING"}, {"jobId", QString::fromStdString(job->first)}});
        return FakeResponse::json(200, QJsonObject{{"status", "DONE"},
                                                   {"jobId", QString::fromStdString(job->first)},
                                                   {"spec", QJsonObject{{"hair", "braids"},
                                                                        {"glasses", "round"},
                                                                        {"mood", "happy"},
                                                                        {"prop", "book"}}},
                                                   {"unmatched", QJsonArray{"wings"}}});
    });

    // The upload: begin, the signed address, complete, the check.
    service.route("POST", "/api/v1/users/me/avatar/picture", [state, server](const FakeRequest& request) {
        const qint64 size = qint64(request.json.object().value("sizeBytes").toDouble());
        if (size <= 0 || size > 2097152)
            return FakeResponse::error(400, "AVATAR_PICTURE_TOO_LARGE", "The picture is too big.");
        std::lock_guard lock(state->mutex);
        char id[40];
        std::snprintf(id, sizeof id, "3c1e5a70-1111-4000-8000-%012d", state->nextUpload++);
        const std::string base = server->baseUrl().toStdString();
        return FakeResponse::json(
            200, QJsonObject{{"pictureId", id},
                             {"uploadUrl", QString::fromStdString(base + "/demo-storage/uploads/" + id +
                                                                  "?signature=demo")},
                             {"maxBytes", 2097152}});
    });
    service.route("PUT", "/demo-storage/uploads/:pictureId", [](const FakeRequest& request) {
        // A signed address carries its permission in the address: a bearer token is a leak.
        if (request.hasHeader("Authorization"))
            return FakeResponse::error(400, "UNEXPECTED_TOKEN", "Signed uploads take no token.");
        if (request.body.empty()) return FakeResponse::error(400, "EMPTY_UPLOAD", "No bytes came.");
        return FakeResponse::noContent();
    });
    service.route(
        "POST", "/api/v1/users/me/avatar/picture/:pictureId/complete", [state](const FakeRequest& request) {
            std::lock_guard lock(state->mutex);
            state->statusLooks[request.pathParam("pictureId")] = 0;
            return FakeResponse::json(
                200, QJsonObject{{"pictureId", QString::fromStdString(request.pathParam("pictureId"))},
                                 {"status", "CHECKING"}});
        });
    service.route("GET", "/api/v1/users/me/avatar/picture/:pictureId", [state](const FakeRequest& request) {
        std::lock_guard lock(state->mutex);
        const std::string id = request.pathParam("pictureId");
        const int looks = ++state->statusLooks[id];
        return FakeResponse::json(200, QJsonObject{{"pictureId", QString::fromStdString(id)},
                                                   {"status", looks < 2 ? "CHECKING" : "PENDING_REVIEW"}});
    });

    // The staff queue.
    service.route("GET", "/api/v1/admin/avatar-pictures", [state, server](const FakeRequest& request) {
        const std::string status =
            request.hasQuery("status") ? request.queryValue("status") : "PENDING_REVIEW";
        const int page = std::max(0, std::atoi(request.queryValue("page").c_str()));
        const int size = request.hasQuery("size") ? std::max(1, std::atoi(request.queryValue("size").c_str()))
                                                  : kAvatarsDemoPageSize;
        std::lock_guard lock(state->mutex);
        std::vector<const AvatarsDemoPicture*> matching;
        for (const auto& picture : state->pictures)
            if (picture.status == status) matching.push_back(&picture);
        QJsonArray items;
        const std::string base = server->baseUrl().toStdString();
        for (int i = page * size; i < int(matching.size()) && i < (page + 1) * size; ++i)
            items.append(avatarsDemoQueueItem(*matching[size_t(i)], base));
        const int total = int(matching.size());
        return FakeResponse::json(200, QJsonObject{{"items", items},
                                                   {"page", page},
                                                   {"size", size},
                                                   {"totalElements", total},
                                                   {"totalPages", (total + size - 1) / size}});
    });
    const auto decide = [state, server](const FakeRequest& request, const std::string& to) {
        std::lock_guard lock(state->mutex);
        const std::string id = request.pathParam("pictureId");
        auto picture = std::find_if(state->pictures.begin(), state->pictures.end(),
                                    [&id](const AvatarsDemoPicture& p) { return p.id == id; });
        if (picture == state->pictures.end() || picture->status != "PENDING_REVIEW")
            return FakeResponse::error(409, "AVATAR_PICTURE_DECIDED",
                                       "Someone has already decided on this picture.");
        picture->status = to;
        if (to == "REJECTED")
            picture->rejectReason = request.json.object().value("reason").toString().toStdString();
        return FakeResponse::json(200, avatarsDemoQueueItem(*picture, server->baseUrl().toStdString()));
    };
    service.route("POST", "/api/v1/admin/avatar-pictures/:pictureId/approve",
                  [decide](const FakeRequest& request) { return decide(request, "APPROVED"); });
    service.route("POST", "/api/v1/admin/avatar-pictures/:pictureId/reject",
                  [decide](const FakeRequest& request) {
                      if (request.json.object().value("reason").toString().isEmpty())
                          return FakeResponse::error(400, "VALIDATION_FAILED", "A reason is needed.");
                      return decide(request, "REJECTED");
                  });
    service.route("GET", "/demo-storage/pictures/:file", [](const FakeRequest& request) {
        const std::string file = request.pathParam("file");
        const int seed = int(std::hash<std::string>{}(file) % 97);
        return FakeResponse::text(200, avatarsDemoPicture(seed), "image/png");
    });
}

} // namespace qm::test

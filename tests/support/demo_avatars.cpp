// Demo data: avatars, avatar pictures and their moderation queue.
//
// - GET /api/v1/avatars/parts: every part the builder knows, skin tones, twelve colours and four
//   dress-up looks.
// - PUT /api/v1/users/me/avatar: keeps the caller's avatar (built, illustrated, initials or a
//   picture) in the account book and answers their profile with it; without a session, the
//   student's.
// - POST /api/v1/avatars/describe and GET /api/v1/avatars/describe/{jobId}: a description job
//   that is pending at first and then answers parts (and the words it could not draw).
// - The picture upload: POST /api/v1/users/me/avatar/picture gives an upload address on this
//   server ("/demo-storage/uploads/{id}"), whose PUT refuses a bearer token (signed addresses
//   carry none); completing starts the check, which passes on the second look.
// - The staff queue: GET /api/v1/admin/avatar-pictures by status and page (23 waiting, so two
//   pages, some approved and rejected ones), each sent by a member of the class it names (or
//   from no class), approve and reject moving pictures between the lists, and the pictures
//   themselves at "/demo-storage/pictures/{id}.png" (drawn cartoons).
#include "demo_accounts.h"
#include "demo_data.h"
#include "demo_entities.h"
#include "demo_learning.h"
#include "demo_org_facts.h"
#include "demo_time.h"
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

QString avatarsDemoAt(qint64 secondsAgo) { return demo::isoFromNow(-secondsAgo); }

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

// The shapes the demo pictures are drawn from, painted in order (a later one over an earlier).
struct AvatarsDemoShape
{
    enum Kind { ellipse, ring, box, triangle } kind;
    double a, b, c, d, e = 0, f = 0; // ellipse and ring: centre, radii (ring: e its inner share);
                                     // box: left, top, right, bottom; triangle: three corners
    quint32 rgb;

    bool covers(double x, double y) const
    {
        switch (kind) {
        case ellipse:
        case ring: {
            const double dx = (x - a) / c, dy = (y - b) / d;
            const double r = dx * dx + dy * dy;
            return kind == ellipse ? r <= 1 : r <= 1 && r >= e * e;
        }
        case box:
            return x >= a && x <= c && y >= b && y <= d;
        case triangle: {
            const auto side = [&](double x1, double y1, double x2, double y2) {
                return (x - x2) * (y1 - y2) - (x1 - x2) * (y - y2);
            };
            const double s1 = side(a, b, c, d), s2 = side(c, d, e, f), s3 = side(e, f, a, b);
            return !((s1 < 0 || s2 < 0 || s3 < 0) && (s1 > 0 || s2 > 0 || s3 > 0));
        }
        }
        return false;
    }
};

quint32 avatarsDemoDarker(quint32 rgb)
{
    return (((rgb >> 16) & 0xFF) * 4 / 5) << 16 | (((rgb >> 8) & 0xFF) * 4 / 5) << 8 | ((rgb & 0xFF) * 4 / 5);
}

// What people put up in place of a photo of themselves, six kinds in turn (a bear, a cat, a
// sunset over hills, a flower, a football on grass, a ringed planet), in colours that vary.
struct AvatarsDemoScene
{
    quint32 skyTop, skyBottom;
    std::vector<AvatarsDemoShape> shapes;
};

AvatarsDemoScene avatarsDemoScene(int seed)
{
    using S = AvatarsDemoShape;
    const int variant = seed / 6;
    switch (seed % 6) {
    case 0: { // a bear
        static const quint32 furs[] = {0x8D6E63, 0xE08E45, 0x5D4037, 0x9E9E9E};
        const quint32 fur = furs[variant % 4];
        return {0xB5F2C8, 0x8EC5FC,
                {{S::ellipse, 78, 75, 30, 35, 0, 0, avatarsDemoDarker(fur)},
                 {S::ellipse, 178, 75, 30, 35, 0, 0, avatarsDemoDarker(fur)},
                 {S::ellipse, 128, 148, 88, 84, 0, 0, fur},
                 {S::ellipse, 128, 172, 40, 32, 0, 0, 0xFFF3E0},
                 {S::ellipse, 98, 124, 10, 12, 0, 0, 0x212121},
                 {S::ellipse, 158, 124, 10, 12, 0, 0, 0x212121},
                 {S::ellipse, 128, 157, 10, 7, 0, 0, 0x212121}}};
    }
    case 1: { // a cat
        static const quint32 furs[] = {0xFFB74D, 0x757575, 0xF5F5F5, 0x3E2723};
        const quint32 fur = furs[variant % 4];
        return {0xE0C3FC, 0xFFD3A5,
                {{S::triangle, 52, 118, 70, 30, 118, 80, avatarsDemoDarker(fur)},
                 {S::triangle, 204, 118, 186, 30, 138, 80, avatarsDemoDarker(fur)},
                 {S::ellipse, 128, 150, 86, 76, 0, 0, fur},
                 {S::ellipse, 96, 136, 14, 16, 0, 0, 0x43A047},
                 {S::ellipse, 160, 136, 14, 16, 0, 0, 0x43A047},
                 {S::ellipse, 96, 136, 4, 13, 0, 0, 0x1B1B1B},
                 {S::ellipse, 160, 136, 4, 13, 0, 0, 0x1B1B1B},
                 {S::triangle, 118, 166, 138, 166, 128, 178, 0xF48FB1}}};
    }
    case 2: { // a sunset over hills
        static const quint32 suns[] = {0xFFEB3B, 0xFFF59D, 0xFFCC80};
        return {0xFF8A65, 0xFFE0B2,
                {{S::ellipse, 150, 150, 46, 46, 0, 0, suns[variant % 3]},
                 {S::ellipse, 60, 270, 150, 90, 0, 0, 0x689F38},
                 {S::ellipse, 220, 280, 140, 96, 0, 0, 0x33691E},
                 {S::box, 0, 236, 256, 256, 0, 0, 0x558B2F}}};
    }
    case 3: { // a flower
        static const quint32 petals[] = {0xEC407A, 0xAB47BC, 0xFF7043, 0x42A5F5};
        const quint32 petal = petals[variant % 4];
        std::vector<AvatarsDemoShape> shapes{{S::box, 122, 128, 134, 230, 0, 0, 0x388E3C},
                                             {S::ellipse, 156, 196, 26, 10, 0, 0, 0x43A047},
                                             {S::box, 0, 222, 256, 256, 0, 0, 0x7CB342}};
        const double offsets[][2] = {{0, -44}, {38, -22}, {38, 22}, {0, 44}, {-38, 22}, {-38, -22}};
        for (const auto& o : offsets)
            shapes.push_back({S::ellipse, 128 + o[0], 104 + o[1], 26, 26, 0, 0, petal});
        shapes.push_back({S::ellipse, 128, 104, 24, 24, 0, 0, 0xFDD835});
        return {0xA8E6FF, 0xE1F5FE, shapes};
    }
    case 4: { // a football on grass
        return {0x81D4FA, 0xB3E5FC,
                {{S::box, 0, 176, 256, 256, 0, 0, variant % 2 ? 0x2E7D32u : 0x43A047u},
                 {S::ellipse, 128, 190, 78, 14, 0, 0, 0x1B5E20},
                 {S::ellipse, 128, 140, 62, 62, 0, 0, 0xFAFAFA},
                 {S::ellipse, 128, 140, 18, 17, 0, 0, 0x212121},
                 {S::ellipse, 84, 122, 12, 14, 0, 0, 0x212121},
                 {S::ellipse, 172, 122, 12, 14, 0, 0, 0x212121},
                 {S::ellipse, 100, 186, 14, 10, 0, 0, 0x212121},
                 {S::ellipse, 156, 186, 14, 10, 0, 0, 0x212121},
                 {S::ellipse, 128, 84, 14, 8, 0, 0, 0x212121}}};
    }
    default: { // a ringed planet among stars
        static const quint32 planets[] = {0xFFB74D, 0x4FC3F7, 0xBA68C8};
        const quint32 planet = planets[variant % 3];
        std::vector<AvatarsDemoShape> shapes;
        const double stars[][2] = {{30, 40}, {200, 28}, {226, 190}, {44, 206}, {160, 230}, {90, 20}, {236, 100}};
        for (const auto& star : stars)
            shapes.push_back({S::ellipse, star[0], star[1], 3, 3, 0, 0, 0xFFFFFF});
        shapes.push_back({S::ellipse, 128, 128, 60, 60, 0, 0, planet});
        shapes.push_back({S::ellipse, 108, 108, 16, 12, 0, 0, avatarsDemoDarker(planet)});
        shapes.push_back({S::ring, 128, 132, 108, 26, 0.78, 0, 0xFFE082});
        return {0x1A237E, 0x311B92, shapes};
    }
    }
}

// A drawn picture of one of the scenes above: a sky that shades from top to bottom, then the
// scene's shapes.
std::string avatarsDemoPicture(int seed)
{
    const int side = kAvatarsDemoPictureSide;
    const AvatarsDemoScene scene = avatarsDemoScene(seed);
    const auto mix = [](quint32 top, quint32 bottom, double t) {
        quint32 rgb = 0;
        for (int shift = 16; shift >= 0; shift -= 8) {
            const double from = (top >> shift) & 0xFF, to = (bottom >> shift) & 0xFF;
            rgb |= quint32(from + (to - from) * t) << shift;
        }
        return rgb;
    };
    std::string raw;
    raw.reserve(size_t(side) * (side * 3 + 1));
    for (int y = 0; y < side; ++y) {
        raw.push_back('\0'); // no filter
        const quint32 sky = mix(scene.skyTop, scene.skyBottom, double(y) / (side - 1));
        for (int x = 0; x < side; ++x) {
            quint32 rgb = sky;
            for (const AvatarsDemoShape& shape : scene.shapes)
                if (shape.covers(x, y)) rgb = shape.rgb;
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
    std::string personId;
    std::string person;
    std::string vask;
    std::string rejectReason;
    qint64 secondsAgo = 0;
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

// A person who sent a picture: who they are and the Vask it was sent from, as its members page
// lists them (none: sent from no Vask).
struct AvatarsDemoSender
{
    std::string userId;
    std::string name;
    std::string vask;
};

// The members of each Vask the pictures come from who may send one, in the order its members
// page lists them: Physics SS2's roll from its eighth student, Biology 101's from the first
// student past the demo's own people, Chemistry SS2's coordinator and its roll from its third
// student (the names Physics SS2's senders go by are not among them). The pictures sent from no
// Vask are of people of no demo class.
std::vector<AvatarsDemoSender> avatarsDemoSendersFrom(const demo::DemoSpace& vask)
{
    std::vector<AvatarsDemoSender> senders;
    const auto add = [&](const demo::DemoPerson& person) {
        senders.push_back({person.id, person.name, vask.title});
    };
    if (QLatin1String(vask.id) == QLatin1String(demo::physicsClass.id)) {
        const auto& roll = demo::physicsRoster();
        for (std::size_t n = 7; n < roll.size(); ++n)
            add(roll[n]);
    } else if (QLatin1String(vask.id) == QLatin1String(demo::biologyClass.id)) {
        const auto& roll = demo::biologyRoster();
        for (std::size_t n = std::size(demo::biologyStudents); n < roll.size(); ++n)
            add(roll[n]);
    } else if (QLatin1String(vask.id) == QLatin1String(demo::chemistryClassSs2.id)) {
        add(demo::chemistrySs2Coordinator);
        for (int n = 2; n < 7; ++n)
            senders.push_back({std::string(vask.id) + "-student-" + std::to_string(n),
                               demo::rollStudentName(n).toStdString(), vask.title});
    }
    return senders;
}

std::vector<AvatarsDemoSender> avatarsDemoSendersFromNoVask()
{
    // Names no demo account, student or tutor goes by (nor one a letter away).
    const char* people[] = {"Obiageli Nnaji",  "Tamuno Briggs", "Salamatu Idris",  "Uzoma Anyanwu",
                            "Rotimi Oyebanji", "Nkechi Obiora", "Yetunde Olaniyan"};
    std::vector<AvatarsDemoSender> senders;
    for (const char* name : people) {
        std::string id = std::string("user-") + name;
        std::replace(id.begin(), id.end(), ' ', '-');
        senders.push_back({id, name, ""});
    }
    return senders;
}

void avatarsDemoFillQueue(AvatarsDemoState& state)
{
    // The Vasks the pictures were sent from, in turn (one in four from no Vask), and who sent
    // them: each Vask's senders in order, every picture waiting by a person of their own.
    const std::vector<std::vector<AvatarsDemoSender>> from{
        avatarsDemoSendersFrom(demo::physicsClass), avatarsDemoSendersFrom(demo::biologyClass),
        avatarsDemoSendersFromNoVask(), avatarsDemoSendersFrom(demo::chemistryClassSs2)};
    std::vector<std::size_t> next(from.size(), 0);
    const auto sender = [&](std::size_t vask) {
        const std::vector<AvatarsDemoSender>& senders = from[vask];
        return senders[next[vask]++ % senders.size()];
    };
    const auto sentBy = [](AvatarsDemoPicture& picture, const AvatarsDemoSender& who) {
        picture.personId = who.userId;
        picture.person = who.name;
        picture.vask = who.vask;
    };
    for (int i = 0; i < kAvatarsDemoQueueWaiting; ++i) {
        AvatarsDemoPicture picture;
        char id[40];
        std::snprintf(id, sizeof id, "7d3a9c10-0000-4000-8000-%012d", i + 1);
        picture.id = id;
        picture.status = "PENDING_REVIEW";
        sentBy(picture, sender(std::size_t(i) % from.size()));
        // Newest first: the first a moment ago, then one every three hours or so.
        picture.secondsAgo = i == 0 ? 20 : i * 3 * 3600 + (i % 2) * 1200;
        state.pictures.push_back(picture);
    }
    // The pictures decided before, each sender's earlier one.
    const char* reasons[] = {"SHOWS_A_PERSON", "LOGO_OR_BRAND", "", "HARD_TO_SEE"};
    for (int i = 0; i < 4; ++i) {
        AvatarsDemoPicture approved;
        char id[40];
        std::snprintf(id, sizeof id, "7d3a9c10-0000-4000-8000-%012d", 100 + i);
        approved.id = id;
        approved.status = "APPROVED";
        sentBy(approved, from[std::size_t(i + 1) % from.size()][std::size_t(i)]);
        approved.secondsAgo = 86400 * (i + 1) + 3600;
        state.pictures.push_back(approved);
        AvatarsDemoPicture rejected;
        std::snprintf(id, sizeof id, "7d3a9c10-0000-4000-8000-%012d", 200 + i);
        rejected.id = id;
        rejected.status = "REJECTED";
        sentBy(rejected, from[std::size_t(i) % from.size()][std::size_t(i + 1)]);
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
        item["person"] = QJsonObject{{"userId", QString::fromStdString(picture.personId)},
                                     {"displayName", QString::fromStdString(picture.person)}};
    else
        item["person"] = QJsonObject{{"userId", "user-anon"}};
    if (!picture.vask.empty()) item["vaskName"] = QString::fromStdString(picture.vask);
    item["pictureUrl"] = QString::fromStdString(baseUrl + "/demo-storage/pictures/" + picture.id + ".png");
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

    service.route("PUT", "/api/v1/users/me/avatar", [state, server](const FakeRequest& request) {
        if (!request.json.isObject()) return FakeResponse::error(400, "BAD_REQUEST", "An avatar is needed.");
        QJsonObject avatar = request.json.object();
        const QString kind = avatar.value("kind").toString();
        if (kind.isEmpty()) return FakeResponse::error(400, "VALIDATION_FAILED", "The avatar needs a kind.");
        // A signed-in account keeps it in the account book, so "/api/v1/users/me" answers it too.
        const std::string who = demoAccountOf(*server, request);
        if (const auto book = demoAccountBook(*server); book && !who.empty() && book->setAvatar(who, avatar)) {
            if (const auto profile = book->profileOf(who)) return FakeResponse::json(200, *profile);
        }
        // A request without a session (a screen test over the demo) changes the student's.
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
        // The picture's number (the id's last digits) picks its scene, so the rows differ in turn.
        const std::string file = request.pathParam("file");
        const std::string stem = file.substr(0, file.find('.'));
        const std::size_t digits = stem.find_last_not_of("0123456789");
        const std::string number = digits == std::string::npos ? stem : stem.substr(digits + 1);
        const int seed = number.empty() ? int(std::hash<std::string>{}(file) % 97) : std::atoi(number.c_str()) % 97;
        // Each scene is drawn once and kept, so a page of thumbnails loads at once.
        static std::mutex drawing;
        static std::map<int, std::string> drawn;
        std::string png;
        {
            const std::lock_guard<std::mutex> held(drawing);
            auto found = drawn.find(seed);
            if (found == drawn.end()) found = drawn.emplace(seed, avatarsDemoPicture(seed)).first;
            png = found->second;
        }
        return FakeResponse::text(200, png, "image/png");
    });
}

} // namespace qm::test

#include "app/core/test_review/test_models.h"

#include <QJsonArray>
#include <QJsonObject>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <limits>

namespace qm {

namespace {

using JsonTextWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// A stored number as a whole number (fractions truncated); nothing for anything else.
std::optional<qint64> testmWholeNumber(const QJsonValue& value)
{
    if (!value.isDouble()) return std::nullopt;
    const double number = std::trunc(value.toDouble());
    if (!std::isfinite(number)) return std::nullopt;
    if (number < double(std::numeric_limits<qint64>::min()) ||
        number >= double(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return qint64(number);
}

void testmWriteText(JsonTextWriter& writer, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    writer.String(utf8.constData(), rapidjson::SizeType(utf8.size()));
}

void testmWriteValue(JsonTextWriter& writer, const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        writer.Bool(value.toBool());
        return;
    case QJsonValue::Double: {
        const double number = value.toDouble();
        if (std::trunc(number) == number && std::abs(number) < 9.0e15)
            writer.Int64(qint64(number));
        else
            writer.Double(number);
        return;
    }
    case QJsonValue::String:
        testmWriteText(writer, value.toString());
        return;
    case QJsonValue::Array:
        writer.StartArray();
        for (const QJsonValue& item : value.toArray())
            testmWriteValue(writer, item);
        writer.EndArray();
        return;
    case QJsonValue::Object: {
        writer.StartObject();
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            testmWriteText(writer, it.key());
            testmWriteValue(writer, it.value());
        }
        writer.EndObject();
        return;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        writer.Null();
        return;
    }
}

void testmAddWhenGiven(OrderedJsonObject& body, const QString& key, const std::optional<QString>& value)
{
    if (value) body.add(key, *value);
}

void testmAddWhenGiven(OrderedJsonObject& body, const QString& key, const std::optional<qint64>& value)
{
    if (value) body.add(key, double(*value));
}

void testmAddWhenNotEmpty(OrderedJsonObject& body, const QString& key, const std::vector<QString>& list)
{
    if (!list.empty()) body.add(key, list);
}

// A description goes only when it has text (one of blanks is sent as it is).
void testmAddDescription(OrderedJsonObject& body, const std::optional<QString>& description)
{
    if (description && !description->isEmpty()) body.add(QStringLiteral("description"), *description);
}

const QString kTestmNoFallback = QStringLiteral("NONE");
const QString kTestmClassAudience = QStringLiteral("SPACE");

} // namespace

std::optional<KeptReviewCode> readKeptReviewCode(const QJsonValue& stored)
{
    if (!stored.isObject()) return std::nullopt;
    const QJsonObject record = stored.toObject();
    const QJsonValue code = record.value(QLatin1String("code"));
    if (!code.isString() || code.toString().isEmpty()) return std::nullopt;
    const QJsonValue expires = record.value(QLatin1String("expiresAt"));
    if (!expires.isString()) return std::nullopt;
    const std::optional<qm::api::Instant> expiresAt = qm::api::Instant::tryParseIso(expires.toString());
    if (!expiresAt) return std::nullopt;
    KeptReviewCode kept;
    kept.code = code.toString();
    kept.expiresAt = *expiresAt;
    kept.satCount = testmWholeNumber(record.value(QLatin1String("satCount")));
    kept.absentCount = testmWholeNumber(record.value(QLatin1String("absentCount")));
    return kept;
}

QJsonValue writeKeptReviewCode(const KeptReviewCode& code)
{
    QJsonObject record;
    record.insert(QStringLiteral("code"), code.code);
    record.insert(QStringLiteral("expiresAt"), code.expiresAt.toIso());
    record.insert(QStringLiteral("satCount"),
                                 code.satCount ? QJsonValue(double(*code.satCount)) : QJsonValue());
    record.insert(QStringLiteral("absentCount"),
                                 code.absentCount ? QJsonValue(double(*code.absentCount)) : QJsonValue());
    return record;
}

std::map<QString, KeptReviewCode> readKeptReviewCodes(const QJsonValue& stored, qm::api::Instant now)
{
    std::map<QString, KeptReviewCode> codes;
    if (!stored.isObject()) return codes;
    const QJsonObject all = stored.toObject();
    for (auto it = all.begin(); it != all.end(); ++it) {
        std::optional<KeptReviewCode> kept = readKeptReviewCode(it.value());
        if (kept && kept->expiresAt > now) codes.emplace(it.key(), std::move(*kept));
    }
    return codes;
}

QJsonValue writeKeptReviewCodes(const std::map<QString, KeptReviewCode>& codes)
{
    QJsonObject all;
    for (const auto& [sessionId, code] : codes)
        all.insert(sessionId, writeKeptReviewCode(code));
    return all;
}

void OrderedJsonObject::add(QString key, const std::vector<QString>& list)
{
    QJsonArray array;
    for (const QString& item : list)
        array.append(item);
    add(std::move(key), QJsonValue(array));
}

bool OrderedJsonObject::contains(const QString& key) const
{
    for (const auto& member : _members) {
        if (member.first == key) return true;
    }
    return false;
}

QByteArray OrderedJsonObject::toJson() const
{
    rapidjson::StringBuffer buffer;
    JsonTextWriter writer(buffer);
    writer.StartObject();
    for (const auto& [key, value] : _members) {
        testmWriteText(writer, key);
        testmWriteValue(writer, value);
    }
    writer.EndObject();
    return QByteArray(buffer.GetString(), qsizetype(buffer.GetSize()));
}

OrderedJsonObject scopedTestBody(const ScopedTestDraft& draft)
{
    OrderedJsonObject body;
    body.add(QStringLiteral("spaceId"), draft.spaceId);
    body.add(QStringLiteral("title"), draft.title);
    testmAddDescription(body, draft.description);
    body.add(QStringLiteral("scopeType"), draft.scopeType);
    body.add(QStringLiteral("scopeId"), draft.scopeId);
    testmAddWhenGiven(body, QStringLiteral("timeLimitSeconds"), draft.timeLimitSeconds);
    body.add(QStringLiteral("revealAnswers"), draft.revealAnswers);
    testmAddWhenNotEmpty(body, QStringLiteral("questionTypes"), draft.questionTypes);
    testmAddWhenNotEmpty(body, QStringLiteral("difficulties"), draft.difficulties);
    body.add(QStringLiteral("count"), double(draft.count));
    body.add(QStringLiteral("includeUnvetted"), draft.includeUnvetted);
    body.add(QStringLiteral("fallback"), kTestmNoFallback);
    testmAddWhenGiven(body, QStringLiteral("sourceMode"), draft.sourceMode);
    return body;
}

OrderedJsonObject groupTestBody(const GroupTestDraft& draft)
{
    OrderedJsonObject body;
    body.add(QStringLiteral("spaceId"), draft.spaceId);
    body.add(QStringLiteral("title"), draft.title);
    testmAddDescription(body, draft.description);
    body.add(QStringLiteral("audience"), kTestmClassAudience);
    testmAddWhenGiven(body, QStringLiteral("sourceMode"), draft.sourceMode);
    body.add(QStringLiteral("scopeType"), draft.scopeType);
    body.add(QStringLiteral("scopeId"), draft.scopeId);
    testmAddWhenGiven(body, QStringLiteral("timeLimitSeconds"), draft.timeLimitSeconds);
    body.add(QStringLiteral("revealAnswers"), draft.revealAnswers);
    testmAddWhenNotEmpty(body, QStringLiteral("questionTypes"), draft.questionTypes);
    testmAddWhenNotEmpty(body, QStringLiteral("difficulties"), draft.difficulties);
    body.add(QStringLiteral("count"), double(draft.count));
    body.add(QStringLiteral("includeUnvetted"), draft.includeUnvetted);
    body.add(QStringLiteral("fallback"), kTestmNoFallback);
    body.add(QStringLiteral("excludeAttemptedByMembers"), draft.excludeAttemptedByMembers);
    testmAddWhenGiven(body, QStringLiteral("paperMode"), draft.paperMode);
    testmAddWhenGiven(body, QStringLiteral("reviewPolicy"), draft.reviewPolicy);
    if (draft.shuffleOptions) body.add(QStringLiteral("shuffleOptions"), true);
    testmAddWhenGiven(body, QStringLiteral("kind"), draft.kind);
    testmAddWhenGiven(body, QStringLiteral("examPool"), draft.examPool);
    body.add(QStringLiteral("requireFullCount"), true);
    return body;
}

OrderedJsonObject curatedGroupTestBody(const CuratedGroupTestDraft& draft)
{
    OrderedJsonObject body;
    body.add(QStringLiteral("spaceId"), draft.spaceId);
    body.add(QStringLiteral("title"), draft.title);
    testmAddDescription(body, draft.description);
    body.add(QStringLiteral("audience"), kTestmClassAudience);
    body.add(QStringLiteral("questionIds"), draft.questionIds);
    testmAddWhenGiven(body, QStringLiteral("kind"), draft.kind);
    testmAddWhenGiven(body, QStringLiteral("examPool"), draft.examPool);
    testmAddWhenGiven(body, QStringLiteral("timeLimitSeconds"), draft.timeLimitSeconds);
    body.add(QStringLiteral("revealAnswers"), draft.revealAnswers);
    testmAddWhenGiven(body, QStringLiteral("reviewPolicy"), draft.reviewPolicy);
    if (draft.shuffleOptions) body.add(QStringLiteral("shuffleOptions"), true);
    if (draft.daily) body.add(QStringLiteral("daily"), true);
    if (draft.daily && draft.endsAt) body.add(QStringLiteral("endsAt"), draft.endsAt->toIso());
    return body;
}

} // namespace qm

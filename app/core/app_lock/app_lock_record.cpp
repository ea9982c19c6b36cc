#include "app/core/app_lock/app_lock_record.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <limits>

namespace qm {

namespace {

bool isTrue(const rapidjson::Value& object, const char* key)
{
    auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsBool() && it->value.GetBool();
}

// The value as an integer when it is a JSON integer (not a fraction, not a text).
std::optional<qint64> integerOf(const rapidjson::Value& object, const char* key)
{
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsInt64()) return std::nullopt;
    return it->value.GetInt64();
}

std::optional<QByteArray> base64Of(const rapidjson::Value& value)
{
    if (!value.IsString()) return std::nullopt;
    const QByteArray text(value.GetString(), qsizetype(value.GetStringLength()));
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::Base64Encoding |
                                                            QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    return *decoded;
}

std::optional<PinHash> pinHashOf(const rapidjson::Value& object)
{
    auto it = object.FindMember("pin");
    if (it == object.MemberEnd() || !it->value.IsObject()) return std::nullopt;
    const rapidjson::Value& pin = it->value;
    auto salt = pin.FindMember("salt");
    auto hash = pin.FindMember("hash");
    const std::optional<qint64> rounds = integerOf(pin, "rounds");
    if (salt == pin.MemberEnd() || hash == pin.MemberEnd() || !rounds) return std::nullopt;
    if (*rounds <= 0 || *rounds > PinHash::maxRounds) return std::nullopt;
    auto saltBytes = base64Of(salt->value);
    auto hashBytes = base64Of(hash->value);
    if (!saltBytes || !hashBytes) return std::nullopt;
    return PinHash{*saltBytes, int(*rounds), *hashBytes};
}

void writeBase64(rapidjson::Writer<rapidjson::StringBuffer>& writer, const QByteArray& bytes)
{
    const QByteArray text = bytes.toBase64(QByteArray::Base64Encoding);
    writer.String(text.constData(), rapidjson::SizeType(text.size()));
}

} // namespace

bool AppLockRecord::isAllowedWait(qint64 minutes)
{
    return minutes == 1 || minutes == 5 || minutes == 10 || minutes == 30 || minutes == 60;
}

AppLockRecord AppLockRecord::offDefaults() { return AppLockRecord{}; }

AppLockRecord AppLockRecord::onDefaults()
{
    AppLockRecord record;
    record.enabled = true;
    return record;
}

AppLockRecord AppLockRecord::copyWith(const Changes& changes) const
{
    AppLockRecord next = *this;
    if (changes.enabled) next.enabled = *changes.enabled;
    if (changes.waitMinutes) next.waitMinutes = *changes.waitMinutes;
    if (changes.pin) next.pin = changes.pin;
    if (changes.clearPin) next.pin.reset();
    if (changes.failedTries) next.failedTries = *changes.failedTries;
    if (changes.biometrics) next.biometrics = *changes.biometrics;
    if (changes.windowsHelloOnce) next.windowsHelloOnce = *changes.windowsHelloOnce;
    if (changes.backupPinAsked) next.backupPinAsked = *changes.backupPinAsked;
    return next;
}

QString AppLockRecord::encode() const
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("v");
    writer.Int(1);
    writer.Key("enabled");
    writer.Bool(enabled);
    writer.Key("waitMinutes");
    writer.Int(waitMinutes);
    if (pin) {
        writer.Key("pin");
        writer.StartObject();
        writer.Key("salt");
        writeBase64(writer, pin->salt);
        writer.Key("rounds");
        writer.Int(pin->rounds);
        writer.Key("hash");
        writeBase64(writer, pin->hash);
        writer.EndObject();
    }
    writer.Key("failedTries");
    writer.Int(failedTries);
    writer.Key("biometrics");
    writer.Bool(biometrics);
    writer.Key("windowsHelloOnce");
    writer.Bool(windowsHelloOnce);
    writer.Key("backupPinAsked");
    writer.Bool(backupPinAsked);
    writer.EndObject();
    return QString::fromUtf8(buffer.GetString(), qsizetype(buffer.GetSize()));
}

std::optional<AppLockRecord> AppLockRecord::decode(const std::optional<QString>& text)
{
    if (!text) return std::nullopt;
    const QByteArray utf8 = text->toUtf8();
    rapidjson::Document document;
    document.Parse(utf8.constData(), size_t(utf8.size()));
    if (document.HasParseError() || !document.IsObject()) return std::nullopt;

    AppLockRecord record;
    record.enabled = isTrue(document, "enabled");
    record.biometrics = isTrue(document, "biometrics");
    record.windowsHelloOnce = isTrue(document, "windowsHelloOnce");
    record.backupPinAsked = isTrue(document, "backupPinAsked");
    const std::optional<qint64> wait = integerOf(document, "waitMinutes");
    record.waitMinutes = wait && isAllowedWait(*wait) ? int(*wait) : defaultWaitMinutes;
    const std::optional<qint64> tries = integerOf(document, "failedTries");
    record.failedTries = tries ? int(std::clamp<qint64>(*tries, 0, std::numeric_limits<int>::max())) : 0;
    record.pin = pinHashOf(document);
    return record;
}

} // namespace qm

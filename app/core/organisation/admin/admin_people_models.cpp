#include "app/core/organisation/admin/admin_people_models.h"

#include "quillmere_api_client/model/user_roles_dto.h"
#include "quillmere_api_client/src/json_codec.h"

#include <rapidjson/document.h>

#include <cmath>
#include <stdexcept>

namespace qm {

UserRoles UserRoles::fromJson(const qm::api::JsonValue& object)
{
    const auto dto = qm::api::fromJson<qm::api::UserRolesDto>(object);
    UserRoles roles;
    roles.email = dto.email;
    roles.displayName = dto.displayName;
    roles.roles = dto.roles.value_or(std::vector<QString>{});
    return roles;
}

namespace {

class GenerationFields
{
public:
    GenerationFields(const qm::api::JsonValue& object, const char* what) : _root(object.value()), _what(what)
    {
        if (!_root.IsObject()) fail("is not an object");
    }

    std::optional<QString> text(const char* key) const
    {
        const rapidjson::Value* value = member(key);
        if (!value) return std::nullopt;
        if (!value->IsString())
            fail(QStringLiteral("has a \"%1\" that is not a text").arg(QLatin1String(key)));
        return QString::fromUtf8(value->GetString(), int(value->GetStringLength()));
    }
    // Any JSON number, its whole part kept.
    std::optional<qint64> whole(const char* key) const
    {
        const rapidjson::Value* value = member(key);
        if (!value) return std::nullopt;
        if (!value->IsNumber())
            fail(QStringLiteral("has a \"%1\" that is not a number").arg(QLatin1String(key)));
        if (value->IsInt64()) return value->GetInt64();
        const double number = std::trunc(value->GetDouble());
        if (!std::isfinite(number) || std::fabs(number) > 9.0e18)
            fail(QStringLiteral("has a \"%1\" out of range").arg(QLatin1String(key)));
        return qint64(number);
    }
    std::optional<bool> flag(const char* key) const
    {
        const rapidjson::Value* value = member(key);
        if (!value) return std::nullopt;
        if (!value->IsBool())
            fail(QStringLiteral("has a \"%1\" that is not true or false").arg(QLatin1String(key)));
        return value->GetBool();
    }
    // An ISO 8601 date-time text; an unreadable one gives none.
    std::optional<QDateTime> moment(const char* key) const
    {
        const std::optional<QString> written = text(key);
        if (!written) return std::nullopt;
        const QDateTime read = QDateTime::fromString(*written, Qt::ISODateWithMs);
        if (!read.isValid()) return std::nullopt;
        return read;
    }
    QString required(const char* key) const
    {
        const std::optional<QString> value = text(key);
        if (!value || value->isEmpty()) fail(QStringLiteral("has no \"%1\"").arg(QLatin1String(key)));
        return *value;
    }

private:
    const rapidjson::Value* member(const char* key) const
    {
        const auto found = _root.FindMember(key);
        if (found == _root.MemberEnd() || found->value.IsNull()) return nullptr;
        return &found->value;
    }
    [[noreturn]] void fail(const QString& why) const
    {
        throw std::invalid_argument(QString(QLatin1String(_what) + QLatin1Char(' ') + why).toStdString());
    }

    const rapidjson::Value& _root;
    const char* _what;
};

} // namespace

PendingGeneration PendingGeneration::fromJson(const qm::api::JsonValue& object)
{
    const GenerationFields f(object, "A pending generation");
    PendingGeneration p;
    p.sessionId = f.required("sessionId");
    p.resourceId = f.text("resourceId");
    p.resourceTitle = f.text("resourceTitle");
    p.requestedCount = f.whole("requestedCount");
    p.noveltyRound = f.whole("noveltyRound").value_or(0);
    p.materialSizeBytes = f.whole("materialSizeBytes");
    p.parseable = f.flag("parseable").value_or(false);
    p.sourceType = f.text("sourceType");
    p.pageCount = f.whole("pageCount");
    p.extractedTokensEst = f.whole("extractedTokensEst");
    p.estimatedOutputTokens = f.whole("estimatedOutputTokens");
    p.estimatedCostMinor = f.whole("estimatedCostMinor");
    p.estimatedCostCurrency = f.text("estimatedCostCurrency");
    p.createdAt = f.moment("createdAt");
    return p;
}

GenerationSessionRow GenerationSessionRow::fromJson(const qm::api::JsonValue& object)
{
    const GenerationFields f(object, "A generation session");
    GenerationSessionRow r;
    r.sessionId = f.required("sessionId");
    r.resourceId = f.text("resourceId");
    r.resourceTitle = f.text("resourceTitle");
    r.status = f.text("status").value_or(QStringLiteral("UNKNOWN"));
    r.materialSizeBytes = f.whole("materialSizeBytes");
    r.pageCount = f.whole("pageCount");
    r.imageCount = f.whole("imageCount");
    r.extractedChars = f.whole("extractedChars");
    r.inputTokens = f.whole("inputTokens").value_or(0);
    r.outputTokens = f.whole("outputTokens").value_or(0);
    r.claudeCalls = f.whole("claudeCalls").value_or(0);
    r.questionsPersisted = f.whole("questionsPersisted").value_or(0);
    r.duplicatesDropped = f.whole("duplicatesDropped");
    r.comprehensionSetsRequested = f.whole("comprehensionSetsRequested");
    r.comprehensionSetsReturned = f.whole("comprehensionSetsReturned");
    r.requestedCount = f.whole("requestedCount");
    r.actualCostMinor = f.whole("actualCostMinor");
    r.actualCurrency = f.text("actualCurrency");
    r.failureReason = f.text("failureReason");
    r.createdAt = f.moment("createdAt");
    r.finishedAt = f.moment("finishedAt");
    return r;
}

} // namespace qm

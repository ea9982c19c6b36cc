// QuestionBankService: the vetting queues, their counts and decisions, re-filing under another
// knowledge point, the vetting course lists and the filing (curation) queue. Built with the
// vetting area, beside the models it reads.
#include "app/core/organisation/direct_requests.h"
#include "app/core/organisation/service_answers.h"
#include "app/core/study_bank/question_bank_service.h"

#include "quillmere_api_client/model/move_point_request.h"
#include "quillmere_api_client/src/json_codec.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <utility>

namespace qm {

namespace {

using Query = QList<QPair<QString, QString>>;

const QString kTrue = QStringLiteral("true");

QString number(qint64 value) { return QString::number(value); }

void addWhenGiven(Query& query, const char* key, const std::optional<QString>& value)
{
    if (value) query.append({QString::fromLatin1(key), *value});
}

// "page" 0, "size", then the filters and the checks, each when given.
void addPageAndFilters(Query& query, const VettingQuery& wanted)
{
    query.append({QStringLiteral("page"), number(0)});
    query.append({QStringLiteral("size"), number(wanted.size)});
    addWhenGiven(query, "difficulty", wanted.difficulty);
    addWhenGiven(query, "moduleId", wanted.moduleId);
    addWhenGiven(query, "subtopicId", wanted.subtopicId);
    addWhenGiven(query, "difficultyChecks", wanted.difficultyChecks);
}

// Runs `read` over the answer; a model's read failure becomes the client's failure of an
// unreadable answer, carrying the request and the answer.
template <class Read>
auto readAnswer(const DirectObject& answer, Read read) -> decltype(read())
{
    try {
        return read();
    } catch (const QueueReadError& error) {
        throw qm::api::ApiException(qm::api::ApiExceptionKind::Unknown, answer._request,
                                    QStringLiteral("The answer cannot be read."), answer._raw,
                                                   QString::fromUtf8(error.what()));
    } catch (const qm::api::JsonReadError& error) {
        throw qm::api::ApiException(qm::api::ApiExceptionKind::Unknown, answer._request,
                                    QStringLiteral("The answer cannot be read."), answer._raw,
                                                   error.message());
    }
}

VettingBacklog backlogOf(const DirectObject& answer)
{
    return readAnswer(answer, [&] { return VettingBacklog::fromJson(answer.value().value()); });
}

qm::api::QuestionDetail questionOf(const DirectObject& answer)
{
    if (answer._raw.body.trimmed().isEmpty()) {
        throw qm::api::ApiException(qm::api::ApiExceptionKind::Unknown, answer._request,
                                    QStringLiteral("The answer holds no question."), answer._raw);
    }
    return readAnswer(answer,
                      [&] { return qm::api::fromJson<qm::api::QuestionDetail>(answer.value().value()); });
}

std::vector<CurationQuestion> curationOf(const DirectObject& answer)
{
    return readAnswer(answer, [&] {
        std::vector<CurationQuestion> questions;
        const rapidjson::Value& root = answer.value().value();
        const rapidjson::Value* items = queue_json::member(root, "items");
        if (!items) return questions;
        if (!items->IsArray()) queue_json::wrongKind("CurationQueue", "items", "a list");
        questions.reserve(items->Size());
        for (const rapidjson::Value& item : items->GetArray())
            questions.push_back(CurationQuestion::fromJson(item));
        return questions;
    });
}

std::vector<Attachment> attachmentsOf(const DirectObject& answer)
{
    return readAnswer(
        answer, [&] { return attachmentsFromJson(answer.value().value(), "attachments", "Categorisation"); });
}

QCoro::Task<VettingBacklog> readQueue(std::shared_ptr<qm::api::Transport> transport, QString path,
                                      Query query)
{
    auto sent = sendDirect(std::move(transport), QByteArrayLiteral("GET"), std::move(path), std::move(query));
    const DirectObject answer = co_await std::move(sent);
    co_return backlogOf(answer);
}

void writeText(rapidjson::Writer<rapidjson::StringBuffer>& writer, const char* key, const QString& text)
{
    writer.Key(key);
    const QByteArray utf8 = text.toUtf8();
    writer.String(utf8.constData(), rapidjson::SizeType(utf8.size()));
}

QByteArray vetBody(const QString& decision, const VetDetails& details)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writeText(writer, "decision", decision);
    if (details.explanationDecision) writeText(writer, "explanationDecision", *details.explanationDecision);
    if (details.spaceId) writeText(writer, "spaceId", *details.spaceId);
    if (details.keyOptionId) writeText(writer, "keyOptionId", *details.keyOptionId);
    if (const auto explanation = trimmedOrNothing(details.explanation))
        writeText(writer, "explanation", *explanation);
    if (const auto note = trimmedOrNothing(details.rulingNote)) writeText(writer, "rulingNote", *note);
    writer.EndObject();
    return QByteArray(buffer.GetString(), qsizetype(buffer.GetSize()));
}

QByteArray categorisationBody(const std::vector<Attachment>& attachments)
{
    rapidjson::StringBuffer buffer;
    qm::api::JsonWriter writer(buffer);
    writer.StartObject();
    writer.Key("attachments");
    writer.StartArray();
    for (const Attachment& attachment : attachments)
        attachment.writeJson(writer);
    writer.EndArray();
    writer.EndObject();
    return QByteArray(buffer.GetString(), qsizetype(buffer.GetSize()));
}

} // namespace

QCoro::Task<VettingBacklog> QuestionBankService::vettingQueue(QString spaceId, VettingSpaceScope scope,
                                                              VettingQuery query)
{
    Query sent{{QStringLiteral("spaceId"), spaceId}};
    addWhenGiven(sent, "resourceId", scope.resourceId);
    addWhenGiven(sent, "courseId", scope.courseId);
    addPageAndFilters(sent, query);
    auto read = readQueue(_transport, QStringLiteral("/api/v1/questions/vetting-queue"), std::move(sent));
    co_return co_await std::move(read);
}

QCoro::Task<VettingBacklog> QuestionBankService::courseVettingQueue(QString courseId, VettingQuery query)
{
    Query sent{{QStringLiteral("courseId"), courseId}};
    addPageAndFilters(sent, query);
    auto read =
        readQueue(_transport, QStringLiteral("/api/v1/questions/course-vetting-queue"), std::move(sent));
    co_return co_await std::move(read);
}

QCoro::Task<VettingBacklog> QuestionBankService::disciplineVettingQueue(VettingDisciplineScope scope,
                                                                        VettingQuery query)
{
    Query sent;
    addWhenGiven(sent, "disciplineId", scope.disciplineId);
    addWhenGiven(sent, "courseId", scope.courseId);
    if (scope.inNoDiscipline) sent.append({QStringLiteral("inNoDiscipline"), kTrue});
    addPageAndFilters(sent, query);
    auto read =
        readQueue(_transport, QStringLiteral("/api/v1/questions/discipline-vetting-queue"), std::move(sent));
    co_return co_await std::move(read);
}

QCoro::Task<VettingFacets> QuestionBankService::vettingFacets(QString courseId,
                                                              std::optional<QString> difficulty,
                                                              std::optional<QString> moduleId)
{
    auto call =
        _questions->courseVettingFacets(std::move(courseId), std::move(difficulty), std::move(moduleId));
    const auto answer = co_await std::move(call);
    co_return VettingFacets::fromDto(answer.value);
}

QCoro::Task<qm::api::QuestionDetail> QuestionBankService::vetQuestion(QString questionId, QString decision,
                                                                      VetDetails details)
{
    const QString path = directPath({QStringLiteral("questions"), questionId, QStringLiteral("vet")});
    auto sent = sendDirect(_transport, QByteArrayLiteral("POST"), path, {}, vetBody(decision, details));
    const DirectObject answer = co_await std::move(sent);
    co_return questionOf(answer);
}

QCoro::Task<VettingOutline> QuestionBankService::vettingOutline(QString questionId,
                                                                QString fromKnowledgePointId,
                                                                std::optional<QString> spaceId)
{
    auto call = _questions->getVettingQuestionOutline(std::move(questionId), std::move(fromKnowledgePointId),
                                                      std::move(spaceId));
    const auto answer = co_await std::move(call);
    co_return VettingOutline::fromDto(answer.value);
}

QCoro::Task<std::vector<FiledPoint>> QuestionBankService::moveQuestionPoint(QString questionId,
                                                                            QString fromKnowledgePointId,
                                                                            QString toKnowledgePointId,
                                                                            std::optional<QString> spaceId)
{
    qm::api::MovePointRequest body;
    body.fromKnowledgePointId = std::move(fromKnowledgePointId);
    body.toKnowledgePointId = std::move(toKnowledgePointId);
    body.spaceId = std::move(spaceId);
    auto call = _questions->moveVettingQuestionPoint(std::move(questionId), std::move(body));
    const auto answer = co_await std::move(call);
    std::vector<FiledPoint> places;
    if (!answer.value || !answer.value->filedUnder) co_return places;
    for (const qm::api::FiledPointDto& entry : *answer.value->filedUnder) {
        if (!entry.knowledgePointId) continue;
        const qm::api::JsonValue written = qm::api::toJsonValue(entry);
        places.push_back(FiledPoint::fromJson(written.value()));
    }
    co_return places;
}

QCoro::Task<qm::api::VettingCoursesDto>
QuestionBankService::vettingCourses(std::optional<QString> difficultyChecks, qint64 page,
                                    std::optional<QString> q)
{
    auto call =
        _questions->vettingCourses(page, std::move(difficultyChecks), std::move(q), kVettingCoursesPageSize);
    const auto answer = co_await std::move(call);
    co_return requiredBody(answer, "vetting courses");
}

QCoro::Task<std::vector<qm::api::DisciplineQueueCourseDto>>
QuestionBankService::disciplineVettingCourses(std::optional<QString> disciplineId, std::optional<QString> q)
{
    auto call = _questions->disciplineVettingCourses(std::move(disciplineId), std::move(q), qint64(0),
                                                     kDisciplineCoursesPageSize);
    const auto answer = co_await std::move(call);
    co_return pageItems(answer.value);
}

QCoro::Task<std::vector<CurationQuestion>>
QuestionBankService::curationQueue(CurationFilter filter, QString spaceId, std::optional<QString> moduleId,
                                   std::optional<QString> subtopicId)
{
    Query sent{{QStringLiteral("spaceId"), spaceId}, {QStringLiteral("filter"), curationFilterWire(filter)}};
    addWhenGiven(sent, "moduleId", moduleId);
    addWhenGiven(sent, "subtopicId", subtopicId);
    sent.append({QStringLiteral("page"), number(0)});
    sent.append({QStringLiteral("size"), number(kCurationPageSize)});
    auto request =
        sendDirect(_transport, QByteArrayLiteral("GET"), QStringLiteral("/api/v1/questions/curation-queue"),
                                                                        std::move(sent));
    const DirectObject answer = co_await std::move(request);
    co_return curationOf(answer);
}

QCoro::Task<std::vector<Attachment>>
QuestionBankService::categoriseQuestion(QString questionId, std::vector<Attachment> attachments)
{
    const QString path =
        directPath({QStringLiteral("questions"), questionId, QStringLiteral("categorisation")});
    auto sent = sendDirect(_transport, QByteArrayLiteral("PUT"), path, {}, categorisationBody(attachments));
    const DirectObject answer = co_await std::move(sent);
    co_return attachmentsOf(answer);
}

} // namespace qm

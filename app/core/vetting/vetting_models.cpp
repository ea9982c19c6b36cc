#include "app/core/vetting/vetting_models.h"

#include "quillmere_api_client/src/json_codec.h"

#include <QStringList>

#include <rapidjson/document.h>

#include <algorithm>
#include <utility>

namespace qm {

namespace {

using namespace queue_json;

constexpr auto kQuestion = "VettingQuestion";
constexpr auto kOption = "VetOption";
constexpr auto kPoint = "FiledPoint";
constexpr auto kMove = "PointMove";
constexpr auto kPage = "VettingBacklog";
const QString kPathSeparator = QStringLiteral(" \u203A ");

void requireObject(const rapidjson::Value& value, const char* what)
{
    if (!value.IsObject()) throw QueueReadError(std::string(what) + " is not an object");
}

std::optional<qm::api::DifficultyCheckDto> readCheck(const rapidjson::Value* value)
{
    if (!value || !value->IsObject()) return std::nullopt;
    try {
        return qm::api::fromJson<qm::api::DifficultyCheckDto>(*value);
    } catch (const std::exception&) {
        return std::nullopt; // an unreadable check leaves the question readable, without a check
    }
}

QString trimmedOrEmpty(const std::optional<QString>& text) { return text ? text->trimmed() : QString(); }

bool containsFolded(const QString& title, const QString& foldedQuery)
{
    return title.toLower().contains(foldedQuery);
}

} // namespace

VetOption VetOption::fromJson(const rapidjson::Value& object)
{
    requireObject(object, kOption);
    VetOption option;
    option.body = text(object, "body", kOption);
    option.isCorrect = flag(object, "isCorrect", kOption, false);
    option.label = optionalText(object, "label", kOption);
    return option;
}

PointMove PointMove::fromJson(const rapidjson::Value& object)
{
    requireObject(object, kMove);
    PointMove move;
    const auto from = optionalText(object, "fromKnowledgePointId", kMove);
    if (!from) throw QueueReadError(std::string(kMove) + ".fromKnowledgePointId is missing");
    move.fromKnowledgePointId = *from;
    move.fromTopicTitle = optionalText(object, "fromTopicTitle", kMove);
    move.fromSubtopicTitle = optionalText(object, "fromSubtopicTitle", kMove);
    move.fromPointTitle = text(object, "fromPointTitle", kMove);
    move.movedByYou = flag(object, "movedByYou", kMove, false);
    move.movedByName = optionalText(object, "movedByName", kMove);
    return move;
}

QString PointMove::wasLine(const QString& currentTopicTitle) const
{
    const bool sameTopic = trimmedOrEmpty(fromTopicTitle) == currentTopicTitle.trimmed();
    std::vector<std::optional<QString>> parts;
    if (!sameTopic) parts.push_back(fromTopicTitle);
    parts.push_back(fromSubtopicTitle);
    parts.push_back(fromPointTitle);
    return QStringLiteral("Was: ") + FiledPoint::joinPath(parts);
}

FiledPoint FiledPoint::fromJson(const rapidjson::Value& object)
{
    requireObject(object, kPoint);
    FiledPoint point;
    const auto id = optionalText(object, "knowledgePointId", kPoint);
    if (!id) throw QueueReadError(std::string(kPoint) + ".knowledgePointId is missing");
    point.knowledgePointId = *id;
    point.courseCode = optionalText(object, "courseCode", kPoint);
    point.courseTitle = text(object, "courseTitle", kPoint);
    point.topicTitle = text(object, "topicTitle", kPoint);
    point.subtopicTitle = text(object, "subtopicTitle", kPoint);
    point.pointTitle = text(object, "pointTitle", kPoint);
    if (const rapidjson::Value* move = member(object, "lastMove"); move && move->IsObject()) {
        const rapidjson::Value* from = member(*move, "fromKnowledgePointId");
        if (from && from->IsString()) point.lastMove = PointMove::fromJson(*move);
    }
    return point;
}

std::vector<FiledPoint> FiledPoint::listFromJson(const rapidjson::Value* value)
{
    std::vector<FiledPoint> points;
    if (!value || !value->IsArray()) return points;
    for (const rapidjson::Value& element : value->GetArray()) {
        if (!element.IsObject()) continue;
        const rapidjson::Value* id = member(element, "knowledgePointId");
        if (!id || !id->IsString()) continue;
        points.push_back(FiledPoint::fromJson(element));
    }
    return points;
}

QString FiledPoint::joinPath(const std::vector<std::optional<QString>>& parts)
{
    QStringList kept;
    for (const auto& part : parts) {
        const QString trimmed = trimmedOrEmpty(part);
        if (!trimmed.isEmpty()) kept << trimmed;
    }
    return kept.join(kPathSeparator);
}

QString FiledPoint::path() const { return joinPath({topicTitle, subtopicTitle, pointTitle}); }

QString FiledPoint::shortPath() const { return joinPath({subtopicTitle, pointTitle}); }

QString FiledPoint::courseLabel() const
{
    const QString code = trimmedOrEmpty(courseCode);
    return code.isEmpty() ? courseTitle : code;
}

VettingQuestion VettingQuestion::fromJson(const rapidjson::Value& object)
{
    requireObject(object, kQuestion);
    VettingQuestion q;
    const auto id = optionalText(object, "id", kQuestion);
    if (!id) throw QueueReadError(std::string(kQuestion) + ".id is missing");
    q.id = *id;
    q.stem = text(object, "stem", kQuestion);
    q.questionType = text(object, "questionType", kQuestion);
    q.difficulty = text(object, "difficulty", kQuestion);
    q.vettingStatus = text(object, "vettingStatus", kQuestion, QStringLiteral("UNVETTED"));
    q.requiresSmeVetting = flag(object, "requiresSmeVetting", kQuestion, false);
    if (const rapidjson::Value* options = member(object, "options")) {
        if (!options->IsArray()) wrongKind(kQuestion, "options", "a list");
        for (const rapidjson::Value& option : options->GetArray())
            q.options.push_back(VetOption::fromJson(option));
    }
    q.correctAnswer = optionalText(object, "correctAnswer", kQuestion);
    q.explanation = optionalText(object, "explanation", kQuestion);
    q.explanationSource = optionalText(object, "explanationSource", kQuestion);
    q.explanationStatus = optionalText(object, "explanationStatus", kQuestion);
    q.stimulusId = optionalText(object, "stimulusId", kQuestion);
    q.canEdit = flag(object, "canEdit", kQuestion, false);
    q.canProposeFix = flag(object, "canProposeFix", kQuestion, false);
    q.canVet = flag(object, "canVet", kQuestion, true);
    q.removable = flag(object, "removable", kQuestion, true);
    q.pendingRemoval = flag(object, "pendingRemoval", kQuestion, false);
    q.viaSpaceId = optionalText(object, "viaSpaceId", kQuestion);
    q.classLabel = optionalText(object, "classLabel", kQuestion);
    q.blockedReason = optionalText(object, "blockedReason", kQuestion);
    q.topicTitle = optionalText(object, "topicTitle", kQuestion);
    q.subtopicTitle = optionalText(object, "subtopicTitle", kQuestion);
    q.difficultyCheck = readCheck(member(object, "difficultyCheck"));
    q.returnedFromFix = flag(object, "returnedFromFix", kQuestion, false);
    q.returnNote = optionalText(object, "returnNote", kQuestion);
    q.waitingDisputes = wholeNumber(object, "waitingDisputes", kQuestion, 0);
    q.filedUnder = FiledPoint::listFromJson(member(object, "filedUnder"));
    q.canMovePoint = flag(object, "canMovePoint", kQuestion, false);
    return q;
}

bool VettingQuestion::explanationAwaitsReview() const
{
    return explanationSource == QLatin1String("AI_GENERATED") &&
           explanationStatus == QLatin1String("UNVETTED");
}

bool VettingQuestion::awaitsVetting() const
{
    if (vettingStatus != QLatin1String("SME_APPROVED") && vettingStatus != QLatin1String("SME_REJECTED"))
        return true;
    return explanationAwaitsReview();
}

VettingQuestion VettingQuestion::_copy(Changes changes) const
{
    VettingQuestion copy = *this;
    if (changes.difficulty) copy.difficulty = std::move(*changes.difficulty);
    if (changes.explanationStatus) copy.explanationStatus = std::move(changes.explanationStatus);
    if (changes.filedUnder) copy.filedUnder = std::move(*changes.filedUnder);
    if (changes.vettingStatus) copy.vettingStatus = std::move(*changes.vettingStatus);
    if (changes.replaceCheck) copy.difficultyCheck = std::move(changes.difficultyCheck);
    return copy;
}

VettingQuestion VettingQuestion::approved(const std::optional<QString>& explanationVerdict) const
{
    Changes changes;
    changes.vettingStatus = QStringLiteral("SME_APPROVED");
    if (explanationVerdict == QLatin1String("APPROVE"))
        changes.explanationStatus = QStringLiteral("APPROVED");
    else if (explanationVerdict == QLatin1String("REJECT"))
        changes.explanationStatus = QStringLiteral("REJECTED");
    return _copy(std::move(changes));
}

VettingQuestion VettingQuestion::withDifficulty(std::optional<qm::api::DifficultyCheckDto> check,
                                                QString difficulty) const
{
    Changes changes;
    changes.difficulty = std::move(difficulty);
    changes.difficultyCheck = std::move(check);
    changes.replaceCheck = true;
    return _copy(std::move(changes));
}

VettingBacklog VettingBacklog::fromJson(const rapidjson::Value& answer)
{
    requireObject(answer, kPage);
    VettingBacklog page;
    if (const rapidjson::Value* items = member(answer, "items")) {
        if (!items->IsArray()) wrongKind(kPage, "items", "a list");
        page.items.reserve(items->Size());
        for (const rapidjson::Value& item : items->GetArray())
            page.items.push_back(VettingQuestion::fromJson(item));
    }
    page.totalElements = wholeNumber(answer, "totalElements", kPage, 0);
    return page;
}

VettingFacets VettingFacets::fromDto(const std::optional<qm::api::VettingFacetsDto>& dto)
{
    VettingFacets facets;
    if (!dto) return facets;
    facets.total = dto->total.value_or(0);
    if (dto->byDifficulty) {
        for (const auto& entry : *dto->byDifficulty) {
            if (!entry.difficulty) continue;
            const qint64 count = entry.count.value_or(0);
            auto known = std::find_if(facets.byDifficulty.begin(), facets.byDifficulty.end(),
                                      [&](const auto& pair) { return pair.first == *entry.difficulty; });
            if (known != facets.byDifficulty.end())
                known->second = count;
            else
                facets.byDifficulty.emplace_back(*entry.difficulty, count);
        }
    }
    if (dto->byTopic) {
        for (const auto& topic : *dto->byTopic) {
            if (!topic.moduleId) continue;
            VettingTopicCount counted{
                *topic.moduleId, topic.title.value_or(QString()), topic.count.value_or(0), {}};
            if (topic.subtopics) {
                for (const auto& subtopic : *topic.subtopics) {
                    if (!subtopic.subtopicId) continue;
                    counted.subtopics.push_back(VettingSubtopicCount{*subtopic.subtopicId,
                                                                     subtopic.title.value_or(QString()),
                                                                     subtopic.count.value_or(0)});
                }
            }
            facets.topics.push_back(std::move(counted));
        }
    }
    return facets;
}

std::optional<qint64> VettingFacets::countFor(const QString& difficulty) const
{
    for (const auto& [name, count] : byDifficulty)
        if (name == difficulty) return count;
    return std::nullopt;
}

qint64 VettingFacets::allDifficulties() const
{
    qint64 sum = 0;
    for (const auto& entry : byDifficulty)
        sum += entry.second;
    return sum;
}

VettingOutline VettingOutline::fromDto(const std::optional<qm::api::VettingOutlineDto>& dto)
{
    VettingOutline outline;
    if (!dto) return outline;
    const QString code = trimmedOrEmpty(dto->courseCode);
    outline.courseLabel = code.isEmpty() ? dto->courseTitle.value_or(QString()) : code;
    if (dto->topics) {
        for (const auto& topic : *dto->topics) {
            if (!topic.id) continue;
            OutlineTopic shown{*topic.id, topic.title.value_or(QString()), {}};
            for (const auto& subtopic :
                 topic.subtopics.value_or(std::vector<qm::api::VettingOutlineSubtopicDto>{})) {
                if (!subtopic.id) continue;
                OutlineSubtopic place{*subtopic.id, subtopic.title.value_or(QString()), {}};
                for (const auto& point :
                     subtopic.points.value_or(std::vector<qm::api::VettingOutlinePointDto>{})) {
                    if (!point.id) continue;
                    place.points.push_back(OutlinePoint{*point.id, point.title.value_or(QString()),
                                                        point.filed.value_or(false)});
                }
                shown.subtopics.push_back(std::move(place));
            }
            outline.topics.push_back(std::move(shown));
        }
    }
    outline.truncated = dto->truncated.value_or(false);
    return outline;
}

std::vector<OutlineTopic> VettingOutline::search(const QString& query) const
{
    const QString folded = query.trimmed().toLower();
    if (folded.isEmpty()) return topics;
    std::vector<OutlineTopic> found;
    for (const OutlineTopic& topic : topics) {
        const bool topicMatches = containsFolded(topic.title, folded);
        OutlineTopic narrowed{topic.id, topic.title, {}};
        for (const OutlineSubtopic& subtopic : topic.subtopics) {
            OutlineSubtopic kept{subtopic.id, subtopic.title, {}};
            if (topicMatches || containsFolded(subtopic.title, folded)) {
                kept.points = subtopic.points;
            } else {
                for (const OutlinePoint& point : subtopic.points)
                    if (containsFolded(point.title, folded)) kept.points.push_back(point);
            }
            if (!kept.points.empty()) narrowed.subtopics.push_back(std::move(kept));
        }
        if (!narrowed.subtopics.empty()) found.push_back(std::move(narrowed));
    }
    return found;
}

} // namespace qm

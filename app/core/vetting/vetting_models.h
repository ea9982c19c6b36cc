#pragma once
// The vetting queue's plain values: a question waiting for vetting (VettingQuestion) with its
// options (VetOption), the knowledge points it is filed under (FiledPoint) and the last
// re-filing of each (PointMove); one page of a queue (VettingBacklog); the filter counts of a
// course queue (VettingFacets); the outline of a course used when re-filing a question
// (VettingOutline); and the phase of the queue screen (VettingPhase).
//
//   qm::VettingBacklog page = qm::VettingBacklog::fromJson(answerObject);  // throws QueueReadError
//   qm::VettingQuestion done = page.items.front().approved(u"APPROVE"_s);
//   QString where = done.filedUnder.front().path();     // "Kinematics › Speed › Average speed"
//   auto shown = outline.search(u"newton"_s);           // topics narrowed to what matches
//
// Values are immutable in use: changes are made by copying (_copy, approved, withDifficulty).
// Reading is strict: a member present with another JSON kind than its field's makes the item
// unreadable (JSON null counts as absent); the exceptions are "difficultyCheck", dropped when it
// cannot be read, and the shape of "filedUnder" (see FiledPoint::listFromJson).
#include "app/core/vetting/queue_read_error.h"

#include "quillmere_api_client/model/difficulty_check_dto.h"
#include "quillmere_api_client/model/vetting_facets_dto.h"
#include "quillmere_api_client/model/vetting_outline_dto.h"

#include <QString>
#include <QtGlobal>

#include <rapidjson/fwd.h>

#include <optional>
#include <utility>
#include <vector>

namespace qm {

// One answer option of a queue item, in the order sent.
struct VetOption
{
    QString body;
    bool isCorrect = false;
    std::optional<QString> label; // names the option in the difficulty evidence

    static VetOption fromJson(const rapidjson::Value& object);
    friend bool operator==(const VetOption&, const VetOption&) = default;
};

// The last re-filing of a filing place.
struct PointMove
{
    QString fromKnowledgePointId;
    std::optional<QString> fromTopicTitle;
    std::optional<QString> fromSubtopicTitle;
    QString fromPointTitle;
    bool movedByYou = false;
    std::optional<QString> movedByName;

    // "fromKnowledgePointId" must be a text.
    static PointMove fromJson(const rapidjson::Value& object);
    // "Was: " and the former place; the former topic is left out when it is the current one.
    QString wasLine(const QString& currentTopicTitle) const;
    friend bool operator==(const PointMove&, const PointMove&) = default;
};

// One knowledge point a question is filed under.
struct FiledPoint
{
    QString knowledgePointId;
    std::optional<QString> courseCode;
    QString courseTitle;
    QString topicTitle;
    QString subtopicTitle;
    QString pointTitle;
    std::optional<PointMove> lastMove;

    // "knowledgePointId" must be a text. "lastMove" is kept only when it is an object with a
    // text "fromKnowledgePointId".
    static FiledPoint fromJson(const rapidjson::Value& object);
    // Not a list (or absent: null): none. Elements that are not objects with a text
    // "knowledgePointId" are skipped.
    static std::vector<FiledPoint> listFromJson(const rapidjson::Value* value);
    // The parts present and not blank, trimmed, joined with " › ".
    static QString joinPath(const std::vector<std::optional<QString>>& parts);

    QString path() const;        // topic › subtopic › point
    QString shortPath() const;   // subtopic › point
    QString courseLabel() const; // the trimmed course code, else the course title
    friend bool operator==(const FiledPoint&, const FiledPoint&) = default;
};

// A question waiting for vetting, read from one queue item. Each field bears its JSON key.
struct VettingQuestion
{
    QString id;
    QString stem;
    QString questionType;
    QString difficulty; // "EASY", "MEDIUM", "HARD"; "" when absent
    QString vettingStatus = QStringLiteral("UNVETTED");
    bool requiresSmeVetting = false;
    std::vector<VetOption> options;
    std::optional<QString> correctAnswer;
    std::optional<QString> explanation;
    std::optional<QString> explanationSource;
    std::optional<QString> explanationStatus;
    std::optional<QString> stimulusId;
    bool canEdit = false;
    bool canProposeFix = false;
    bool canVet = true;
    bool removable = true;
    bool pendingRemoval = false;
    std::optional<QString> viaSpaceId;
    std::optional<QString> classLabel;
    std::optional<QString> blockedReason;
    std::optional<QString> topicTitle;
    std::optional<QString> subtopicTitle;
    std::optional<qm::api::DifficultyCheckDto> difficultyCheck;
    bool returnedFromFix = false;
    std::optional<QString> returnNote;
    qint64 waitingDisputes = 0;
    std::vector<FiledPoint> filedUnder;
    bool canMovePoint = false;

    // What _copy replaces; a field left absent is kept. The check is replaced (also by none)
    // only when replaceCheck is true.
    struct Changes
    {
        std::optional<QString> difficulty{};
        std::optional<qm::api::DifficultyCheckDto> difficultyCheck{};
        std::optional<QString> explanationStatus{};
        std::optional<std::vector<FiledPoint>> filedUnder{};
        bool replaceCheck = false;
        std::optional<QString> vettingStatus{};
    };

    // "id" must be a text; a failure names the key.
    static VettingQuestion fromJson(const rapidjson::Value& object);

    // An AI-written explanation nobody has reviewed yet.
    bool explanationAwaitsReview() const;
    bool awaitsVetting() const;

    VettingQuestion _copy(Changes changes) const;
    // Vetted as approved; the explanation verdict "APPROVE" or "REJECT" sets its status, none
    // keeps it.
    VettingQuestion approved(const std::optional<QString>& explanationVerdict) const;
    // The given difficulty and check (none clears the check).
    VettingQuestion withDifficulty(std::optional<qm::api::DifficultyCheckDto> check,
                                   QString difficulty) const;

    friend bool operator==(const VettingQuestion&, const VettingQuestion&) = default;
};

// One page of a vetting queue.
struct VettingBacklog
{
    std::vector<VettingQuestion> items;
    qint64 totalElements = 0; // questions in the whole queue under the request's filters

    // A queue answer (a JSON object): "items" (absent: none) read one by one, "totalElements" a
    // number cut to a whole one (absent: 0, whatever the number of items).
    static VettingBacklog fromJson(const rapidjson::Value& answer);
    friend bool operator==(const VettingBacklog&, const VettingBacklog&) = default;
};

struct VettingSubtopicCount
{
    QString subtopicId;
    QString title;
    qint64 count = 0;
    friend bool operator==(const VettingSubtopicCount&, const VettingSubtopicCount&) = default;
};

struct VettingTopicCount
{
    QString moduleId;
    QString title;
    qint64 count = 0;
    std::vector<VettingSubtopicCount> subtopics;
    friend bool operator==(const VettingTopicCount&, const VettingTopicCount&) = default;
};

// The filter counts of a course queue.
struct VettingFacets
{
    qint64 total = 0;
    // Difficulty → count, in the server's order; each difficulty once.
    std::vector<std::pair<QString, qint64>> byDifficulty;
    std::vector<VettingTopicCount> topics;

    // Entries without a difficulty, module or subtopic id are skipped; a later count for the same
    // difficulty replaces the earlier one in its place. No answer: all empty.
    static VettingFacets fromDto(const std::optional<qm::api::VettingFacetsDto>& dto);
    // The count for a difficulty; none when the server gave none.
    std::optional<qint64> countFor(const QString& difficulty) const;
    // The sum of byDifficulty (0 when empty).
    qint64 allDifficulties() const;
    friend bool operator==(const VettingFacets&, const VettingFacets&) = default;
};

struct OutlinePoint
{
    QString id;
    QString title;
    bool filed = false; // the question is already filed under this point
    friend bool operator==(const OutlinePoint&, const OutlinePoint&) = default;
};

struct OutlineSubtopic
{
    QString id;
    QString title;
    std::vector<OutlinePoint> points;
    friend bool operator==(const OutlineSubtopic&, const OutlineSubtopic&) = default;
};

struct OutlineTopic
{
    QString id;
    QString title;
    std::vector<OutlineSubtopic> subtopics;
    friend bool operator==(const OutlineTopic&, const OutlineTopic&) = default;
};

// The outline of the course of one filing place.
struct VettingOutline
{
    QString courseLabel;
    std::vector<OutlineTopic> topics;
    bool truncated = false; // the server listed only the outline's first points

    // Label: the course code trimmed, else the course title; entries without an id are skipped,
    // titles default to "", "filed" to false. No answer: all empty.
    static VettingOutline fromDto(const std::optional<qm::api::VettingOutlineDto>& dto);
    // The topics narrowed to the query (trimmed, lower-cased substring): a matching topic or
    // subtopic keeps all its points, otherwise only matching points stay; empty subtopics and
    // topics drop out. A blank query gives every topic unchanged.
    std::vector<OutlineTopic> search(const QString& query) const;
    friend bool operator==(const VettingOutline&, const VettingOutline&) = default;
};

// The phase of the vetting queue screen.
enum class VettingPhase {
    loading, // a page is being fetched, or the shown questions ran out while more wait
    ready,   // questions are shown
    empty,   // nothing waits under the current filters
    failed,  // the last load failed
};

} // namespace qm

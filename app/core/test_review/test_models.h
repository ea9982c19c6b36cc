#pragma once
// The values the test service takes and gives beside the generated models: the review code this
// device opened (KeptReviewCode, kept under "review_codes"), the scope preview (ScopePreview),
// the named arguments of the list, suggestion, preview and creation calls, and the ordered JSON
// body the creation calls send.
//
//   qm::GroupTestDraft draft;
//   draft.spaceId = spaceId; draft.title = u"Waves quiz"_s; draft.scopeType = u"MODULE"_s; ...
//   QByteArray body = qm::groupTestBody(draft).toJson();   // keys in the order the server reads
//
//   std::map<QString, qm::KeptReviewCode> codes = qm::readKeptReviewCodes(stored, now);
//   QJsonValue record = qm::writeKeptReviewCodes(codes);
//
// Values only; no I/O. Instants are UTC.
#include "quillmere_api_client/model/difficulty_mix.h"
#include "quillmere_api_client/model/source_option.h"
#include "quillmere_api_client/src/instant.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QtGlobal>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace qm {

// One kept code of a review session that this device opened.
struct KeptReviewCode
{
    QString code{}; // as the server sent it; never empty
    qm::api::Instant expiresAt{};
    std::optional<qint64> satCount{};
    std::optional<qint64> absentCount{};

    friend bool operator==(const KeptReviewCode&, const KeptReviewCode&) = default;
};

// The stored record of one code as a JSON object; nothing when it is not a valid record (no
// non-empty "code" text, or an "expiresAt" that is not a date-time text).
std::optional<KeptReviewCode> readKeptReviewCode(const QJsonValue& stored);
QJsonValue writeKeptReviewCode(const KeptReviewCode& code);
// The codes of the "review_codes" value by session id: only valid records that are still live
// at `now`; a value that is not a JSON object gives none.
std::map<QString, KeptReviewCode> readKeptReviewCodes(const QJsonValue& stored, qm::api::Instant now);
QJsonValue writeKeptReviewCodes(const std::map<QString, KeptReviewCode>& codes);

// What the server says about a scope before a test is made from it.
struct ScopePreview
{
    std::optional<qint64> availableQuestions{};
    std::optional<qint64> newForYou{};
    std::optional<bool> enough{};
    std::optional<qm::api::DifficultyMix> mix{};
    std::vector<qm::api::SourceOption> sources{};

    friend bool operator==(const ScopePreview&, const ScopePreview&) = default;
};

// --- Named arguments ---

struct ListTestsQuery
{
    std::optional<bool> attempted{}; // sent only when given
    std::optional<QString> spaceId{};
    std::optional<QString> scopeType{};
    std::optional<QString> scopeId{};
    qint64 size = 20;
    QString status = QStringLiteral("ACTIVE");
};

struct CandidatesQuery
{
    QString spaceId{};
    QString scopeType{};
    QString scopeId{};
    std::vector<QString> questionTypes{}; // sent only when not empty, one key per value
    bool includeUnvetted = false;
    std::optional<QString> kind{};
    std::optional<QString> examPool{};
    qint64 page = 0;
};

struct SuggestQuery
{
    std::optional<QString> kind{};
    std::optional<QString> examPool{};
    QString spaceId{};
    QString scopeType{};
    QString scopeId{};
    qint64 count = 0;
    std::vector<QString> questionTypes{}; // left out when empty
    std::vector<QString> difficulties{};  // left out when empty
    bool includeUnvetted = false;
    bool excludeAttemptedByMembers = false;
    std::vector<QString> leaveOut{}; // always sent: the questions already on the paper
    bool taughtFirst = false;
};

struct ScopePreviewQuery
{
    std::optional<QString> sourceMode{};
    std::optional<qint64> count{};     // the size of the planned test
    std::optional<qint64> requested{}; // the size asked for while counts are hidden
    QString spaceId{};
    QString scopeType{};
    QString scopeId{};
    std::vector<QString> questionTypes{};
    std::vector<QString> difficulties{};
    bool includeUnvetted = false;
    bool excludeAttemptedByMembers = false;
    std::optional<QString> kind{};
    std::optional<QString> examPool{};
};

// A test on a scope of the personal space.
struct ScopedTestDraft
{
    QString spaceId{};
    QString title{};
    std::optional<QString> description{};
    QString scopeType{};
    QString scopeId{};
    std::optional<qint64> timeLimitSeconds{};
    bool revealAnswers = false;
    std::vector<QString> questionTypes{};
    std::vector<QString> difficulties{};
    qint64 count = 0;
    bool includeUnvetted = false;
    std::optional<QString> sourceMode{};
};

// A class test drawn from a scope.
struct GroupTestDraft
{
    QString spaceId{};
    QString title{};
    std::optional<QString> description{};
    std::optional<QString> sourceMode{};
    QString scopeType{};
    QString scopeId{};
    std::optional<qint64> timeLimitSeconds{};
    bool revealAnswers = false;
    std::vector<QString> questionTypes{};
    std::vector<QString> difficulties{};
    qint64 count = 0;
    bool includeUnvetted = false;
    bool excludeAttemptedByMembers = false;
    std::optional<QString> paperMode{};
    std::optional<QString> reviewPolicy{};
    bool shuffleOptions = false;
    std::optional<QString> kind{};
    std::optional<QString> examPool{};
};

// A class test of hand-picked questions.
struct CuratedGroupTestDraft
{
    QString spaceId{};
    QString title{};
    std::optional<QString> description{};
    std::vector<QString> questionIds{}; // in their order; always sent
    std::optional<QString> kind{};
    std::optional<QString> examPool{};
    std::optional<qint64> timeLimitSeconds{};
    bool revealAnswers = false;
    std::optional<QString> reviewPolicy{};
    bool shuffleOptions = false;
    bool daily = false;
    std::optional<qm::api::Instant> endsAt{}; // sent only for a daily test
};

// The settings of a daily test.
struct DailyTestSettings
{
    QString title{};
    std::optional<qint64> timeLimitSeconds{};
    std::optional<qm::api::Instant> endsAt{};
};

// A re-test grant: to the whole class, or to the listed students.
struct RetakeGrant
{
    std::vector<QString> userIds{};
    bool wholeClass = false;
    std::optional<qm::api::Instant> expiresAt{};
};

// A JSON object whose members keep the order they were added in.
class OrderedJsonObject
{
public:
    void add(QString key, QJsonValue value) { _members.emplace_back(std::move(key), std::move(value)); }
    void add(QString key, const std::vector<QString>& list);
    bool contains(const QString& key) const;
    const std::vector<std::pair<QString, QJsonValue>>& members() const { return _members; }
    // Compact JSON text, members in order.
    QByteArray toJson() const;

private:
    std::vector<std::pair<QString, QJsonValue>> _members;
};

OrderedJsonObject scopedTestBody(const ScopedTestDraft& draft);
OrderedJsonObject groupTestBody(const GroupTestDraft& draft);
OrderedJsonObject curatedGroupTestBody(const CuratedGroupTestDraft& draft);

} // namespace qm

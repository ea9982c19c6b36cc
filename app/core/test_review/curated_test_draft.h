#pragma once
// The draft of a hand-picked test (CuratedTestDraft), the argument of
// "/home/choose-test-questions", and one picked question (ChosenQuestion).
//
//   qm::CuratedTestDraft draft;
//   draft.spaceId = spaceId; draft.scopeType = u"MODULE"_s; draft.scopeId = moduleId;
//   draft.scopeLabel = u"Module: Waves"_s; draft.count = 10; draft.title = u"Waves quiz"_s;
//   nav.toNamed(qm::Routes::chooseTestQuestions, QVariant::fromValue(draft));
//
// Values only. The creation page fills every choice, no testId and no chosen questions; the
// pages that edit an existing test pass its id and its questions.
#include "quillmere_api_client/model/suggested_question_dto.h"
#include "quillmere_api_client/src/date.h"
#include "quillmere_api_client/src/instant.h"

#include <QMetaType>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace qm {

// One question on the paper or among the candidates.
struct ChosenQuestion
{
    QString id;
    QString stem;
    std::optional<QString> questionType;
    std::optional<QString> difficulty;
    std::optional<QString> pool; // "EXAM": an exam-only question
    std::optional<qm::api::Date> taughtOn;
    std::optional<qint64> usedInTests;
    std::optional<qint64> firstAttemptCount;
    std::optional<qint64> firstAttemptRight;

    static inline const QString examPool = QStringLiteral("EXAM");

    // The question of a suggestion or candidate; none without an id.
    static std::optional<ChosenQuestion> from(const qm::api::SuggestedQuestionDto& dto);

    bool operator==(const ChosenQuestion&) const = default;
};

struct CuratedTestDraft
{
    QString spaceId;
    std::optional<QString> scopeType;
    std::optional<QString> scopeId;
    QString scopeLabel;
    qint64 count = 0;
    QString title;
    std::optional<QString> description;
    std::optional<qint64> timeLimitSeconds;
    bool revealAnswers = false;
    bool reviewAfterClose = false;
    bool shuffleOptions = false;
    std::vector<QString> questionTypes;
    std::vector<QString> difficulties;
    bool includeUnvetted = false;
    bool excludeAttemptedByMembers = false;
    bool exam = false;
    bool examAlso = false;
    bool daily = false;
    std::optional<qm::api::Instant> endsAt;
    std::optional<QString> testId;
    std::vector<ChosenQuestion> chosen;

    // A daily test of a whole course: what the class was taught most recently comes first.
    bool taughtFirst() const { return daily && scopeType == QStringLiteral("COURSE"); }
    // Both scope type and scope id are known.
    bool hasScope() const { return scopeType.has_value() && scopeId.has_value(); }
    // "EXAM" for an exam, else none.
    std::optional<QString> kind() const;
    // For an exam "ALSO" (held-back and practice questions) or "ONLY"; else none.
    std::optional<QString> examPool() const;

    bool operator==(const CuratedTestDraft&) const = default;
};

} // namespace qm

Q_DECLARE_METATYPE(qm::CuratedTestDraft)

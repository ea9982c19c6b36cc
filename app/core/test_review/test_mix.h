#pragma once
// The test mix: how a paper's question count splits over the difficulty bands under the mix the
// server reports, the one-line summaries of such a split, the count of what was drawn per band,
// the sentences that explain a band the topic could not fill, the lookup of one offered question
// source and the two switches that gate the mix controls and the hidden question counts.
//
//   qm::BandCounts slots = qm::bandSlots(preview.mix.value(), 10);   // 3 easy, 4 medium, 3 hard
//   QString line = qm::bandList(slots);                              // "3 easy, 4 medium, 3 hard"
//   std::optional<QString> note = qm::shortBandSentence(slots, qm::drawnBands(keys));
//   if (qm::testMixControlsEnabled()) ...;
//
// Bands are always walked easy, medium, hard. Everything is a pure function of its arguments,
// apart from the switch accessors, which read the given FeatureFlagService (else the registered
// one; false when none is registered).
#include "app/core/content/band_counts.h"
#include "quillmere_api_client/model/difficulty_mix.h"
#include "quillmere_api_client/model/source_option.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace qm {

class FeatureFlagService;
class ServiceRegistry;

namespace Band {
inline const QString easy = QStringLiteral("EASY");
inline const QString medium = QStringLiteral("MEDIUM");
inline const QString hard = QStringLiteral("HARD");
// EASY, MEDIUM, HARD.
const QStringList& all();
} // namespace Band

namespace mixswitches {
inline const QString testMixControls = QStringLiteral("test_mix_controls");
inline const QString hideQuestionCounts = QStringLiteral("hide_question_counts");
} // namespace mixswitches

// The count of a band by key: "EASY" easy, "HARD" hard, any other key medium.
qint64 bandCount(const BandCounts& counts, const QString& band);
// "3/5/2": easy, medium and hard joined by "/".
QString bandCountsText(const BandCounts& counts);
// A hash over the three counts in the order easy, medium, hard.
size_t qHash(const BandCounts& counts, size_t seed = 0) noexcept;

// A largest-remainder split of `count` over the mix's weights (an absent weight is 0); ties go
// MEDIUM, then HARD, then EASY. All zeros when the weights add up to less than 1 or count < 1.
BandCounts bandSlots(const qm::api::DifficultyMix& mix, qint64 count);
// "2 easy, 5 medium, 3 hard".
QString bandList(const BandCounts& counts);
// "2 easy · 5 medium · 3 hard".
QString bandDots(const BandCounts& counts);
// One key per drawn question: "EASY" easy, "HARD" hard, anything else medium.
BandCounts drawnBands(const std::vector<QString>& bands);
// "Each paper asks for more than this topic holds (2 of 5 medium, 1 of 3 hard), so the nearest
// band stands in."; none when no band of the pool is below its slots.
std::optional<QString> shortPoolSentence(const BandCounts& slots, const BandCounts& pool);
// "This topic is short of medium questions, so 2 easy ones stand in." and its other forms; none
// when no band drew fewer than its slots.
std::optional<QString> shortBandSentence(const BandCounts& slots, const BandCounts& drawn);
// The first option whose mode is `mode`.
std::optional<qm::api::SourceOption> sourceFor(const std::vector<qm::api::SourceOption>& sources,
                                               const QString& mode);

bool testMixControlsEnabled(FeatureFlagService* flags = nullptr, ServiceRegistry* registry = nullptr);
bool hideQuestionCountsEnabled(FeatureFlagService* flags = nullptr, ServiceRegistry* registry = nullptr);

} // namespace qm

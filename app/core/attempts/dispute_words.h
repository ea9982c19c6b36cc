#pragma once
// The wordings shared by the dispute screens: short names, lists of names, reason labels, the
// tutor's ruling as the student and the experts read it, and what a sent ruling set in motion.
//
//   qm::shortPersonName(u"Dr. Ada Obi"_s)            // "Dr. Ada"
//   qm::joinNames({u"Ada"_s, u"Ben"_s, u"Chi"_s})     // "Ada, Ben and Chi"
//   qm::DisputeWords::reasonLabel(item.reasonCode)   // "Incorrect answer"
#include "quillmere_api_client/model/dispute_summary.h"
#include "quillmere_api_client/model/person_ref.h"
#include "quillmere_api_client/model/question_option_dto.h"
#include "quillmere_api_client/model/tutor_ruling_dto.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace qm {

// The name trimmed and cut to its first word, or a title and the next word ("Mrs Ada Obi" ->
// "Mrs Ada"): personTitledShortName; none for a blank name.
std::optional<QString> shortPersonName(const std::optional<QString>& name);
// "", "Ada", "Ada and Ben", "Ada, Ben and Chi".
QString joinNames(const QStringList& names);

class DisputeWords
{
public:
    DisputeWords() = delete;

    static inline const QString keyChanged = QStringLiteral("KEY_CHANGED");
    static inline const QString keyStands = QStringLiteral("KEY_STANDS");
    static inline const QString withdrawn = QStringLiteral("WITHDRAWN");
    static inline const QString edited = QStringLiteral("EDITED");

    // "Incorrect answer", ...; another code in lower case with blanks; none: "Disputed".
    static QString reasonLabel(const std::optional<QString>& code);
    static QString reasonLabel(const std::optional<qm::api::DisputeSummaryReasonCodeEnum>& code);
    // The student's banner title: "Mr Obi agrees: the key should be B." and so on. `keyLabel`:
    // the dispute's own key letter, for a key that stands.
    static QString studentRulingTitle(const qm::api::TutorRulingDto& ruling,
                                      const std::optional<QString>& keyLabel);
    // The outcome of a tutor's ruling after `lead` ("Tutor's ruling:", "You ruled:").
    static QString rulingSentence(const QString& lead, const qm::api::TutorRulingDto& ruling);
    // The success notice of a sent tutor ruling.
    static QString rulingResultNotice(const QString& result);
    // The status chip of a student's dispute.
    static QString statusLabel(const qm::api::DisputeSummary& dispute);
    static bool isOpen(const qm::api::DisputeSummary& dispute);
    // The outcome line of a settled dispute (empty while it has none).
    static QString outcomeLine(const qm::api::DisputeSummary& dispute);
    // The letter of an option: its label, or the letter of its place.
    static QString optionLetter(const std::vector<qm::api::QuestionOptionDto>& options, std::size_t index);
    static std::optional<QString> letterOf(const std::vector<qm::api::QuestionOptionDto>& options,
                                           const std::optional<QString>& optionId);
    // A person's display name, or `fallback`.
    static QString nameOf(const std::optional<qm::api::PersonRef>& person, const QString& fallback);
};

} // namespace qm

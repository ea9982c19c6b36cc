#pragma once
// ClassCandidatesController: "Candidates" ("/home/class/:spaceId/candidates"), the students
// enrolled in a class and the subjects each takes. Staff add or take away one subject at a
// time; a subject the programme makes compulsory and does not let be waived stays locked once
// taken. One change runs per candidate (other candidates' may run meanwhile); each successful
// change reloads the list and then says what happened, so the new state is on screen first.
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/class_candidate_dto.h"

#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ProgrammesService;

class ClassCandidatesController : public Controller
{
    Q_OBJECT
public:
    ClassCandidatesController(std::shared_ptr<ProgrammesService> programmes, QString spaceId);

    const QString spaceId;

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<qm::api::ClassCandidateDto>> candidates{{}};
    // The user ids whose subject change is running.
    Rx<QSet<QString>> pending{{}};

    void onInit() override;
    [[nodiscard]] Job<> load();
    void reload() { launch(load()); }
    [[nodiscard]] Job<> toggle(qm::api::ClassCandidateDto candidate, qm::api::CandidateSubjectDto subject);

    bool isBusy(const qm::api::ClassCandidateDto& candidate) const;
    // Taken, compulsory and not waivable: never dropped here.
    static bool isLocked(const qm::api::CandidateSubjectDto& subject);
    // "<title> is compulsory for this programme" ("This subject" without a title).
    static QString lockReason(const qm::api::CandidateSubjectDto& subject);
    // "2 of 5 subjects"; "No subjects yet" without any.
    static QString countLine(const qm::api::ClassCandidateDto& candidate);

private:
    std::shared_ptr<ProgrammesService> _programmes;
};

} // namespace qm

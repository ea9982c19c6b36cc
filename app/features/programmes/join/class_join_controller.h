#pragma once
// ClassJoinController: joining one class ("/home/class/:spaceId/join", optional "inviteToken"):
// the class's subjects with what the class requires or suggests already ticked, the student's
// own choice of the optional running ones, and the enrolment with the confirmation.
//
// An invite token counts only when it has the shape of one (DeepLinkService::isValidInviteToken);
// a malformed one is never sent and the page says so. A refused enrolment keeps the choice and
// shows the mapped sentence above "Join class"; a second press while it runs does nothing.
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/class_offering_summary_dto.h"
#include "quillmere_api_client/model/class_subject_dto.h"
#include "quillmere_api_client/model/programme_enrolment_dto.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class Navigator;
class ProgrammesService;

class ClassJoinController : public Controller
{
    Q_OBJECT
public:
    static inline const QString invalidTokenNote =
        QStringLiteral("This invite link is not valid. You can still join without it.");

    struct Deps
    {
        std::shared_ptr<ProgrammesService> programmes;
        Navigator* navigator = nullptr;
        // The price line of the banner for a price (none: no line).
        std::function<std::optional<QString>(std::optional<qint64> priceCredits)> priceLine;
    };

    ClassJoinController(Deps deps, QString spaceId, std::optional<QString> inviteToken,
                        std::optional<qm::api::ClassOfferingSummaryDto> summary);

    const QString spaceId;
    // The token sent with the enrolment: only a well-formed one.
    const std::optional<QString> inviteToken;
    // The route carried a token that is not one.
    const bool inviteTokenRejected;
    const std::optional<qm::api::ClassOfferingSummaryDto> summary;

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<qm::api::ClassSubjectDto>> subjects{{}};
    Rx<QStringList> picked{{}};
    Rx<bool> enrolling{false};
    Rx<std::optional<QString>> enrolError{std::nullopt};
    Rx<std::optional<qm::api::ProgrammeEnrolmentDto>> enrolment{std::nullopt};

    void onInit() override;
    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> enrol();
    void reload() { launch(load()); }
    void startEnrol() { launch(enrol()); }
    void toggleSubject(const qm::api::ClassSubjectDto& subject);
    void openMyProgrammes() const;

    bool canEnrol() const { return !subjects().empty() && !picked().isEmpty(); }
    bool isAwaitingApproval() const;
    QString title() const;
    std::optional<QString> priceLine() const;
    // "Request sent to <name>" or "Joined <name>".
    QString confirmationLine() const;
    // "<n> subjects selected".
    QString selectedLine() const;

    static bool isRunning(const qm::api::ClassSubjectDto& subject) { return subject.active.value_or(true); }
    static bool isPreselected(const qm::api::ClassSubjectDto& subject);
    // The note under a subject row, empty for none.
    static QString subjectNote(const qm::api::ClassSubjectDto& subject);

private:
    Deps _deps;
};

} // namespace qm

#pragma once
// OutlineSubmissionsController: the outlines sent for a library course. On the library route
// ("/home/admin/library-course/:courseId/outlines", no space) every submission of the course;
// on the group route ("/home/group-outline/:spaceId/course/:courseId") the signed-in user's own
// for that space. It also sends a new submission, optionally for a class course found by search.
//
//   c->searchTargets(u"Pharmacy"_s);                   // the last search started wins
//   auto [sent, failure] = co_await c->submit(name, targetSpaceId, text);
//
// A late answer never replaces a newer one: each search is numbered and only the answer of the
// last search started is shown. One submission at a time. UI thread only.
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/outline_submission_dto.h"
#include "quillmere_api_client/model/outline_target_dto.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class Navigator;
class OutlineService;
class ServiceRegistry;

class OutlineSubmissionsController : public Controller
{
    Q_OBJECT
public:
    struct Deps
    {
        std::shared_ptr<OutlineService> outlines;
        Navigator* navigator = nullptr;
        static Deps fromRegistry(ServiceRegistry& registry, Navigator* navigator);
    };

    OutlineSubmissionsController(Deps deps, QString courseId, std::optional<QString> spaceId,
                                 std::optional<QString> title);

    const QString courseId;
    const std::optional<QString> spaceId;
    const std::optional<QString> title;

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error;
    Rx<std::vector<qm::api::OutlineSubmissionDto>> submissions;
    Rx<bool> submitting{false};
    Rx<std::vector<qm::api::OutlineTargetDto>> targets;
    Rx<bool> searching{false};
    // The open sheet's: its error, and the submission once the server made it.
    Rx<std::optional<QString>> submitError;
    Rx<std::optional<qm::api::OutlineSubmissionDto>> submitted;

    bool isLibraryRoute() const { return !spaceId.has_value(); }
    // "Comparing with the library", "Waiting for a curator", ...; "" without a status.
    static QString statusLabel(const qm::api::OutlineSubmissionDto& submission);
    static bool needsAttention(const qm::api::OutlineSubmissionDto& submission);
    // The card's line: status words, "sent by …" (library route), the date; joined by "  ·  ".
    QString factsLine(const qm::api::OutlineSubmissionDto& submission) const;
    // "Course · Class · School" of the names present; `fallbackCourse` names a target without one.
    static QString targetLabel(const qm::api::OutlineTargetDto& target, bool fallbackCourse);

    void onInit() override;
    void load() { launch(loadJob()); }
    [[nodiscard]] Job<> loadJob();
    void searchTargets(QString query) { launch(searchJob(std::move(query))); }
    [[nodiscard]] Job<> searchJob(QString query);
    [[nodiscard]] Job<std::pair<std::optional<qm::api::OutlineSubmissionDto>, std::optional<QString>>>
    submit(QString name, std::optional<QString> targetSpaceId, QString text);
    void startSubmit(QString name, std::optional<QString> targetSpaceId, QString text)
    {
        launch(submitJob(std::move(name), std::move(targetSpaceId), std::move(text)));
    }
    void openProposal(const qm::api::OutlineSubmissionDto& submission) const;
    void openUncited() const;

private:
    [[nodiscard]] Job<> submitJob(QString name, std::optional<QString> targetSpaceId, QString text);

    Deps _deps;
    quint64 _searches = 0;
};

} // namespace qm

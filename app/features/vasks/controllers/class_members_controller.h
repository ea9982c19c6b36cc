#pragma once
// ClassMembersController: the people of a class ("/home/class/:spaceId/members"), tutors apart
// from students, read 50 to a page; whether the class shows real names; reporting another
// member's shown name; removing a member after the server's preview.
//
// ClassMemberRemoval: the preview and the removal of one member, shared by every row. Each
// opening of the removal dialog is numbered: a preview fills only the opening that asked for it
// (a late answer for an earlier member is dropped), and "Remove from class" counts only this
// opening's preview. One removal at a time.
//
// A reload starts from the first page and drops the answer of a further page still in flight;
// a newer load supersedes an older one.
//
//   c->students(), c->tutors()      // in answer order
//   c->confirmRemoval(member, ask)  // preview, then the dialog through `ask`, then the removal
#include "app/core/http/page_decoding.h"
#include "app/core/shared_ui/report_reason_sheet.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/class_member_dto.h"
#include "quillmere_api_client/model/class_member_removal_preview_dto.h"
#include "quillmere_api_client/model/held_class_role_dto.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ServiceRegistry;

// What a removal ends, one sentence each: the place, the subject(s), the enrolment.
QStringList removalEnds(const qm::api::ClassMemberRemovalPreviewDto& preview, const QString& name);
// "Ada coordinates Physics and Chemistry. Hand them to somebody else, or take the role off them, first."
QString removalRolesSentence(const QString& name, const std::vector<qm::api::HeldClassRoleDto>& roles);

class ClassMemberRemoval
{
public:
    struct Deps
    {
        std::function<QCoro::Task<qm::api::ClassMemberRemovalPreviewDto>(QString spaceId, QString userId)>
            preview;
        std::function<QCoro::Task<>(QString spaceId, QString userId)> remove;
    };

    explicit ClassMemberRemoval(Deps deps) : _deps(std::move(deps)) {}

    Rx<std::optional<qm::api::ClassMemberRemovalPreviewDto>> preview;
    Rx<bool> loading{false};
    Rx<bool> removing{false};
    Rx<std::optional<QString>> error;
    // The opening the preview, loading and error belong to.
    Rx<quint64> opening{0};

    // Starts a new opening for `userId` (clears the preview and the error) and gives its number.
    quint64 open(const QString& userId);
    // The preview of opening `which`, when that is the current one and its answer came.
    std::optional<qm::api::ClassMemberRemovalPreviewDto> previewOf(quint64 which) const;
    // The shown name: the preview's person, else the given display name, else "this person".
    static QString shownName(const std::optional<qm::api::ClassMemberRemovalPreviewDto>& preview,
                             const std::optional<QString>& displayName);

    // Reads the preview of opening `which`; an answer for an opening that is no longer current is dropped.
    [[nodiscard]] Job<> loadJob(QString spaceId, QString userId, quint64 which);
    // True once the server removed the member; false at once while another removal runs.
    [[nodiscard]] Job<bool> removeJob(QString spaceId, QString userId, std::optional<QString> name);

private:
    Deps _deps;
    std::optional<QString> _userId;
};

class ClassMembersController : public Controller
{
    Q_OBJECT
public:
    static constexpr qint64 pageSize = 50;
    static inline const QString reportedNotice = QStringLiteral("Reported. Staff will look at the name.");

    // Whether the dialog confirmed the removal; nothing when it was dismissed.
    using RemovalDialog =
        std::function<QCoro::Task<std::optional<bool>>(quint64 opening, std::optional<QString> displayName)>;

    struct Deps
    {
        QString spaceId;
        std::optional<QString> myUserId;
        bool creditsOn = false; // "credits_wallet": how a paid place is worded
        std::function<QCoro::Task<DecodedPage<qm::api::ClassMemberDto>>(QString spaceId, qint64 page)> page;
        ClassMemberRemoval::Deps removal;
        // Present only while names may be reported (the switch on and the service registered).
        std::function<QCoro::Task<bool>(QString spaceId)> realNames;
        std::function<QCoro::Task<>(QString userId, ReportChoice choice, QString spaceId)> report;
        std::function<QString(std::exception_ptr)> explainReport;

        static Deps fromRegistry(ServiceRegistry& registry, QString spaceId);
    };

    explicit ClassMembersController(Deps deps);

    const QString spaceId;
    const std::optional<QString> myUserId;
    const bool creditsOn;

    Rx<bool> realNames{false};
    Rx<bool> loading{true};
    Rx<bool> loadingMore{false};
    Rx<std::optional<QString>> error;
    Rx<std::vector<qm::api::ClassMemberDto>> students;
    Rx<std::vector<qm::api::ClassMemberDto>> tutors;
    Rx<qint64> total{0};
    Rx<bool> hasMore{false};
    ClassMemberRemoval removal;

    static bool isTutor(const qm::api::ClassMemberDto& member);
    bool canReportName(const qm::api::ClassMemberDto& member) const;
    static bool canRemove(const qm::api::ClassMemberDto& member);
    // The members the server has and this page does not show yet.
    qint64 notShown() const;
    QString showMoreLabel() const;

    void onInit() override;
    void load() { launch(loadJob()); }
    void loadMore() { launch(loadMoreJob()); }
    [[nodiscard]] Job<> loadJob();
    [[nodiscard]] Job<> loadMoreJob();
    [[nodiscard]] Job<> loadRealNamesJob();
    [[nodiscard]] Job<> reportNameJob(qm::api::ClassMemberDto member, ReportChoice choice);
    // The remove action of a row: the preview (not waited for), the dialog, then the removal.
    [[nodiscard]] Job<> confirmRemovalJob(qm::api::ClassMemberDto member, RemovalDialog dialog);
    // False at once without a user id; reloads from the first page after a removal.
    [[nodiscard]] Job<bool> removeMemberJob(qm::api::ClassMemberDto member);
    void confirmRemoval(const qm::api::ClassMemberDto& member, RemovalDialog dialog)
    {
        launch(confirmRemovalJob(member, std::move(dialog)));
    }

private:
    // Appends page `_nextPage` of load `generation`; false when a newer load took over.
    [[nodiscard]] Job<bool> fetchNextJob(quint64 generation);
    // fetchNextJob, with a failure of load `generation` shown as the error (true: this load goes on).
    [[nodiscard]] Job<bool> readNextJob(quint64 generation);

    Deps _deps;
    qint64 _nextPage = 0;
    quint64 _generation = 0; // grows with every load
};

} // namespace qm

#pragma once
// ClassMembersController: the people of a class ("/home/class/:spaceId/members"), tutors apart
// from students, read 50 to a page; whether the class shows real names; reporting another
// member's shown name; removing a member after the server's preview (ClassMemberRemoval,
// app/core/shared_ui/class_member_removal.h).
//
// A reload starts from the first page and drops the answer of a further page still in flight;
// a newer load supersedes an older one.
//
//   c->students(), c->tutors()      // in answer order
//   c->confirmRemoval(member, ask)  // preview, then the dialog through `ask`, then the removal
#include "app/core/http/page_decoding.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/shared_ui/class_member_removal.h"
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
        FeatureSwitch creditsOn; // "credits_wallet": how a paid place is worded (read at the removal)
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
    const FeatureSwitch creditsOn;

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

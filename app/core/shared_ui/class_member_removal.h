#pragma once
// ClassMemberRemoval: the preview and the removal of one member of a class, shared by every row
// of the pages that remove members (the class members page, the tutors' refusals). Each opening
// of the removal dialog is numbered: a preview fills only the opening that asked for it (a late
// answer for an earlier member is dropped), and "Remove from class" counts only this opening's
// preview. One removal at a time. With the sentences the removal and leave questions use.
//
//   ClassMemberRemoval removal{{.preview = ..., .remove = ...}};
//   const quint64 opening = removal.open(userId);
//   launch(removal.loadJob(spaceId, userId, opening));
#include "platform/state/job.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/class_member_removal_preview_dto.h"
#include "quillmere_api_client/model/held_class_role_dto.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

// "a", "a and b", "a, b and c"; empty for none.
QString andList(const QStringList& texts);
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

} // namespace qm

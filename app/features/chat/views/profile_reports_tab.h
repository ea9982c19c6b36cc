#pragma once
// ProfileReportsTab: the "People" tab of the moderation page: the status chips ("To review",
// "Reset", "Dismissed"), then the reports about names and pictures with their decisions, and
// "Show more" while a further page exists. The reset asks first: the lock (7, 30 or 90 days,
// 30 at first) and an optional note to the person.
//
// Keys (objectName): "profile-reports-PENDING", "profile-reports-ACTIONED",
// "profile-reports-DISMISSED", "profile-reports-spinner", "profile-reports-error",
// "profile-reports-empty", "profile-report-card", "profile-report-line", "profile-report-nickname",
// "profile-report-outcome", "profile-report-dismiss", "profile-report-reset",
// "profile-report-remove-picture", "profile-reports-more", "profile-reset-dialog",
// "lock-days-7", "lock-days-30", "lock-days-90", "profile-reset-note", "profile-reset-cancel",
// "profile-reset-confirm".
#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace qm {

class ProfileReportsController;

class ProfileReportsTab : public QWidget
{
    Q_OBJECT
public:
    explicit ProfileReportsTab(std::shared_ptr<ProfileReportsController> controller,
                               QWidget* parent = nullptr);

private:
    std::shared_ptr<ProfileReportsController> _c;
};

struct ResetChoice
{
    int lockDays = 30;
    std::optional<QString> note; // trimmed; none when empty
};
// "Reset this nickname?": the lock and the note; none when cancelled or dismissed.
[[nodiscard]] QCoro::Task<std::optional<ResetChoice>> confirmNicknameReset();

} // namespace qm

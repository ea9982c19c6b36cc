#pragma once
// InviteLinkActions: how the invite screens hand an invite link on - to the system's share
// sheet, or to the clipboard.
//
//   qm::InviteLinkActions actions;                          // the platform adapters
//   co_await actions.share(link, spaceName);                // share sheet; copies where there is none
//   co_await actions.copyLink(link);                        // clipboard + "Invite link copied"
//
// share(): offers inviteShareMessage(spaceName, link) through ShareService::shareText; when that
// answers false (no share facility), copies the link itself (not the message) with
// ClipboardAdapter::copy and shows the success notice "Sharing isn't available here, so the link
// was copied.". copyLink(): copies the link, then shows the success notice "Invite link copied".
// A clipboard failure passes to the caller and no notice shows.
//
// Stateless apart from its collaborators; create one where it is needed. UI thread only.
#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qm {

class ClipboardAdapter;
class ShareService;

// The text shared for an invite: "Join <trimmed space name> on Quillmere: <link>", or
// "Join me on Quillmere: <link>" when the trimmed name is empty or absent.
QString inviteShareMessage(const std::optional<QString>& spaceName, const QString& link);

class InviteLinkActions
{
public:
    static inline const QString copiedNotice = QStringLiteral("Invite link copied");
    static inline const QString copiedInsteadNotice =
        QStringLiteral("Sharing isn't available here, so the link was copied.");

    // Shows a success notice.
    using SuccessNotice = std::function<void(const QString& message)>;

    // The platform clipboard, the platform share facility and NoticeService::success.
    InviteLinkActions();
    // Null collaborators are replaced by the platform ones.
    InviteLinkActions(std::shared_ptr<ClipboardAdapter> clipboard, std::shared_ptr<ShareService> share,
                      SuccessNotice notice = {});

    [[nodiscard]] QCoro::Task<> share(QString link, std::optional<QString> spaceName = std::nullopt);
    [[nodiscard]] QCoro::Task<> copyLink(QString link);

private:
    std::shared_ptr<ClipboardAdapter> _clipboard;
    std::shared_ptr<ShareService> _share;
    SuccessNotice _notice;
};

} // namespace qm

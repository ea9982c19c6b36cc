#include "app/core/deep_links/invite_link_actions.h"

#include "app/core/common/notice_service.h"
#include "app/core/platform/clipboard_adapter.h"
#include "app/core/platform/share_service.h"

namespace qm {

QString inviteShareMessage(const std::optional<QString>& spaceName, const QString& link)
{
    const QString name = spaceName.value_or(QString()).trimmed();
    if (name.isEmpty()) return QStringLiteral("Join me on Quillmere: ") + link;
    return QStringLiteral("Join ") + name + QStringLiteral(" on Quillmere: ") + link;
}

InviteLinkActions::InviteLinkActions() : InviteLinkActions(nullptr, nullptr, {}) {}

InviteLinkActions::InviteLinkActions(std::shared_ptr<ClipboardAdapter> clipboard,
                                     std::shared_ptr<ShareService> share, SuccessNotice notice)
    : _clipboard(clipboard ? std::move(clipboard) : std::make_shared<ClipboardAdapter>()),
      _share(share ? std::move(share) : std::make_shared<ShareService>()),
      _notice(notice ? std::move(notice)
                     : SuccessNotice([](const QString& message) { NoticeService::success(message); }))
{}

QCoro::Task<> InviteLinkActions::share(QString link, std::optional<QString> spaceName)
{
    // The collaborators are held here, so the task may outlive the value it was started from.
    const auto clipboard = _clipboard;
    const auto share = _share;
    const SuccessNotice notice = _notice;
    const QString message = inviteShareMessage(spaceName, link);
    const bool shared = co_await share->shareText(message);
    if (shared) co_return;
    co_await clipboard->copy(link);
    notice(copiedInsteadNotice);
}

QCoro::Task<> InviteLinkActions::copyLink(QString link)
{
    const auto clipboard = _clipboard;
    const SuccessNotice notice = _notice;
    co_await clipboard->copy(link);
    notice(copiedNotice);
}

} // namespace qm

#include "app/core/common/notice_service.h"

#include "platform/state/overlays.h"

namespace qm {

namespace {

const QString kSuccessTitle = QStringLiteral("Success");
const QString kErrorTitle = QStringLiteral("Error");
const QString kInfoTitle = QStringLiteral("Good to know");

} // namespace

void NoticeService::success(const QString& message)
{
    showNotice(Notice(message, NoticeKind::Success, duration, kSuccessTitle));
}

void NoticeService::error(const QString& message)
{
    showNotice(Notice(message, NoticeKind::Error, duration, kErrorTitle));
}

void InfoNotice::show(const QString& text)
{
    showNotice(Notice(text, NoticeKind::Info, duration, kInfoTitle));
}

void ActionNotice::show(const QString& message, const QString& actionLabel, std::function<void()> action)
{
    Notice notice(message, NoticeKind::Success, duration, kSuccessTitle);
    notice.actionLabel = actionLabel;
    notice.action = std::move(action);
    showNotice(std::move(notice));
}

} // namespace qm

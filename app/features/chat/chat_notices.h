#pragma once
// Where the chat's quieter pages tell the outcome of an action: NoticeService unless a page's
// controller is given its own (tests record them).
//
//   notices.success(u"Removed."_s);
//   notices.error(qm::ApiErrorMapper::map(std::current_exception()).message);
#include "app/core/common/notice_service.h"

#include <QString>

#include <functional>

namespace qm::chat {

struct Notices
{
    std::function<void(const QString&)> onSuccess;
    std::function<void(const QString&)> onError;

    void success(const QString& message) const
    {
        if (onSuccess) {
            onSuccess(message);
        } else {
            NoticeService::success(message);
        }
    }
    void error(const QString& message) const
    {
        if (onError) {
            onError(message);
        } else {
            NoticeService::error(message);
        }
    }
};

} // namespace qm::chat

#pragma once
// The bindings of the notices routes. Each builds its controllers with the one
// ClassNoticesService (noticesService, notice_flags.h) and the route's id.
#include "platform/state/binding.h"

namespace qm {

// "/home/my-alerts/:alertId"
class MyAdminAlertBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// "/home/notices/:noticeId"
class NoticeDetailBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// "/home/quillmere-messages"
class QuillmereConversationBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// "/home/space/:spaceId/notices"
class SpaceNoticesBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// "/home/admin-inbox/new-notice" (route argument "spaceIds": targets chosen at the start)
class NoticeComposeBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// "/home/admin-inbox/notice/:noticeId/edit"
class NoticeEditBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// "/home/admin-inbox/notice/:noticeId"
class AdminNoticeBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// "/home/admin-inbox/alert/:alertId"
class AdminAlertBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// "/home/admin-inbox/thread/:threadId"
class AdminThreadBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

// "/home/admin-inbox": the inbox, the pane's three controllers (tag "admin-inbox-pane") and the
// person search's controller.
class AdminInboxBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm

#pragma once
// The member's side of the private conversations with the service team:
//   MyAdminAlertController            "/home/my-alerts/:alertId": an @admin alert the member
//                                     raised, its status and the conversation about it;
//   NoticeDetailController            "/home/notices/:noticeId": a notice and the member's
//                                     private replies to it;
//   QuillmereConversationController   "/home/quillmere-messages": the member's own conversation
//                                     with the service team ("Quillmere").
// The record loads first; the conversation loads only after it. Pull-to-refresh (F5) reads the
// record again (a failure keeps the one shown) and merges the newest messages.
#include "app/features/notices/controllers/inbox_conversation.h"
#include "quillmere_api_client/model/my_admin_alert_dto.h"
#include "quillmere_api_client/model/notice_dto.h"

#include <memory>

namespace qm {

class ClassNoticesService;

class MyAdminAlertController : public InboxConversation
{
    Q_OBJECT
public:
    MyAdminAlertController(QString alertId, std::shared_ptr<ClassNoticesService> service);

    const QString alertId;
    Rx<std::optional<qm::api::MyAdminAlertDto>> alert{std::nullopt};
    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};

    void onInit() override;
    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> refreshAll();
    bool handled() const;

    void reload() { launch(load()); }
    void startRefreshAll() { launch(refreshAll()); }

protected:
    Job<qm::api::InboxMessagePageDto> fetchConversation(qint64 page, qint64 size) override;
    Job<qm::api::InboxMessageDto> postToConversation(QString text) override;
    void onConversationWritten() override;

private:
    std::shared_ptr<ClassNoticesService> _service;
};

class NoticeDetailController : public InboxConversation
{
    Q_OBJECT
public:
    NoticeDetailController(QString noticeId, std::shared_ptr<ClassNoticesService> service);

    const QString noticeId;
    Rx<std::optional<qm::api::NoticeDto>> notice{std::nullopt};
    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};

    void onInit() override;
    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> refreshAll();
    bool withdrawn() const;

    void reload() { launch(load()); }
    void startRefreshAll() { launch(refreshAll()); }

protected:
    Job<qm::api::InboxMessagePageDto> fetchConversation(qint64 page, qint64 size) override;
    Job<qm::api::InboxMessageDto> postToConversation(QString text) override;

private:
    std::shared_ptr<ClassNoticesService> _service;
};

class QuillmereConversationController : public InboxConversation
{
    Q_OBJECT
public:
    explicit QuillmereConversationController(std::shared_ptr<ClassNoticesService> service);

    // The service team has not written yet (the newest page's cannotWriteReason is NOT_YET).
    Rx<bool> notYet{false};

    void onInit() override;

protected:
    Job<qm::api::InboxMessagePageDto> fetchConversation(qint64 page, qint64 size) override;
    Job<qm::api::InboxMessageDto> postToConversation(QString text) override;

private:
    std::shared_ptr<ClassNoticesService> _service;
};

} // namespace qm

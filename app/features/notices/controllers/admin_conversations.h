#pragma once
// The service team's reading screens, each also the body of the admin inbox's pane (a second
// instance without an id, pointed at an item through open()):
//   AdminNoticeController  a sent notice, its reply threads (20 a page) and one thread open in
//                          place; edit (the composer) and withdraw;
//   AdminAlertController   an @admin alert, its status (mark handled, open again) and the
//                          conversation with the coordinator;
//   AdminThreadController  one private thread: a reply thread on a notice or a direct
//                          conversation.
// Switching: every open(), and opening another reply thread, advances the conversation's
// generation, and a record's load, a status change and a withdrawal apply their answer only
// while the item they were asked for is still the one shown. So the header, the messages,
// canWrite and the status always belong to the item that replies and changes go to, however
// late an earlier item's answers arrive.
#include "app/features/notices/controllers/inbox_conversation.h"
#include "quillmere_api_client/model/admin_alert_dto.h"
#include "quillmere_api_client/model/admin_notice_dto.h"
#include "quillmere_api_client/model/inbox_thread_dto.h"

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ClassNoticesService;

class AdminNoticeController : public InboxConversation
{
    Q_OBJECT
public:
    AdminNoticeController(std::shared_ptr<ClassNoticesService> service, std::optional<QString> noticeId = {});

    const std::optional<QString>& noticeId() const { return _noticeId; }
    Rx<std::optional<qm::api::AdminNoticeDto>> notice{std::nullopt};
    Rx<bool> loading{false};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<bool> withdrawing{false};
    Rx<std::vector<qm::api::InboxThreadDto>> threads{{}};
    Rx<bool> threadsLoading{false};
    Rx<qint64> threadsNextPage{0};
    Rx<qint64> threadsPages{1};
    Rx<std::optional<qm::api::InboxThreadDto>> openThread{std::nullopt};

    void onInit() override;
    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> loadThreads();
    [[nodiscard]] Job<> moreThreads();
    [[nodiscard]] Job<> open(QString noticeId);
    [[nodiscard]] Job<> openThreadRow(qm::api::InboxThreadDto thread);
    [[nodiscard]] Job<> closeThread();
    [[nodiscard]] Job<> withdraw();
    void edit() const;
    // The menu shows for a loaded notice that may be edited and is not withdrawn.
    bool showsMenu() const;

    void reload() { launch(load()); }
    void more() { launch(moreThreads()); }
    void pickThread(const qm::api::InboxThreadDto& thread) { launch(openThreadRow(thread)); }
    void backToThreads() { launch(closeThread()); }
    void startWithdraw() { launch(withdraw()); }

    // "Replies from 3 people" / "No replies. You’ll be told when somebody replies."
    static QString repliesHeading(std::optional<qint64> replyCount);

protected:
    Job<qm::api::InboxMessagePageDto> fetchConversation(qint64 page, qint64 size) override;
    Job<qm::api::InboxMessageDto> postToConversation(QString text) override;

private:
    std::shared_ptr<ClassNoticesService> _service;
    std::optional<QString> _noticeId;
    quint64 _threadsRun = 0;
};

class AdminAlertController : public InboxConversation
{
    Q_OBJECT
public:
    AdminAlertController(std::shared_ptr<ClassNoticesService> service, std::optional<QString> alertId = {});

    const std::optional<QString>& alertId() const { return _alertId; }
    Rx<std::optional<qm::api::AdminAlertDto>> alert{std::nullopt};
    Rx<bool> loading{false};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<bool> saving{false};

    void onInit() override;
    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> open(QString alertId);
    [[nodiscard]] Job<> setHandled(bool handled);
    bool handled() const;

    void reload() { launch(load()); }
    void markHandled(bool value) { launch(setHandled(value)); }

    // "Handled 5 Mar, 9:05 am by Kemi Adeyemi", "Open", ...
    static QString statusText(const qm::api::AdminAlertDto& alert);
    // The coordinator's name: the raiser's display name, or "the coordinator".
    static QString coordinatorName(const qm::api::AdminAlertDto& alert);

protected:
    Job<qm::api::InboxMessagePageDto> fetchConversation(qint64 page, qint64 size) override;
    Job<qm::api::InboxMessageDto> postToConversation(QString text) override;

private:
    std::shared_ptr<ClassNoticesService> _service;
    std::optional<QString> _alertId;
};

class AdminThreadController : public InboxConversation
{
    Q_OBJECT
public:
    AdminThreadController(std::shared_ptr<ClassNoticesService> service, std::optional<QString> threadId = {});

    // Observable: the composer is keyed by it.
    Rx<std::optional<QString>> threadId{std::nullopt};
    Rx<std::optional<QString>> noticeId{std::nullopt};
    Rx<bool> direct{false};
    Rx<std::optional<QString>> withEmail{std::nullopt};
    Rx<std::optional<QString>> cannotWriteReason{std::nullopt};

    void onInit() override;
    [[nodiscard]] Job<> open(QString threadId);
    void openNotice() const;

    // The sentence of a thread that cannot be written to.
    static QString reasonText(const QString& reason, const QString& firstName);

protected:
    Job<qm::api::InboxMessagePageDto> fetchConversation(qint64 page, qint64 size) override;
    Job<qm::api::InboxMessageDto> postToConversation(QString text) override;

private:
    std::shared_ptr<ClassNoticesService> _service;
};

} // namespace qm

#pragma once
// InboxConversation: the shared state of every private conversation between a member and the
// service team. A controller derives from it and supplies how one page is fetched and how one
// message is posted; the base loads the newest page, prepends earlier pages on "Show earlier",
// keeps the draft, posts it, merges newer messages on a silent refresh and drops every answer
// that arrives after invalidateConversation() (a switch to another conversation).
//
//   class NoticeDetailController : public qm::InboxConversation {
//       qm::Job<qm::api::InboxMessagePageDto> fetchConversation(qint64 page, qint64 size) override;
//       qm::Job<qm::api::InboxMessageDto> postToConversation(QString text) override;
//   };
//   launch(loadConversation());          // newest page; "Show earlier" runs loadEarlier()
//
// Paging: page 0 holds the oldest messages; the newest lie on page totalPages - 1. Every request
// asks for 50 messages. A refresh asks page 0 (for the number of pages), then the newest page held
// and every page after it, and merges what they hold that is not shown yet: no message between the
// ones held and the newest goes missing, and none shows twice.
// A draft may be sent when writing is allowed, nothing is being sent and its trimmed text holds 1
// to 2000 UTF-16 code units. A post answered with 409 turns writing off. UI thread only.
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/inbox_message_dto.h"
#include "quillmere_api_client/model/inbox_message_page_dto.h"

#include <QString>

#include <optional>
#include <vector>

namespace qm {

class InboxConversation : public Controller
{
    Q_OBJECT
public:
    static constexpr qint64 pageSize = 50;
    static constexpr int maxMessageLength = 2000;

    Rx<std::vector<qm::api::InboxMessageDto>> messages{{}};
    Rx<bool> conversationLoading{false};
    Rx<bool> loadingEarlier{false};
    Rx<bool> sending{false};
    Rx<std::optional<QString>> conversationError{std::nullopt};
    Rx<bool> canWrite{false};
    Rx<std::optional<QString>> about{std::nullopt};
    Rx<std::optional<QString>> withName{std::nullopt};
    Rx<QString> draft{QString()};
    // Index of the earliest page held (observable: "Show earlier" shows while it is above 0).
    Rx<qint64> earliestPage{0};

    [[nodiscard]] Job<> loadConversation();
    [[nodiscard]] Job<> loadEarlier();
    [[nodiscard]] Job<bool> sendDraft();
    [[nodiscard]] Job<> refreshConversation();
    void invalidateConversation();
    bool canSend() const;

    // A message's key: its id, or for one without an id its time sent and body.
    static QString keyOf(const qm::api::InboxMessageDto& message);
    // Whether a trimmed text fits the 1 to 2000 UTF-16 code units of a message.
    static bool fitsMessage(const QString& text);

    // The conversation's generation: advanced by invalidateConversation.
    quint64 generation() const { return _generation; }
    // The index of the newest page held.
    qint64 latestPage() const { return _latestPage; }

    // Button helpers for the views.
    void startLoadEarlier() { launch(loadEarlier()); }
    void startRefresh() { launch(refreshConversation()); }

protected:
    virtual Job<qm::api::InboxMessagePageDto> fetchConversation(qint64 page, qint64 size) = 0;
    virtual Job<qm::api::InboxMessageDto> postToConversation(QString text) = 0;
    virtual void onConversationWritten() {}

    void apply(const qm::api::InboxMessagePageDto& page);

private:
    // Fetches page 0 and, when there are more pages, the newest one; the index of the page given.
    [[nodiscard]] Job<std::pair<qm::api::InboxMessagePageDto, qint64>> fetchNewest();

    quint64 _generation = 0;
    qint64 _latestPage = 0;
};

} // namespace qm

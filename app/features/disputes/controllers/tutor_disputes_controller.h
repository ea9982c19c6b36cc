#pragma once
// TutorDisputesController: "/home/tutor/disputes", the class tutor's disputes, "To rule on"
// (status "WAITING") or "Ruled" ("RULED"), pages of 20 (a further page adds only the disputes not
// listed yet). A ruling is prepared on the card (kept under the dispute's id while the page
// lives) and sent with "Send ruling": "KEY_CHANGED" with the option and an explanation (never
// blank), "KEY_STANDS" or "WITHDRAWN"; "Edit the question" opens the edit page instead.
// "ALREADY_RULED" forgets the prepared ruling and reloads.
//
// TutorDisputeEditController: "/home/tutor/disputes/:disputeId/edit", the question of one
// queue item as a form (its stem, options, answer and explanation) sent as "EDITED" with a
// note; back with the result. Without the item, or with one of another dispute, nothing can be
// sent.
#include "app/core/screen/busy_keys.h"
#include "app/core/screen/load_state.h"
#include "platform/state/clock.h"
#include "platform/state/controller.h"
#include "quillmere_api_client/model/sme_queue_item.h"
#include "quillmere_api_client/model/update_question_request.h"

#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class DisputeService;

struct RulingDraft
{
    QString outcome; // "KEY_CHANGED", "KEY_STANDS", "WITHDRAWN"; empty: none chosen
    QString keyOptionId;
    QString explanation;
    QString note;
    bool operator==(const RulingDraft&) const = default;
};

class TutorDisputesController : public Controller
{
    Q_OBJECT
public:
    static inline const QString waitingFilter = QStringLiteral("WAITING");
    static inline const QString ruledFilter = QStringLiteral("RULED");
    using Items = std::vector<qm::api::SmeQueueItem>;
    struct Listed
    {
        Items items;
        qint64 total = 0;
        qint64 page = 0;
        bool operator==(const Listed&) const = default;
    };
    struct Deps
    {
        std::shared_ptr<DisputeService> disputes;
        std::function<void(const QString&)> toNamed;
        // Opens the edit page with the item; completes when it closes (with its result, if any).
        std::function<QCoro::Task<std::optional<QVariant>>(QString, QVariant)> toNamedForResult;
        std::function<bool()> messages;
        Clock* clock = nullptr;
    };

    explicit TutorDisputesController(Deps deps);

    Loadable<Listed> list;
    Rx<QString> filter{waitingFilter};
    Rx<bool> loadingMore{false};
    Rx<std::map<QString, RulingDraft>> drafts;
    Rx<std::map<QString, QString>> draftErrors;
    BusyKeys busy;

    void onInit() override { reload(); }
    void reload() { launch(load()); }
    void more() { launch(loadMore()); }
    void setFilter(const QString& value);
    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> loadMore();
    [[nodiscard]] Job<> rule(QString disputeId);
    [[nodiscard]] Job<> edit(QString disputeId);
    void openThread(const QString& disputeId);

    RulingDraft draftOf(const QString& disputeId) const;
    void updateDraft(const QString& disputeId, const std::function<void(RulingDraft&)>& change);
    // Why the prepared ruling cannot be sent; none when it can.
    static std::optional<QString> draftProblem(const RulingDraft& draft);

    Items items() const;
    bool hasMore() const;
    bool messagesOn() const { return _deps.messages && _deps.messages(); }
    QDateTime now() const { return _deps.clock ? _deps.clock->now() : Clock::instance().now(); }
    std::optional<qm::api::SmeQueueItem> find(const QString& id) const;

private:
    void forget(const QString& disputeId);

    Deps _deps;
    QString _shownFilter = waitingFilter;
};

class TutorDisputeEditController : public Controller
{
    Q_OBJECT
public:
    static inline const QString missingItem = QStringLiteral("Open this dispute from your queue.");
    struct Deps
    {
        std::shared_ptr<DisputeService> disputes;
        std::function<void(QVariant)> backWithResult;
        std::function<void()> back;
    };

    TutorDisputeEditController(Deps deps, QString disputeId, std::optional<qm::api::SmeQueueItem> item);

    const QString disputeId;
    // The item, only when it is the dispute the route names.
    const std::optional<qm::api::SmeQueueItem> item;
    Rx<QString> stem;
    Rx<QString> answer;
    Rx<QString> explanation;
    Rx<QString> note;
    Rx<std::vector<QString>> optionBodies;
    Rx<int> correctIndex{-1};
    Rx<bool> sending{false};
    Rx<QString> error;

    bool canSend() const;
    [[nodiscard]] Job<> send();
    void back();
    // The request the form makes.
    qm::api::UpdateQuestionRequest edited() const;

private:
    Deps _deps;
};

} // namespace qm

#pragma once
// DisputesController: "/home/disputes", the disputes the student raised or may vote on (first
// 20, "Show more" asks 20 more), voting, accepting a tutor's ruling, asking an expert, and the
// way to a dispute's thread. One request per action and dispute; a failure is told as an error
// notice and the list stays as it was.
#include "app/core/screen/busy_keys.h"
#include "app/core/screen/load_state.h"
#include "platform/state/controller.h"
#include "quillmere_api_client/model/dispute_summary.h"

#include <functional>
#include <memory>
#include <vector>

namespace qm {

class DisputeService;

class DisputesController : public Controller
{
    Q_OBJECT
public:
    using Items = std::vector<qm::api::DisputeSummary>;
    struct Deps
    {
        std::shared_ptr<DisputeService> disputes;
        std::function<void(const QString&)> toNamed;
        std::function<bool()> tutorFirst;
        std::function<bool()> messages;
        std::function<bool()> remark;
    };

    explicit DisputesController(Deps deps);

    Loadable<Items> list;
    Rx<qint64> total{0};
    Rx<qint64> size{20};
    Rx<bool> loadingMore{false};
    BusyKeys busy;

    void onInit() override;
    void reload() { launch(load()); }
    void more() { launch(loadMore()); }
    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> loadMore();
    [[nodiscard]] Job<> vote(QString disputeId, bool agree);
    [[nodiscard]] Job<> accept(QString disputeId);
    [[nodiscard]] Job<> escalate(QString disputeId);
    void openThread(const QString& disputeId);

    Items items() const;
    bool hasMore() const { return qint64(items().size()) < total(); }
    bool tutorFirst() const { return _deps.tutorFirst && _deps.tutorFirst(); }
    bool messagesOn() const { return _deps.messages && _deps.messages(); }
    bool remarkOn() const { return _deps.remark && _deps.remark(); }

private:
    std::optional<qm::api::DisputeSummary> find(const QString& id) const;
    void replace(const qm::api::DisputeSummary& dispute);
    // Sends an answer to the tutor's ruling of a dispute (one at a time per dispute), shows the
    // dispute as the server returns it and says `done`.
    [[nodiscard]] Job<> answerRuling(QString disputeId,
                                     std::function<QCoro::Task<qm::api::DisputeSummary>(QString)> send,
                                     QString done);

    Deps _deps;
};

} // namespace qm

#pragma once
// BankStatusController: the question bank generated from one material on its detail screen:
// whether one exists or is being built when the screen opens, asking for one (or for more), a
// poll of the running generation while the screen is open (handed to GenerationTrackerService
// too, so the person may leave), looking again after a time-out or an approval wait, discarding.
//
// One generation request at a time: `canRequest` is false until the opening check has answered
// and while a request runs, and triggerBuild does nothing then. A check or request that a newer
// one overtook never writes the phase.
#include "app/core/study_bank/question_bank_service.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qm {

class BankStatusPoll;
class GenerationTrackerService;

enum class BankPollPhase { idle, polling, building, ready, failed, timedOut, awaitingApproval };

class BankStatusController : public Controller
{
    Q_OBJECT
public:
    struct Deps
    {
        std::shared_ptr<QuestionBankService> bank;
        // Looked up at each hand-over; null: no tracker.
        std::function<std::shared_ptr<GenerationTrackerService>()> tracker;
    };

    BankStatusController(Deps deps, QString resourceId);

    const QString resourceId;
    Rx<BankPollPhase> phase{BankPollPhase::idle};
    Rx<std::optional<qm::api::BankStatus>> status{std::nullopt};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<bool> discarding{false};
    Rx<bool> requesting{false}; // a generation request is being sent
    Rx<bool> checked{false};    // the opening check has answered
    Computed<bool> canRequest;
    std::optional<QString> resourceTitle;

    void onInit() override { launch(checkExistingStatus()); }
    void onClose() override;
    [[nodiscard]] Job<> triggerBuild(QuestionBankService::BankRequest request, std::optional<QString> title);
    [[nodiscard]] Job<> recheck(std::optional<QString> title);
    // None when discarded; else the sentence to show.
    [[nodiscard]] Job<std::optional<QString>> discardBank();

private:
    [[nodiscard]] Job<> checkExistingStatus();
    void startPolling();
    void registerWithTracker(const std::optional<QString>& title);
    void applyPolled(const qm::api::BankStatus& polled);

    Deps _deps;
    std::shared_ptr<BankStatusPoll> _poll;
    quint64 _epoch = 0; // moves on with each check, request and discard
};

} // namespace qm

#pragma once
// QuestionDetailController: "/home/questions/:questionId" (query "spaceId"), one question in full
// and what staff and tutors do with it: hold it back for exams or return it to practice, edit its
// passage, remove it from the space, edit it (at once, or as a proposed fix when it comes from a
// shared bank and the screen is a class's), and flag or dispute it.
//
//   c->launch(c->setReserved(true));                 // one pool change at a time
//   auto saved = co_await c->save(edit);             // saved, failed (error set) or refused
//   bool sent = co_await c->flag({...});             // the flag or dispute of the question
//
// The rules (canEditPassage, canReserve, needsApproval, ...) are false while nothing is loaded
// and follow `isAdmin`, which is learnt from a fresh profile fetch after the screen opened.
#include "app/core/preferences/feature_switches.h"
#include "app/core/shared_ui/flag_question_sheet.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/question_detail.h"
#include "quillmere_api_client/model/stimulus_detail.h"
#include "quillmere_api_client/model/update_question_option_request.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class AuthService;
class QuestionBankService;
class ServiceRegistry;

// What the edit sheet hands to save; absent values stay out of the request.
struct QuestionEdit
{
    QString stem;
    QString difficulty; // "EASY", "MEDIUM" or "HARD"
    QString explanation;
    std::optional<QString> correctAnswer;
    std::optional<std::vector<qm::api::UpdateQuestionOptionRequest>> options;
    std::optional<bool> removeFromPassage;
    std::optional<qint64> stimulusPosition;
};

enum class EditOutcome { saved, failed, refused };

class QuestionDetailController : public Controller
{
    Q_OBJECT
public:
    struct Deps
    {
        std::shared_ptr<QuestionBankService> bank;
        std::shared_ptr<AuthService> auth; // may be null
        bool examReserve = false;          // the switch "exam_reserve", with a switch service
        FeatureSwitch disputeOptionRuling; // read on every ask, as the dispute sheet opens
        FeatureSwitch tutorFirstDisputes;
        std::function<void()> back;
        // Asks "Save for every class?"; true only for "Save for every class".
        std::function<QCoro::Task<bool>()> confirmLibraryEdit;
        std::function<void(bool, const QString&)> notice; // default: NoticeService
        static Deps fromRegistry(ServiceRegistry& registry, std::function<void()> back);
    };

    QuestionDetailController(Deps deps, QString questionId, std::optional<QString> spaceId);

    Rx<QString> questionId;
    const std::optional<QString> spaceId;
    const FeatureSwitch disputeOptionRuling;
    const FeatureSwitch tutorFirstDisputes;
    Rx<bool> isAdmin{false};
    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::optional<qm::api::QuestionDetail>> question{std::nullopt};
    Rx<std::optional<qm::api::StimulusDetail>> passage{std::nullopt};
    Rx<bool> busy{false};

    Computed<bool> ownQuestion;
    Computed<bool> canEditPassage;
    Computed<bool> canMoveInPassage;
    Computed<bool> isReserved;
    Computed<bool> canReserve;
    Computed<bool> needsApproval;

    void onInit() override;
    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> resolveAdmin();
    [[nodiscard]] Job<> setReserved(bool reserved);
    [[nodiscard]] Job<bool> updatePassage(QString content, QString title);
    [[nodiscard]] Job<bool> remove();
    [[nodiscard]] Job<EditOutcome> save(QuestionEdit edit);
    [[nodiscard]] Job<bool> flag(FlagSubmission submission);

    std::optional<std::vector<FlagSheetOption>> disputeSheetOptions() const;
    std::optional<QString> disputeFootnote() const;
    static std::optional<std::vector<FlagSheetOption>>
    disputeOptionsOf(const std::optional<qm::api::QuestionDetail>& question);
    // The 0-based place to send for a 1-based place typed, or none when it is not a change.
    static std::optional<qint64> placeChange(const QString& placeText, std::optional<qint64> current);

private:
    void notify(bool ok, const QString& message);
    Deps _deps;
};

} // namespace qm

#pragma once
// ReviewSessionController: the page "/review/session", the projector's view of a review that
// this device joined with a code. One question at a time; the presenter moves, checks an option
// ("Not this one" and a shake when wrong) or reveals the answer, then sees who got it right,
// wrong (a picked name marks the option that student chose) or left it.
//
//   controller->next();  controller->previous();  controller->retry();
//   controller->tapOption(optionId);             // wrong: marked and shaken; right: revealed
//   controller->showAnswer();                    // the answer without a check
//   controller->pickStudent(ref);                // again: unpicked
//   controller->leave();                         // asks, forgets the review, leaves
//
// Only the newest load may set the question, the position, the end or the error; a check or
// reveal applies only to the question it was asked for (a late answer after a move is
// dropped). The review ends (the ended pane, nothing of the class left on screen) when the
// server says it is gone and, without waiting for a request, when the service drops the joined
// review by itself at its expiry or on resume. Leaving navigates away even when forgetting the
// stored review fails (logged).
#include "app/core/test_review/review_device.h"
#include "app/features/review/widgets/review_option_row.h"
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/review_option_dto.h"
#include "quillmere_api_client/model/review_question_dto.h"
#include "quillmere_api_client/model/review_reveal_dto.h"
#include "quillmere_api_client/model/review_student_dto.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qm {

class Navigator;
class ReviewService;
class ServiceRegistry;
struct HeldFigure;

// The modal question of the review screen: the title, the body, "Cancel" and a filled button
// with the action; true only when the filled button closed it.
[[nodiscard]] QCoro::Task<bool> confirmReviewStep(QString title, QString body, QString action);

class ReviewSessionController : public Controller
{
    Q_OBJECT
public:
    static inline const QString leaveTitle = QStringLiteral("Leave this review?");
    static inline const QString leaveBody =
        QStringLiteral("To open it again on this laptop you will need the code from your tutor.");
    static inline const QString leaveAction = QStringLiteral("Leave");

    using Confirm = std::function<QCoro::Task<bool>(QString title, QString body, QString action)>;

    struct Deps
    {
        std::shared_ptr<ReviewService> review; // required
        // AuthService::hasSession; none without an auth service.
        std::function<QCoro::Task<bool>()> hasSession;
        // Replaces the whole page stack.
        std::function<void(const QString& route)> replaceAll;
        Confirm confirm; // none: confirmReviewStep

        static Deps fromRegistry(ServiceRegistry& registry, Navigator* navigator);
    };

    explicit ReviewSessionController(Deps deps);

    Rx<bool> signedIn{false};
    Rx<std::optional<ReviewDevice>> device{std::nullopt};
    Rx<qint64> position{1};
    Rx<std::optional<qm::api::ReviewQuestionDto>> question{std::nullopt};
    Rx<bool> loading{false};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<bool> ended{false};
    Rx<std::optional<qm::api::ReviewRevealDto>> reveal{std::nullopt};
    Rx<bool> revealing{false};
    Rx<QSet<QString>> tried;
    Rx<std::optional<QString>> shaking{std::nullopt};
    Rx<int> shakeCount{0};
    Rx<std::optional<QString>> pickedRef{std::nullopt};

    void onInit() override;
    void onReady() override;

    void load(qint64 n);
    void previous();
    void next();
    // Loads again the question the newest load asked for (the stored start position when the
    // first load failed).
    void retry();
    void tapOption(const QString& optionId);
    void showAnswer();
    void pickStudent(const std::optional<QString>& ref);
    void leave();
    void enterAnotherCode();
    void backToLogin();
    [[nodiscard]] QCoro::Task<std::optional<HeldFigure>> figure(QString assetId);

    // Read-only values; they read the observables, so bindings follow them.
    qint64 questionCount() const;
    bool hasNext() const;
    bool hasOptions() const;
    bool isRevealed() const;
    QString positionLine() const;
    QString satLine() const;
    std::optional<QString> answeredLine() const;
    QString backLabel() const;
    std::optional<qm::api::ReviewStudentDto> picked() const;
    ReviewOptionMark markOf(const qm::api::ReviewOptionDto& option) const;

    // The first position to show for a stored review.
    static qint64 startPosition(const ReviewDevice& device);

private:
    [[nodiscard]] Job<> askSession();
    [[nodiscard]] Job<> loadJob(qint64 n);
    [[nodiscard]] Job<> revealJob(std::optional<QString> optionId);
    [[nodiscard]] Job<> leaveJob();
    void clearMarks();
    void shake(const QString& optionId);
    void endReview();

    Deps _deps;
    qint64 _loadSeq = 0;
    qint64 _lastAsked = 1; // the position the newest load asked for
    bool _leaving = false;
};

} // namespace qm

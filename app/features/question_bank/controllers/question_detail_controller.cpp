#include "app/features/question_bank/controllers/question_detail_controller.h"

#include "app/core/attempts/player_types.h"
#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/session/auth_service.h"
#include "app/core/study_bank/question_bank_service.h"
#include "app/core/widgets/confirm_dialog.h"
#include "platform/state/registry.h"

#include <stdexcept>

namespace qm {

namespace {

QString detailMapped() { return ApiErrorMapper::map(std::current_exception()).message; }

QCoro::Task<bool> askLibraryEdit()
{
    ConfirmDialogRequest request;
    request.title = QStringLiteral("Save for every class?");
    request.text =
        QStringLiteral("This question is in the shared library. Your change reaches every class that uses "
                                  "it. Results already sat keep their scores; if you changed the answer, they will "
                                  "say it was corrected afterwards.");
    request.cancelLabel = QStringLiteral("Cancel");
    request.confirmLabel = QStringLiteral("Save for every class");
    auto shown = showConfirmDialog(request);
    const auto answer = co_await std::move(shown);
    co_return answer.value_or(false);
}

} // namespace

QuestionDetailController::Deps QuestionDetailController::Deps::fromRegistry(ServiceRegistry& registry,
                                                                            std::function<void()> back)
{
    Deps deps;
    deps.bank = registry.find<QuestionBankService>();
    deps.auth = registry.findOrNull<AuthService>();
    if (auto flags = registry.findOrNull<FeatureFlagService>())
        deps.examReserve = flags->isEnabled(QStringLiteral("exam_reserve"));
    deps.disputeOptionRuling = FeatureSwitch(disputeOptionRulingEnabled, &registry);
    deps.tutorFirstDisputes = FeatureSwitch(tutorFirstDisputesEnabled, &registry);
    deps.back = std::move(back);
    deps.confirmLibraryEdit = [] { return askLibraryEdit(); };
    return deps;
}

QuestionDetailController::QuestionDetailController(Deps deps, QString id, std::optional<QString> space)
    : questionId(std::move(id)),
      spaceId(std::move(space)),
      disputeOptionRuling(deps.disputeOptionRuling),
      tutorFirstDisputes(deps.tutorFirstDisputes),
      ownQuestion([this] {
          const auto& q = question();
          return q && !q->bankId && !q->parentQuestionId;
      }),
      canEditPassage([this] {
          const auto& q = question();
          return q && q->stimulusId && (ownQuestion() || isAdmin());
      }),
      canMoveInPassage([this] {
          const auto& q = question();
          return q && q->stimulusId && ownQuestion();
      }),
      isReserved([this] {
          const auto& q = question();
          return q && q->pool == QStringLiteral("EXAM");
      }),
      canReserve([this] {
          const auto& q = question();
          return q && _deps.examReserve && (!q->bankId || isAdmin());
      }),
      needsApproval([this] {
          const auto& q = question();
          return q && q->bankId && spaceId && !isAdmin();
      }),
      _deps(std::move(deps))
{}

void QuestionDetailController::notify(bool ok, const QString& message)
{
    if (_deps.notice) {
        _deps.notice(ok, message);
        return;
    }
    if (ok)
        NoticeService::success(message);
    else
        NoticeService::error(message);
}

void QuestionDetailController::onInit()
{
    launch(load());
    launch(resolveAdmin());
}

Job<> QuestionDetailController::resolveAdmin()
{
    if (!_deps.auth) co_return;
    try {
        auto me = _deps.auth->fetchMe();
        co_await std::move(me);
        isAdmin.set(_deps.auth->isAdmin());
    } catch (...) {
        isAdmin.set(false);
    }
}

Job<> QuestionDetailController::load()
{
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto get = _deps.bank->getQuestion(questionId.peek(), spaceId);
        auto loaded = co_await std::move(get);
        const auto stimulus = loaded.stimulusId;
        question.set(std::move(loaded));
        if (stimulus) {
            auto read = _deps.bank->getStimulus(*stimulus);
            passage.set(co_await std::move(read));
        } else {
            passage.set(std::nullopt);
        }
    } catch (...) {
        error.set(detailMapped());
    }
    loading.set(false);
}

Job<> QuestionDetailController::setReserved(bool reserved)
{
    const auto shown = question.peek();
    if (!shown || !shown->id || busy.peek()) co_return;
    busy.set(true);
    try {
        auto call =
            _deps.bank->setPool({*shown->id}, reserved ? QStringLiteral("EXAM") : QStringLiteral("PRACTICE"));
        const auto answer = co_await std::move(call);
        if (auto current = question.peek()) {
            current->pool = answer.pool;
            question.set(std::move(current));
        }
        QString text =
            reserved ? QStringLiteral("Held back for exams. New practice tests will not draw it until an "
                                                 "exam that used it is closed.")
                     : QStringLiteral("Back in practice.");
        if (answer.warnings && !answer.warnings->empty()) {
            QStringList warnings(answer.warnings->begin(), answer.warnings->end());
            text += QLatin1Char(' ') + warnings.join(QLatin1Char(' '));
        }
        notify(true, text);
    } catch (...) {
        notify(false, detailMapped());
    }
    busy.set(false);
}

Job<bool> QuestionDetailController::updatePassage(QString content, QString title)
{
    const auto shown = question.peek();
    if (!shown || !shown->stimulusId) co_return false;
    try {
        auto call = _deps.bank->updatePassage(*shown->stimulusId, title, content);
        passage.set(co_await std::move(call));
    } catch (...) {
        notify(false, detailMapped());
        co_return false;
    }
    notify(true, QStringLiteral("Passage saved."));
    co_return true;
}

Job<bool> QuestionDetailController::remove()
{
    error.set(std::nullopt);
    try {
        auto call = _deps.bank->archiveQuestion(questionId.peek());
        co_await std::move(call);
    } catch (...) {
        const QString message = detailMapped();
        error.set(message);
        notify(false, message);
        co_return false;
    }
    notify(true, QStringLiteral("Removed from this space."));
    if (_deps.back) _deps.back();
    co_return true;
}

Job<EditOutcome> QuestionDetailController::save(QuestionEdit edit)
{
    if (busy.peek()) co_return EditOutcome::refused;
    busy.set(true);
    error.set(std::nullopt);
    try {
        qm::api::UpdateQuestionRequest change;
        change.stem = edit.stem;
        qm::api::UpdateQuestionRequestDifficultyEnum difficulty{};
        if (!qm::api::fromWire(edit.difficulty, difficulty))
            throw std::invalid_argument("unknown difficulty");
        change.difficulty = difficulty;
        change.correctAnswer = edit.correctAnswer;
        change.explanation = edit.explanation;
        change.options = edit.options;
        change.stimulusPosition = edit.stimulusPosition;
        change.removeFromPassage = edit.removeFromPassage;
        if (needsApproval.peek()) {
            auto call = _deps.bank->proposeFix(questionId.peek(), *spaceId, change);
            co_await std::move(call);
        } else {
            const auto shown = question.peek();
            if (shown && shown->bankId && _deps.confirmLibraryEdit) {
                auto asked = _deps.confirmLibraryEdit();
                const bool sure = co_await std::move(asked);
                if (!sure) {
                    busy.set(false);
                    co_return EditOutcome::refused;
                }
            }
            auto call = _deps.bank->updateQuestion(questionId.peek(), change);
            auto answer = co_await std::move(call);
            if (answer.id) questionId.set(*answer.id);
            if (!answer.stimulusId) passage.set(std::nullopt);
            question.set(std::move(answer));
        }
    } catch (...) {
        error.set(detailMapped());
        busy.set(false);
        co_return EditOutcome::failed;
    }
    busy.set(false);
    co_return EditOutcome::saved;
}

Job<bool> QuestionDetailController::flag(FlagSubmission submission)
{
    error.set(std::nullopt);
    if (!disputeOptionRuling) {
        submission.proposedOptionId.reset();
        submission.proposedNone = false;
    }
    try {
        if (submission.proposedOptionId || submission.proposedNone) {
            auto call = _deps.bank->flagQuestion(
                questionId.peek(), submission.note, submission.reasonCode, submission.proposedNone,
                submission.proposedNone ? std::nullopt : submission.proposedOptionId);
            co_await std::move(call);
        } else {
            auto call = _deps.bank->flagQuestion(questionId.peek(), submission.note, submission.reasonCode);
            co_await std::move(call);
        }
    } catch (...) {
        error.set(detailMapped());
        co_return false;
    }
    co_return true;
}

std::optional<std::vector<FlagSheetOption>>
QuestionDetailController::disputeOptionsOf(const std::optional<qm::api::QuestionDetail>& question)
{
    std::vector<FlagSheetOption> options;
    if (question && question->options) {
        int i = 0;
        for (const auto& option : *question->options) {
            const int index = i++;
            if (!option.id) continue;
            options.push_back({*option.id, optionLetter(option.label, index)});
        }
    }
    if (options.empty()) return std::nullopt;
    return options;
}

std::optional<std::vector<FlagSheetOption>> QuestionDetailController::disputeSheetOptions() const
{
    if (!disputeOptionRuling) return std::nullopt;
    return disputeOptionsOf(question.peek());
}

std::optional<QString> QuestionDetailController::disputeFootnote() const
{
    if (tutorFirstDisputes && disputeSheetOptions())
        return QStringLiteral("Your tutor looks at it first, within 72 hours.");
    return std::nullopt;
}

std::optional<qint64> QuestionDetailController::placeChange(const QString& placeText,
                                                            std::optional<qint64> current)
{
    bool ok = false;
    const qint64 n = placeText.trimmed().toLongLong(&ok, 10);
    if (!ok || n <= 0) return std::nullopt;
    if (current && *current == n - 1) return std::nullopt;
    return n - 1;
}

} // namespace qm

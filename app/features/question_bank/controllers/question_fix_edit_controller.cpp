#include "app/features/question_bank/controllers/question_fix_edit_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/study_bank/question_bank_service.h"
#include "format/person_names.h"

namespace qm {

namespace {
const QString kFixGone = QStringLiteral("This fix is no longer waiting for you.");
} // namespace

QuestionFixEditController::QuestionFixEditController(Deps deps, QString id,
                                                     std::optional<qm::api::QuestionFixDto> handed)
    : fixId(std::move(id)), fix(std::move(handed)), _deps(std::move(deps))
{}

void QuestionFixEditController::notify(bool ok, const QString& message)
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

void QuestionFixEditController::onInit()
{
    if (!fix.peek()) launch(find());
}

Job<> QuestionFixEditController::find()
{
    loading.set(true);
    error.set(std::nullopt);
    try {
        bool found = false;
        for (qint64 page = 0; page < searchPages && !found; ++page) {
            auto call = _deps.bank->questionFixPage(page, searchPageSize);
            const auto answer = co_await std::move(call);
            for (const auto& item : answer.items) {
                if (item.id == fixId) {
                    fix.set(item);
                    found = true;
                    break;
                }
            }
            if ((page + 1) * searchPageSize >= answer.total) break;
        }
        if (!found) error.set(kFixGone);
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

bool QuestionFixEditController::isMcq() const
{
    const auto& shown = fix();
    if (!shown || !shown->questionType) return true;
    return *shown->questionType == QStringLiteral("MCQ");
}

QString QuestionFixEditController::recipient() const
{
    const auto& shown = fix();
    if (!shown) return QStringLiteral("them");
    const std::optional<QString> name = shown->returnedToMe.value_or(false) && shown->revisedByName
                                            ? shown->revisedByName
                                            : shown->proposedByName;
    const QString trimmed = name.value_or(QString()).trimmed();
    return trimmed.isEmpty() ? QStringLiteral("them") : trimmed;
}

QString QuestionFixEditController::shortOf(const QString& name) { return personTitledShortName(name); }

QString QuestionFixEditController::recipientShort() const { return shortOf(recipient()); }

Job<> QuestionFixEditController::send(FixRevision revision)
{
    if (sending.peek() || !fix.peek()) co_return;
    sending.set(true);
    qm::api::UpdateQuestionRequest change;
    change.stem = revision.stem.trimmed();
    change.explanation = revision.explanation.trimmed();
    if (isMcq() && revision.options)
        change.options = revision.options;
    else if (revision.correctAnswer)
        change.correctAnswer = revision.correctAnswer->trimmed();
    const QString to = recipientShort();
    try {
        auto call = _deps.bank->reviseFix(fixId, change, revision.note);
        co_await std::move(call);
    } catch (...) {
        notify(false, ApiErrorMapper::map(std::current_exception()).message);
        sending.set(false);
        co_return;
    }
    sending.set(false);
    notify(true, QStringLiteral("Sent to ") + to +
                                QStringLiteral(". Nothing changes for students until they accept."));
    if (_deps.backWithResult) _deps.backWithResult(QVariant(true));
}

} // namespace qm

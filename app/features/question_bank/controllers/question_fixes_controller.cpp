#include "app/features/question_bank/controllers/question_fixes_controller.h"

#include "app/core/attempts/dispute_words.h"
#include "app/core/attempts/player_types.h"
#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/routes.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/study_bank/question_bank_service.h"
#include "platform/state/registry.h"

namespace qm {

namespace {

QString fixesMapped() { return ApiErrorMapper::map(std::current_exception()).message; }

std::optional<QString> raiserName(const qm::api::QuestionFixDto& fix)
{
    if (!fix.fromDispute || !fix.fromDispute->raisedBy) return std::nullopt;
    return fix.fromDispute->raisedBy->displayName;
}

} // namespace

bool fixReviewActionsEnabled(ServiceRegistry* registry)
{
    if (!registry) return false;
    auto flags = registry->findOrNull<FeatureFlagService>();
    return flags && flags->isEnabled(QStringLiteral("fix_review_actions"));
}

QuestionFixesController::Deps QuestionFixesController::Deps::fromRegistry(ServiceRegistry& registry,
                                                                          OpenForResult open)
{
    Deps deps;
    deps.bank = registry.find<QuestionBankService>();
    deps.fixReviewActions = fixReviewActionsEnabled(&registry);
    deps.tutorFirstDisputes = FeatureSwitch(tutorFirstDisputesEnabled, &registry);
    deps.openForResult = std::move(open);
    return deps;
}

QuestionFixesController::QuestionFixesController(Deps deps)
    : fixReviewActions(deps.fixReviewActions),
      tutorFirstDisputes(deps.tutorFirstDisputes),
      _deps(std::move(deps))
{}

void QuestionFixesController::notify(bool ok, const QString& message)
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

Job<> QuestionFixesController::load()
{
    // Reads overlap (a refresh while another read or a further page is on its way): the list
    // begun last is the one shown, and an older answer that comes after it is dropped.
    const quint64 mine = ++_lists;
    loading.set(true);
    error.set(std::nullopt);
    try {
        if (fixReviewActions) {
            auto call = _deps.bank->questionFixPage(0, pageSize);
            auto page = co_await std::move(call);
            if (mine != _lists) co_return;
            fixes.set(std::move(page.items));
            total.set(page.total);
        } else {
            auto call = _deps.bank->questionFixes();
            auto all = co_await std::move(call);
            if (mine != _lists) co_return;
            fixes.set(std::move(all));
        }
    } catch (...) {
        if (mine != _lists) co_return;
        error.set(fixesMapped());
    }
    loading.set(false);
}

bool QuestionFixesController::hasMore() const { return fixReviewActions && qint64(fixes().size()) < total(); }

Job<> QuestionFixesController::loadMore()
{
    if (!hasMore() || loadingMore.peek() || loading.peek()) co_return;
    loadingMore.set(true);
    // A page of the list shown now: a reload begun meanwhile makes it a page of a list gone.
    const quint64 list = _lists;
    try {
        auto call = _deps.bank->questionFixPage(qint64(fixes.peek().size()) / pageSize, pageSize);
        auto page = co_await std::move(call);
        if (list != _lists) {
            loadingMore.set(false);
            co_return;
        }
        fixes.update([&](std::vector<qm::api::QuestionFixDto>& shown) {
            for (auto& fix : page.items) {
                const bool known = std::any_of(shown.begin(), shown.end(),
                                               [&](const auto& other) { return other.id == fix.id; });
                if (!known) shown.push_back(std::move(fix));
            }
        });
        total.set(page.total);
    } catch (...) {
        if (list == _lists) notify(false, fixesMapped());
    }
    loadingMore.set(false);
}

bool QuestionFixesController::isBusy(const qm::api::QuestionFixDto& fix) const
{
    return fix.id && busy().contains(*fix.id);
}

Job<> QuestionFixesController::decide(qm::api::QuestionFixDto fix, bool approve, QString scope)
{
    co_await decideWith(std::move(fix), approve, outcome(approve, scope), scope, std::nullopt, std::nullopt);
}

Job<> QuestionFixesController::reject(qm::api::QuestionFixDto fix, QString note, QString scope)
{
    const QString message = QStringLiteral("Rejected. ") + questionName(fix) +
                                           QStringLiteral(" goes back into the vetting queue.");
    co_await decideWith(std::move(fix), false, message, std::move(scope), std::move(note), true);
}

Job<> QuestionFixesController::accept(qm::api::QuestionFixDto fix)
{
    const QString scope = scopeOfReturned(fix);
    const QString message = scope == QStringLiteral("LIBRARY")
                            ? QStringLiteral("Accepted. Fixed for every class.")
                            : QStringLiteral("Accepted. Fixed for this class.");
    co_await decideWith(std::move(fix), true, message, scope, std::nullopt, std::nullopt);
}

Job<> QuestionFixesController::decideWith(qm::api::QuestionFixDto fix, bool approve, QString message,
                                          QString scope, std::optional<QString> note,
                                          std::optional<bool> returnToVetting)
{
    if (!fix.id || busy.peek().contains(*fix.id)) co_return;
    const QString id = *fix.id;
    busy.update([&](QSet<QString>& ids) { ids.insert(id); });
    try {
        QuestionBankService::FixDecision decision;
        decision.scope = scope;
        decision.approve = approve;
        decision.returnToVetting = returnToVetting;
        decision.note = note;
        auto call = _deps.bank->decideFix(id, decision);
        auto answer = co_await std::move(call);
        const bool stays = answer.canDecideLibrary.value_or(false) || answer.canDecideSchool.value_or(false);
        bool removed = false;
        fixes.update([&](std::vector<qm::api::QuestionFixDto>& shown) {
            for (auto it = shown.begin(); it != shown.end(); ++it) {
                if (it->id != id) continue;
                if (stays) {
                    *it = answer;
                } else {
                    shown.erase(it);
                    removed = true;
                }
                break;
            }
        });
        if (removed && total.peek() > 0) total.set(total.peek() - 1);
        notify(true, message);
    } catch (...) {
        notify(false, fixesMapped());
    }
    busy.update([&](QSet<QString>& ids) { ids.remove(id); });
}

Job<> QuestionFixesController::edit(qm::api::QuestionFixDto fix)
{
    if (!fix.id || !fixReviewActions || !_deps.openForResult) co_return;
    auto shown = _deps.openForResult(Routes::questionFixEditPath(*fix.id), QVariant::fromValue(fix));
    const auto result = co_await std::move(shown);
    if (result && result->toBool()) co_await load();
}

QString QuestionFixesController::outcome(bool approve, const QString& scope)
{
    if (scope == QStringLiteral("LIBRARY"))
        return approve ? QStringLiteral("Fixed for every class.")
                       : QStringLiteral("Not applied to every class.");
    return approve ? QStringLiteral("Fixed for this class.") : QStringLiteral("Not applied to this class.");
}

QString QuestionFixesController::questionName(const qm::api::QuestionFixDto& fix)
{
    const QString code = fix.referenceCode.value_or(QString()).trimmed();
    return code.isEmpty() ? QStringLiteral("The question") : QStringLiteral("Question ") + code;
}

QString QuestionFixesController::answeredLine(const qm::api::QuestionFixDto& fix)
{
    const qint64 n = fix.timesAnswered.value_or(0);
    QString line = QStringLiteral("Answered ") + QString::number(n) +
                                  (n == 1 ? QStringLiteral(" time.") : QStringLiteral(" times."));
    if (!fix.remarkUp && !fix.remarkDown) return line + QStringLiteral(" Past scores stay as they are.");
    return line + QStringLiteral(" Approving re-marks them: ") + QString::number(fix.remarkUp.value_or(0)) +
                                 QStringLiteral(" up, ") + QString::number(fix.remarkDown.value_or(0)) +
                                                QStringLiteral(" down.");
}

QString QuestionFixesController::studentsLabel(const qm::api::QuestionFixDto& fix)
{
    const qint64 n = fix.fromDispute ? fix.fromDispute->disputeCount.value_or(1) : 1;
    return n == 1 ? QStringLiteral("1 student") : QString::number(n) + QStringLiteral(" students");
}

std::optional<QString>
QuestionFixesController::keyLetterOf(const std::optional<qm::api::QuestionFixContent>& content)
{
    if (!content || !content->options) return std::nullopt;
    int index = 0;
    for (const auto& option : *content->options) {
        if (option.isCorrect.value_or(false)) return optionLetter(option.label, index);
        ++index;
    }
    return std::nullopt;
}

QString QuestionFixesController::disputeBanner(const qm::api::QuestionFixDto& fix)
{
    const QString tutor = shortPersonName(fix.proposedByName).value_or(QStringLiteral("The tutor"));
    const std::optional<QString> student = shortPersonName(raiserName(fix));
    const auto from = keyLetterOf(fix.current);
    const auto to = keyLetterOf(fix.proposed);
    const bool keyChanged =
        (fix.fromDispute && fix.fromDispute->tutorOutcome == QStringLiteral("KEY_CHANGED")) ||
         (from && to && *from != *to);
    if (keyChanged) {
        const QString tail = (!from || !to) ? QStringLiteral("change the key.")
                                            : QStringLiteral("change the key from ") + *from +
                                                             QStringLiteral(" to ") + *to + QLatin1Char('.');
        if (!student) return tutor + QStringLiteral(" agrees with the student: ") + tail;
        return tutor + QStringLiteral(" agrees with ") + *student + QStringLiteral(": ") + tail;
    }
    if (!student) return tutor + QStringLiteral(" edited the question after a dispute.");
    return tutor + QStringLiteral(" edited the question after ") + *student + QStringLiteral("'s dispute.");
}

QString QuestionFixesController::disputeFooter(const qm::api::QuestionFixDto& fix)
{
    const QString tutor = shortPersonName(fix.proposedByName).value_or(QStringLiteral("The tutor"));
    const qint64 n = fix.fromDispute ? fix.fromDispute->disputeCount.value_or(1) : 1;
    const QString students =
        n >= 2 ? QStringLiteral("The students")
               : shortPersonName(raiserName(fix)).value_or(QStringLiteral("The student"));
    return joinNames({students, tutor}) + QStringLiteral(" are told either way. Your decision is final.");
}

QString QuestionFixesController::scopeOfReturned(const qm::api::QuestionFixDto& fix)
{
    if (fix.libraryStatus != QStringLiteral("PENDING") && fix.schoolStatus == QStringLiteral("PENDING"))
        return QStringLiteral("SCHOOL");
    return QStringLiteral("LIBRARY");
}

} // namespace qm

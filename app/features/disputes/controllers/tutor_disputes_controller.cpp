#include "app/features/disputes/controllers/tutor_disputes_controller.h"

#include "app/core/attempts/dispute_service.h"
#include "app/core/attempts/dispute_words.h"
#include "app/core/navigation/routes.h"
#include "app/core/screen/paged_list.h"
#include "platform/state/overlays.h"

#include <QSet>

namespace qm {

TutorDisputesController::TutorDisputesController(Deps deps) : _deps(std::move(deps)) {}

TutorDisputesController::Items TutorDisputesController::items() const { return shownItems(list()); }

bool TutorDisputesController::hasMore() const { return hasMorePages(list()); }

std::optional<qm::api::SmeQueueItem> TutorDisputesController::find(const QString& id) const
{
    for (const auto& item : items())
        if (item.id == id) return item;
    return std::nullopt;
}

void TutorDisputesController::setFilter(const QString& value)
{
    if (!filter.set(value)) return;
    launch(load());
}

namespace {

QCoro::Task<TutorDisputesController::Listed> queuePage(std::shared_ptr<DisputeService> disputes,
                                                       QString status)
{
    auto page = co_await disputes->tutorQueue(0, status);
    TutorDisputesController::Listed listed;
    listed.total = page.total;
    listed.items = std::move(page.items);
    co_return listed;
}

} // namespace

Job<> TutorDisputesController::load()
{
    auto disputes = _deps.disputes;
    const QString status = filter.peek();
    LoadOptions options;
    options.restart = list.peek().hasValue() && status != _shownFilter;
    _shownFilter = status;
    auto run = list.run([disputes, status] { return queuePage(disputes, status); }, options);
    co_await std::move(run);
}

Job<> TutorDisputesController::loadMore()
{
    const QString status = filter.peek();
    return loadNextPage(
        list, loadingMore, [this, status](qint64 page) { return _deps.disputes->tutorQueue(page, status); },
        [this, status](Listed after, TutorQueue page) -> std::optional<Listed> {
            // A page of the other filter is dropped.
            if (status != filter.peek()) return std::nullopt;
            QSet<QString> listed;
            for (const auto& item : after.items)
                if (item.id) listed.insert(*item.id);
            for (auto& item : page.items)
                if (!item.id || !listed.contains(*item.id)) after.items.push_back(std::move(item));
            ++after.page;
            after.total = page.total;
            return after;
        });
}

RulingDraft TutorDisputesController::draftOf(const QString& disputeId) const
{
    const auto& all = drafts();
    const auto found = all.find(disputeId);
    return found == all.end() ? RulingDraft{} : found->second;
}

void TutorDisputesController::updateDraft(const QString& disputeId,
                                          const std::function<void(RulingDraft&)>& change)
{
    drafts.update([&](std::map<QString, RulingDraft>& all) { change(all[disputeId]); });
    draftErrors.update([&](std::map<QString, QString>& all) { all.erase(disputeId); });
}

void TutorDisputesController::forget(const QString& disputeId)
{
    drafts.update([&](std::map<QString, RulingDraft>& all) { all.erase(disputeId); });
    draftErrors.update([&](std::map<QString, QString>& all) { all.erase(disputeId); });
}

std::optional<QString> TutorDisputesController::draftProblem(const RulingDraft& draft)
{
    if (draft.outcome.isEmpty()) return QStringLiteral("Choose a ruling.");
    if (draft.outcome == DisputeWords::keyChanged) {
        if (draft.keyOptionId.isEmpty()) return QStringLiteral("Choose the option that should be the key.");
        if (draft.explanation.trimmed().isEmpty()) return QStringLiteral("Explain why this option is right.");
    }
    return std::nullopt;
}

Job<> TutorDisputesController::rule(QString disputeId)
{
    const RulingDraft draft = draftOf(disputeId);
    if (const auto problem = draftProblem(draft)) {
        draftErrors.update([&](std::map<QString, QString>& all) { all[disputeId] = *problem; });
        co_return;
    }
    if (disputeId.isEmpty() || !busy.begin(disputeId)) co_return;
    BusyScope scope(busy, disputeId);
    TutorRuling ruling;
    if (draft.outcome == DisputeWords::keyChanged) {
        ruling.keyOptionId = draft.keyOptionId;
        ruling.explanation = draft.explanation.trimmed();
    }
    std::optional<QString> note;
    if (!draft.note.trimmed().isEmpty()) note = draft.note.trimmed();
    std::exception_ptr failure;
    qm::api::TutorRulingResultDto result;
    try {
        auto sent = _deps.disputes->ruleAsTutor(disputeId, note, draft.outcome, ruling);
        result = co_await std::move(sent);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (isCancellation(failure)) co_return;
        showNotice(failureSentence(failure), NoticeKind::Error);
        if (failureCode(failure) == QStringLiteral("ALREADY_RULED")) {
            forget(disputeId);
            launch(load());
        }
        co_return;
    }
    forget(disputeId);
    showNotice(DisputeWords::rulingResultNotice(result.result), NoticeKind::Success);
    launch(load());
}

Job<> TutorDisputesController::edit(QString disputeId)
{
    const auto item = find(disputeId);
    if (!item || disputeId.isEmpty() || !_deps.toNamedForResult) co_return;
    auto shown = _deps.toNamedForResult(Routes::tutorDisputeEditPath(disputeId), QVariant::fromValue(*item));
    const std::optional<QVariant> result = co_await std::move(shown);
    if (result) {
        forget(disputeId);
        launch(load());
    }
}

void TutorDisputesController::openThread(const QString& disputeId)
{
    if (!disputeId.isEmpty() && _deps.toNamed) _deps.toNamed(Routes::disputeThreadPath(disputeId));
}

// --- The edit page -----------------------------------------------------------------------------

namespace {

std::optional<qm::api::SmeQueueItem> sameDispute(const QString& disputeId,
                                                 std::optional<qm::api::SmeQueueItem> item)
{
    if (!item || disputeId.isEmpty() || item->id != disputeId) return std::nullopt;
    return item;
}

} // namespace

TutorDisputeEditController::TutorDisputeEditController(Deps deps, QString id,
                                                       std::optional<qm::api::SmeQueueItem> given)
    : disputeId(std::move(id)), item(sameDispute(disputeId, std::move(given))), _deps(std::move(deps))
{
    if (!item) return;
    stem.set(item->questionStem.value_or(QString()));
    answer.set(item->correctAnswer.value_or(QString()));
    explanation.set(item->explanation.value_or(QString()));
    std::vector<QString> bodies;
    int correct = -1;
    const auto options = item->options.value_or(std::vector<qm::api::QuestionOptionDto>{});
    for (std::size_t i = 0; i < options.size(); ++i) {
        bodies.push_back(options[i].body.value_or(QString()));
        if (options[i].isCorrect.value_or(false) && correct < 0) correct = int(i);
    }
    optionBodies.set(std::move(bodies));
    correctIndex.set(correct);
}

bool TutorDisputeEditController::canSend() const
{
    if (!item || sending()) return false;
    if (stem().trimmed().isEmpty()) return false;
    if (!optionBodies().empty()) {
        if (correctIndex() < 0) return false;
        for (const QString& body : optionBodies())
            if (body.trimmed().isEmpty()) return false;
    }
    return true;
}

qm::api::UpdateQuestionRequest TutorDisputeEditController::edited() const
{
    qm::api::UpdateQuestionRequest change;
    change.stem = stem.peek().trimmed();
    if (!explanation.peek().trimmed().isEmpty()) change.explanation = explanation.peek().trimmed();
    const auto options = item ? item->options.value_or(std::vector<qm::api::QuestionOptionDto>{})
                              : std::vector<qm::api::QuestionOptionDto>{};
    if (options.empty()) {
        if (!answer.peek().trimmed().isEmpty()) change.correctAnswer = answer.peek().trimmed();
        return change;
    }
    std::vector<qm::api::UpdateQuestionOptionRequest> list;
    const auto& bodies = optionBodies.peek();
    for (std::size_t i = 0; i < options.size() && i < bodies.size(); ++i) {
        qm::api::UpdateQuestionOptionRequest option;
        option.id = options[i].id;
        option.label = options[i].label;
        option.body = bodies[i].trimmed();
        option.isCorrect = int(i) == correctIndex.peek();
        option.position = options[i].position ? options[i].position : std::optional<qint64>(qint64(i));
        list.push_back(std::move(option));
    }
    change.options = std::move(list);
    return change;
}

Job<> TutorDisputeEditController::send()
{
    if (!canSend()) co_return;
    sending.set(true);
    error.set(QString());
    TutorRuling ruling;
    ruling.edit = edited();
    std::optional<QString> trimmedNote;
    if (!note.peek().trimmed().isEmpty()) trimmedNote = note.peek().trimmed();
    std::exception_ptr failure;
    qm::api::TutorRulingResultDto result;
    try {
        auto sent = _deps.disputes->ruleAsTutor(disputeId, trimmedNote, DisputeWords::edited, ruling);
        result = co_await std::move(sent);
    } catch (...) {
        failure = std::current_exception();
    }
    sending.set(false);
    if (failure) {
        if (isCancellation(failure)) co_return;
        const QString sentence = failureSentence(failure);
        showNotice(sentence, NoticeKind::Error);
        if (failureCode(failure) == QStringLiteral("ALREADY_RULED")) {
            if (_deps.backWithResult) _deps.backWithResult(QVariant(QStringLiteral("ALREADY_RULED")));
            co_return;
        }
        error.set(sentence);
        co_return;
    }
    showNotice(DisputeWords::rulingResultNotice(result.result), NoticeKind::Success);
    if (_deps.backWithResult) _deps.backWithResult(QVariant(result.result));
}

void TutorDisputeEditController::back()
{
    if (_deps.back) _deps.back();
}

} // namespace qm

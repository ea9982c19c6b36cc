#include "app/features/quality/controllers/sme_queue_controller.h"

#include "app/core/attempts/dispute_service.h"
#include "app/core/attempts/dispute_words.h"
#include "app/core/attempts/score_change_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/study_bank/question_bank_service.h"
#include "platform/state/overlays.h"

namespace qm {

SmeQueueController::SmeQueueController(Deps deps, std::optional<QString> question)
    : questionId(std::move(question)), _deps(std::move(deps))
{}

SmeQueueController::Items SmeQueueController::items() const
{
    const auto* shown = list().get();
    return shown ? *shown : Items{};
}

Job<> SmeQueueController::load()
{
    auto disputes = _deps.disputes;
    const auto question = questionId;
    auto run = list.run([disputes, question] { return disputes->myQueue(question); });
    if (co_await std::move(run) != LoadOutcome::loaded) co_return;
    // A tutor's recommended key is previewed as soon as the queue has loaded.
    for (const auto& item : items()) {
        const auto key = recommendedKey(item);
        if (key && item.questionId && !previewOf(*item.questionId, *key))
            launch(preview(*item.questionId, *key));
    }
}

Job<> SmeQueueController::changeHolder(QString disputeId, std::function<QCoro::Task<>(QString)> send)
{
    if (disputeId.isEmpty() || !busy.begin(disputeId)) co_return;
    BusyScope scope(busy, disputeId);
    auto sent = sendOrTell([send, disputeId] { return send(disputeId); });
    if (!co_await std::move(sent)) co_return;
    auto again = load();
    co_await std::move(again);
}

Job<> SmeQueueController::take(QString disputeId)
{
    auto disputes = _deps.disputes;
    return changeHolder(std::move(disputeId),
                        [disputes](QString id) { return disputes->take(std::move(id)); });
}

Job<> SmeQueueController::letGo(QString disputeId)
{
    auto disputes = _deps.disputes;
    return changeHolder(std::move(disputeId),
                        [disputes](QString id) { return disputes->letGo(std::move(id)); });
}

ExpertRulingDraft SmeQueueController::draftOf(const QString& question) const
{
    const auto& all = drafts();
    const auto found = all.find(question);
    return found == all.end() ? ExpertRulingDraft{} : found->second;
}

std::optional<qm::api::KeyChangePreviewDto> SmeQueueController::previewOf(const QString& question,
                                                                          const QString& optionId) const
{
    const auto& all = previews();
    const auto found = all.find(question + QLatin1Char('/') + optionId);
    if (found == all.end()) return std::nullopt;
    return found->second;
}

void SmeQueueController::choose(const QString& question, const QString& choice)
{
    drafts.update([&](std::map<QString, ExpertRulingDraft>& all) { all[question].choice = choice; });
    if (choice.startsWith(keyPrefix)) {
        const QString option = choice.mid(keyPrefix.size());
        if (!previewOf(question, option)) launch(preview(question, option));
    }
}

void SmeQueueController::setNote(const QString& question, const QString& note)
{
    drafts.update([&](std::map<QString, ExpertRulingDraft>& all) { all[question].note = note; });
}

Job<> SmeQueueController::preview(QString question, QString optionId)
{
    if (!_deps.changes) co_return;
    const QString key = QStringLiteral("preview:") + question + QLatin1Char('/') + optionId;
    if (!busy.begin(key)) co_return;
    BusyScope scope(busy, key);
    try {
        auto asked = _deps.changes->keyChangePreview(question, optionId);
        auto answer = co_await std::move(asked);
        previews.update([&](std::map<QString, qm::api::KeyChangePreviewDto>& all) {
            all[question + QLatin1Char('/') + optionId] = answer;
        });
    } catch (...) {
        // Without a preview the ruling can still be sent.
    }
}

Job<> SmeQueueController::rule(QString question)
{
    const ExpertRulingDraft draft = draftOf(question);
    if (question.isEmpty() || draft.choice.isEmpty()) co_return;
    const QString key = QStringLiteral("rule:") + question;
    if (!busy.begin(key)) co_return;
    BusyScope scope(busy, key);
    VetDetails details;
    QString decision = QStringLiteral("APPROVE");
    if (draft.choice == withdraw) decision = QStringLiteral("REJECT");
    if (draft.choice.startsWith(keyPrefix)) details.keyOptionId = draft.choice.mid(keyPrefix.size());
    if (!draft.note.trimmed().isEmpty()) details.rulingNote = draft.note.trimmed();
    auto bank = _deps.bank;
    auto sent = sendOrTell(
        [bank, question, decision, details] { return bank->vetQuestion(question, decision, details); });
    if (!co_await std::move(sent)) co_return;
    drafts.update([&](std::map<QString, ExpertRulingDraft>& all) { all.erase(question); });
    showNotice(QStringLiteral("Ruling sent. Every dispute on this question is settled."),
                              NoticeKind::Success);
    auto again = load();
    co_await std::move(again);
}

void SmeQueueController::openThread(const QString& disputeId)
{
    if (!disputeId.isEmpty() && _deps.toNamed) _deps.toNamed(Routes::disputeThreadPath(disputeId));
}

bool SmeQueueController::showsRuling(const qm::api::SmeQueueItem& item)
{
    if (!item.canRule.value_or(true)) return false;
    if (!item.canRule.has_value()) return true;
    return item.route == u"ADMIN" || item.holder != u"NOBODY";
}

QString SmeQueueController::holderLine(const qm::api::SmeQueueItem& item)
{
    const QString holder = item.holder.value_or(QString());
    if (holder == u"YOU")
        return item.route == u"ASSIGNED" ? QStringLiteral("Assigned to you")
                                         : QStringLiteral("You took this");
    if (holder == u"NOBODY") return QStringLiteral("Nobody has taken this yet");
    if (holder == u"ANOTHER_SME") return QStringLiteral("Another SME has taken this");
    return {};
}

std::optional<QString> SmeQueueController::recommendedKey(const qm::api::SmeQueueItem& item)
{
    if (item.escalationCause != u"TUTOR_RECOMMENDS" || !item.tutorRuling) return std::nullopt;
    if (item.tutorRuling->outcome != DisputeWords::keyChanged || !item.tutorRuling->keyOptionId)
        return std::nullopt;
    for (const auto& option : item.options.value_or(std::vector<qm::api::QuestionOptionDto>{}))
        if (option.id == item.tutorRuling->keyOptionId && option.isCorrect.value_or(false))
            return std::nullopt;
    return item.tutorRuling->keyOptionId;
}

QString SmeQueueController::tutorLine(const qm::api::SmeQueueItem& item)
{
    if (!item.tutorRuling) return {};
    const auto& ruling = *item.tutorRuling;
    const QString tutor = shortPersonName(ruling.ruledBy ? ruling.ruledBy->displayName : std::nullopt)
                              .value_or(QStringLiteral("The tutor"));
    if (const auto key = recommendedKey(item)) {
        const auto options = item.options.value_or(std::vector<qm::api::QuestionOptionDto>{});
        const QString letter =
            ruling.keyLabel && !ruling.keyLabel->isEmpty()
                ? *ruling.keyLabel
                : DisputeWords::letterOf(options, key).value_or(QStringLiteral("another option"));
        return tutor + QStringLiteral(" thinks ") + letter + QStringLiteral(" is correct");
    }
    return DisputeWords::rulingSentence(QStringLiteral("Tutor's ruling:"), ruling);
}

} // namespace qm

#pragma once
// SmeQueueController: "/home/sme/queue", the subject expert's dispute queue: one page of 20
// (for one question when the queue was opened for it and ruling by option is on). Taking and
// letting go of a dispute; a ruling is a vetting decision on the disputed question, which
// settles every dispute on it: the key stands ("APPROVE"), another option becomes the key
// ("APPROVE" with that option, after a preview of what the key change does to scores), or the
// question is withdrawn from tests ("REJECT"), each with an optional note. One request per
// action: taking and letting go are busy by the dispute's id, a ruling by its question's id.
#include "app/core/screen/busy_keys.h"
#include "app/core/screen/load_state.h"
#include "platform/state/clock.h"
#include "platform/state/controller.h"
#include "quillmere_api_client/model/key_change_preview_dto.h"
#include "quillmere_api_client/model/sme_queue_item.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class DisputeService;
class QuestionBankService;
class ScoreChangeService;

struct ExpertRulingDraft
{
    QString choice; // "STANDS", "KEY:" + option id, "WITHDRAW"; empty: none
    QString note;
    bool operator==(const ExpertRulingDraft&) const = default;
};

class SmeQueueController : public Controller
{
    Q_OBJECT
public:
    static inline const QString stands = QStringLiteral("STANDS");
    static inline const QString withdraw = QStringLiteral("WITHDRAW");
    static inline const QString keyPrefix = QStringLiteral("KEY:");
    using Items = std::vector<qm::api::SmeQueueItem>;
    struct Deps
    {
        std::shared_ptr<DisputeService> disputes;
        std::shared_ptr<QuestionBankService> bank;
        std::shared_ptr<ScoreChangeService> changes; // none: no previews
        std::function<void(const QString&)> toNamed;
        std::function<bool()> messages;
        Clock* clock = nullptr;
    };

    SmeQueueController(Deps deps, std::optional<QString> questionId);

    const std::optional<QString> questionId;
    Loadable<Items> list;
    BusyKeys busy;
    Rx<std::map<QString, ExpertRulingDraft>> drafts;              // by question id
    Rx<std::map<QString, qm::api::KeyChangePreviewDto>> previews; // by question id + "/" + option id

    void onInit() override { reload(); }
    void reload() { launch(load()); }
    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> take(QString disputeId);
    [[nodiscard]] Job<> letGo(QString disputeId);
    [[nodiscard]] Job<> rule(QString questionId);
    [[nodiscard]] Job<> preview(QString questionId, QString optionId);
    void choose(const QString& questionId, const QString& choice);
    void setNote(const QString& questionId, const QString& note);
    void openThread(const QString& disputeId);

    Items items() const;
    ExpertRulingDraft draftOf(const QString& questionId) const;
    std::optional<qm::api::KeyChangePreviewDto> previewOf(const QString& questionId,
                                                          const QString& optionId) const;
    bool messagesOn() const { return _deps.messages && _deps.messages(); }
    QDateTime now() const { return _deps.clock ? _deps.clock->now() : Clock::instance().now(); }

    // Whether the ruling controls show for an item.
    static bool showsRuling(const qm::api::SmeQueueItem& item);
    // "You took this", "Assigned to you", "Nobody has taken this yet", "Another SME has taken this".
    static QString holderLine(const qm::api::SmeQueueItem& item);
    // The option a tutor recommends as the key, when the tutor recommends a change of key.
    static std::optional<QString> recommendedKey(const qm::api::SmeQueueItem& item);
    // "Tutor's ruling: the question itself is faulty." / "Mr Tunde thinks A is correct".
    static QString tutorLine(const qm::api::SmeQueueItem& item);

private:
    // Sends a change of who holds a dispute (one at a time per dispute), then reads the queue again.
    [[nodiscard]] Job<> changeHolder(QString disputeId, std::function<QCoro::Task<>(QString)> send);

    Deps _deps;
};

} // namespace qm
